// The filled rectangle: one row of the line a row, bottom row first.
import { at } from '../../common/words.js';
import line from './line.js';

function task({ first, k }) {
  return 'This rectangle is filled one row at a time, from the bottom row up, each row from ' +
         `left to right as a line: plot ${k} is its bottom left corner ${at(first.at)}.`;
}

// Its corners: the least and the most of its own plots.
function points({ rows }) {
  const own = rows.filter((row) => row.at && row.words.tool === 'rectangle').map((row) => row.at);
  const xs = own.map(([x]) => x), ys = own.map(([, y]) => y);
  return [[Math.min(...xs), Math.min(...ys)], [Math.max(...xs), Math.max(...ys)]];
}

const builder = {
  title: 'Rectangle',
  fields: [
    { type: 'range', name: 'width', ids: ['builder-w-from', 'builder-w-to'], labels: ['Width from', 'to'],
      names: ['Width from', 'Width to'], min: 1, max: 40, value: [3, 6] },
    { type: 'range', name: 'height', ids: ['builder-h-from', 'builder-h-to'], labels: ['Height from', 'to'],
      names: ['Height from', 'Height to'], min: 1, max: 30, value: [2, 5] },
  ],
  measure(text) {
    const [x0, y0, x1, y1] = (/R (\d+) (\d+) (\d+) (\d+)/.exec(text) || []).slice(1).map(Number);
    return { width: x1 - x0 + 1, height: y1 - y0 + 1 };
  },
  matches: (m, asked) => m.width >= asked.width[0] && m.width <= asked.width[1] &&
                         m.height >= asked.height[0] && m.height <= asked.height[1],
  made(asked, pick, { cols, rows }) {
    const w = pick(asked.width[0], asked.width[1]), h = pick(asked.height[0], asked.height[1]);
    const x = pick(1, Math.max(1, cols - 1 - w)), y = pick(1, Math.max(1, rows - 1 - h));
    return `R ${x} ${y} ${x + w - 1} ${y + h - 1}`;
  },
};

export default {
  tool: 'rectangle', decided: true, task, points,
  how: () => ['A filled rectangle is drawn as one horizontal line a row, from the bottom row to the top, each ' +
              'from left to right, with the line algorithm.'],
  because: (w) => line.because(w, 'row'),
  values: line.values,
  variables: (w) => [['y (the row)', w.row], ...line.variables(w)],
  through: (w) => `Rectangle row ${w.row}: fillRectangle() in src/tools/rectangle.cpp draws each row with drawLine(), whose walk made this plot.`,
  exercises: [{ kind: 'rectangle', make: (pick, { cx, cy }) => `R ${cx} ${cy} ${cx + pick(2, 5)} ${cy + pick(1, 4)}` }],
  builder,
  inWords: (n) => `a rectangle of ${Math.abs(n[2] - n[0]) + 1} by ${Math.abs(n[3] - n[1]) + 1} from (${n[0]}, ${n[1]})`,
};
