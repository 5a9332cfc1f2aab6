// The DDA line: its steps read from the program's words, what the page
// teaches of it, and how its exercises are made.
import { at, num as minus } from '../../common/words.js';
import { octantOf } from './line.js';

// An exact value as the program words it ("7", "-0.375", "31/3"), as a
// fraction [numerator, denominator] of BigInts, and back as text.
function fraction(text) {
  const negative = text.startsWith('-'), size = negative ? text.slice(1) : text;
  let n, d;
  if (size.includes('/')) [n, d] = size.split('/').map(BigInt);
  else {
    const [whole, decimals = ''] = size.split('.');
    d = 10n ** BigInt(decimals.length);
    n = BigInt(whole) * d + BigInt(decimals || '0');
  }
  return [negative ? -n : n, d];
}
const shown = (text) => (text.startsWith('-') ? `−${text.slice(1)}` : text);
const toNumber = ([n, d]) => Number(n) / Number(d);
const pixelOf = (xy) => xy.split(',').map(Number);

// The DDA line of the record's plots: its ends, its steps, and how far each
// pixel lies from the exact point it rounds.
function shape(rows) {
  const own = rows.filter((row) => row.words.tool === 'dda' && row.at);
  if (!own.length) return null;
  const w = own[0].words, steps = Number(w.steps), from = pixelOf(w.from), to = pixelOf(w.to);
  const list = own.map((row) => ({ k: Number(row.words.i), x: row.words.x, y: row.words.y, pixel: row.at,
                                   plot: row.i + 1, words: row.words }));
  const distance = (step) => Math.max(Math.abs(step.pixel[0] - toNumber(fraction(step.x))),
                                      Math.abs(step.pixel[1] - toNumber(fraction(step.y))));
  return {
    kind: 'dda', from, to, steps, xInc: w.x_inc, yInc: w.y_inc, list, distance,
    plots: own.map((row) => row.i + 1), firstPlot: own[0].i + 1, named: [from, to],
    worst: Math.max(...list.map(distance)),
  };
}

const increments = (own) => `each adds dx/steps = ${shown(own.xInc)} to x and dy/steps = ${shown(own.yInc)} to y`;

function task({ shape: own }) {
  if (!own) return '';
  if (own.steps === 0) return `This DDA line has both ends at ${at(own.from)}: it takes no step and plots that pixel alone.`;
  return `This DDA line goes from ${at(own.from)} to ${at(own.to)} and is walked from the point given first, ` +
         `${at(own.from)}, in steps = max(|dx|, |dy|) = ${own.steps} equal steps: ${increments(own)}, exactly, and ` +
         'plots the pixel nearest the exact point, (⌊x + ½⌋, ⌊y + ½⌋), so that a half rounds up.';
}

function how(own) {
  if (!own) return [];
  return [
    `The DDA line from (${own.from.join(', ')}) to (${own.to.join(', ')}) takes steps = max(|dx|, |dy|) = ` +
    `${own.steps} equal steps from the point given first: ${increments(own)}, so that one of them moves exactly one ` +
    'pixel a step. Each pixel is the one nearest the exact point, (⌊x + ½⌋, ⌊y + ½⌋): a half rounds up.',
    'The program keeps x and y exact, as whole multiples of 1/steps: added up in floating point, an increment ' +
    'such as 0.1 drifts, and a y that should be exactly a half can come out just below it and round down.',
    'Beside the midpoint line as the window walks it (from its left end, a tie stepping diagonally), the DDA ' +
    'chooses the same pixels but on a shallow line that falls from left to ' +
    'right (|dy| < |dx|, y going down as x goes up), wherever the exact y is a half: the DDA rounds it up, while ' +
    'the midpoint line, walking from its left end, breaks that tie with a diagonal step, down. And the midpoint ' +
    'line always walks from its left end; the DDA from the point given first.',
  ];
}

const because = (w) => `step ${w.i} of ${w.steps} from the point given first is at x = ${shown(w.x)}, y = ${shown(w.y)} ` +
                       'before rounding, and the pixel nearest it, a half rounding up, is plotted';

