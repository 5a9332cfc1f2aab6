// The page at any size and any length: the tab always answers, every plot
// is on the timeline, its reason is there when asked, and no paste, file
// or link holds the page.
import { after, before, describe } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { assertAnswered, canvasPixel, clickCanvas, expectCanvasIs, firePaste, FROZEN_MS, longestGapSince, makePaste,
         needs, openPage, scratch, settled, startBrowser, test, watchedPage } from '../harness.mjs';

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session.close(); });

const editorText = (page) => page.$eval('::-p-aria([name="Descriptor"][role="textbox"])', (e) => e.value);
const statusText = (page) => page.$eval('[role=status]', (s) => s.textContent);
const control = (mod, key) => async (page) => {
  for (const m of mod) await page.keyboard.down(m);
  await page.keyboard.press(key);
  for (const m of [...mod].reverse()) await page.keyboard.up(m);
};
const plotCount = (page) => page.$eval('#plot-count', (output) => output.textContent);
const reasonText = (page) => page.$eval('::-p-aria(Reason)', (section) => section.innerText);

describe('a canvas of 4096 by 4096', () => {
  // What keeps the page answering, whatever the size: the program runs in
  // its worker, which paints the canvas; the page's thread only shows it.
  test('the page\'s thread compiles no WebAssembly and cannot paint the canvas: the worker does both', async () => {
    const page = await session.newPage();
    const fromLoad = !needs('preload');
    if (fromLoad) {
      await page.evaluateOnNewDocument(() => {
        window.compiled = 0;
        for (const name of ['compile', 'compileStreaming', 'instantiate', 'instantiateStreaming']) {
          const real = WebAssembly[name];
          WebAssembly[name] = (...args) => {
            window.compiled += 1;
            return real.apply(WebAssembly, args);
          };
        }
      });
    }
    await page.goto(`${session.base}index.html#w=4096&h=4096&p=2&d=${encodeURIComponent('F 1 1')}`);
    await settled(page);
    assert.equal(await plotCount(page), 'plot 4194304 of 4194304');
    const seen = await page.evaluate(() => {
      let paints = true;
      try {
        document.getElementById('canvas').getContext('2d');
      } catch {
        paints = false;  // its drawing was handed to the worker
      }
      return { paints, loader: typeof window.createQuorl, compiled: window.compiled,
               scripts: [...document.scripts].map((script) => script.src.split('/').pop()) };
    });
    assert.deepEqual(seen.scripts, ['app.js']);
    assert.equal(seen.loader, 'undefined');
    assert.equal(seen.paints, false);
    if (fromLoad) assert.equal(seen.compiled, 0);
    await page.close();
  });

  test('a link with a fill, a click, stepping and the slider never freeze the page', async () => {
    const page = await watchedPage(session, `#w=4096&h=4096&p=2&d=${encodeURIComponent('F 1 1')}`);
    await settled(page);
    const opening = await longestGapSince(page);
    if (page.watchedFromLoad) assertAnswered(opening, 'opening the link froze the page');
    // Every plot of the fill is on the timeline: 2048 x 2048 grid pixels.
    assert.equal(await plotCount(page), 'plot 4194304 of 4194304');
    assert.deepEqual(await canvasPixel(page, 4095, 4095), [0, 0, 0, 255]);
    // The controls found by name first: that is the driver's work, not the page's.
    const [stepBack, toStart, slider, canvas] = await Promise.all(
      ['Step back', 'To start', '[name="Plot"][role="slider"]', 'Canvas'].map((name) => page.$(`::-p-aria(${name})`)));
    await longestGapSince(page);

    await stepBack.click();
    await settled(page);
    assertAnswered(await longestGapSince(page), 'a step back froze the page');
    assert.equal(await plotCount(page), 'plot 4194303 of 4194304');
    const reason = await reasonText(page);
    for (const expected of ['4194303 of 4194304', 'line 1, column 1: F 1 1', 'Fill', 'Run grows'])
      assert.ok(reason.includes(expected), `${expected} not in:\n${reason}`);

    // The slider dragged from the start to the end, as a hand drags it.
    await longestGapSince(page);
    await toStart.click();
    for (const share of [0.1, 0.3, 0.5, 0.7, 0.9, 1]) {
      await slider.evaluate((slider, share) => {
        slider.value = String(Math.round(Number(slider.max) * share));
        slider.dispatchEvent(new Event('input'));
      }, share);
      await new Promise((resolve) => setTimeout(resolve, 30));
    }
    await settled(page);
    assertAnswered(await longestGapSince(page), 'the slider froze the page');
    assert.equal(await plotCount(page), 'plot 4194304 of 4194304');

    // A click: another fill of the whole canvas, in red.
    await canvas.focus();
    await page.keyboard.press('2');
    await clickCanvas(page, 10, 10);
    await settled(page);
    assertAnswered(await longestGapSince(page), 'a click froze the page');
    assert.deepEqual(await canvasPixel(page, 4095, 0), [255, 0, 0, 255]);

    // Pointing at a filled pixel names its plot.
    const box = await page.$eval('#canvas', (c) => {
      c.scrollIntoView();
      const r = c.getBoundingClientRect();
      return { x: r.left + c.clientLeft, y: r.top + c.clientTop };
    });
    await page.mouse.move(box.x + 100.5, box.y + 60.5);
    await settled(page);
    assert.match(await page.$eval('#hover', (p) => p.textContent),
                 /^\(50, 2017\): last plotted at plot \d+ of 4194304, by a click at grid \(5, 2042\) \(Fill\)$/);
    await page.close();
  });
});

