import { startBrowser, settled, openPage, clickGrid } from './harness.mjs';
const session = await startBrowser();
const page = await openPage(session, '#p=8&predict=1&d=' + encodeURIComponent('L 10 10 14 12'));
const state = () => page.evaluate(() => [document.getElementById('plot-count').textContent, document.getElementById('score').textContent, document.getElementById('feedback').textContent]);
console.log('start', await state());
// answer the line to its end
const pts = [[10,10],[11,10],[12,11],[13,11],[14,12]];
for (const [x,y] of pts) { await clickGrid(page, x, y); }
console.log('answered', await state());
await page.focus('::-p-aria(Canvas)');
await page.keyboard.press('c');
await settled(page);
// circle: centre (40,30), rim (43,30) => click grid coords
await clickGrid(page, 40, 30);
console.log('after first click', await state());
await clickGrid(page, 43, 30);
console.log('after circle', await state());
await session.close();
