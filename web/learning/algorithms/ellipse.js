// The midpoint ellipse: its steps read from the program's words, what the
// page teaches of it, and how its exercises are made.
import { at, num as minus } from '../../common/words.js';
import { ellipsePointNames } from '../../program/facts.js';

// The offsets of the four symmetric points of step (x, y) from the centre,
// in the order the program plots them (its names for them are the
// program's: ellipsePointNames()). ellipse.test.mjs holds them against its trace.
export const OFFSETS = [(x, y) => [x, y], (x, y) => [-x, y], (x, y) => [x, -y], (x, y) => [-x, -y]];

const pointName = (point) => ellipsePointNames()[Number(point) - 1];

// A decision value as the program words it ("-17.75"), shown with one minus
// sign; exact, since every value is a whole number of quarters.
const shown = (p) => (p.startsWith('-') ? `−${p.slice(1)}` : p);

// Four times a value the program words as a decimal of quarters, exactly.
function quarters(text) {
  const [whole, fraction = ''] = text.replace('-', '').split('.');
  const q = BigInt(whole) * 4n + BigInt({ '': 0, 25: 1, 5: 2, 75: 3 }[fraction] ?? 0);
  return text.startsWith('-') ? -q : q;
}
function fromQuarters(q) {
  const size = q < 0n ? -q : q;
  return `${q < 0n ? '−' : ''}${size / 4n}${['', '.25', '.5', '.75'][Number(size % 4n)]}`;
}

// The distance from (x, y) to the ellipse of radii a and b around the
// origin: the nearest point found by bisection on the normal's parameter,
// which converges for every point (a flat ellipse is its axis).
function distanceToEllipse(a, b, x, y) {
  x = Math.abs(x), y = Math.abs(y);
  if (a < b) [a, b, x, y] = [b, a, y, x];
  if (b === 0) return x <= a ? y : Math.hypot(x - a, y);
  if (y === 0) {
    const reach = (a * x) / (a * a - b * b);
    if (reach < 1) return Math.hypot(a * reach - x, b * Math.sqrt(1 - reach * reach));
    return Math.abs(x - a);
  }
  if (x === 0) return Math.abs(y - b);
  const z0 = x / a, z1 = y / b, g = z0 * z0 + z1 * z1 - 1;
  if (g === 0) return 0;
  const r = (a / b) ** 2, n0 = r * z0;
  let s0 = z1 - 1, s1 = g < 0 ? 0 : Math.hypot(n0, z1) - 1, s = 0;
  for (let i = 0; i < 200; ++i) {
    s = (s0 + s1) / 2;
    if (s === s0 || s === s1) break;
    const h = (n0 / (s + r)) ** 2 + (z1 / (s + 1)) ** 2 - 1;
    if (h > 0) s0 = s;
    else if (h < 0) s1 = s;
    else break;
  }
  return Math.hypot((r * x) / (s + r) - x, y / (s + 1) - y);
}

// The ellipse of the record's plots: its centre and radii, its steps (the
// first pixel, then each decision of each region) and how far each lies from
// the exact ellipse.
function shape(rows) {
  const own = rows.filter((row) => row.words.tool === 'ellipse' && row.at);
  if (!own.length) return null;
  const w = own[0].words, rx = Number(w.rx), ry = Number(w.ry);
  const [ox, oy] = OFFSETS[Number(w.point) - 1](Number(w.x), Number(w.y));
  const centre = [own[0].at[0] - ox, own[0].at[1] - oy];
  const steps = new Map();
  for (const row of own) {
    const v = row.words, key = v.p === undefined ? `start ${v.x} ${v.y}` : `${v.region} ${v.k}`;
    if (!steps.has(key)) {
      const x = Number(v.x), y = Number(v.y);
      steps.set(key, {
        region: v.region, k: v.k === undefined ? null : Number(v.k), p: v.p ?? null, step: v.step ?? null,
        x, y, twoRy2x: v.two_ry2_x, twoRx2y: v.two_rx2_y, words: v,
        pixels: OFFSETS.map((offset) => offset(x, y).map((o, i) => centre[i] + o)), plots: [],
      });
    }
    steps.get(key).plots.push(row.i + 1);
  }
  const list = [...steps.values()];
  const distance = (step) => distanceToEllipse(rx, ry, step.x, step.y);
  const plots = own.map((row) => row.i + 1);
  return {
    kind: 'ellipse', centre, rx, ry, steps: list, distance, first: own[0],
    worst: Math.max(...list.map(distance)), plots, firstPlot: plots[0], named: [centre],
  };
}

// The walk's first decision of each region and the pixel before region 2,
// as the program's words give them (none of a part the canvas does not show).
function landmarks(own) {
  const first = own.steps.find((s) => s.region === '1' && s.k === 0);
  const at2 = own.steps.findIndex((s) => s.region === '2' && s.k === 0);
  const before = at2 > 0 ? own.steps[at2 - 1] : null;
  return { p1: first ? first.p : null, p2: at2 >= 0 ? own.steps[at2].p : null,
           switchAt: before && before.region !== '2' ? before : null };
}

