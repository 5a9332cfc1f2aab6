// The web page as a person uses it, in Debian's headless chromium: what it
// draws must equal what quorl-render draws for the same descriptor, pixel
// for pixel.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { execFileSync, spawnSync } from 'node:child_process';
import { canvasAgainst, canvasPixel, canvasPixels, clickCanvas, dragCanvas, expectCanvasIs, openPage, paste,
         renderedPng, renderer, root, scratch, screenAgainst, settled, startBrowser, typeInto, needs, savedFile, whenEnabled } from './harness.mjs';

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session.close(); });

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

test('a drawing taken into the editor redraws the canvas exactly', async () => {
  const page = await openPage(session);
  await page.focus('::-p-aria(Canvas)');
  for (const key of ['2', 'c']) await page.keyboard.press(key);
  await clickCanvas(page, 300, 200);
  await clickCanvas(page, 350, 230);
  for (const key of ['3', 'f']) await page.keyboard.press(key);
  await clickCanvas(page, 300, 200);
  await page.keyboard.press('a');
  await dragCanvas(page, [[500, 300], [510, 305], [530, 310]]);
  await page.keyboard.press('y');
  for (const [x, y] of [[10, 400], [100, 450], [200, 400]]) await clickCanvas(page, x, y);
  await settled(page);
  const drawn = await canvasPixels(page);
  await page.click('::-p-aria(Drawing to descriptor)');
  await settled(page);
  const text = await page.$eval('::-p-aria([name="Descriptor"][role="textbox"])', (editor) => editor.value);
  assert.match(text, /^QUORL-RECORD 640x480 2\n/);
  assert.ok(await canvasPixels(page) === drawn, text);
  await expectCanvasIs(page, text);
  await page.close();
});

test('a broken descriptor shows the findings of --check', async () => {
  const page = await openPage(session);
  const text = 'P 1 1\nCOLOR 12\nP 5 7P 8 8\n  L 0 0 five 5\n';
  await typeInto(page, 'Descriptor', text);
  await settled(page);
  await page.waitForFunction(() => document.querySelectorAll('[aria-label="Findings"] li').length > 0);
  const shown = await page.$$eval('::-p-aria(Findings) >>> li', (items) => items.map((item) => item.textContent));
  const cli = spawnSync(renderer, ['--check', '-'], { input: text, encoding: 'utf8' });
  const expected = cli.stderr.trim().split('\n').map((line) => line.replace(/^standard input:/, ''));
  assert.deepEqual(shown, expected);
  assert.equal(shown[shown.length - 1], '4:9: error: "five" is not a number: the replay ends here and the "L" record is not drawn');
  await page.close();
});

test('a share link opens the same drawing', async () => {
  const page = await openPage(session);
  await page.select('::-p-aria([name="Pixel size"][role="combobox"])', '8');
  await settled(page);
  const text = 'COLOR 2\nR 1 1 20 10\nCOLOR 4\nC 40 30 12\n';
  await paste(page, text);
  await page.click('::-p-aria(Share link)');
  await page.waitForFunction(() => document.querySelector('[aria-label="Link"]').value !== '');
  const link = await page.$eval('::-p-aria([name="Link"][role="textbox"])', (field) => field.value);
  assert.match(link, /#w=640&h=480&p=8&d=/);
  const shared = await session.newPage();
  await shared.goto(link);
  await settled(shared);
  assert.equal(await shared.$eval('::-p-aria([name="Descriptor"][role="textbox"])', (editor) => editor.value), text);
  assert.equal(await shared.$eval('::-p-aria([name="Pixel size"][role="combobox"])', (control) => control.value), '8');
  await expectCanvasIs(shared, text, ['--pixel-size=8']);
  await shared.close();
  await page.close();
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

describe('hostile input', () => {
  test('a fill of a 4000x3000 canvas leaves the page answering', async () => {
    const started = Date.now();
    const page = await openPage(session, `#w=4000&h=3000&p=2&d=${encodeURIComponent('F 0 0')}`, false);
    const answer = Date.now();
    assert.equal(await page.evaluate(() => 1 + 1), 2);
    assert.ok(Date.now() - answer < 2000, 'the page did not answer while the fill ran');
    await settled(page, 60000);
    const corner = await canvasPixel(page, 3999, 2999);
    assert.deepEqual(corner, [0, 0, 0, 255]);
    console.log(`fill of a 4000x3000 canvas in the page: ${Date.now() - started} ms`);
    await page.close();
  });

  test('megabytes of junk, opened from disk, show a thousand findings and say how many more', async () => {
    const page = await openPage(session);
    const junk = path.join(scratch, 'junk.desc');
    fs.writeFileSync(junk, 'x\n'.repeat(1000000) + 'C 10 10 2147483647\n');
    const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('::-p-aria(Open)')]);
    await chooser.accept([junk]);
    await page.waitForFunction(() => document.documentElement.dataset.idle === 'false');
    const answer = Date.now();
    assert.equal(await page.evaluate(() => 1 + 1), 2);
    assert.ok(Date.now() - answer < 3000, 'the page did not answer while the junk was read');
    await settled(page);
    assert.match(await page.$eval('[role=status]', (s) => s.textContent), /1\.9 MB: the editor shows its start/);
    const items = await page.$$eval('::-p-aria(Findings) >>> li', (all) => all.map((item) => item.textContent));
    assert.equal(items.length, 1001);
    assert.equal(items[1000], '999001 more findings not shown');
    await page.close();
  });

  test('Stop ends a long run and a fresh program takes over', async () => {
    const slow = Array.from({ length: 40 }, (_, i) => `COLOR ${1 + (i % 3)}\nF 0 0`).join('\n');
    const page = await openPage(session, `#w=4000&h=3000&p=2&d=${encodeURIComponent(slow)}`, false);
    const stop = await whenEnabled(page, await page.waitForSelector('::-p-aria(Stop)'), 10000);
    await stop.click();
    await settled(page);
    assert.match(await page.$eval('[role=status]', (s) => s.textContent), /^Stopped\. A fresh program has taken over/);
    await page.focus('::-p-aria(Canvas)');
    await clickCanvas(page, 20, 20);
    await settled(page);
    const pixel = await canvasPixel(page, 20, 20);
    assert.deepEqual(pixel, [0, 0, 0, 255]);  // the fresh program draws
    await page.close();
  });

  test('a file that is not text is refused with a message', async () => {
    const page = await openPage(session);
    const binary = path.join(scratch, 'picture.desc');
    fs.writeFileSync(binary, Buffer.from([0x89, 0x50, 0x4e, 0x47, 0, 0, 0, 13]));
    const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('::-p-aria(Open)')]);
    await chooser.accept([binary]);
    await page.waitForFunction(() => document.querySelector('[role=status]').textContent.includes('not a text file'));
    assert.equal(await page.$eval('::-p-aria([name="Descriptor"][role="textbox"])', (editor) => editor.value), '');
    await page.close();
  });
});

