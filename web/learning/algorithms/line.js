// The midpoint line: how its plots are read into a walk of steps, what the
// page teaches of it, and how its exercises are made. A polyline's segments
// and a rectangle's rows are walks of this line too.
import { at, num as minus } from '../../common/words.js';

// The line's plots around row index: from its first pixel (the one without
// a decision) to the pixel before the next first one.
function shape(rows, index) {
  let a = index, b = index + 1;
  while (a > 0 && rows[a].words.d !== undefined) --a;
  while (b < rows.length && rows[b].words.d !== undefined) ++b;
  const own = rows.slice(a, b);
  if (own.some((row) => !row.at)) return null;
  const [x0, y0] = own[0].at, [x1, y1] = own[own.length - 1].at, w = own[0].words;
  const xMajor = w.major === 'x';
  const steps = own.slice(1).map((row, k) => ({
    k, d: Number(row.words.d), step: row.words.step, pixel: row.at, plot: row.i + 1, words: row.words,
  }));
  // Along the minor axis, from the pixel's centre to the exact line through
  // the end pixels' centres.
  const distance = ([px, py]) => {
    const [u, v, u0, v0, u1, v1] = xMajor ? [px, py, x0, y0, x1, y1] : [py, px, y0, x0, y1, x1];
    return u1 === u0 ? 0 : Math.abs(v - (v0 + (u - u0) * (v1 - v0) / (u1 - u0)));
  };
  return {
    kind: 'line', tool: w.tool, words: w, from: [x0, y0], to: [x1, y1], major: w.major, firstPlot: own[0].i + 1,
    dx: Math.abs(x1 - x0), dy: Math.abs(y1 - y0),
    incStraight: Number(w.inc_straight), incDiagonal: Number(w.inc_diagonal),
    steps, distance, plots: own.map((row) => row.i + 1), named: [[x0, y0], [x1, y1]],
    worst: Math.max(...own.map((row) => distance(row.at))),
  };
}

// The first decision value of a line or segment, from the words of any of
// its plots: half the sum of its two changes.
const fromChanges = (words) =>
  (words.inc_straight === undefined ? null : (Number(words.inc_straight) + Number(words.inc_diagonal)) / 2);

// The first decision value the walk tests, as the program's words for its
// second pixel give it (for a one-pixel line, the one it would test).
const firstTested = (shape) => (shape.steps.length ? shape.steps[0].d : fromChanges(shape.words));

// The axes' names and lengths: along the longer, then the other.
function axes(shape) {
  const [a, b] = shape.major === 'x' ? ['x', 'y'] : ['y', 'x'];
  const [big, small] = shape.major === 'x' ? [shape.dx, shape.dy] : [shape.dy, shape.dx];
  return { a, b, big, small };
}

// The task before the walk's first plot: what says "This line" or "This
// segment of the polyline".
export function walkTask(shape, what) {
  if (!shape) return '';
  const { a, b, big, small } = axes(shape);
  const start = shape.dx === 0 ? `where it was given first, ${at(shape.from)}: a vertical line keeps its direction`
    : `at its left end, ${at(shape.from)}, whichever end was given first: the program always walks from left to right`;
  return `${what} goes from ${at(shape.from)} to ${at(shape.to)}. It starts ${start}. It walks along ${a}, the ` +
         `longer axis (d${a} = ${big}, d${b} = ${small}), one pixel a step. The first decision value, tested for ` +
         `the second pixel, is d = 2·d${b} − d${a} = ${minus(firstTested(shape))}; a straight step changes d by ` +
         `2·d${b} = ${minus(shape.incStraight)}, a diagonal step by 2·d${b} − 2·d${a} = ${minus(shape.incDiagonal)}.`;
}

export function how(shape) {
  if (!shape) return [];
  const { a, b, big, small } = axes(shape);
  const vertical = shape.dx === 0;
  return [
    `The line from (${shape.from.join(', ')}) to (${shape.to.join(', ')}) starts at ` +
    (vertical ? 'the end given first: a vertical line keeps its direction. '
      : 'its left end, whichever end was given first: the program always walks from left to right. ') +
    `It walks along ${a}, one pixel a step, ` +
    `since d${a} = ${big} is at least d${b} = ${small}. At each step it either keeps its ${b} (a straight step) or ` +
    `moves ${b} by one too (a diagonal step), whichever pixel lies nearer the exact line.`,
    `The decision value d tells which: it is 2·d${a} times how far the exact line passes above the midpoint ` +
    `between the two candidate pixels, so its sign is the answer, and it stays a whole number. ` +
    `d starts at 2·d${b} − d${a} = 2·${small} − ${big} = ${minus(firstTested(shape))}, and is first tested ` +
    'for the second pixel.',
    `Below 0, the straight step, and d grows by 2·d${b} = ${shape.incStraight}: the line climbs d${b}/d${a} more ` +
    `by the next column. Otherwise (a tie at 0 included) the diagonal step, and d changes by 2·d${b} − 2·d${a} = ` +
    `${minus(shape.incDiagonal)}: the climb, less the one ${b} the pixel moved.`,
  ];
}

// Why the walk plotted there: where the walk starts, or the step its
// decision value chose, as the program's words say.
export function because(w, start = 'line') {
  if (w.d === undefined) return `it is where the ${start} starts`;
  const d = Number(w.d);
  if (d < 0) return `d = ${minus(w.d)} before this step is below 0, so the step is ${w.step}`;
  return `d = ${minus(w.d)} before this step is ${d === 0 ? '0, a tie, which steps' : 'above 0, so the step is'} ${w.step}`;
}

