// The line or circle a plot belongs to, read from the program's own reasons
// for the plots of its record: the steps of a line, the passes of a circle,
// and how far each plot lies from the exact shape. Nothing here decides a
// pixel: every value is the program's, or the exact geometry it approximates.

// The eight symmetric points of a circle's pass (x, y), in the order the
// program plots them, as offsets from the centre and as handouts write them.
export const SYMMETRIC = [
  [(x, y) => [y, x], '(cx + y, cy + x)'], [(x, y) => [y, -x], '(cx + y, cy − x)'],
  [(x, y) => [-y, x], '(cx − y, cy + x)'], [(x, y) => [-y, -x], '(cx − y, cy − x)'],
  [(x, y) => [x, y], '(cx + x, cy + y)'], [(x, y) => [x, -y], '(cx + x, cy − y)'],
  [(x, y) => [-x, y], '(cx − x, cy + y)'], [(x, y) => [-x, -y], '(cx − x, cy − y)'],
];

// The line's plots around row index: from its first pixel (the one without
// a decision) to the pixel before the next first one.
function lineAround(rows, index) {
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
    kind: 'line', tool: w.tool, from: [x0, y0], to: [x1, y1], major: w.major, firstPlot: own[0].i + 1,
    dx: Math.abs(x1 - x0), dy: Math.abs(y1 - y0),
    incStraight: Number(w.inc_straight), incDiagonal: Number(w.inc_diagonal),
    steps, distance, plots: own.map((row) => row.i + 1),
    worst: Math.max(...own.map((row) => distance(row.at))),
  };
}

function circleOf(rows) {
  const own = rows.filter((row) => row.words.tool === 'circle' && row.at);
  if (!own.length) return null;
  const w = own[0].words;
  const [ox, oy] = SYMMETRIC[Number(w.point) - 1][0](Number(w.x), Number(w.y));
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
        pixels: SYMMETRIC.map(([offset]) => offset(x, y).map((o, i) => centre[i] + o)), plots: [],
      });
    }
    passes.get(x).plots.push(row.i + 1);
  }
  const list = [...passes.values()].sort((a, b) => a.k - b.k);
  const r = list[0].x === 0 ? list[0].y : null;
  const distance = (pass) => (r === null ? 0 : Math.abs(Math.hypot(pass.x, pass.y) - r));
  return {
    kind: 'circle', centre, r, passes: list, distance,
    worst: Math.max(...list.map(distance)), plots: own.map((row) => row.i + 1),
  };
}

// The shape plot k (from 1) belongs to, or null for the other tools.
export function shapeAround(rows, k) {
  const index = rows.findIndex((row) => row.i === k - 1);
  if (index < 0) return null;
  const tool = rows[index].words.tool;
  if (tool === 'circle') return circleOf(rows);
  if (tool === 'line' || tool === 'polyline') return lineAround(rows, index);
  return null;
}

// How far plot k lies from the exact shape.
export function distanceOf(shape, k) {
  if (shape.kind === 'line') {
    const step = shape.steps.find((s) => s.plot === k);
    return shape.distance(step ? step.pixel : shape.from);
  }
  const pass = shape.passes.find((p) => p.plots.includes(k));
  return pass ? shape.distance(pass) : 0;
}
