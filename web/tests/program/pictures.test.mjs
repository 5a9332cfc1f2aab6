// What the page draws is what quorl-render draws for the same input, pixel
// for pixel: the examples, keys and clicks, odd bytes, the saved PNG, and
// the screen itself.
import { after, before, describe } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { canvasAgainst, clickCanvas, dragCanvas, engine, expectCanvasIs, openPage, paste, renderedPng, renderer,
         root, savedFile, scratch, screenAgainst, settled, startBrowser, test } from '../harness.mjs';

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session.close(); });

// Keys and clicks in window coordinates, and the descriptor the player
// turns into the same keys and clicks (grid x = x / 2, y = (479 - y) / 2).
const HAND = [
  { name: 'a point', keys: [], clicks: [[20, 20]], same: 'P 10 229' },
  { name: 'a red line', keys: ['2', 'l'], clicks: [[20, 20], [300, 200]], same: 'COLOR 2\nL 10 229 150 139' },
  { name: 'a polyline chain', keys: ['y'], clicks: [[10, 10], [200, 10], [200, 200], [10, 10]],
    same: 'Y 5 234 100 234 100 139 5 234' },
  { name: 'a circle', keys: ['c'], clicks: [[320, 240], [380, 240]], same: 'C 160 119 30' },
  { name: 'a green rectangle', keys: ['3', 'r'], clicks: [[40, 40], [120, 100]], same: 'COLOR 3\nR 20 219 60 189' },
  { name: 'a fill inside a circle', keys: ['c'], clicks: [[320, 240], [380, 240]], then: ['4', 'f'],
    more: [[320, 240]], same: 'C 160 119 30\nCOLOR 4\nF 160 119' },
  { name: 'an airbrush drag', keys: ['a'], drag: [[100, 100], [110, 104], [120, 108]],
    same: 'A 50 189\nA 55 187\nA 60 185' },
  { name: 'X clears', keys: ['l'], clicks: [[20, 20], [300, 200]], then: ['x', 'p'], more: [[40, 40]],
    same: 'P 20 219' },
  { name: 'B makes big pixels', keys: ['b', 'l'], clicks: [[20, 20], [300, 200]], same: 'L 2 57 37 34',
    options: ['--pixel-size=8'] },
];

describe('the examples', () => {
  const names = fs.readdirSync(path.join(root, 'examples')).filter((n) => n.endsWith('.desc')).sort();
  for (const name of names) {
    test(`${name}, picked in the page, is quorl-render's picture`, async () => {
      const page = await openPage(session);
      await page.select('::-p-aria([name="Example"][role="combobox"])', name);
      await settled(page);
      await expectCanvasIs(page, fs.readFileSync(path.join(root, 'examples', name), 'utf8'));
      assert.deepEqual(page.errors, []);
      await page.close();
    });
  }
});

// What a person sees, not only what the canvas holds: an engine can keep
// the canvas's pixels right and show it blank, as WebKit did from about the
// fifth load in one window while the page asked for a GPU canvas.
test('the canvas on the screen shows its drawing, load after load in one window', async () => {
  const drawing = 'R 0 0 199 119\nL 5 200 300 10';
  const picture = renderedPng(drawing);
  const page = await openPage(session, `#d=${encodeURIComponent(drawing)}`);
  for (let load = 1; load <= 6; ++load) {
    if (load > 1) {
      await page.reload();
      await settled(page);
    }
    const { count, first } = await screenAgainst(page, picture);
    assert.equal(count, 0, `load ${load}: ${count} pixels on the screen are not quorl-render's, the first ${first}`);
  }
  await page.close();
});

describe('keys and clicks on the canvas', () => {
  for (const c of HAND) {
    test(`${c.name} is what the player draws for the same input`, async () => {
      const page = await openPage(session);
      await page.focus('::-p-aria(Canvas)');
      for (const key of c.keys) await page.keyboard.press(key);
      for (const [x, y] of c.clicks || []) await clickCanvas(page, x, y);
      if (c.drag) await dragCanvas(page, c.drag);
      for (const key of c.then || []) await page.keyboard.press(key);
      for (const [x, y] of c.more || []) await clickCanvas(page, x, y);
      await settled(page);
      await expectCanvasIs(page, c.same, c.options);
      await page.close();
    });
  }
});

describe('the same text, the same picture', () => {
  const ODD = [
    ['a NUL byte in a record', 'P 1 1\nP 2\u00002\nL 0 0 9 9\n'],
    ['a byte-order mark at the start', '\uFEFFL 0 0 30 30\nP 5 5\n'],
    ['a lone carriage return in a polyline', 'Y 1 1 20 1\r20 20\nP 3 3\n'],
  ];
  for (const [name, text] of ODD) {
    test(`${name}, in a share link, draws what quorl-render draws`, async () => {
      const page = await openPage(session, `#${new URLSearchParams({ d: text })}`);
      await expectCanvasIs(page, text);
      await page.close();
    });
    test(`${name}, in an opened file, draws what quorl-render draws`, async () => {
      const file = path.join(scratch, 'odd.desc');
      fs.writeFileSync(file, text);
      const page = await openPage(session);
      const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('::-p-aria(Open)')]);
      await chooser.accept([file]);
      await page.waitForFunction(() => document.querySelector('[role=status]').textContent.includes('Opened odd.desc'));
      await settled(page);
      await expectCanvasIs(page, text);
      await page.close();
    });
  }
});

test('the saved PNG is quorl-render\'s picture', async () => {
  const page = await openPage(session);
  const house = fs.readFileSync(path.join(root, 'examples', 'house.desc'), 'utf8');
  await page.select('::-p-aria([name="Example"][role="combobox"])', 'house.desc');
  await settled(page);
  const saved = await savedFile(page, 'quorl.png', () => page.click('::-p-aria(Save PNG)'));
  await paste(page, '');  // the canvas blank: the comparison below is with the file, not the canvas
  await page.select('::-p-aria([name="Example"][role="combobox"])', 'house.desc');
  await settled(page);
  const againstSaved = await canvasAgainst(page, saved);
  assert.equal(againstSaved.count, 0, againstSaved.first);
  await expectCanvasIs(page, house);
  await page.close();
});

test('first paint and a whole-canvas fill, beside quorl-render', async () => {
  const begun = Date.now();
  const page = await openPage(session);
  const firstPaint = Date.now() - begun;
  const fillStarted = Date.now();
  await paste(page, 'F 0 0\n');
  const fill = Date.now() - fillStarted - 300;  // the editor waits 300 ms for typing to pause
  const work = await page.evaluate(() => document.documentElement.dataset.workMilliseconds);
  await expectCanvasIs(page, 'F 0 0\n');
  const desc = path.join(scratch, 'fill.desc');
  fs.writeFileSync(desc, 'F 0 0\n');
  const nativeStarted = process.hrtime.bigint();
  execFileSync(renderer, [desc, '-o', path.join(scratch, 'fill.png')]);
  const native = Number(process.hrtime.bigint() - nativeStarted) / 1e6;
  console.log(`first paint ${firstPaint} ms; F 0 0 at 640x480: ${work} ms in the worker, ${fill} ms until ` +
              `shown; quorl-render ${native.toFixed(0)} ms (the whole process)`);
  await page.close();
});
