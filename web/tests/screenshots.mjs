// The README's pictures of the page, taken by the tests' browser:
//   node tests/screenshots.mjs FOLDER
import path from 'node:path';
import fs from 'node:fs';
import { execFileSync } from 'node:child_process';
import { exercise } from '../learning/exercises.js';
import { openPage, root, scratch, settled, startBrowser } from './harness.mjs';

// A printed page, as its first page's picture.
async function printedPicture(page, name) {
  const pdf = path.join(scratch, `${name}.pdf`);
  fs.writeFileSync(pdf, await page.pdf({ format: 'A4' }));
  execFileSync('pdftoppm', ['-png', '-r', '60', '-f', '1', '-l', '1', '-singlefile', pdf, path.join(folder, name)]);
}

const folder = process.argv[2];
const session = await startBrowser();
try {
  // A fresh page on a laptop's screen: the example, ready to play.
  let page = await openPage(session, '');
  await page.setViewport({ width: 1366, height: 680 });
  await settled(page);
  await page.screenshot({ path: path.join(folder, 'web-page.png') });
  await page.close();

  // The same on a phone.
  page = await session.newPage();
  await page.setViewport({ width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 1 });
  await page.goto(`${session.base}index.html`);
  await settled(page);
  await page.screenshot({ path: path.join(folder, 'web-phone.png') });
  await page.close();

  // The step view: a line, a circle and a fill, stopped on the line.
  page = await openPage(session);
  await page.setViewport({ width: 1366, height: 680 });
  await page.$eval('::-p-aria([name="Descriptor"][role="textbox"])', (editor, text) => {
    editor.value = text;
    editor.dispatchEvent(new Event('input', { bubbles: true }));
  }, 'COLOR 4\nL 10 10 150 80\nCOLOR 2\nC 160 120 50\nCOLOR 3\nF 160 120\n');
  await settled(page);
  await page.click('::-p-aria(To start)');
  await page.$eval('::-p-aria([name="Plot"][role="slider"])', (slider) => {
    slider.value = '100';
    slider.dispatchEvent(new Event('input'));
  });
  await page.click('::-p-aria(Step forward)');
  await settled(page);
  await page.waitForFunction(() => document.querySelector('#code .plotted'));
  await page.mouse.move(0, 0);
  await page.screenshot({ path: path.join(folder, 'web-steps.png') });
  await page.close();
  // A prediction: a line at pixel size 8, zoomed, with grid lines and the
  // exact line, two plots answered.
  page = await openPage(session, `#p=8&predict=1&d=${encodeURIComponent('COLOR 4\nL 10 40 24 46')}`);
  await page.setViewport({ width: 1366, height: 760 });
  await page.select('::-p-aria([name="Zoom"][role="combobox"])', '2');
  await page.click('::-p-aria([name="Grid lines"][role="checkbox"])');
  await page.click('::-p-aria([name="Ideal shape"][role="checkbox"])');
  await settled(page);
  const cell = async (x, y) => {
    const box = await page.$eval('#canvas', (c) => {
      scrollTo(0, 0);
      const r = c.getBoundingClientRect();
      return { x: r.left + c.clientLeft, y: r.top + c.clientTop, scale: c.clientWidth / 640 };
    });
    await page.mouse.click(box.x + (x * 8 + 4) * box.scale, box.y + (479 - (y * 8 + 4)) * box.scale);
    await settled(page);
  };
  await cell(10, 40);
  await page.type('::-p-aria([name="Decision value"][role="textbox"])', '-2');
  await cell(11, 40);
  await page.evaluate(() => scrollTo(0, 0));
  await page.mouse.move(0, 0);
  await page.screenshot({ path: path.join(folder, 'web-predict.png') });
  await page.close();

  // The decision table of a circle, as course books lay it out.
  page = await openPage(session, `#p=8&d=${encodeURIComponent('COLOR 2\nC 20 20 10')}`);
  await page.setViewport({ width: 1366, height: 900 });
  await page.click('::-p-aria([name="Ideal shape"][role="checkbox"])');
  await page.$eval('::-p-aria([name="Plot"][role="slider"])', (slider) => {
    slider.value = '13';
    slider.dispatchEvent(new Event('input'));
  });
  await settled(page);
  await page.$eval('#how', (details) => { details.open = true; });
  await page.mouse.move(0, 0);
  const table = await page.$('#decisions');
  await table.screenshot({ path: path.join(folder, 'web-table.png') });
  await page.close();

  // A phone answering an exercise: plot 1 tapped and confirmed, plot 2 marked.
  const seed = (() => { for (let n = 0; ; ++n) if (exercise(n).kind === 'shallow line') return n; })();
  const [, x0, y0, x1, y1] = /L (-?\d+) (-?\d+) (-?\d+) (-?\d+)/.exec(exercise(seed).text).map(Number);
  const [fx, fy] = x0 <= x1 ? [x0, y0] : [x1, y1];
  page = await session.newPage();
  await page.setViewport({ width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 1 });
  await page.goto(`${session.base}index.html#ex=${seed}`);
  await settled(page);
  const tap = async (x, y) => {
    const at = await page.$eval('#canvas', (c, x, y) => {
      const r = c.getBoundingClientRect(), scale = c.clientWidth / 640;
      return { x: r.left + c.clientLeft + (x * 8 + 4) * scale, y: r.top + c.clientTop + (479 - (y * 8 + 4)) * scale };
    }, x, y);
    await page.touchscreen.tap(at.x, at.y);
    await settled(page);
  };
  await tap(fx, fy);
  await tap(fx, fy);
  await tap(fx + 1, fy);
  await page.screenshot({ path: path.join(folder, 'web-phone-exercise.png') });
  await page.close();

  // A graded exercise inside a course page of another site, two plots answered.
  const other = session.base.replace('127.0.0.1', 'localhost');
  fs.writeFileSync(path.join(scratch, 'course.html'), '<!doctype html><meta charset="utf-8"><title>Lines, week 2</title>' +
    '<body style="font: 16px sans-serif; margin: 1rem 2rem"><h1>Lines, week 2</h1>' +
    '<p>Answer every plot of the line. Your result is recorded at its last plot.</p>' +
    `<iframe id="exercise" src="${session.base}index.html#ex=${seed}&graded=1&embed=1" width="400" height="600" ` +
    'style="border: 1px solid #999" title="quorl exercise"></iframe>');
  page = await session.newPage();
  await page.setViewport({ width: 760, height: 760, deviceScaleFactor: 1 });
  await page.goto(`${other}scratch/course.html`);
  await page.waitForFunction(() => document.getElementById('exercise'));
  const frame = await (await page.$('#exercise')).contentFrame();
  await frame.waitForFunction(() => document.documentElement.dataset.idle === 'true', { polling: 50, timeout: 30000 });
  const answer = async (x, y) => {
    const inFrame = await frame.$eval('#canvas', (c, x, y) => {
      const r = c.getBoundingClientRect(), scale = c.clientWidth / 640;
      return { x: r.left + c.clientLeft + (x * 8 + 4) * scale, y: r.top + c.clientTop + (479 - (y * 8 + 4)) * scale };
    }, x, y);
    const at = await page.$eval('#exercise', (f) => { const r = f.getBoundingClientRect(); return { x: r.left + f.clientLeft, y: r.top + f.clientTop }; });
    await page.mouse.click(at.x + inFrame.x, at.y + inFrame.y);
    await frame.waitForFunction(() => document.documentElement.dataset.idle === 'true', { polling: 50, timeout: 30000 });
  };
  await answer(fx, fy);
  await answer(fx + 1, fy);
  await page.mouse.move(0, 0);
  await page.screenshot({ path: path.join(folder, 'web-embed-graded.png') });
  await page.close();

  // "Check my pixels": a learner's line that breaks the tie the other way,
  // their pixels over the program's, the timeline at the first difference.
  page = await openPage(session, `#p=8&d=${encodeURIComponent('COLOR 4\nL 2 1 14 7')}`);
  await page.setViewport({ width: 1366, height: 900 });
  await page.select('::-p-aria([name="Zoom"][role="combobox"])', '4');
  await page.click('::-p-aria([name="Grid lines"][role="checkbox"])');
  await page.click('::-p-aria(Check my pixels)');
  await page.$eval('::-p-aria([name="Your pixels"][role="textbox"])', (box, text) => { box.value = text; },
                   fs.readFileSync(path.join(root, 'doc/compare/mine.txt'), 'utf8'));
  await page.click('::-p-aria(Compare)');
  await settled(page);
  await page.mouse.move(0, 0);
  const bottom = await page.$eval('#comparison', (region) => region.getBoundingClientRect().bottom + scrollY);
  await page.screenshot({ path: path.join(folder, 'web-check.png'), clip: { x: 0, y: 0, width: 1366, height: bottom + 8 },
                          captureBeyondViewport: true });
  await page.close();

  // The Code panel beside the Reason panel: a line at a diagonal step, a
  // circle at a pass where d was negative.
  for (const [name, descriptor, plot] of [['web-code-line.png', 'COLOR 4\nL 2 1 14 7', 4],
                                          ['web-code-circle.png', 'COLOR 2\nC 20 20 10', 3]]) {
    page = await openPage(session, `#p=8&d=${encodeURIComponent(descriptor)}`);
    await page.setViewport({ width: 1366, height: 900 });
    await page.click('::-p-aria(To start)');
    for (let k = 0; k < plot; ++k) await page.click('::-p-aria(Step forward)');
    await settled(page);
    await page.mouse.move(0, 0);
    const area = await page.evaluate(() => {
      const boxes = ['reason', 'code'].map((id) => document.getElementById(id).getBoundingClientRect());
      const top = Math.min(...boxes.map((b) => b.top)) + scrollY, left = Math.min(...boxes.map((b) => b.left));
      const right = Math.max(...boxes.map((b) => b.right)), bottom = Math.max(...boxes.map((b) => b.bottom)) + scrollY;
      return { x: left - 4, y: top - 4, width: right - left + 8, height: bottom - top + 8 };
    });
    await page.screenshot({ path: path.join(folder, name), clip: area, captureBeyondViewport: true });
    await page.close();
  }

  // A teacher's handout and worksheet of a line, printed.
  page = await openPage(session, `#p=8&d=${encodeURIComponent('L 2 3 40 20')}`);
  await page.click('::-p-aria([name="Ideal shape"][role="checkbox"])');
  await settled(page);
  await printedPicture(page, 'web-print');
  await page.click('::-p-aria([name="Worksheet"][role="checkbox"])');
  await settled(page);
  await printedPicture(page, 'web-worksheet');
  await page.close();
} finally {
  await session.close();
}
if (!fs.existsSync(path.join(folder, 'web-steps.png'))) process.exit(1);