describe('a large descriptor costs once', () => {
  test('after it is sent, no action carries the descriptor again', async () => {
    const page = await openPage(session);
    // What the page sends its program from now on.
    await page.evaluate(() => {
      window.sent = [];
      const post = Worker.prototype.postMessage;
      Worker.prototype.postMessage = function (message, ...rest) {
        window.sent.push({ type: message.type, descriptor: 'descriptor' in message, size: JSON.stringify(message).length });
        return post.call(this, message, ...rest);
      };
    });
    const text = 'P 1 1\n'.repeat(300000);  // 1.8 MB
    await makePaste(page, text);  // pasted, as a person would
    await firePaste(await page.$('::-p-aria([name="Descriptor"][role="textbox"])'));
    await settled(page);
    const carrying = await page.evaluate(() => window.sent.filter((m) => m.descriptor && m.size > 1000000).length);
    assert.equal(carrying, 1);  // sent once
    await page.evaluate(() => { window.sent = []; });
    await page.focus('::-p-aria(Canvas)');
    for (const key of ['l', 'c', 'p']) await page.keyboard.press(key);
    await clickCanvas(page, 30, 30);
    await page.select('::-p-aria([name="Pixel size"][role="combobox"])', '8');
    await settled(page);
    const after = await page.evaluate(() => window.sent);
    assert.ok(after.length >= 5, JSON.stringify(after));
    assert.deepEqual(after.filter((m) => m.descriptor || m.size > 1000), []);
    await page.close();
  });
});

describe('sizes as asked', () => {
  test('a size this device cannot hold is refused with a message, before anything is made', { skip: needs('preload') }, async () => {
    const page = await session.newPage();
    await page.evaluateOnNewDocument(() => Object.defineProperty(navigator, 'deviceMemory', { value: 0.5 }));
    await page.goto(`${session.base}index.html#w=16384&h=16384&p=2&d=${encodeURIComponent('L 0 0 10 10')}`);
    await settled(page);
    assert.match(await page.$eval('[role=status]', (s) => s.textContent),
                 /A canvas of 16384×16384 needs about 2\.8 GB; this device has about 0\.5 GB, too little to hold it\. The page opens at 640×480 instead\./);
    const shown = await page.evaluate(async () => {
      const canvas = await window.quorlPixels();
      return [canvas.width, canvas.height];
    });
    assert.deepEqual(shown, [640, 480]);
    await page.close();
  });

  for (const [width, height] of [[1, 1], [7, 1], [1, 300], [16384, 1]]) {
    test(`a link of ${width} by ${height} opens that canvas, and its share link says so`, async () => {
      const page = await openPage(session, `#w=${width}&h=${height}&p=2&d=${encodeURIComponent('F 0 0')}`);
      const shown = await page.evaluate(async () => {
        const canvas = await window.quorlPixels();
        return [canvas.width, canvas.height];
      });
      assert.deepEqual(shown, [width, height]);
      await page.click('::-p-aria(Share link)');
      await page.waitForFunction(() => document.querySelector('[aria-label="Link"]').value !== '');
      assert.match(await page.$eval('::-p-aria([name="Link"][role="textbox"])', (field) => field.value), new RegExp(`#w=${width}&h=${height}&p=2&`));
      await page.close();
    });
  }
});