test('with the delay on, plots appear at the window\'s pace and To end shows the rest', async () => {
  const page = await openPage(session);
  await page.click('::-p-aria([name="Delay (5 ms a plot, 50 ms at size 8)"][role="checkbox"])');
  await settled(page);
  await page.focus('::-p-aria(Canvas)');
  await page.keyboard.press('l');
  const started = Date.now();
  await clickCanvas(page, 0, 479);
  await clickCanvas(page, 399, 479);  // 200 plots: a second at 5 ms each
  await settled(page);
  const took = Date.now() - started;
  assert.ok(took >= 950, `200 plots shown in ${took} ms`);
  await expectCanvasIs(page, 'L 0 0 199 0');
  const pause = await page.$('::-p-aria(Pause)');
  await clickCanvas(page, 0, 400);
  await clickCanvas(page, 599, 400);  // 300 plots
  await whenEnabled(page, pause);
  const partial = (await canvasPixel(page, 598, 400))[0];
  assert.equal(partial, 255);  // the line's end is not shown yet
  await page.click('::-p-aria(To end)');
  await settled(page);
  await expectCanvasIs(page, 'L 0 0 199 0\nL 0 39 299 39');
  await page.close();
});

test('Q does nothing harmful and says so', async () => {
  const page = await openPage(session);
  await page.focus('::-p-aria(Canvas)');
  await page.keyboard.press('q');
  await clickCanvas(page, 20, 20);
  await settled(page);
  assert.match(await page.$eval('[role=status]', (s) => s.textContent), /the page has nothing to quit, so it does nothing here/);
  await expectCanvasIs(page, 'P 10 229');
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

describe('the timeline of plots', () => {
  // The canvas after the first k plots of quorl-render's trace, painted on
  // a blank canvas: what a replay stopped there shows.
  async function expectCanvasAfter(page, text, k) {
    const trace = execFileSync(renderer, ['-', '--trace'], { input: text, encoding: 'utf8' })
      .trim().split('\n').slice(0, k).map((line) => line.split(' ').map(Number));
    const difference = await page.evaluate(async (plots) => {
      const canvas = await window.quorlPixels();
      const expected = new OffscreenCanvas(canvas.width, canvas.height).getContext('2d');
      expected.fillStyle = '#fff';
      expected.fillRect(0, 0, canvas.width, canvas.height);
      for (const [x, y, r, g, b] of plots) {
        expected.fillStyle = `rgb(${r},${g},${b})`;
        expected.fillRect(x * 2, canvas.height - (y + 1) * 2, 2, 2);
      }
      const a = canvas.data;
      const e = expected.getImageData(0, 0, canvas.width, canvas.height).data;
      let count = 0;
      for (let i = 0; i < a.length; ++i) if (a[i] !== e[i]) ++count;
      return count;
    }, trace);
    assert.equal(difference, 0, `the canvas differs from the first ${k} plots`);
  }

  test('stepping forward k plots and back one shows the canvas after k - 1 plots', async () => {
    const page = await openPage(session);
    const text = 'L 0 0 40 20\nC 60 40 10\n';
    await paste(page, text);
    await page.click('::-p-aria(To start)');
    await settled(page);
    assert.equal(await page.$eval('::-p-aria([name="Plot"][role="slider"])', (slider) => slider.value), '0');
    await expectCanvasAfter(page, text, 0);
    await page.focus('::-p-aria(Canvas)');
    for (let i = 0; i < 50; ++i) await page.keyboard.press('.');
    await settled(page);
    await page.click('::-p-aria(Step back)');
    await settled(page);
    assert.equal(await page.$eval('::-p-aria([name="Plot"][role="slider"])', (slider) => slider.value), '49');
    await expectCanvasAfter(page, text, 49);
    await page.click('::-p-aria(To end)');
    await settled(page);
    await expectCanvasIs(page, text);
    await page.close();
  });

  test('stepping across a clear in the middle of a replay shows the canvas the program had', async () => {
    // COLOR 72 presses the key x: the first line is cleared away.
    const page = await openPage(session, `#d=${encodeURIComponent('L 0 0 10 0\nCOLOR 72\nL 0 5 10 5')}`);
    assert.equal(await page.$eval('#plot-count', (output) => output.textContent), 'plot 22 of 22');
    for (const [k, same] of [[5, 'L 0 0 4 0'], [6, 'L 0 0 5 0'], [13, 'L 0 5 1 5'], [12, 'L 0 5 0 5'],
                             [22, 'L 0 5 10 5'], [3, 'L 0 0 2 0']]) {
      await page.$eval('::-p-aria([name="Plot"][role="slider"])', (slider, k) => {
        slider.value = String(k);
        slider.dispatchEvent(new Event('input'));
      }, k);
      await settled(page);
      await expectCanvasIs(page, same);
    }
    await page.focus('::-p-aria(Canvas)');
    await page.keyboard.press('p');
    await clickCanvas(page, 0, 479);  // a point, drawn on the canvas as the replay left it
    await settled(page);
    await expectCanvasIs(page, 'L 0 5 10 5\nP 0 0');
    await page.close();
  });

  test('the reason panel shows a line\'s decision value and step', async () => {
    const page = await openPage(session);
    await paste(page, 'L 0 0 4 2\n');
    await page.click('::-p-aria(To start)');
    await settled(page);
    await page.click('::-p-aria(Step forward)');
    await settled(page);
    await page.click('::-p-aria(Step forward)');
    await settled(page);
    const reason = await page.$eval('::-p-aria(Reason)', (section) => section.innerText);
    for (const expected of ['2 of 5', '(1, 1)', '0, 0, 0', 'line 1, column 1: L 0 0 4 2', 'Line',
                            '0 before this step: a tie at 0, which steps diagonally', 'diagonal; d after it: −4',
                            'Change of d at a straight step\n+4', 'Change of d at a diagonal step\n−4'])
      assert.ok(reason.includes(expected), `${expected} not in:\n${reason}`);
    await page.click('::-p-aria(Step forward)');
    await settled(page);
    const next = await page.$eval('::-p-aria(Reason)', (section) => section.innerText);
    assert.ok(next.includes('−4 before this step: below 0, so the straight step'), next);
    assert.ok(next.includes('straight; d after it: 0'), next);
    await page.close();
  });

  test('the record of the plot shown is marked behind the text, and selected when asked', async () => {
    const page = await openPage(session);
    const text = 'COLOR 2\nL 0 0 4 2\n  C 20 20 3\n';
    await paste(page, text);
    const marked = () => page.$eval('#highlight mark', (mark) => mark.textContent);
    const selected = () => page.$eval('::-p-aria([name="Descriptor"][role="textbox"])', (e) => e.value.slice(e.selectionStart, e.selectionEnd));
    assert.equal(await marked(), '  C 20 20 3');  // at the end: the circle's last point
    await page.click('::-p-aria(To start)');
    await settled(page);
    await page.click('::-p-aria(Step forward)');
    await settled(page);
    assert.equal(await marked(), 'L 0 0 4 2');
    assert.equal(await selected(), '');  // marking is not selecting
    const reason = await page.$eval('::-p-aria(Reason)', (section) => section.innerText);
    assert.ok(reason.includes('line 2, column 1'), reason);
    await page.click('::-p-aria(line 2, column 1: L 0 0 4 2)');
    await settled(page);
    assert.equal(await selected(), 'L 0 0 4 2');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'descriptor');
    await page.close();
  });

  test('pointing at a grid pixel tells when it was last plotted', async () => {
    const page = await openPage(session);
    await page.focus('::-p-aria(Canvas)');
    await page.keyboard.press('l');
    await clickCanvas(page, 0, 479);
    await clickCanvas(page, 20, 479);
    await settled(page);
    const box = await page.$eval('#canvas', (c) => { const r = c.getBoundingClientRect(); return { x: r.left + c.clientLeft, y: r.top + c.clientTop }; });
    await page.mouse.move(box.x + 4.5, box.y + 478.5);
    await settled(page);
    const hover = await page.$eval('#hover', (p) => p.textContent);
    assert.equal(hover, '(2, 0): last plotted at plot 3 of 11, by a click at grid (10, 0) (Line)');
    await page.close();
  });
});
