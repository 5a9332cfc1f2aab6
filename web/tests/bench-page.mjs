// What the page costs, measured in a browser engine (not a test):
//   [QUORL_BROWSER=chromium|firefox|webkit] node tests/bench-page.mjs [SIDE...]
// (chromium by default; 640x480, then 4096 and 16384 squares by default).
// For each canvas: a whole-canvas fill opened from a link, the worker's time
// for it, the time to the reason of its last plot (the action run again),
// a step back, the longest the page's main thread did not answer, and the
// memory of all of the engine's processes.
import fs from 'node:fs';
import { engine, openPage, settled, startBrowser, watchedPage } from './harness.mjs';

const sides = process.argv.slice(2).map(Number);

// What the command lines of an engine's processes hold.
const PROCESSES = { chromium: '/chromium', firefox: 'firefox-esr', webkit: 'webkit2gtk-4.1' };

// Resident memory of every process of the engine, in MB.
function engineMemory() {
  let total = 0;
  for (const pid of fs.readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    try {
      if (!fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes(PROCESSES[engine])) continue;
      const rss = fs.readFileSync(`/proc/${pid}/status`, 'utf8').match(/VmRSS:\s+(\d+)/);
      if (rss) total += Number(rss[1]) / 1024;
    } catch { /* gone meanwhile */ }
  }
  return Math.round(total);
}

async function measure(session, width, height) {
  const opened = Date.now();
  const page = await watchedPage(session, `#w=${width}&h=${height}&p=2&d=F%200%200`);
  await settled(page, 600000);
  const open = Date.now() - opened;
  const work = await page.evaluate(() => Number(document.documentElement.dataset.workMilliseconds));
  const memory = engineMemory();
  const stepped = Date.now();
  await page.click('::-p-aria(Step back)');
  await settled(page, 600000);
  const step = Date.now() - stepped;
  const gap = await page.evaluate(() => Math.round(window.longestGap));
  const plots = await page.$eval('#plot-count', (output) => output.textContent);
  await page.close();
  return { width, height, plots, open, work, step, gap, memory };
}

// The worker's time for the same fill, several times, at 640x480.
async function fillTimes(session) {
  const page = await openPage(session);
  const times = [];
  for (let i = 0; i < 7; ++i) {
    await page.$eval('::-p-aria([name="Descriptor"][role="textbox"])', (editor, i) => {
      editor.value = `COLOR ${1 + (i % 3)}\nF 0 0\n`;
      editor.dispatchEvent(new Event('input', { bubbles: true }));
    }, i);
    await settled(page);
    times.push(await page.evaluate(() => Number(document.documentElement.dataset.workMilliseconds)));
  }
  const reasons = [];
  for (let i = 0; i < 7; ++i) {
    await page.click('::-p-aria(To end)');
    await page.click('::-p-aria(Step back)');
    await settled(page);
    reasons.push(await page.evaluate(() => Number(document.documentElement.dataset.reasonMilliseconds)));
  }
  await page.close();
  times.sort((a, b) => a - b);
  reasons.sort((a, b) => a - b);
  return { median: times[3], reason: reasons[3] };
}

const session = await startBrowser();
try {
  const fill = await fillTimes(session);
  console.log(`F 0 0 at 640x480: ${fill.median.toFixed(1)} ms in the worker (median of 7); ` +
              `the reason of its plot 76799, the fill run again: ${fill.reason.toFixed(1)} ms (median of 7)`);
  for (const [width, height] of sides.length ? sides.map((s) => [s, s]) : [[640, 480], [4096, 4096], [16384, 16384]]) {
    const m = await measure(session, width, height);
    console.log(`${m.width}x${m.height}: ${m.plots}; opened in ${m.open} ms (worker ${m.work.toFixed(0)} ms); ` +
                `step back with its reason ${m.step} ms; longest main-thread gap ${m.gap} ms; ${engine} ${m.memory} MB`);
  }
} finally {
  await session.close();
}
