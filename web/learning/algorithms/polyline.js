// The polyline: each segment a walk of the line from the corner before.
import { at } from '../../common/words.js';
import line, { walkTask } from './line.js';

const builder = {
  title: 'Polyline',
  fields: [{ type: 'number', name: 'corners', id: 'builder-corners', label: 'Corners', min: 2, max: 8, value: 3 }],
  measure: (text) => ({ corners: (/Y ([-\d ]+)/.exec(text)[1].trim().split(' ').length) / 2 }),
  matches: (m, asked) => m.corners === asked.corners,
  made(asked, pick, { sign, cols, rows }) {
    const corners = [[pick(30, 50), pick(20, 40)]];
    while (corners.length < asked.corners) {
      const [x, y] = corners[corners.length - 1];
      corners.push([Math.min(cols - 2, Math.max(1, x + sign() * pick(2, 8))),
                    Math.min(rows - 2, Math.max(1, y + sign() * pick(2, 8)))]);
    }
    return `Y ${corners.flat().join(' ')}`;
  },
};

export default {
  ...line,
  tool: 'polyline',
  task: ({ shape }) => walkTask(shape, 'This segment of the polyline'),
  variables: (w) => [['from', at(w.from)], ['to', at(w.to)], ...line.variables(w)],
  through: (w) => `Polyline segment from (${w.from.replace(',', ', ')}) to (${w.to.replace(',', ', ')}): each segment is drawn with drawLine(), whose walk made this plot.`,
  exercises: [{
    kind: 'polyline',
    make(pick, { cx, cy, sign }) {
      const corners = [[cx, cy]];
      for (let i = 0; i < 2; ++i) {
        const [x, y] = corners[corners.length - 1];
        corners.push([x + sign() * pick(2, 8), y + sign() * pick(2, 8)]);
      }
      return `Y ${corners.flat().join(' ')}`;
    },
  }],
  builder,
  inWords: (n) => `a polyline of ${n.length / 2} corners from (${n[0]}, ${n[1]})`,
};
