// The task a learner is set before plot 1 of an action: what the algorithm
// will do, in its own terms and with the numbers of the shape, from the
// program's words for the first plots of the record (never a second copy
// of the algorithm). The tests hold each sentence against the trace.
import { at, num } from '../common/words.js';
import { shapeAround } from './shapes.js';

function line(shape, first) {
  const [a, b] = shape.major === 'x' ? ['x', 'y'] : ['y', 'x'];
  const [big, small] = shape.major === 'x' ? [shape.dx, shape.dy] : [shape.dy, shape.dx];
  const what = first.words.tool === 'polyline' ? 'This segment of the polyline' : 'This line';
  const start = shape.dx === 0 ? `where it was given first, ${at(shape.from)}: a vertical line keeps its direction`
    : `at its left end, ${at(shape.from)}, whichever end was given first: the program always walks from left to right`;
  return `${what} goes from ${at(shape.from)} to ${at(shape.to)}. It starts ${start}. It walks along ${a}, the ` +
         `longer axis (d${a} = ${big}, d${b} = ${small}), one pixel a step. The first decision value, tested for ` +
         `the second pixel, is d = 2·d${b} − d${a} = ${num(2 * small - big)}; a straight step changes d by ` +
         `2·d${b} = ${num(shape.incStraight)}, a diagonal step by 2·d${b} − 2·d${a} = ${num(shape.incDiagonal)}.`;
}

function circle(shape, k) {
  const [cx, cy] = shape.centre, r = shape.r;
  return `This circle of radius ${r} around ${at(shape.centre)} is computed for one octant: the passes (x, y) from ` +
         `x = 0, y = ${r}, while x is at most y. Each pass plots its eight mirror points, (cx + y, cy + x) first, ` +
         `so plot ${k} is the right-hand point ${at([cx + r, cy])}. The first decision value is d = 3 − 2r = ` +
         `${num(3 - 2 * r)} (p = 1 − r = ${num(1 - r)} in course books).`;
}

const OTHERS = {
  fill: (first, k) => `This flood fill starts at the seed (${first.words.seed.replace(',', ', ')}), plot ${k}. Then its ` +
    'run grows to the left, pixel by pixel, then to the right; the matching pixels below and above the run are ' +
    'pushed, and the last one pushed is the next seed taken.',
  rectangle: (first, k) => 'This rectangle is filled one row at a time, from the bottom row up, each row from ' +
    `left to right as a line: plot ${k} is its bottom left corner ${at(first.at)}.`,
  point: (first, k) => `A point: plot ${k} is the grid pixel clicked, ${at(first.at)}.`,
  airbrush: (first, k) => 'The airbrush visits the disc of radius 7 column by column from the left, each column ' +
    `from the bottom up: plot ${k} is ${at(first.at)}.`,
};

// The task from plot k on (from 1), the first to be asked, for the record
// whose plots rows are (the worker's shape answer for plot k); '' when
// there is none.
export function taskOf(rows, k = 1) {
  const first = rows.find((row) => row.i === k - 1);
  if (!first || !first.at) return '';
  const tool = first.words.tool;
  const shape = shapeAround(rows, k);
  if (shape && shape.kind === 'line') return line(shape, first);
  if (shape && shape.kind === 'circle' && shape.r !== null) return circle(shape, k);
  return OTHERS[tool] ? OTHERS[tool](first, k) : '';
}

// The grid pixels the task names, to be marked before plot 1: a line's
// two ends, a circle's centre, a fill's seed, a rectangle's corners. Never
// a plot the learner is asked for (a point's, an airbrush's first plot).
export function taskPoints(rows, k = 1) {
  const first = rows.find((row) => row.i === k - 1);
  if (!first || !first.at) return [];
  const shape = shapeAround(rows, k);
  if (shape && shape.kind === 'line') return [shape.from, shape.to];
  if (shape && shape.kind === 'circle') return [shape.centre];
  if (first.words.tool === 'fill') return [first.words.seed.split(',').map(Number)];
  if (first.words.tool === 'rectangle') {
    const own = rows.filter((row) => row.at && row.words.tool === 'rectangle').map((row) => row.at);
    const xs = own.map(([x]) => x), ys = own.map(([, y]) => y);
    return [[Math.min(...xs), Math.min(...ys)], [Math.max(...xs), Math.max(...ys)]];
  }
  return [];
}

// The first decision value of a line or segment, from the words of any of
// its plots: 2·minor − major, half the sum of its two changes.
export const firstDecision = (words) =>
  (words.inc_straight === undefined ? null : (Number(words.inc_straight) + Number(words.inc_diagonal)) / 2);