function regionTwoText(own, { p2, switchAt }) {
  if (p2 === null) return '';
  const where = switchAt ? ` after (${switchAt.x}, ${switchAt.y}), where 2ry²x = ${switchAt.twoRy2x} ≥ 2rx²y = ${switchAt.twoRx2y}` : '';
  return `Region 2 begins${where}, with p₂ = ry²(x + ½)² + rx²(y − 1)² − rx²ry² = ${shown(p2)}.`;
}

function task({ shape: own, k }) {
  if (!own) return '';
  const marks = landmarks(own), { rx, ry } = own;
  if (ry === 0)
    return `This ellipse around ${at(own.centre)} has rx = ${rx} and no height: it is its axis, walked from x = 0 out ` +
           `to rx, four mirror points a step, ${pointName(1)} first, so plot ${k} is ${at(own.first.at)}. Nothing is decided.`;
  return `This ellipse around ${at(own.centre)} with rx = ${rx} and ry = ${ry} is walked through one quadrant, from ` +
         `(0, ry) clockwise, each step plotting its four mirror points, ${pointName(1)} first, so plot ${k} is ` +
         `${at(own.first.at)}. Region 1 steps x while 2ry²x < 2rx²y` +
         (marks.p1 === null ? '. ' : `; its first decision value is p₁ = ry² − rx²·ry + rx²/4 = ${shown(marks.p1)}. `) +
         regionTwoText(own, marks);
}

function how(own) {
  if (!own) return [];
  const marks = landmarks(own), { rx, ry } = own;
  if (ry === 0)
    return [`An ellipse without height is its axis: the walk steps x from 0 out to rx = ${rx}, plotting the four ` +
            `mirror points of each step, and has nothing to decide.`];
  return [
    `The ellipse around (${own.centre.join(', ')}) with rx = ${rx} and ry = ${ry} is walked through one quadrant, ` +
    `from (0, ry) clockwise: each step plots its four mirror images, ${pointName(1)} first. Region 1, where the ` +
    'curve is flatter than 45°, steps x by one and decides whether y moves down; region 2, where it is steeper, ' +
    'steps y down by one and decides whether x moves.',
    'The decision value p is f(x, y) = ry²x² + rx²y² − rx²ry² at the midpoint between the two candidate pixels: ' +
    'below 0 the midpoint lies inside the ellipse. ' +
    (marks.p1 === null ? '' : `Region 1 starts at p₁ = ry² − rx²·ry + rx²/4 = ${shown(marks.p1)}, exactly: a quarter stays a quarter. `) +
    'Below 0 the step is x only, and p grows by 2ry²x + ry²; otherwise x and down one, and p changes by ' +
    '2ry²x − 2rx²y + ry², with 2ry²x and 2rx²y taken at the new pixel.',
    `${regionTwoText(own, marks) || 'Region 2 begins once 2ry²x ≥ 2rx²y.'} Its p is worked out afresh at the last ` +
    'pixel of region 1. Above 0 the step is down only, and p changes by rx² − 2rx²y; otherwise x and down, and p ' +
    'changes by 2ry²x − 2rx²y + rx². The walk ends when y reaches 0.',
  ];
}

function chose(w) {
  const p = quarters(w.p);
  if (w.region === '1') return p < 0n ? 'below 0, so x only' : '0 or more, so x and down one';
  return p > 0n ? 'above 0, so down only' : '0 or less, so x and down one';
}

function because(w) {
  const plots = `the step (x, y) = (${w.x}, ${w.y}) plots its symmetric point ${w.point} of 4, ${pointName(w.point)}`;
  if (w.region === 'axis') return `an ellipse without height is its axis: ${plots}`;
  if (w.p === undefined) return `it is where the ellipse starts, at (0, ry): ${plots}`;
  return `in region ${w.region}, p = ${shown(w.p)} before this step is ${chose(w)}: ${plots}`;
}

// Region 1's first value, at (0, ry): ry² − rx²·ry + rx²/4, as quarters.
const firstValue = (w) => {
  const rx = BigInt(w.rx), ry = BigInt(w.ry);
  return 4n * ry * ry - 4n * rx * rx * ry + rx * rx;
};

// The value tested for the plot, or at the walk's first pixel the first
// one, tested next; none where nothing is decided.
function values(w) {
  if (w.region === 'axis') return [];
  return [Number(w.p === undefined ? firstValue(w) : quarters(w.p)) / 4];
}

// A value as a learner types it: a whole number or a decimal, either minus
// sign, a decimal point or comma; null for anything else.
function readValue(text) {
  const match = /^([+\-−–]?)\s*([0-9]{1,15})(?:[.,]([0-9]{1,6}))?$/.exec(text.trim());
  if (!match) return null;
  const n = Number(`${match[2]}.${match[3] || '0'}`);
  return match[1] && match[1] !== '+' ? -n : n;
}

// The value tested, as the verdict says it.
const tested = (w) => (w.p === undefined ? null : `p = ${shown(w.p)}`);