// The code's variables: x and y kept as X and Y, multiples of 1/over.
function variables(w) {
  const over = BigInt(Math.max(Number(w.steps), 1)), steps = BigInt(w.steps);
  const times = (text, by) => { const [n, d] = fraction(text); return minus(String((n * by) / d)); };
  return [['i', w.i], ['steps', w.steps], ['over', String(over)],
          ['X', `${times(w.x, over)} (x = X / over = ${shown(w.x)})`], ['Y', `${times(w.y, over)} (y = Y / over = ${shown(w.y)})`],
          ['dx', times(w.x_inc, steps)], ['dy', times(w.y_inc, steps)]];
}

// The handout's table: one row a step, the exact point and the pixel it rounds to.
const table = (own, codeLine) => ({
  before: `From ${at(own.from)} to ${at(own.to)}: steps = ${own.steps}, dx/steps = ${shown(own.xInc)}, ` +
          `dy/steps = ${shown(own.yInc)}`,
  header: ['k', 'x', 'y', 'pixel (⌊x + ½⌋, ⌊y + ½⌋)', 'code line'],
  rows: own.list.map((s) => ({ plots: [s.plot], cells: [String(s.k), shown(s.x), shown(s.y), at(s.pixel), codeLine(s.words)] })),
});

// The exact line through the end pixels' centres, in the canvas's own coordinates.
const ideal = (own, centre) => {
  const [x1, y1] = centre(own.from), [x2, y2] = centre(own.to);
  return { tag: 'line', attributes: { x1, y1, x2, y2 } };
};

function distanceOf(own, k) {
  const step = own.list.find((s) => s.plot === k);
  return step ? own.distance(step) : 0;
}

// A worksheet's sheet: the line's box, its first pixel and its ends.
function sheet(own) {
  const [[ax, ay], [bx, by]] = [own.from, own.to];
  return { box: [Math.min(ax, bx), Math.min(ay, by), Math.max(ax, bx), Math.max(ay, by)], first: own.from,
           points: [own.from, own.to] };
}

const DDA = /DDA (-?\d+) (-?\d+) (-?\d+) (-?\d+)/;
const OCTANTS = [['any', 'any'], ...[1, 2, 3, 4, 5, 6, 7, 8].map((n) => [String(n), `octant ${n}`])];

const builder = {
  title: 'DDA line',
  fields: [{ type: 'choice', name: 'octant', id: 'builder-dda-octant', label: 'DDA lines', choices: OCTANTS }],
  measure(text) {
    const [x0, y0, x1, y1] = (DDA.exec(text) || []).slice(1).map(Number);
    return { dx: x1 - x0, dy: y1 - y0 };
  },
  matches: (m, asked) => asked.octant === 'any' || octantOf(m.dx, m.dy) === Number(asked.octant),
  // A line of the octant asked, counted from the point given first; its
  // shorter side of any length, so that halves and thirds both come.
  made(asked, pick, { cols, rows }) {
    const octant = asked.octant === 'any' ? pick(1, 8) : Number(asked.octant);
    const long = pick(4, 12), short = pick(1, long - 1);
    const steep = octant === 2 || octant === 3 || octant === 6 || octant === 7;
    let [dx, dy] = steep ? [short, long] : [long, short];
    if (octant >= 3 && octant <= 6) dx = -dx;
    if (octant >= 5) dy = -dy;
    const x = pick(15, cols - 15), y = pick(15, rows - 15);
    return `DDA ${x} ${y} ${x + dx} ${y + dy}`;
  },
};

export default {
  tool: 'dda', noun: 'DDA line', decided: false, shape, task, points: ({ shape: own }) => (own ? own.named : []), how, because,
  variables, table, ideal, distanceOf, sheet, distanceUnit: 'from the exact point it rounds',
  // New exercise keeps making what it always made from a seed: DDA lines come from the builder.
  exercises: [],
  builder,
  inWords: (n) => `a DDA line from (${n[0]}, ${n[1]}) to (${n[2]}, ${n[3]}), octant ${octantOf(n[2] - n[0], n[3] - n[1])}`,
};
