// Probe: does the canvas show blank from the third load in one window?
import fs from 'node:fs';
import { startBrowser, settled } from './harness.mjs';
const session = await startBrowser();
const page = await session.newPage();
for (let i = 1; i <= 4; ++i) {
  if (i === 1) await page.goto(`${session.base}index.html#d=${encodeURIComponent('R 10 10 300 200')}`);
  else await page.reload();
  await settled(page);
  await new Promise((r) => setTimeout(r, 1000));
  await page.screenshot({ path: `/tmp/blank-${i}.png` });
  console.log('load', i);
}
await session.close();