describe('hostile input', () => {
  test('a fill of a 4000x3000 canvas leaves the page answering', async () => {
    const started = Date.now();
    const page = await openPage(session, `#w=4000&h=3000&p=2&d=${encodeURIComponent('F 0 0')}`, false);
    const answer = Date.now();
    assert.equal(await page.evaluate(() => 1 + 1), 2);
    assert.ok(Date.now() - answer < FROZEN_MS, 'the page did not answer while the fill ran');
    await settled(page);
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
    assert.ok(Date.now() - answer < FROZEN_MS, 'the page did not answer while the junk was read');
    await settled(page);
    assert.match(await page.$eval('[role=status]', (s) => s.textContent), /1\.9 MB: the editor shows its start/);
    const items = await page.$$eval('::-p-aria(Findings) >>> li', (all) => all.map((item) => item.textContent));
    assert.equal(items.length, 1001);
    assert.equal(items[1000], '999001 more findings not shown');
    await page.close();
  });
});

describe('no paste or link freezes the page', () => {
  test('a 3 MB paste, then select all, delete and a small descriptor', async () => {
    const page = await watchedPage(session, '#d=');
    await settled(page);
    await longestGapSince(page);
    // The editor found by name and the clipboard's 3 MB made first: that
    // is the driver's and the test's work, not the page's.
    const editor = await page.$('::-p-aria([name="Descriptor"][role="textbox"])');
    await editor.focus();
    await makePaste(page, 'P 1 1\n', 500000);
    await longestGapSince(page);
    await firePaste(editor);
    await settled(page);
    const pasted = await longestGapSince(page);
    console.log(`a 3 MB paste: the longest gap of the page's thread was ${pasted} ms`);
    assert.ok(pasted < FROZEN_MS, `the paste held the page for ${pasted} ms`);
    assert.ok((await editorText(page)).length <= 64 * 1024);
    assert.match(await statusText(page), /2\.9 MB: the editor shows its start, read only; it is replayed and checked whole/);
    await expectCanvasIs(page, 'P 1 1\n');
    await longestGapSince(page);
    await editor.focus();
    await control(['Control'], 'a')(page);
    await page.keyboard.press('Delete');
    await page.keyboard.type('L 0 0 40 20\n');
    await settled(page);
    const edited = await longestGapSince(page);
    console.log(`select all, delete and typing after it: the longest gap was ${edited} ms`);
    assert.ok(edited < FROZEN_MS, `select all and delete held the page for ${edited} ms`);
    assert.equal(await editorText(page), 'L 0 0 40 20\n');
    await expectCanvasIs(page, 'L 0 0 40 20\n');
    await page.close();
  });

  test('a compressed link of 256 MiB is refused as soon as it passes the limit, the page never held', { skip: needs('preload') }, async () => {
    const bomb = zlib.deflateRawSync(Buffer.alloc(256 * 1024 * 1024, 'P 1 1\n'), { level: 9 }).toString('base64url');
    const page = await watchedPage(session, `#w=640&h=480&p=2&z=${bomb}`);
    await settled(page);
    const gap = await longestGapSince(page);
    console.log(`a link of ${(bomb.length / 1024).toFixed(0)} KB unpacking to 256 MiB: the longest gap was ${gap} ms`);
    // An address of 700 KB costs the browser itself 250 to 430 ms here to
    // open (measured with a fragment the page ignores): that much is not the page's.
    assert.ok(gap < 2 * FROZEN_MS, `the link held the page for ${gap} ms`);
    assert.match(await statusText(page), /cannot be read \(it unpacks to more than 64 MB\): the page opens blank/);
    await expectCanvasIs(page, '');
    await page.close();
  });
});
