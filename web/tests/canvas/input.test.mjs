// The canvas as people reach it: the keyboard alone, a finger on a phone,
// any screen size, and zoom, grid lines and the ideal shape, which are
// layers and never change the canvas's own pixels.
import { after, before, describe } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { canvasPixels, expectCanvasIs, needs, openPage, settled, startBrowser, test, touchDrag } from '../harness.mjs';

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session.close(); });

const link = (d, more = '') => `#p=8${more}&d=${encodeURIComponent(d)}`;
const statusText = (page) => page.$eval('[role=status]', (s) => s.textContent);
const focusedName = (page) => page.evaluate(() => {
  const e = document.activeElement;
  return e.getAttribute('aria-label') || e.textContent.trim() || e.tagName;
});

describe('the keyboard alone', () => {
  // From the top of the page: the skip link, then keys on the canvas.
  async function canvasByKeyboard(page) {
    await page.keyboard.press('Tab');
    assert.equal(await focusedName(page), 'Skip to the canvas');
    await page.keyboard.press('Enter');
    assert.equal(await focusedName(page), 'Canvas');
  }
  async function keys(page, list) {
    for (const key of list) {
      if (key.startsWith('Shift+')) {
        await page.keyboard.down('Shift');
        await page.keyboard.press(key.slice(6));
        await page.keyboard.up('Shift');
      } else {
        await page.keyboard.press(key);
      }
    }
  }

  test('a line and a fill drawn with the keyboard cursor are quorl-render\'s pictures', async () => {
    const page = await openPage(session);
    await canvasByKeyboard(page);
    // The cursor starts at (columns / 2, rows / 2): (160, 120).
    await keys(page, ['l', 'Enter', 'Shift+ArrowRight', 'Shift+ArrowRight', 'ArrowUp', 'ArrowUp', 'ArrowUp', 'Enter']);
    assert.match(await statusText(page), /Cursor at grid pixel \(180, 123\)/);
    await keys(page, ['y', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'Enter', 'Shift+ArrowRight', 'Enter',
                      'Shift+ArrowUp', 'Enter', 'Shift+ArrowLeft', 'Enter', 'Shift+ArrowDown', 'Enter',
                      '2', 'f', 'ArrowRight', 'ArrowUp', 'Enter']);
    await settled(page);
    await expectCanvasIs(page, 'L 160 120 180 123\nY 180 120 190 120 190 130 180 130 180 120\nCOLOR 2\nF 181 121\n');
    await page.close();
  });

  test('the cursor stays on the canvas and shows where it is', async () => {
    const page = await openPage(session, '#w=40&h=30&p=8&d=');
    await canvasByKeyboard(page);
    await keys(page, ['Shift+ArrowLeft', 'Shift+ArrowDown', 'ArrowLeft']);
    assert.match(await statusText(page), /Cursor at grid pixel \(0, 0\)/);
    const cursor = await page.$eval('#cursor', (c) => ({ hidden: c.hidden, width: c.style.width }));
    assert.deepEqual(cursor, { hidden: false, width: '8px' });
    await keys(page, ['Enter']);
    await settled(page);
    await expectCanvasIs(page, 'P 0 0', ['--size=40x30', '--pixel-size=8']);
    await page.close();
  });

  test('a control that disables itself hands focus to its partner', async () => {
    const page = await openPage(session, `#d=${encodeURIComponent('L 0 0 300 0')}`);
    // The focus moves once the worker has answered: wait for it, as a
    // person's next key press would come a moment later.
    const focusGoesTo = (name) => page.waitForFunction((name) => {
      const e = document.activeElement;
      return (e.getAttribute('aria-label') || e.textContent.trim()) === name;
    }, {}, name);
    const press = async (name) => { await page.focus(`::-p-aria(${name})`); await page.keyboard.press('Enter'); };
    await press('Play');
    await focusGoesTo('Pause');
    await page.keyboard.press('Enter');
    await focusGoesTo('Play');
    await page.keyboard.press('Enter');
    await settled(page);  // played to the end: Pause disabled itself
    assert.equal(await focusedName(page), 'Play');
    await press('To start');
    await focusGoesTo('Step forward');
    await press('To end');
    await focusGoesTo('Step back');
    await page.close();
  });

  test('skip links reach the canvas, the timeline and the descriptor', async () => {
    const page = await openPage(session);
    const reached = [];
    for (let i = 1; i <= 3; ++i) {
      await page.reload();
      await settled(page);
      for (let k = 0; k < i; ++k) await page.keyboard.press('Tab');
      await page.keyboard.press('Enter');
      reached.push(await focusedName(page));
    }
    assert.deepEqual(reached, ['Canvas', 'Timeline', 'Descriptor']);
    await page.close();
  });
});

