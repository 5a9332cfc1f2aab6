// The page never loses the user's work: a reload, a tab closed and opened
// again, a link or an example opened over it.
import { after, before, describe } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { DATABASE, STORE } from '../../keeping/storage.js';
import { exercise } from '../../learning/exercises.js';
import { clickCanvas, clickGrid, expectCanvasIs, needs, openPage, renderer, root, savedFile, scratch, settled,
         startBrowser, test, typeInBursts } from '../harness.mjs';

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session.close(); });

const editorText = (page) => page.$eval('::-p-aria([name="Descriptor"][role="textbox"])', (e) => e.value);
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
    await page.waitForFunction(() => document.getElementById('descriptor').value === 'L 5 5 60 30\n');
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

test('an exercise reloaded, or its tab closed and opened again, is back at the same plot with the same score', async () => {
  const seed = (() => { for (let s = 0; ; ++s) if (exercise(s).kind === 'steep line') return s; })();
  const out = execFileSync(renderer, ['-', '--trace', '--size=640x480', '--pixel-size=8'], { input: exercise(seed).text });
  const plots = out.toString().trim().split('\n').map((line) => line.split(' ').slice(0, 2).map(Number));
  const context = await session.browser.createBrowserContext();
  const page = await session.newPage(context);
  await page.setViewport({ width: 1400, height: 1000 });
  await page.goto(`${session.base}index.html#ex=${seed}`);
  await settled(page);
  await clickGrid(page, ...plots[0]);
  await clickGrid(page, plots[1][0] + 3, plots[1][1]);  // wrong
  const seen = (p) => p.evaluate(() => ({
    plot: document.getElementById('plot-count').textContent, score: document.getElementById('score').textContent,
    predict: document.getElementById('predict').checked, asks: document.getElementById('feedback').textContent }));
  const before = await seen(page);
  assert.equal(before.plot, `plot 2 of ${plots.length}`);
  assert.equal(before.score, '1 of 2 right');
  await kept(page);
  await page.reload();
  await settled(page);
  assert.deepEqual({ ...await seen(page), asks: '' }, { ...before, asks: '' });
  assert.match((await seen(page)).asks, /^Where does plot 3 go\?/);
  await page.close();
  const again = await session.newPage(context);
  await again.goto(`${session.base}index.html`);
  await settled(again);
  assert.deepEqual({ ...await seen(again), asks: '' }, { ...before, asks: '' });
  await clickGrid(again, ...plots[2]);
  assert.equal((await seen(again)).score, '2 of 3 right');
  await context.close();
});

describe('nothing kept can hurt', () => {
  const tryLine = (page) => page.$eval('#try', (p) => p.textContent);
  const statusLine = (page) => page.$eval('[role=status]', (s) => s.textContent);
  const canvasSize = (page) => page.evaluate(async () => {
    const c = await window.quorlPixels();
    return `${c.width}x${c.height}`;
  });
  // What the tab keeps, replaced by value, as another page's version or a
  // hand in the browser's tools could leave it.
  const plant = (page, value) => page.evaluate((database, store, value) => new Promise((resolve, reject) => {
    const request = indexedDB.open(database, 1);
    request.onerror = () => reject(request.error);
    request.onsuccess = () => {
      const transaction = request.result.transaction(store, 'readwrite');
      transaction.objectStore(store).put(value, `tab:${sessionStorage.getItem('quorl.tab')}`);
      transaction.oncomplete = () => {
        request.result.close();
        resolve();
      };
      transaction.onerror = () => reject(transaction.error);
    };
  }), DATABASE, STORE, value);
  const WORK = { text: 'P 1 1\n', drawn: false, recording: '', width: 640, height: 480, pixelSize: 2, entry: null };

  test('kept work of a canvas no program draws is not opened: the page starts afresh, says why and offers it', async () => {
    const page = await openPage(session, '#d=');
    await kept(page);
    await plant(page, { ...WORK, width: 1e9, height: 1e9 });
    await page.reload();
    await settled(page);
    assert.equal(await tryLine(page), 'Your kept work could not be brought back: its canvas of 1000000000×1000000000 ' +
                                      'is not one the program draws (1 to 16384 a side). Save what was kept');
    assert.equal(await canvasSize(page), '640x480');
    assert.doesNotMatch(await statusLine(page), /stopped/);
    const saved = await savedFile(page, 'kept-work.desc', () => page.click('::-p-aria(Save what was kept)'));
    assert.equal(fs.readFileSync(path.join(scratch, path.basename(saved)), 'utf8'), 'P 1 1\n');
    // Forgotten: neither the next reload nor anything after brings it back.
    await page.reload();
    await settled(page);
    assert.doesNotMatch(await tryLine(page), /could not be brought back/);
    assert.equal(await canvasSize(page), '640x480');
    await page.close();
  });

  test('kept work of the wrong types is named, never reported as back', async () => {
    const page = await openPage(session, '#d=');
    for (const [value, why] of [['work', 'it is not a record of work'], [42, 'it is not a record of work'],
                                [[WORK], 'it is not a record of work'], [{ ...WORK, text: 7 }, 'its text is not text'],
                                [{ ...WORK, pixelSize: '8' }, 'its pixel size 8 is neither 2 nor 8']]) {
      await kept(page);
      await plant(page, value);
      await page.reload();
      await settled(page);
      assert.match(await tryLine(page), new RegExp(`^Your kept work could not be brought back: ${why}\\.`));
      assert.doesNotMatch(await tryLine(page), /Your work is back/);
      assert.deepEqual(page.errors, []);
    }
    await page.close();
  });

  for (const [what, never] of [
    ['its database', () => { indexedDB.open = () => ({}); }],
    ['the tab\'s lock', () => {
      if (navigator.locks) navigator.locks.request = () => new Promise(() => {});
    }],
  ]) {
    test(`storage whose ${what} never answers: the page starts without keeping, and says so`, { skip: needs('preload') }, async () => {
      const page = await session.newPage();
      await page.evaluateOnNewDocument(never);
      await page.goto(`${session.base}index.html#d=${encodeURIComponent('L 0 0 30 10')}`);
      await settled(page);
      assert.match(await statusLine(page), /storage did not answer: the page goes on without keeping your work/);
      await page.focus('::-p-aria(Canvas)');
      await page.keyboard.press('p');
      await clickCanvas(page, 100, 100);
      await settled(page);
      await expectCanvasIs(page, 'L 0 0 30 10\nP 50 189\n');
      await page.close();
    });
  }

  test('a shape drawn and the page reloaded at once comes back', async () => {
    const page = await openPage(session, '#d=');
    await kept(page);
    await page.focus('::-p-aria(Canvas)');
    await page.keyboard.press('l');
    await clickCanvas(page, 20, 20);
    await clickCanvas(page, 300, 200);
    // Drawn and shown: the page goes before it would keep it, a moment later.
    await page.waitForFunction(() => document.getElementById('plot-count').textContent === 'plot 141 of 141',
                               { polling: 10 });
    await page.reload();
    await settled(page);
    assert.match(await tryLine(page), /^Your work is back as you left it\./);
    await expectCanvasIs(page, 'L 10 229 150 139\n');
    await page.close();
  });
});
