// The circle's eight offsets, held against the program's own trace: every
// plot of a circle lies at its centre plus the offset of the point its
// words name, for the pass its words name.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { test } from 'node:test';
import { OFFSETS } from './circle.js';

const renderer = process.env.QUORL_RENDER ||
  path.resolve(path.dirname(new URL(import.meta.url).pathname), '../../../build/quorl-render');

test('each plot of a circle is its centre plus the offset of its point', () => {
  for (const [cx, cy, r] of [[40, 30, 9], [20, 25, 1], [60, 40, 14]]) {
    const out = execFileSync(renderer, ['-', '--trace', '--explain', '--pixel-size=8'], { input: `C ${cx} ${cy} ${r}` });
    const plots = out.toString().trim().split('\n').map((line) => {
      const [x, y, , , , ...words] = line.split(' ');
      return { at: [Number(x), Number(y)], words: Object.fromEntries(words.map((w) => w.split('='))) };
    });
    const points = new Set();
    for (const { at, words } of plots) {
      const offset = OFFSETS[Number(words.point) - 1](Number(words.x), Number(words.y));
      assert.deepEqual(at, [cx + offset[0], cy + offset[1]], `C ${cx} ${cy} ${r}: ${JSON.stringify(words)}`);
      points.add(words.point);
    }
    assert.equal(points.size, 8);
  }
});
