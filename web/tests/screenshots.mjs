// The README's pictures of the page, taken by the tests' browser:
//   node tests/screenshots.mjs FOLDER
import path from 'node:path';
import fs from 'node:fs';
import { openPage, settled, startBrowser } from './harness.mjs';

const folder = process.argv[2];
const session = await startBrowser();
try {
  let page = await openPage(session);
  await page.select('::-p-aria(Example)', 'house.desc');
  await settled(page);
  await page.screenshot({ path: path.join(folder, 'web-page.png') });
  await page.close();

  // The step view: a line, a circle and a fill, stopped on the line.
  page = await openPage(session);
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
} finally {
  await session.close();
}
if (!fs.existsSync(path.join(folder, 'web-steps.png'))) process.exit(1);
