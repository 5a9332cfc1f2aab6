// The page at any size and any length: the tab always answers, every plot
// is on the timeline, and its reason is there when asked.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { canvasPixel, clickCanvas, engine, firePaste, makePaste, needs, openPage, settled, startBrowser,
         watchedPage as watched, whenEnabled } from './harness.mjs';

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session.close(); });

// A bound on the page's main thread generous for a loaded CI machine: a
// person notices a frozen page long before. WebKit paints a worker's canvas
// on the page's thread, whole, at each change: at 4096x4096 that alone
// holds it 0.3 to 1 s here, with or without a layer of its own.
const FROZEN_MS = engine === 'webkit' ? 2000 : 500;

const watchedPage = (fragment) => watched(session, fragment);

async function longestGapSince(page) {
  return page.evaluate(() => {
    const gap = window.longestGap;
    window.longestGap = 0;
    return Math.round(gap);
  });
}

const assertAnswered = (gap, what) => assert.ok(gap < FROZEN_MS, `${what} for ${gap} ms`);

const plotCount = (page) => page.$eval('#plot-count', (output) => output.textContent);
const reasonText = (page) => page.$eval('::-p-aria(Reason)', (section) => section.innerText);

describe('a canvas of 4096 by 4096', () => {
  test('a link with a fill, a click, stepping and the slider never freeze the page', async () => {
    const page = await watchedPage(`#w=4096&h=4096&p=2&d=${encodeURIComponent('F 1 1')}`);
    await settled(page, 120000);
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
    await settled(page, 120000);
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
    await settled(page, 120000);
    assertAnswered(await longestGapSince(page), 'the slider froze the page');
    assert.equal(await plotCount(page), 'plot 4194304 of 4194304');

    // A click: another fill of the whole canvas, in red.
    await canvas.focus();
    await page.keyboard.press('2');
    await clickCanvas(page, 10, 10);
    await settled(page, 120000);
    assertAnswered(await longestGapSince(page), 'a click froze the page');
    assert.deepEqual(await canvasPixel(page, 4095, 0), [255, 0, 0, 255]);

    // Pointing at a filled pixel names its plot.
    const box = await page.$eval('#canvas', (c) => {
      c.scrollIntoView();
      const r = c.getBoundingClientRect();
      return { x: r.left + c.clientLeft, y: r.top + c.clientTop };
    });
    await page.mouse.move(box.x + 100.5, box.y + 60.5);
    await settled(page, 120000);
    assert.match(await page.$eval('#hover', (p) => p.textContent),
                 /^\(50, 2017\): last plotted at plot \d+ of 4194304, by a click at grid \(5, 2042\) \(Fill\)$/);
    await page.close();
  });

  test('Stop during a long action gives a fresh program within seconds', async () => {
    const slow = Array.from({ length: 12 }, (_, i) => `COLOR ${1 + (i % 3)}\nF 0 0`).join('\n');
    const page = await watchedPage(`#w=4096&h=4096&p=2&d=${encodeURIComponent(slow)}`);
    const stop = await whenEnabled(page, await page.waitForSelector('::-p-aria(Stop)'));
    await longestGapSince(page);
    const stopped = Date.now();
    await stop.click();
    await settled(page, 30000);
    const took = Date.now() - stopped;
    assertAnswered(await longestGapSince(page), 'Stop froze the page');
    assert.match(await page.$eval('[role=status]', (s) => s.textContent), /^Stopped\. A fresh program has taken over/);
    console.log(`a fresh program after Stop in ${took} ms`);
    // The fresh program's canvas, a new element, found by name before it is clicked.
    await page.focus('::-p-aria(Canvas)');
    await longestGapSince(page);
    await clickCanvas(page, 20, 20);
    await settled(page);
    assertAnswered(await longestGapSince(page), 'a click after Stop froze the page');
    assert.deepEqual(await canvasPixel(page, 20, 20), [0, 0, 0, 255]);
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
    await settled(page, 60000);
    const carrying = await page.evaluate(() => window.sent.filter((m) => m.descriptor && m.size > 1000000).length);
    assert.equal(carrying, 1);  // sent once
    await page.evaluate(() => { window.sent = []; });
    await page.focus('::-p-aria(Canvas)');
    for (const key of ['l', 'c', 'p']) await page.keyboard.press(key);
    await clickCanvas(page, 30, 30);
    await page.select('::-p-aria([name="Pixel size"][role="combobox"])', '8');
    await settled(page, 60000);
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
