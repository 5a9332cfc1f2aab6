// The page never loses the user's work: a reload, a tab closed and opened
// again, a link or an example opened over it, a wrong click (undo), and no
// paste or link freezes it.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { clickCanvas, expectCanvasIs, firePaste, makePaste, openPage, root, settled, startBrowser, typeInBursts,
         watchedPage, needs } from './harness.mjs';

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session.close(); });

// A bound on the page's main thread generous for a loaded CI machine.
const FROZEN_MS = 500;

const editorText = (page) => page.$eval('::-p-aria([name="Descriptor"][role="textbox"])', (e) => e.value);
const statusText = (page) => page.$eval('[role=status]', (s) => s.textContent);
const kept = (page) => page.waitForFunction(() => document.documentElement.dataset.kept === 'true', { polling: 50 });
const control = (mod, key) => async (page) => {
  for (const m of mod) await page.keyboard.down(m);
  await page.keyboard.press(key);
  for (const m of [...mod].reverse()) await page.keyboard.up(m);
};
const undoKeys = control(['Control'], 'z');

// Typed, then drawn by hand over it: a line typed, a point and a red fill
// clicked (grid x = x / 2, y = (479 - y) / 2).
const TYPED = 'L 0 0 30 10\n';
const DRAWN = `${TYPED}P 50 189\nCOLOR 2\nF 100 100\n`;
async function typeAndDraw(page) {
  await page.click('::-p-aria([name="Descriptor"][role="textbox"])');
  await page.keyboard.type(TYPED);
  await settled(page);
  await page.focus('::-p-aria(Canvas)');
  await page.keyboard.press('p');
  await clickCanvas(page, 100, 100);
  await page.keyboard.press('2');
  await page.keyboard.press('f');
  await clickCanvas(page, 200, 279);
  await settled(page);
  await expectCanvasIs(page, DRAWN);
  await kept(page);
}

