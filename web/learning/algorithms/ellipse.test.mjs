// The ellipse's module held against the program's own trace: its four
// offsets, and the steps, table and texts it reads from the words, against
// the textbook walk of rx = 8, ry = 6 worked by hand.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { useFacts } from '../../program/facts.js';
import ellipse, { OFFSETS } from './ellipse.js';

const here = path.dirname(new URL(import.meta.url).pathname);
const renderer = process.env.QUORL_RENDER || path.resolve(here, '../../../build/quorl-render');
// The program's names of the four points, as its header gives them.
useFacts({ ellipsePoints: [...fs.readFileSync(path.resolve(here, '../../../src/tools/ellipse_points.h'), 'utf8')
  .matchAll(/"(\(cx [^"]+)"/g)].map((m) => m[1]) });

// The rows of a descriptor's plots, as the worker gives them for a shape.
function rowsOf(descriptor) {
  const out = execFileSync(renderer, ['-', '--trace', '--explain', '--pixel-size=8'], { input: descriptor });
  return out.toString().trim().split('\n').map((line, i) => {
    const [x, y, , , , ...words] = line.split(' ');
    return { i, at: [Number(x), Number(y)], words: Object.fromEntries(words.map((w) => w.split('='))) };
  });
}

test('each plot of an ellipse is its centre plus the offset of its point', () => {
  for (const [cx, cy, rx, ry] of [[40, 30, 9, 4], [20, 25, 1, 6], [60, 40, 14, 14], [30, 30, 0, 5], [30, 30, 5, 0]]) {
    const points = new Set();
    for (const { at, words } of rowsOf(`ELLIPSE ${cx} ${cy} ${rx} ${ry}`)) {
      const offset = OFFSETS[Number(words.point) - 1](Number(words.x), Number(words.y));
      assert.deepEqual(at, [cx + offset[0], cy + offset[1]], JSON.stringify(words));
      points.add(words.point);
    }
    assert.equal(points.size, 4);
  }
});

// rx = 8, ry = 6: p₁ = 36 − 384 + 16 = −332, then −224, −44, 208, −108, 288,
// 244 up to (7, 3), where 504 ≥ 384; p₂ = 36·7.5² + 64·2² − 2304 = −23, 361, 297.
const WALK = [
  ['0', '1', '−332', 'right', '(1, 6)', '72', '768'], ['1', '1', '−224', 'right', '(2, 6)', '144', '768'],
  ['2', '1', '−44', 'right', '(3, 6)', '216', '768'], ['3', '1', '208', 'diagonal', '(4, 5)', '288', '640'],
  ['4', '1', '−108', 'right', '(5, 5)', '360', '640'], ['5', '1', '288', 'diagonal', '(6, 4)', '432', '512'],
  ['6', '1', '244', 'diagonal', '(7, 3)', '504', '384'], ['0', '2', '−23', 'diagonal', '(8, 2)', '576', '256'],
  ['1', '2', '361', 'down', '(8, 1)', '576', '128'], ['2', '2', '297', 'down', '(8, 0)', '576', '0'],
];

test('the handout table is the textbook walk, both regions, with the four pixels of each step', () => {
  const rows = rowsOf('ELLIPSE 40 30 8 6');
  const shape = ellipse.shape(rows, 0);
  assert.deepEqual(shape.centre, [40, 30]);
  const table = ellipse.table(shape, () => '');
  assert.deepEqual(table.rows.map((row) => row.cells.slice(0, 7)), WALK);
  assert.deepEqual(table.rows[3].cells[8], ['(44, 35)', '(36, 35)', '(44, 25)', '(36, 25)']);
  assert.deepEqual(table.rows[0].plots, [5, 6, 7, 8]);
  assert.ok(shape.worst < 0.75, `worst ${shape.worst}`);
});

test('the task and How it works state p₁, where region 2 begins, and p₂, as the program gives them', () => {
  const rows = rowsOf('ELLIPSE 40 30 8 6');
  const shape = ellipse.shape(rows, 0);
  const task = ellipse.task({ shape, k: 1, rows, first: rows[0] });
  for (const words of ['with rx = 8 and ry = 6', 'so plot 1 is (40, 36)', 'p₁ = ry² − rx²·ry + rx²/4 = −332',
                       'Region 2 begins after (7, 3), where 2ry²x = 504 ≥ 2rx²y = 384',
                       'p₂ = ry²(x + ½)² + rx²(y − 1)² − rx²ry² = −23', '(cx + x, cy + y) first'])
    assert.ok(task.includes(words), `"${words}" not in: ${task}`);
  assert.match(ellipse.how(shape).join(' '), /starts at p₁ = ry² − rx²·ry \+ rx²\/4 = −332, exactly/);
  // A quarter stays a quarter: rx = 3, ry = 5 starts at 25 − 45 + 2.25.
  const tall = ellipse.shape(rowsOf('ELLIPSE 40 30 3 5'), 0);
  assert.match(ellipse.task({ shape: tall, k: 1 }), /p₁ = ry² − rx²·ry \+ rx²\/4 = −17\.75\. Region 2 begins after \(2, 4\).* = 12\.25\./);
});

test('the values a learner may give: the one tested, or at the first pixel the first one', () => {
  const rows = rowsOf('ELLIPSE 40 30 3 5');
  assert.deepEqual(ellipse.values(rows[0].words), [-17.75]);
  assert.deepEqual(ellipse.values(rows[4].words), [-17.75]);
  assert.deepEqual(ellipse.values(rows[8].words), [57.25]);
  assert.equal(ellipse.tested(rows[0].words), null);
  assert.equal(ellipse.tested(rows[8].words), 'p = 57.25');
  for (const [typed, read] of [['−17.75', -17.75], ['- 17,75', -17.75], ['+3', 3], ['0.25', 0.25], ['3/4', null], ['1e3', null]])
    assert.equal(ellipse.readValue(typed), read, typed);
  // The code keeps 4p: tested −71, then −71 + 4(25 + 50) = 229 after the right step.
  const variables = Object.fromEntries(ellipse.variables(rows[4].words));
  assert.equal(variables.tested, '−71 (4 × p = −17.75)');
  assert.equal(variables.p, '229 after the right step (p = 57.25)');
});

test('an ellipse partly off the canvas is read from the plots it shows', () => {
  const rows = rowsOf('ELLIPSE 2 3 8 6');
  const shape = ellipse.shape(rows, 0);
  assert.deepEqual(shape.centre, [2, 3]);
  assert.deepEqual([shape.rx, shape.ry], [8, 6]);
  assert.deepEqual(ellipse.table(shape, () => '').rows.map((row) => row.cells.slice(0, 3)), WALK.map((row) => row.slice(0, 3)));
});
