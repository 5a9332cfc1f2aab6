// The task set before plot 1 and "How it works", held against the
// program's own trace (quorl-render --trace --explain): every place and
// number they name is the one the program plots and tests first. No
// browser: the texts are made from the words of the plots alone.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { explanation } from './how-it-works.js';
import { num } from '../common/words.js';
import { shapeAround } from './shapes.js';
import { taskOf } from './task.js';

const renderer = process.env.QUORL_RENDER ||
  path.resolve(path.dirname(new URL(import.meta.url).pathname), '../../build/quorl-render');

// The rows of a trace as the worker hands them to the page: each plot's
// place and words.
function traced(descriptor) {
  const out = execFileSync(renderer, ['-', '--trace', '--explain', '--size=640x480', '--pixel-size=8'],
                           { input: descriptor }).toString();
  return out.trim().split('\n').map((line, i) => {
    const [x, y, , , , ...words] = line.split(' ');
    return { i, at: [Number(x), Number(y)], words: Object.fromEntries(words.map((w) => w.split('='))) };
  });
}
const at = ([x, y]) => `(${x}, ${y})`;

const LINES = ['L 0 0 7 3', 'L 12 3 2 0', 'L 3 3 5 12', 'L 20 20 14 2', 'L 5 5 5 15', 'L 5 15 5 5', 'L 9 9 1 9',
               'Y 10 10 20 14 12 30'];
for (const descriptor of LINES) {
  test(`a line's task and "How it works" name its first pixel and first decision value: ${descriptor}`, () => {
    const rows = traced(descriptor);
    const task = taskOf(rows, 1), how = explanation(shapeAround(rows, 1), rows[0].words.tool).join(' ');
    const first = at(rows[0].at), d = num(rows[1].words.d);
    assert.ok(task.includes(`starts ${rows[0].at[0] === rows[rows.length - 1].at[0] ? 'where it was given first, ' : 'at its left end, '}${first}`), task);
    assert.ok(task.includes(`walks along ${rows[0].words.major}`), task);
    assert.ok(task.includes(`is d = 2·d`) && task.includes(`= ${d};`), `${d} in: ${task}`);
    assert.ok(task.includes(`straight step changes d by 2·d${rows[0].words.major === 'x' ? 'y' : 'x'} = ${num(rows[0].words.inc_straight)}`), task);
    assert.ok(task.includes(`= ${num(rows[0].words.inc_diagonal)}.`), task);
    assert.ok(how.includes(`d starts at`) && how.includes(`= ${d}, and is first tested`), how);
    assert.ok(how.includes(`from ${first}`), how);
    // The first pixel lies on the left of every other, or a vertical line starts where it was given first.
    assert.ok(rows.every((row) => row.at[0] >= rows[0].at[0]));
  });
}

for (const [cx, cy, r] of [[20, 20, 10], [30, 25, 3], [40, 30, 1]]) {
  test(`a circle's task and "How it works" name plot 1 and the first decision value: C ${cx} ${cy} ${r}`, () => {
    const rows = traced(`C ${cx} ${cy} ${r}`);
    const task = taskOf(rows, 1), how = explanation(shapeAround(rows, 1), 'circle').join(' ');
    const first = at(rows[0].at);
    assert.equal(first, at([cx + r, cy]));
    assert.ok(task.includes(`so plot 1 is the right-hand point ${first}`), task);
    assert.ok(how.includes(`the first pixel is the right-hand point ${first}`), how);
    assert.ok(task.includes(`d = 3 − 2r = ${num(rows[0].words.d)}`) && task.includes(`p = 1 − r = ${num(rows[0].words.p)}`), task);
    assert.equal(`${rows[0].words.x},${rows[0].words.y}`, `0,${r}`);
    assert.ok(task.includes(`from x = 0, y = ${r}`), task);
  });
}

test('a fill\'s task names the seed, plot 1, and the run growing left first', () => {
  const rows = traced('Y 10 10 20 10 20 20 10 20 10 10\nF 15 15');
  const k = rows.findIndex((row) => row.words.tool === 'fill') + 1;
  const task = taskOf(rows.filter((row) => row.words.tool === 'fill'), k);
  assert.ok(task.includes(`starts at the seed (15, 15), plot ${k}.`), task);
  assert.equal(at(rows[k - 1].at), '(15, 15)');
  assert.equal(rows[k].words.run, 'left');
  assert.ok(task.includes('grows to the left, pixel by pixel, then to the right'), task);
});

test('a rectangle\'s, a point\'s and an airbrush\'s first plot is the one their task names', () => {
  for (const [descriptor, words] of [['R 4 9 7 11', 'its bottom left corner'], ['P 6 6', 'the grid pixel clicked'],
                                     ['A 20 20', 'plot 1 is']]) {
    const rows = traced(descriptor);
    const task = taskOf(rows, 1);
    assert.ok(task.includes(`${words}`) && task.includes(at(rows[0].at)), `${descriptor}: ${task}`);
  }
});