describe('work survives the browser', () => {
  test('typed text and a hand drawing come back after a reload, with a way to start afresh', async () => {
    const page = await openPage(session, '#d=');
    await typeAndDraw(page);
    await page.reload();
    await settled(page);
    assert.equal(await editorText(page), TYPED);
    await expectCanvasIs(page, DRAWN);
    assert.match(await page.$eval('#try', (p) => p.textContent), /Your work is back as you left it/);
    await page.click('::-p-aria(Start afresh)');
    await settled(page);
    assert.equal(await editorText(page), fs.readFileSync(path.join(root, 'examples', 'house.desc'), 'utf8'));
    assert.equal(await page.$eval('::-p-aria([name="Example"][role="combobox"])', (s) => s.value), 'house.desc');
    assert.notEqual(await page.evaluate(() => document.activeElement.tagName), 'BODY');
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test('a tab closed and opened again finds its work; two tabs keep their own', async () => {
    const context = await session.browser.createBrowserContext();
    const first = await session.newPage(context);
    await first.goto(`${session.base}index.html`);
    await settled(first);
    await first.click('::-p-aria([name="Descriptor"][role="textbox"])');
    await control(['Control'], 'a')(first);
    await first.keyboard.press('Delete');
    await typeAndDraw(first);
    const second = await session.newPage(context);  // another tab, open meanwhile: the house, not the first's work
    await second.goto(`${session.base}index.html`);
    await settled(second);
    assert.notEqual(await editorText(second), TYPED);
    await second.click('::-p-aria([name="Descriptor"][role="textbox"])');
    await second.keyboard.down('Control');
    await second.keyboard.press('a');
    await second.keyboard.up('Control');
    await second.keyboard.type('C 60 60 20\n');
    await settled(second);
    await kept(second);
    await second.reload();
    await settled(second);
    assert.equal(await editorText(second), 'C 60 60 20\n');
    await first.close();
    const again = await session.newPage(context);
    await again.goto(`${session.base}index.html`);
    await settled(again);
    assert.equal(await editorText(again), TYPED);
    await expectCanvasIs(again, DRAWN);
    await context.close();
  });

  test('a link opened over typed text is taken back by the editor\'s undo, and by Back', async () => {
    const page = await openPage(session, '#d=');
    await page.click('::-p-aria([name="Descriptor"][role="textbox"])');
    await typeInBursts(page, ['L 5 5 60 ', '30\n']);
    await settled(page);
    // A share link pasted into the address bar of the same tab.
    const link = `w=640&h=480&p=2&d=${encodeURIComponent('C 80 80 30\n')}`;
    await page.evaluate((fragment) => { location.hash = fragment; }, link);
    await settled(page);
    assert.equal(await editorText(page), 'C 80 80 30\n');
    await page.focus('::-p-aria([name="Descriptor"][role="textbox"])');
    await undoKeys(page);
    await new Promise((resolve) => setTimeout(resolve, 500));
    await settled(page);
    assert.equal(await editorText(page), 'L 5 5 60 30\n');
    await expectCanvasIs(page, 'L 5 5 60 30\n');

    const back = await openPage(session, '#d=');
    await back.click('::-p-aria([name="Descriptor"][role="textbox"])');
    await back.keyboard.type('R 1 1 9 9\n');
    await settled(back);
    await back.evaluate((fragment) => { location.hash = fragment; }, link);
    await settled(back);
    // Back and Forward may answer before the page has heard of them.
    const shows = (text) => back.waitForFunction((t) => document.getElementById('descriptor').value === t, {}, text)
      .then(() => settled(back));
    await back.goBack();
    await shows('R 1 1 9 9\n');
    await expectCanvasIs(back, 'R 1 1 9 9\n');
    await back.goForward();
    await shows('C 80 80 30\n');
    assert.deepEqual([...page.errors, ...back.errors], []);
    await page.close();
    await back.close();
  });

  // A slow device's storage: each write is done a second late. The page is
  // not idle, nor is Back pressed, before the drawing is kept for Back.
  const slowStorage = (page) => page.evaluate(() => {
    const set = Object.getOwnPropertyDescriptor(IDBTransaction.prototype, 'oncomplete').set;
    Object.defineProperty(IDBTransaction.prototype, 'oncomplete', {
      set(done) { set.call(this, (event) => setTimeout(() => done(event), 1000)); },
    });
  });
  for (const [device, storage] of [['', async () => {}], [', storage slow', slowStorage]]) {
    test(`an example picked over a hand drawing: Back brings the drawing back${device}`, async () => {
      const page = await openPage(session, '#d=');
      await typeAndDraw(page);
      await storage(page);
      await page.select('::-p-aria([name="Example"][role="combobox"])', 'face.desc');
      await settled(page);
      assert.equal(await editorText(page), fs.readFileSync(path.join(root, 'examples', 'face.desc'), 'utf8'));
      await page.goBack();
      await page.waitForFunction((t) => document.getElementById('descriptor')?.value === t, {}, TYPED);
      await settled(page);
      await expectCanvasIs(page, DRAWN);
      await page.close();
    });
  }
});

describe('undo and redo on the canvas', () => {
  test('Undo takes back the last action and Redo does it again, by buttons and keys', async () => {
    const page = await openPage(session, '#d=');
    await page.focus('::-p-aria(Canvas)');
    await page.keyboard.press('l');
    await clickCanvas(page, 20, 20);
    await clickCanvas(page, 300, 200);
    await page.keyboard.press('2');
    await page.keyboard.press('f');
    await clickCanvas(page, 600, 400);  // the learner's wrong click: the whole canvas red
    await settled(page);
    const line = 'L 10 229 150 139\n';
    await expectCanvasIs(page, `${line}COLOR 2\nF 300 39\n`);
    await page.click('::-p-aria(Undo)');
    await settled(page);
    await expectCanvasIs(page, line);
    await page.click('::-p-aria(Redo)');
    await settled(page);
    await expectCanvasIs(page, `${line}COLOR 2\nF 300 39\n`);
    await page.focus('::-p-aria(Canvas)');
    await undoKeys(page);
    await settled(page);
    await expectCanvasIs(page, line);
    await undoKeys(page);
    await settled(page);
    await expectCanvasIs(page, '');
    await control(['Control', 'Shift'], 'z')(page);
    await settled(page);
    await expectCanvasIs(page, line);
    // The tool and colour chosen stay: the next click fills in red.
    await clickCanvas(page, 600, 400);
    await settled(page);
    await expectCanvasIs(page, `${line}COLOR 2\nF 300 39\n`);
    await control(['Control'], 'y')(page);
    await settled(page);
    assert.match(await statusText(page), /Nothing to redo/);
    assert.deepEqual(page.errors, []);
    await page.close();
  });
});

describe('no paste or link freezes the page', () => {
  async function longestGap(page) {
    return page.evaluate(() => {
      const gap = window.longestGap;
      window.longestGap = 0;
      return Math.round(gap);
    });
  }

  test('a 3 MB paste, then select all, delete and a small descriptor', async () => {
    const page = await watchedPage(session, '#d=');
    await settled(page);
    await longestGap(page);
    // The editor found by name and the clipboard's 3 MB made first: that
    // is the driver's and the test's work, not the page's.
    const editor = await page.$('::-p-aria([name="Descriptor"][role="textbox"])');
    await editor.focus();
    await makePaste(page, 'P 1 1\n', 500000);
    await longestGap(page);
    await firePaste(editor);
    await settled(page, 60000);
    const pasted = await longestGap(page);
    console.log(`a 3 MB paste: the longest gap of the page's thread was ${pasted} ms`);
    assert.ok(pasted < FROZEN_MS, `the paste held the page for ${pasted} ms`);
    assert.ok((await editorText(page)).length <= 64 * 1024);
    assert.match(await statusText(page), /2\.9 MB: the editor shows its start, read only; it is replayed and checked whole/);
    await expectCanvasIs(page, 'P 1 1\n');
    await longestGap(page);
    await editor.focus();
    await control(['Control'], 'a')(page);
    await page.keyboard.press('Delete');
    await page.keyboard.type('L 0 0 40 20\n');
    await settled(page);
    const edited = await longestGap(page);
    console.log(`select all, delete and typing after it: the longest gap was ${edited} ms`);
    assert.ok(edited < FROZEN_MS, `select all and delete held the page for ${edited} ms`);
    assert.equal(await editorText(page), 'L 0 0 40 20\n');
    await expectCanvasIs(page, 'L 0 0 40 20\n');
    await page.close();
  });

  test('a compressed link of 256 MiB is refused as soon as it passes the limit, the page never held', { skip: needs('preload') }, async () => {
    const bomb = zlib.deflateRawSync(Buffer.alloc(256 * 1024 * 1024, 'P 1 1\n'), { level: 9 }).toString('base64url');
    const page = await watchedPage(session, `#w=640&h=480&p=2&z=${bomb}`);
    await settled(page, 60000);
    const gap = await longestGap(page);
    console.log(`a link of ${(bomb.length / 1024).toFixed(0)} KB unpacking to 256 MiB: the longest gap was ${gap} ms`);
    // An address of 700 KB costs the browser itself 250 to 430 ms here to
    // open (measured with a fragment the page ignores): that much is not the page's.
    assert.ok(gap < 2 * FROZEN_MS, `the link held the page for ${gap} ms`);
    assert.match(await statusText(page), /cannot be read \(it unpacks to more than 64 MB\): the page opens blank/);
    await expectCanvasIs(page, '');
    await page.close();
  });
});

describe('every odd link value is named', () => {
  const ODD = [
    ['w=16385&h=100', /w=16385 is out of range \(1 to 16384\): the width is 640/, 640, 100],
    ['w=0x10', /w=0x10 is not a whole number \(1 to 16384\): the width is 640/, 640, 480],
    ['h=1e3', /h=1e3 is not a whole number \(1 to 16384\): the height is 480/, 640, 480],
    ['w=100&w=200', /gives w 2 times \(w=100, w=200\): the first, w=100, is used/, 100, 480],
    ['p=4', /p=4 is not 2 or 8: the pixel size is 2/, 640, 480],
    ['ex=abc', /ex=abc is not a whole number \(0 to 4294967295\): no exercise is opened/, 640, 480],
    ['ex=-1', /ex=-1 is not a whole number \(0 to 4294967295\): no exercise is opened/, 640, 480],
    ['ex=1.5', /ex=1\.5 is not a whole number/, 640, 480],
    ['ex=4294967296', /ex=4294967296 is out of range \(0 to 4294967295\): no exercise is opened/, 640, 480],
    ['predict=yes', /predict=yes is not 0 or 1: Predict is off/, 640, 480],
    ['colour=red', /colour=red means nothing here: it is ignored/, 640, 480],
  ];
  for (const [fragment, words, width, height] of ODD) {
    test(`#${fragment}`, async () => {
      const page = await openPage(session, `#${fragment}&d=${encodeURIComponent('P 1 1')}`);
      assert.match(await statusText(page), words);
      assert.equal(await page.evaluate(async () => {
        const canvas = await window.quorlPixels();
        return `${canvas.width}x${canvas.height}`;
      }), `${width}x${height}`);
      await page.close();
    });
  }
});

describe('smaller things', () => {
  test('New exercise on a 100 by 100 canvas is drawn on the exercise\'s own canvas, and its link says so', async () => {
    const page = await openPage(session, '#w=100&h=100&p=2&d=');
    await page.click('::-p-aria(New exercise)');
    await settled(page);
    assert.match(await statusText(page), /The canvas is set to 640×480, the exercise's size/);
    // Asked from plot 1, or a fill's from its first fill plot: the plots lie on the canvas.
    assert.match(await page.$eval('#plot-count', (o) => o.textContent), /^plot \d+ of [1-9]/);
    await page.click('::-p-aria(Share link)');
    await settled(page);
    assert.match(await page.$eval('::-p-aria([name="Link"][role="textbox"])', (f) => f.value), /#w=640&h=480&p=8&predict=1&ex=\d+$/);
    await page.close();
  });

  test('X and a click at once in Predict throw nothing', async () => {
    const page = await openPage(session, `#d=${encodeURIComponent('L 0 0 20 10')}&predict=1`);
    await page.focus('::-p-aria(Canvas)');
    await page.keyboard.press('x');
    await clickCanvas(page, 1, 479);
    await settled(page);
    await new Promise((resolve) => setTimeout(resolve, 300));
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test('the worker has the page\'s content policy: it reaches no other origin', { skip: needs('workers') }, async () => {
    const page = await openPage(session, '#d=');
    const worker = page.workers().find((w) => w.url().endsWith('/worker.js'));
    assert.ok(worker, 'the program\'s worker');
    const elsewhere = session.base.replace('127.0.0.1', 'localhost');
    assert.equal(await worker.evaluate((url) => fetch(url).then(() => 'fetched', () => 'refused'), elsewhere), 'refused');
    assert.equal(await page.evaluate((url) => fetch(url).then(() => 'fetched', () => 'refused'), elsewhere), 'refused');
    await page.close();
  });
});