// The decision values that count as right: the plot's own d, or at the
// walk's first pixel, the first decision value, tested next.
export function values(words) {
  if (words.d !== undefined) return [Number(words.d)];
  const first = fromChanges(words);
  return first === null ? [] : [first];
}

// The walk's variables: i counts its steps; d is tested, then changed by the step.
export function variables(w) {
  const d = w.d === undefined ? ['d', 'not tested yet: the walk\'s first pixel']
    : ['d', `${minus(w.d)} tested, ${minus(Number(w.d) + Number(w.step === 'straight' ? w.inc_straight : w.inc_diagonal))} after the ${w.step} step`];
  return [['i', w.i], d, ['incStraight', minus(w.inc_straight)], ['incDiagonal', minus(w.inc_diagonal)],
          ['xMajor', w.major === 'x' ? 'true' : 'false'], ['tieStraight', w.tie === 'straight' ? 'true' : 'false']];
}

// The handout's table: one row a decision, k from 0 at the first.
const table = (shape, codeLine) => ({
  before: `First pixel ${at(shape.from)}`,
  header: ['k', 'd tested', 'step', 'pixel chosen', 'code line'],
  rows: shape.steps.map((s) => ({ plots: [s.plot], cells: [String(s.k), minus(s.d), s.step, at(s.pixel), codeLine(s.words)] })),
});

// The exact line through the end pixels' centres, in the canvas's own coordinates.
const ideal = (shape, centre) => {
  const [x1, y1] = centre(shape.from), [x2, y2] = centre(shape.to);
  return { tag: 'line', attributes: { x1, y1, x2, y2 } };
};

function distanceOf(shape, k) {
  const step = shape.steps.find((s) => s.plot === k);
  return shape.distance(step ? step.pixel : shape.from);
}

// A worksheet's sheet: the line's box, its first pixel and its ends.
function sheet(shape) {
  const [[ax, ay], [bx, by]] = [shape.from, shape.to];
  return { box: [Math.min(ax, bx), Math.min(ay, by), Math.max(ax, bx), Math.max(ay, by)], first: shape.from,
           points: [shape.from, shape.to] };
}

// The octant of the direction (dx, dy): 1 from +x counter-clockwise to 45°,
// and so on round to 8.
export const octantOf = (dx, dy) => Math.floor(((Math.atan2(dy, dx) * 180 / Math.PI + 360) % 360) / 45) + 1;

// An exercise of a shallow or steep line in any of the eight octants: long
// along one axis, shorter along the other.
const lineExercise = (kind) => ({
  kind,
  make(pick, { cx, cy, sign }) {
    const long = pick(6, 12), short = pick(1, long - 1);
    const [dx, dy] = kind === 'shallow line' ? [long, short] : [short, long];
    return `L ${cx} ${cy} ${cx + sign() * dx} ${cy + sign() * dy}`;
  },
});

const LINES = [['any', 'any'], ['shallow', 'shallow (|dy| < |dx|)'], ['steep', 'steep (|dy| > |dx|)'],
               ...[1, 2, 3, 4, 5, 6, 7, 8].map((n) => [String(n), `octant ${n}`])];

const builder = {
  title: 'Line',
  fields: [{ type: 'choice', name: 'lines', id: 'builder-lines', label: 'Lines', choices: LINES }],
  measure(text) {
    const [x0, y0, x1, y1] = (/L (-?\d+) (-?\d+) (-?\d+) (-?\d+)/.exec(text) || []).slice(1).map(Number);
    return { dx: x1 - x0, dy: y1 - y0 };
  },
  matches(m, asked) {
    if (asked.lines === 'any') return true;
    if (asked.lines === 'shallow') return Math.abs(m.dy) < Math.abs(m.dx);
    if (asked.lines === 'steep') return Math.abs(m.dy) > Math.abs(m.dx);
    return octantOf(m.dx, m.dy) === Number(asked.lines);
  },
  // A line the seeds cannot say, in the octant (or kind) asked.
  made(asked, pick, { cols, rows }) {
    const octant = /^\d$/.test(asked.lines) ? Number(asked.lines) : pick(1, 8);
    const long = pick(6, 12), short = pick(1, long - 1);
    // The octant's direction: which axis is longer, and the signs.
    const steep = octant === 2 || octant === 3 || octant === 6 || octant === 7;
    let [dx, dy] = steep || asked.lines === 'steep' ? [short, long] : [long, short];
    if (asked.lines === 'shallow') [dx, dy] = [long, short];
    if (octant >= 3 && octant <= 6) dx = -dx;
    if (octant >= 5) dy = -dy;
    const x = pick(15, cols - 15), y = pick(15, rows - 15);
    return `L ${x} ${y} ${x + dx} ${y + dy}`;
  },
};

// A shape's label in a set of links.
function inWords(n) {
  const pair = (i) => `(${n[i]}, ${n[i + 1]})`;
  return `a line from ${pair(0)} to ${pair(2)}, octant ${octantOf(n[2] - n[0], n[3] - n[1])}`;
}

export default {
  tool: 'line', decided: true, shape, because, values, variables, how, table, ideal, distanceOf, sheet,
  distanceUnit: 'along the minor axis, to the exact line',
  task: ({ shape: own }) => walkTask(own, 'This line'),
  points: ({ shape: own }) => (own ? own.named : []),
  exercises: [lineExercise('shallow line'), lineExercise('steep line')],
  builder, inWords,
};
