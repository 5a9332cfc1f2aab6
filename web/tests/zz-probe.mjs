import { startBrowser, settled, watchedPage, longestGapSince } from './harness.mjs';
const session = await startBrowser();
for (const frag of ['#w=4096&h=480&p=2&d=L%200%200%202047%20100', '#w=8192&h=480&p=2&d=L%200%200%203999%20100']) {
const page = await watchedPage(session, frag);
await settled(page, 60000);
await page.click('::-p-aria(Step back)');
await settled(page, 60000);
await longestGapSince(page);
const t0 = Date.now();
for (let i = 0; i < 3; ++i) { await page.click('::-p-aria(Step back)'); await settled(page, 60000); }
console.log(frag.slice(0,10), 'three steps', Date.now() - t0, 'gap', await longestGapSince(page));
for (let i = 0; i < 2; ++i) {
const t1 = Date.now();
await page.pdf({ format: 'A4' });
console.log('  pdf', Date.now() - t1, 'gap', await longestGapSince(page));
}
await page.close();
}
await session.close();
