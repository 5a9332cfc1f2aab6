// The controls beside the canvas do what they say: Pixel size, Q, Undo and
// Redo.
import { after, before, describe } from 'node:test';
import assert from 'node:assert/strict';
import { clickCanvas, expectCanvasIs, openPage, settled, startBrowser, test } from '../harness.mjs';

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session.close(); });

const statusText = (page) => page.$eval('[role=status]', (s) => s.textContent);
const control = (mod, key) => async (page) => {
  for (const m of mod) await page.keyboard.down(m);
  await page.keyboard.press(key);
  for (const m of [...mod].reverse()) await page.keyboard.up(m);
};
const undoKeys = control(['Control'], 'z');

test('Pixel size redraws the descriptor at the new size', async () => {
  const page = await openPage(session, `#d=${encodeURIComponent('COLOR 2\nL 0 0 30 20\nC 40 30 9')}`);
  await page.select('::-p-aria([name="Pixel size"][role="combobox"])', '8');
  await settled(page);
  await expectCanvasIs(page, 'COLOR 2\nL 0 0 30 20\nC 40 30 9', ['--pixel-size=8']);
  await page.select('::-p-aria([name="Pixel size"][role="combobox"])', '2');
  await settled(page);
  await expectCanvasIs(page, 'COLOR 2\nL 0 0 30 20\nC 40 30 9');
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
