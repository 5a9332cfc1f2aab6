// The README's pictures of the page, taken by the tests' browser:
//   node tests/screenshots.mjs FOLDER
import path from 'node:path';
import fs from 'node:fs';
import { openPage, settled, startBrowser } from './harness.mjs';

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
  await page.$eval('::-p-aria(Descriptor)', (editor, text) => {
    editor.value = text;
    editor.dispatchEvent(new Event('input', { bubbles: true }));
  }, 'COLOR 4\nL 10 10 150 80\nCOLOR 2\nC 160 120 50\nCOLOR 3\nF 160 120\n');
  await settled(page);
  await page.click('::-p-aria(To start)');
  await page.$eval('::-p-aria(Plot)', (slider) => {
    slider.value = '100';
    slider.dispatchEvent(new Event('input'));
  });
  await page.click('::-p-aria(Step forward)');
  await page.mouse.move(0, 0);
  await page.screenshot({ path: path.join(folder, 'web-steps.png') });
  await page.close();
  // A prediction: a line at pixel size 8, zoomed, with grid lines and the
  // exact line, two plots answered.
  page = await openPage(session, `#p=8&predict=1&d=${encodeURIComponent('COLOR 4\nL 10 40 24 46')}`);
  await page.setViewport({ width: 1366, height: 760 });
  await page.select('::-p-aria(Zoom)', '2');
  await page.click('::-p-aria(Grid lines)');
  await page.click('::-p-aria(Ideal shape)');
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
  await page.type('::-p-aria(Decision value)', '-2');
  await cell(11, 40);
  await page.evaluate(() => scrollTo(0, 0));
  await page.mouse.move(0, 0);
  await page.screenshot({ path: path.join(folder, 'web-predict.png') });
  await page.close();

  // The decision table of a circle, as course books lay it out.
  page = await openPage(session, `#p=8&d=${encodeURIComponent('COLOR 2\nC 20 20 10')}`);
  await page.setViewport({ width: 1366, height: 900 });
  await page.click('::-p-aria(Ideal shape)');
  await page.$eval('::-p-aria(Plot)', (slider) => {
    slider.value = '13';
    slider.dispatchEvent(new Event('input'));
  });
  await settled(page);
  await page.$eval('#how', (details) => { details.open = true; });
  await page.mouse.move(0, 0);
  const table = await page.$('#decisions');
  await table.screenshot({ path: path.join(folder, 'web-table.png') });
  await page.close();
} finally {
  await session.close();
}
if (!fs.existsSync(path.join(folder, 'web-steps.png'))) process.exit(1);
