// The timeline of an action's plots: stepping shows the canvas the program
// had after each plot, the Reason panel says why it was plotted, the hover
// line when, and with the delay on the plots come at the window's pace.
import { after, before, describe } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { canvasPixel, clickCanvas, expectCanvasIs, openPage, paste, renderer, settled, startBrowser, test, whenEnabled } from '../harness.mjs';

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session.close(); });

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

test('the hover line is right the moment an action ends', async () => {
  const page = await openPage(session);
  await page.focus('::-p-aria(Canvas)');
  await clickCanvas(page, 21, 21);  // the mouse stays where it clicked
  await settled(page);
  assert.equal(await page.$eval('#hover', (p) => p.textContent),
               '(10, 229): last plotted at plot 1 of 1, by a click at grid (10, 229) (Point)');
  await page.close();
});