// The code's variables: its p is four times the handout's.
function variables(w) {
  const rx = BigInt(w.rx), ry = BigInt(w.ry), a = rx * rx, b = ry * ry;
  const px = BigInt(w.two_ry2_x), py = BigInt(w.two_rx2_y);
  const p = w.p === undefined ? null : quarters(w.p);
  let after = null;
  if (p !== null && w.region === '1') after = p + 4n * (b + px - (w.step === 'diagonal' ? py : 0n));
  if (p !== null && w.region === '2') after = p + 4n * (a - py + (w.step === 'diagonal' ? px : 0n));
  return [
    ['x', w.x], ['y', w.y],
    ['tested', p === null ? 'none: the walk\'s first pixel' : `${minus(String(p))} (4 × p = ${shown(w.p)})`],
    ['p', after === null ? undefined : `${minus(String(after))} after the ${w.step} step (p = ${fromQuarters(after)})`],
    ['px (2ry²x)', w.two_ry2_x], ['py (2rx²y)', w.two_rx2_y],
    ['i (the point)', `${Number(w.point) - 1}, point ${w.point} of 4`],
  ];
}

// The handout's table: one row a decision, k from 0 in each region, with the
// four pixels the step plots.
const table = (own, codeLine) => ({
  before: `Centre ${at(own.centre)}, rx = ${own.rx}, ry = ${own.ry}: the walk starts at (0, ry), pixel ` +
          `${at([own.centre[0], own.centre[1] + own.ry])}; region 2 begins once 2ry²x ≥ 2rx²y`,
  header: ['k', 'region', 'p tested', 'step', 'pixel chosen (x, y)', '2ry²x', '2rx²y', 'code line', 'the step\'s four pixels'],
  rows: own.steps.filter((s) => s.k !== null).map((s) => ({
    plots: s.plots,
    cells: [String(s.k), s.region, shown(s.p), s.step, at([s.x, s.y]), s.twoRy2x, s.twoRx2y, codeLine(s.words),
            s.pixels.map(at)],
  })),
});

// The exact ellipse through the centres of grid pixels (a flat one, its axis).
function ideal(own, centre, pixelSize) {
  const [cx, cy] = centre(own.centre);
  if (own.rx === 0 || own.ry === 0) {
    const [dx, dy] = [own.rx * pixelSize, own.ry * pixelSize];
    return { tag: 'line', attributes: { x1: cx - dx, y1: cy - dy, x2: cx + dx, y2: cy + dy } };
  }
  return { tag: 'ellipse', attributes: { cx, cy, rx: own.rx * pixelSize, ry: own.ry * pixelSize } };
}

function distanceOf(own, k) {
  const step = own.steps.find((s) => s.plots.includes(k));
  return step ? own.distance(step) : 0;
}

// A worksheet's sheet: the ellipse's box, its first pixel and its centre.
function sheet(own) {
  const [cx, cy] = own.centre;
  return { box: [cx - own.rx, cy - own.ry, cx + own.rx, cy + own.ry], first: [cx, cy + own.ry], points: [own.centre] };
}

const ELLIPSE = /ELLIPSE (-?\d+) (-?\d+) (-?\d+) (-?\d+)/;

const builder = {
  title: 'Ellipse',
  fields: [
    { type: 'range', name: 'rx', ids: ['builder-rx-from', 'builder-rx-to'], labels: ['rx from', 'to'],
      names: ['rx from', 'rx to'], min: 0, max: 39, value: [3, 9] },
    { type: 'range', name: 'ry', ids: ['builder-ry-from', 'builder-ry-to'], labels: ['ry from', 'to'],
      names: ['ry from', 'ry to'], min: 0, max: 29, value: [2, 7] },
  ],
  measure(text) {
    const [, , rx, ry] = (ELLIPSE.exec(text) || []).slice(1).map(Number);
    return { rx: Math.abs(rx), ry: Math.abs(ry) };
  },
  matches: (m, asked) => m.rx >= asked.rx[0] && m.rx <= asked.rx[1] && m.ry >= asked.ry[0] && m.ry <= asked.ry[1],
  // Inside the grid: its centre at least its radii from every edge.
  made(asked, pick, { cols, rows }) {
    const rx = pick(asked.rx[0], asked.rx[1]), ry = pick(asked.ry[0], asked.ry[1]);
    const cx = pick(Math.min(rx, cols / 2), Math.max(cols - 1 - rx, cols / 2));
    const cy = pick(Math.min(ry, rows / 2), Math.max(rows - 1 - ry, rows / 2));
    return `ELLIPSE ${cx} ${cy} ${rx} ${ry}`;
  },
};

export default {
  tool: 'ellipse', decided: true, shape, task, points: ({ shape: own }) => (own ? own.named : []), how, because,
  values, tested, readValue, valueForm: 'a number, such as −17.75, 0.25 or 12 (p is always a whole number of quarters)',
  variables, table, ideal, distanceOf, sheet, distanceUnit: 'to the nearest point of the exact ellipse',
  // New exercise keeps making what it always made from a seed: ellipses come from the builder.
  exercises: [],
  builder,
  inWords: (n) => `an ellipse around (${n[0]}, ${n[1]}) with rx = ${Math.abs(n[2])} and ry = ${Math.abs(n[3])}`,
};
