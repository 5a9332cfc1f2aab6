// The midpoint circle: its passes read from the program's words, what the
// page teaches of it, and how its exercises are made.
import { at, num as minus } from '../../common/words.js';
import { circlePointNames } from '../../program/facts.js';

// The offsets of the eight symmetric points of pass (x, y) from the centre,
// in the order the program plots them (its names for them are the
// program's: circlePointNames()). circle.test.mjs holds them against its trace.
export const OFFSETS = [
  (x, y) => [y, x], (x, y) => [y, -x], (x, y) => [-y, x], (x, y) => [-y, -x],
  (x, y) => [x, y], (x, y) => [x, -y], (x, y) => [-x, y], (x, y) => [-x, -y],
];

const pointName = (point) => circlePointNames()[Number(point) - 1];

// The circle of the record's plots: its centre, its passes, and how far each
// pass lies from the exact circle.
function shape(rows) {
  const own = rows.filter((row) => row.words.tool === 'circle' && row.at);
  if (!own.length) return null;
  const w = own[0].words;
  const [ox, oy] = OFFSETS[Number(w.point) - 1](Number(w.x), Number(w.y));
  const centre = [own[0].at[0] - ox, own[0].at[1] - oy];
  const passes = new Map();
  for (const row of own) {
    const x = Number(row.words.x), y = Number(row.words.y);
    if (!passes.has(x)) {
      const moves = row.words.moves_y === 'yes';
      const next = [x + 1, moves ? y - 1 : y];
      passes.set(x, {
        k: x, x, y, d: Number(row.words.d), p: Number(row.words.p), moves, words: row.words,
        chooses: next[0] <= next[1] ? next : null,
        pixels: OFFSETS.map((offset) => offset(x, y).map((o, i) => centre[i] + o)), plots: [],
      });
    }
    passes.get(x).plots.push(row.i + 1);
  }
  const list = [...passes.values()].sort((a, b) => a.k - b.k);
  const r = list[0].x === 0 ? list[0].y : null;
  const distance = (pass) => (r === null ? 0 : Math.abs(Math.hypot(pass.x, pass.y) - r));
  const plots = own.map((row) => row.i + 1);
  return {
    kind: 'circle', centre, r, passes: list, distance, first: own[0],
    worst: Math.max(...list.map(distance)), plots, firstPlot: plots[0], named: [centre],
  };
}

// The first pass's decision value, as the program gives it (d = 3 − 2r at x = 0).
const firstPass = (shape) => shape.passes[0];

function task({ shape: own, k }) {
  if (!own || own.r === null) return '';
  const r = own.r, { d, p } = firstPass(own);
  return `This circle of radius ${r} around ${at(own.centre)} is computed for one octant: the passes (x, y) from ` +
         `x = 0, y = ${r}, while x is at most y. Each pass plots its eight mirror points, ${pointName(1)} first, ` +
         `so plot ${k} is the right-hand point ${at(own.first.at)}. The first decision value is d = 3 − 2r = ` +
         `${minus(d)} (p = 1 − r = ${minus(p)} in course books).`;
}

function how(shape) {
  if (!shape || shape.r === null) return [];
  const r = shape.r, { d, p } = firstPass(shape);
  return [
    `The circle of radius ${r} around (${shape.centre.join(', ')}) is computed for one eighth: the passes ` +
    `(x, y) from x = 0, y = ${r}, while x is at most y. Each pass plots its point's eight mirror images, ` +
    `${pointName(1)} first, so the first pixel is the right-hand point (${shape.first.at.join(', ')}).`,
    `The decision value d says whether the midpoint between the next two candidate rows lies inside the circle. ` +
    `It starts at 3 − 2r = ${minus(d)}; course books write p = 1 − r = ${minus(p)} instead, ` +
    'and d = 2p + 1 throughout, so both make the same choices.',
    'Below 0 the midpoint is inside: y stays, and d grows by 4x + 6 (p by 2x + 3), the change of x² from one ' +
    'pass to the next. Otherwise y moves down one, and d changes by 4(x − y) + 10 (p by 2(x − y) + 5).',
  ];
}

const because = (w) => `the pass (x, y) = (${w.x}, ${w.y}) plots its symmetric point ${w.point} of 8, ` +
                       `${pointName(w.point)}; d = ${minus(w.d)} (p = ${minus(w.p)})`;

// Its own d, or p as course books write it.
const values = (words) => [Number(words.d), Number(words.p)];

const variables = (w) => [['x', w.x], ['y', w.y], ['d', `${minus(w.d)} (p = ${minus(w.p)} in handouts)`],
                          ['keepsY', w.moves_y === 'no' ? 'true' : 'false'],
                          ['tieKeepsY', w.tie === 'straight' ? 'true' : 'false'],
                          ['i (the point)', `${Number(w.point) - 1}, point ${w.point} of 8`]];

// The handout's table: one row a pass, with the eight pixels it plots.
const table = (shape, codeLine) => ({
  before: `Centre ${at(shape.centre)}, radius ${shape.r}: d = 2p + 1 throughout`,
  header: ['k', 'pass (x, y)', 'd', 'p', 'y moves', 'chooses', 'code line', 'the pass\'s eight pixels'],
  rows: shape.passes.map((p) => ({
    plots: p.plots,
    cells: [String(p.k), at([p.x, p.y]), minus(p.d), minus(p.p), p.moves ? 'yes' : 'no',
            p.chooses ? at(p.chooses) : 'none: x passes y', codeLine(p.words), p.pixels.map(at)],
  })),
});

const ideal = (shape, centre, pixelSize) => {
  const [cx, cy] = centre(shape.centre);
  return { tag: 'circle', attributes: { cx, cy, r: shape.r * pixelSize } };
};

function distanceOf(shape, k) {
  const pass = shape.passes.find((p) => p.plots.includes(k));
  return pass ? shape.distance(pass) : 0;
}

// A worksheet's sheet: the circle's box, its first pixel and its centre.
function sheet(shape) {
  const [cx, cy] = shape.centre, r = shape.r ?? 0;
  return { box: [cx - r, cy - r, cx + r, cy + r], first: r ? [cx + r, cy] : null, points: [shape.centre] };
}

const builder = {
  title: 'Circle',
  fields: [{ type: 'range', name: 'radius', ids: ['builder-r-from', 'builder-r-to'], labels: ['Radius from', 'to'],
             names: ['Radius from', 'Radius to'], min: 1, max: 29, value: [3, 8] }],
  measure: (text) => ({ r: Number((/C \d+ \d+ (\d+)/.exec(text) || [])[1]) }),
  matches: (m, asked) => m.r >= asked.radius[0] && m.r <= asked.radius[1],
  made(asked, pick, { cols, rows }) {
    const r = pick(asked.radius[0], asked.radius[1]);
    return `C ${pick(Math.min(r, cols / 2), Math.max(cols - 1 - r, cols / 2))} ${pick(Math.min(r, rows / 2), Math.max(rows - 1 - r, rows / 2))} ${r}`;
  },
};

export default {
  tool: 'circle', decided: true, shape, task, points: ({ shape: own }) => (own ? own.named : []), how, because,
  values, variables, table, ideal, distanceOf, sheet, distanceUnit: '|√(x² + y²) − r|',
  exercises: [{ kind: 'circle', make: (pick, { cx, cy }) => `C ${cx} ${cy} ${pick(3, 8)}` }],
  builder,
  inWords: (n) => `a circle of radius ${Math.abs(n[2])} around (${n[0]}, ${n[1]})`,
};