describe('any screen', () => {
  async function phone(fragment = '#d=') {
    const page = await session.newPage();
    await page.setViewport({ width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 2 });
    await page.goto(`${session.base}index.html${fragment}`);
    await settled(page);
    return page;
  }
  // The canvas scrolled to the top of the screen, by whole CSS pixels, and
  // where it lies once the scroll has settled.
  const canvasInView = (page) => page.$eval('#canvas', async (c) => {
    scrollTo({ top: Math.round(scrollY + c.getBoundingClientRect().top), behavior: 'instant' });
    await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
    const r = c.getBoundingClientRect();
    return { x: r.left + c.clientLeft, y: r.top + c.clientTop, scale: c.width / c.clientWidth, scrollY };
  });

  test('on a phone a finger drag lays airbrush discs along it and does not scroll', { skip: needs('touches') }, async () => {
    const page = await phone();
    await page.tap('::-p-aria(Airbrush)');
    await settled(page);
    const box = await canvasInView(page);
    const path = Array.from({ length: 8 }, (_, i) => [box.x + 40 + i * 20, box.y + 60 + i * 8]);
    await touchDrag(page, path);
    await settled(page);
    assert.equal(await page.evaluate(() => scrollY), box.scrollY, 'the drag scrolled the page');
    await page.click('::-p-aria(Drawing to descriptor)');
    await settled(page);
    const discs = (await page.$eval('::-p-aria([name="Descriptor"][role="textbox"])', (e) => e.value)).split('\n')
      .filter((line) => line.startsWith('A ')).map((line) => line.split(' ').slice(1).map(Number));
    assert.ok(discs.length >= path.length, `${discs.length} discs for ${path.length} touch positions`);
    // Every disc lies on the finger's path, in grid pixels (size 2).
    for (const [gx, gy] of discs) {
      const near = path.some(([x, y]) => Math.abs(Math.floor((x - box.x) * box.scale / 2) - gx) <= 1 &&
                                         Math.abs(Math.floor((479 - (y - box.y) * box.scale) / 2) - gy) <= 1);
      assert.ok(near, `a disc at (${gx}, ${gy}) is off the finger's path`);
    }
    await page.close();
  });

  test('on a phone a tap is a click', { skip: needs('touches') }, async () => {
    const page = await phone('#p=8&d=');
    const box = await canvasInView(page);
    // The middle of grid pixel (20, 40): a finger is never that precise.
    await page.touchscreen.tap(box.x + (20 * 8 + 4) / box.scale, box.y + (479 - (40 * 8 + 4)) / box.scale);
    await settled(page);
    await expectCanvasIs(page, 'P 20 40', ['--pixel-size=8']);
    await page.close();
  });

  // Everything but the canvas lies within the screen's width.
  for (const [width, height] of [[360, 740], [390, 844], [768, 1024], [1280, 720], [1920, 1080]]) {
    test(`at ${width}x${height} CSS pixels nothing is cut off`, async () => {
      const page = await session.newPage();
      await page.setViewport({ width, height });
      await page.goto(`${session.base}index.html`);
      await settled(page);
      const cut = await page.evaluate(() => {
        const found = [];
        if (document.documentElement.scrollWidth > innerWidth) found.push(`page ${document.documentElement.scrollWidth} wide`);
        for (const e of document.querySelectorAll('button, select, input, label, textarea, p, h1, h2, dl, output, legend')) {
          const r = e.getBoundingClientRect();
          if (r.width === 0 || e.closest('[hidden]')) continue;
          if (r.left < 0 || r.right > innerWidth + 0.5) found.push(`${e.tagName} "${(e.textContent || e.id).trim().slice(0, 30)}" spans ${r.left}..${r.right}`);
        }
        return found;
      });
      assert.deepEqual(cut, []);
      await page.close();
    });
  }

  test('from 1280 CSS pixels wide, the canvas and the Reason panel are seen together', async () => {
    const page = await session.newPage();
    await page.setViewport({ width: 1280, height: 650 });
    await page.goto(`${session.base}index.html`);
    await settled(page);
    const seen = await page.evaluate(() => {
      const within = (id) => {
        const r = document.getElementById(id).getBoundingClientRect();
        return r.top >= 0 && r.bottom <= innerHeight && r.left >= 0 && r.right <= innerWidth;
      };
      const canvas = document.getElementById('canvas').getBoundingClientRect();
      const reason = document.getElementById('reason').getBoundingClientRect();
      return { canvas: within('canvas'), timeline: within('play'), reason: reason.top < innerHeight,
               status: within('status'), keys: within('keys'), beside: reason.left >= canvas.right, try: within('try') };
    });
    assert.deepEqual(seen, { canvas: true, timeline: true, reason: true, status: true, keys: true, beside: true,
                             try: true });
    await page.close();
  });
});

describe('seeing the pixels', () => {
  test('at zoom 4x a click plots the grid pixel under it', async () => {
    const page = await openPage(session);
    await page.select('::-p-aria([name="Zoom"][role="combobox"])', '4');
    const box = await page.$eval('#canvas', (c) => {
      c.scrollIntoView();
      const r = c.getBoundingClientRect();
      return { x: r.left + c.clientLeft, y: r.top + c.clientTop, width: c.clientWidth };
    });
    assert.equal(box.width, 2560);
    await page.mouse.click(box.x + 21 * 4 + 2, box.y + 21 * 4 + 2);  // window pixel (21, 21): grid (10, 229)
    await settled(page);
    await expectCanvasIs(page, 'P 10 229');
    await page.close();
  });

  test('Ideal shape, Grid lines and Zoom leave the canvas\'s own pixels as they are', async () => {
    const page = await openPage(session, link('COLOR 2\nC 20 20 10\nL 0 0 30 9'));
    await page.click('::-p-aria(Step back)');
    await settled(page);
    const before = await canvasPixels(page);
    await page.click('::-p-aria([name="Ideal shape"][role="checkbox"])');
    await page.click('::-p-aria([name="Grid lines"][role="checkbox"])');
    await page.select('::-p-aria([name="Zoom"][role="combobox"])', '8');
    await settled(page);
    assert.equal(await page.$eval('#ideal', (svg) => svg.hasAttribute('hidden')), false);
    assert.equal(await page.$eval('#grid', (grid) => grid.hidden), false);
    assert.equal(await canvasPixels(page), before);
    await page.close();
  });

  test('Grid lines that cannot show say why', async () => {
    const page = await openPage(session, '#d=');
    await page.click('::-p-aria([name="Grid lines"][role="checkbox"])');
    assert.match(await page.$eval('#grid-note', (n) => n.textContent), /too small to draw lines between: zoom in, or use pixel size 8/);
    await page.close();
  });
});
