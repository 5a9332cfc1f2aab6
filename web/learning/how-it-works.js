// A few sentences on what each algorithm decides at each step, with the
// numbers of the shape shown: where it starts, where its decision value
// starts and why it changes by those amounts. Each is true to the program's
// own order of plots (the tests hold them against its trace).
import { num as minus } from '../common/words.js';

function line(shape) {
  const [a, b] = shape.major === 'x' ? ['x', 'y'] : ['y', 'x'];
  const [big, small] = shape.major === 'x' ? [shape.dx, shape.dy] : [shape.dy, shape.dx];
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
    `d starts at 2·d${b} − d${a} = 2·${small} − ${big} = ${minus(2 * small - big)}, and is first tested ` +
    'for the second pixel.',
    `Below 0, the straight step, and d grows by 2·d${b} = ${shape.incStraight}: the line climbs d${b}/d${a} more ` +
    `by the next column. Otherwise (a tie at 0 included) the diagonal step, and d changes by 2·d${b} − 2·d${a} = ` +
    `${minus(shape.incDiagonal)}: the climb, less the one ${b} the pixel moved.`,
  ];
}

function circle(shape) {
  const r = shape.r;
  return [
    `The circle of radius ${r} around (${shape.centre.join(', ')}) is computed for one eighth: the passes ` +
    `(x, y) from x = 0, y = ${r}, while x is at most y. Each pass plots its point's eight mirror images, ` +
    `(cx + y, cy + x) first, so the first pixel is the right-hand point (${shape.centre[0] + r}, ${shape.centre[1]}).`,
    `The decision value d says whether the midpoint between the next two candidate rows lies inside the circle. ` +
    `It starts at 3 − 2r = ${minus(3 - 2 * r)}; course books write p = 1 − r = ${minus(1 - r)} instead, ` +
    'and d = 2p + 1 throughout, so both make the same choices.',
    'Below 0 the midpoint is inside: y stays, and d grows by 4x + 6 (p by 2x + 3), the change of x² from one ' +
    'pass to the next. Otherwise y moves down one, and d changes by 4(x − y) + 10 (p by 2(x − y) + 5).',
  ];
}

const OTHERS = {
  point: ['A point plots the clicked grid pixel, nothing else.'],
  rectangle: ['A filled rectangle is drawn as one horizontal line a row, from the bottom row to the top, each ' +
              'from left to right, with the line algorithm.'],
  fill: ['The flood fill takes the seed\'s colour, then repeatedly takes the last seed pushed: if it still has ' +
         'that colour it recolours it, grows a run to the left and to the right while the colour matches, and ' +
         'pushes every matching pixel below and above the run. Only left, right, below and above count as ' +
         'neighbours, so a diagonal step in an outline holds the fill.'],
  airbrush: ['The airbrush blends every grid pixel within 7 of the centre toward the colour, by the weight ' +
             '1 − distance/7: the centre takes the colour whole, the rim keeps its own. The columns are visited ' +
             'from the left, each from the bottom up.'],
};

export function explanation(shape, tool) {
  if (shape && shape.kind === 'line') return line(shape);
  if (shape && shape.kind === 'circle' && shape.r !== null) return circle(shape);
  return OTHERS[tool] || [];
}
