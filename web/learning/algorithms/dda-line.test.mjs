// The DDA line's module held against the program's own trace: the ends and
// steps it reads from the words, its table against walks worked by hand, and
// what How it works says of the DDA beside the midpoint line.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { test } from 'node:test';
import dda from './dda-line.js';

const here = path.dirname(new URL(import.meta.url).pathname);
const renderer = process.env.QUORL_RENDER || path.resolve(here, '../../../build/quorl-render');

// The rows of a descriptor's plots, as the worker gives them for a shape,
// each with the descriptor line of its record.
function rowsOf(descriptor) {
  const out = execFileSync(renderer, ['-', '--trace', '--explain', '--pixel-size=8'], { input: descriptor });
  return out.toString().trim().split('\n').filter((line) => line).map((line, i) => {
    const [x, y, , , , ...words] = line.split(' ');
    return { i, at: [Number(x), Number(y)], words: Object.fromEntries(words.map((w) => w.split('='))) };
  });
}

test('the table is the walk from the first point given: x and y exact, each rounded half up', () => {
  // (10, 10) to (13, 11): three steps of 1 and 1/3; (14, 12) to (10, 10): four of −1 and −½.
  const thirds = dda.table(dda.shape(rowsOf('DDA 10 10 13 11'), 0), () => '');
  assert.equal(thirds.before, 'From (10, 10) to (13, 11): steps = 3, dx/steps = 1, dy/steps = 1/3');
  assert.deepEqual(thirds.rows.map((row) => row.cells.slice(0, 4)),
                   [['0', '10', '10', '(10, 10)'], ['1', '11', '31/3', '(11, 10)'], ['2', '12', '32/3', '(12, 11)'],
                    ['3', '13', '11', '(13, 11)']]);
  const halves = dda.table(dda.shape(rowsOf('DDA 14 12 10 10'), 0), () => '');
  assert.deepEqual(halves.rows.map((row) => row.cells.slice(0, 4)),
                   [['0', '14', '12', '(14, 12)'], ['1', '13', '11.5', '(13, 12)'], ['2', '12', '11', '(12, 11)'],
                    ['3', '11', '10.5', '(11, 11)'], ['4', '10', '10', '(10, 10)']]);
});

test('a line that enters the canvas is read from its first plot shown: its ends, its task', () => {
  const rows = rowsOf('DDA -5 3 20 13');
  assert.ok(Number(rows[0].words.i) > 0);
  const shape = dda.shape(rows, 0);
  assert.deepEqual([shape.from, shape.to, shape.steps], [[-5, 3], [20, 13], 25]);
  const task = dda.task({ shape });
  for (const words of ['from (-5, 3) to (20, 13)', 'steps = max(|dx|, |dy|) = 25',
                       'dx/steps = 1 to x and dy/steps = 0.4 to y', 'a half rounds up'])
    assert.ok(task.includes(words), `"${words}" not in: ${task}`);
  assert.ok(shape.worst <= 0.5);
  assert.match(dda.task({ shape: dda.shape(rowsOf('DDA 7 7 7 7'), 0) }), /both ends at \(7, 7\): it takes no step/);
});

// The pixels of each record of a descriptor, as sets of "x,y".
function pixelsByRecord(descriptor) {
  const sets = new Map();
  for (const row of rowsOf(descriptor)) {
    const key = row.words.line;
    if (!sets.has(key)) sets.set(key, new Set());
    sets.get(key).add(row.at.join(','));
  }
  return sets;
}

test('beside the midpoint line: the same pixels, but where a shallow line falling to the right meets a half', () => {
  const lines = [];
  for (let dx = -6; dx <= 6; ++dx)
    for (let dy = -6; dy <= 6; ++dy) lines.push([30, 30, 30 + dx, 30 + dy]);
  const descriptor = lines.map(([a, b, c, d]) => `DDA ${a} ${b} ${c} ${d}\nL ${a} ${b} ${c} ${d}`).join('\n');
  const sets = pixelsByRecord(descriptor);
  lines.forEach(([x1, y1, x2, y2], i) => {
    const ours = sets.get(String(2 * i + 1)), midpoint = sets.get(String(2 * i + 2));
    const [dx, dy] = [x2 - x1, y2 - y1];
    // A shallow line falling to the right meets a half where 2·|dy|·i is an odd multiple of |dx|.
    const falling = Math.abs(dy) < Math.abs(dx) && dx * dy < 0;
    let halves = false;
    for (let k = 0; k <= Math.abs(dx); ++k) halves ||= (2 * Math.abs(dy) * k) % (2 * Math.abs(dx)) === Math.abs(dx);
    const same = [...ours].every((p) => midpoint.has(p)) && ours.size === midpoint.size;
    assert.equal(same, !(falling && halves), `(${x1}, ${y1}) to (${x2}, ${y2})`);
  });
});
