// Stop: a playback is stopped by showing the rest, a long computation by a
// fresh program, and the page goes on as before.
import { after, before } from 'node:test';
import assert from 'node:assert/strict';
import { assertAnswered, canvasPixel, clickCanvas, expectCanvasIs, longestGapSince, openPage, settled, startBrowser,
         test, watchedPage, whenEnabled } from '../harness.mjs';

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session.close(); });

const statusText = (page) => page.$eval('[role=status]', (s) => s.textContent);
// The rest of a delayed whole-canvas fill shown at once: played out instead,
// it would take over six minutes, however fast the machine.
const AT_ONCE_MS = 120000;

test('Stop ends a long run and a fresh program takes over', async () => {
  const slow = Array.from({ length: 40 }, (_, i) => `COLOR ${1 + (i % 3)}\nF 0 0`).join('\n');
  const page = await openPage(session, `#w=4000&h=3000&p=2&d=${encodeURIComponent(slow)}`, false);
  const stop = await whenEnabled(page, await page.waitForSelector('::-p-aria(Stop)'));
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

test('Stop during a long action gives a fresh program within seconds', async () => {
  const slow = Array.from({ length: 12 }, (_, i) => `COLOR ${1 + (i % 3)}\nF 0 0`).join('\n');
  const page = await watchedPage(session, `#w=4096&h=4096&p=2&d=${encodeURIComponent(slow)}`);
  const stop = await whenEnabled(page, await page.waitForSelector('::-p-aria(Stop)'));
  await longestGapSince(page);
  const stopped = Date.now();
  await stop.click();
  await settled(page);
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

test('Stop during a playback shows the rest', async () => {
  const page = await openPage(session);
  await page.click('::-p-aria([name="Delay (5 ms a plot, 50 ms at size 8)"][role="checkbox"])');
  await settled(page);
  await page.focus('::-p-aria(Canvas)');
  await page.keyboard.press('f');
  const pause = await page.$('::-p-aria(Pause)');
  await clickCanvas(page, 300, 200);
  await whenEnabled(page, pause);  // computed, now played
  await page.click('::-p-aria(Stop)');
  await settled(page, AT_ONCE_MS);
  await expectCanvasIs(page, 'F 150 139');
  assert.match(await statusText(page), /Stopped: the rest of the plots are shown/);
  await page.close();
});

test('turning the delay off during a delayed fill shows the rest at once; Stop is there meanwhile', async () => {
  const page = await openPage(session);
  await page.click('::-p-aria([name="Delay (5 ms a plot, 50 ms at size 8)"][role="checkbox"])');
  await settled(page);
  await page.focus('::-p-aria(Canvas)');
  await page.keyboard.press('f');
  const pause = await page.$('::-p-aria(Pause)');
  await clickCanvas(page, 300, 200);  // 76,800 plots: over six minutes at the window's pace
  await whenEnabled(page, pause);
  assert.equal(await page.$eval('::-p-aria(Stop)', (b) => b.disabled), false);
  await page.click('::-p-aria([name="Delay (5 ms a plot, 50 ms at size 8)"][role="checkbox"])');
  await settled(page, AT_ONCE_MS);
  await expectCanvasIs(page, 'F 150 139');
  assert.equal(await page.$eval('::-p-aria(Stop)', (b) => b.disabled), true);
  await page.close();
});

test('after Stop, the fresh program plays at the Speed still chosen', async () => {
  const slow = Array.from({ length: 40 }, (_, i) => `COLOR ${1 + (i % 3)}\nF 0 0`).join('\n');
  const page = await openPage(session, `#w=4000&h=3000&p=2&d=${encodeURIComponent(slow)}`, false);
  await page.select('::-p-aria([name="Speed"][role="combobox"])', '0.05');  // 1/20 of the window's pace
  const stop = await whenEnabled(page, await page.waitForSelector('::-p-aria(Stop)'));
  await stop.click();
  await settled(page);
  assert.equal(await page.$eval('::-p-aria([name="Speed"][role="combobox"])', (s) => s.value), '0.05');
  // Big pixels, the delay on, and a line of 21 plots: at the window's pace
  // (50 ms a plot) it would be drawn within a second and a half.
  await page.focus('::-p-aria(Canvas)');
  for (const key of ['b', 'd', 'l']) await page.keyboard.press(key);
  await clickCanvas(page, 4, 4);
  await clickCanvas(page, 164, 4);
  // Not a wait for work: the span over which the pace is watched. A slower
  // machine only shows fewer plots in it.
  await new Promise((resolve) => setTimeout(resolve, 1500));
  const [shown, count] = (await page.$eval('#plot-count', (o) => o.textContent)).match(/\d+/g).map(Number);
  assert.equal(count, 21);
  assert.ok(shown <= 3, `${shown} plots shown in 1.5 s, at a twentieth of the window's pace`);
  await page.click('::-p-aria(Stop)');
  await settled(page);
  await page.close();
});
