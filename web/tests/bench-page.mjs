// What the page costs, measured in a browser engine (not a test):
//   [QUORL_BROWSER=chromium|firefox|webkit] node tests/bench-page.mjs [SIDE...]
//   [QUORL_BROWSER=...] node tests/bench-page.mjs paths [WIDTHxHEIGHT...]
// (chromium by default; 640x480, then 4096 and 16384 squares by default).
// "paths" measures every path a person takes instead (bench-paths.mjs), at
// 640x480, 2048x2048, 4096x4096 and 8000x480 unless told, as a table.
//   [QUORL_BROWSER=...] node tests/bench-page.mjs lists
// ("lists" measures only "Check my pixels").
// For each canvas: a whole-canvas fill opened from a link, the worker's time
// for it, the time to the reason of its last plot (the action run again),
// a step back, the longest the page's main thread did not answer for each
// of the actions the browser tests only bound (opening, a step back, the
// slider dragged across, a click that fills the canvas again), and the
// memory of all of the engine's processes. Then a line of 2,000 steps: the
// longest the page's thread did not answer while its decision table printed
// and while a step moved the table's marked row. Then "Check my pixels" with a
// million lines pasted (a line's pixels over and over, and its first
// pixel a million times): the paste, the comparison, and the longest task
// the page's thread ran for each.
import fs from 'node:fs';
import { benchPaths } from './bench-paths.mjs';
import { engine, firePaste, longestGapSince, makePaste, openPage, settled, startBrowser, watchedPage } from './harness.mjs';

const listsOnly = process.argv[2] === 'lists';
const sides = process.argv.slice(2).filter((a) => a !== 'lists').map(Number);
if (process.argv[2] === 'paths') {
  const canvases = process.argv.slice(3).map((size) => size.split('x').map(Number));
  await benchPaths(canvases.length ? canvases : [[640, 480], [2048, 2048], [4096, 4096], [8000, 480]]);
  process.exit(0);
}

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
  const gaps = { opening: await longestGapSince(page) };
  const work = await page.evaluate(() => Number(document.documentElement.dataset.workMilliseconds));
  const memory = engineMemory();
  const [stepBack, toStart, slider, canvas] = await Promise.all(
    ['Step back', 'To start', '[name="Plot"][role="slider"]', 'Canvas'].map((name) => page.$(`::-p-aria(${name})`)));
  await longestGapSince(page);
  const stepped = Date.now();
  await stepBack.click();
  await settled(page, 600000);
  const step = Date.now() - stepped;
  gaps.step = await longestGapSince(page);
  await toStart.click();
  for (const share of [0.1, 0.3, 0.5, 0.7, 0.9, 1]) {
    await slider.evaluate((slider, share) => {
      slider.value = String(Math.round(Number(slider.max) * share));
      slider.dispatchEvent(new Event('input'));
    }, share);
    await new Promise((resolve) => setTimeout(resolve, 30));
  }
  await settled(page, 600000);
  gaps.slider = await longestGapSince(page);
  await canvas.focus();
  await page.keyboard.press('2');
  await page.keyboard.press('f');
  await longestGapSince(page);
  await canvas.click();
  await settled(page, 600000);
  gaps.click = await longestGapSince(page);
  const plots = await page.$eval('#plot-count', (output) => output.textContent);
  await page.close();
  return { width, height, plots, open, work, step, gaps, memory };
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

// The long table's costs: printing it (where the engine's driver prints),
// and a step with it.
async function longTable(session) {
  const page = await watchedPage(session, `#w=4096&h=480&p=2&d=${encodeURIComponent('L 0 0 1999 100')}`);
  await settled(page, 600000);
  const stepBack = await page.$('::-p-aria(Step back)');
  await stepBack.click();
  await settled(page, 600000);
  await longestGapSince(page);
  let printing = null;
  if (engine !== 'webkit') {
    await page.pdf({ format: 'A4' });
    printing = await longestGapSince(page);
  }
  await stepBack.click();
  await settled(page, 600000);
  const step = await longestGapSince(page);
  await page.close();
  return { printing, step };
}

// The longest task of the page's thread since the last call: as the engine
// reports long tasks where it does (Chromium), otherwise the heartbeat's
// longest gap, which is at most 50 ms more.
async function longestTaskSince(page) {
  const tasks = await page.evaluate(() => (window.tasks ? window.tasks.splice(0) : null));
  const gap = await longestGapSince(page);
  if (!tasks) return `gap ${gap} ms`;
  return tasks.length ? `task ${Math.max(...tasks)} ms` : 'no task over 50 ms';
}

// A million lines pasted into "Your pixels" and compared with a line of 11 plots.
async function compareTimes(session, name, line, times) {
  const page = await watchedPage(session, `#p=8&d=${encodeURIComponent('L 0 0 10 4')}`);
  await settled(page, 600000);
  await page.evaluate(() => {
    if (!PerformanceObserver.supportedEntryTypes.includes('longtask')) return;
    window.tasks = [];
    new PerformanceObserver((list) => { for (const e of list.getEntries()) window.tasks.push(Math.round(e.duration)); })
      .observe({ type: 'longtask' });
  });
  await page.click('::-p-aria(Check my pixels)');
  const box = await page.$('::-p-aria([name="Your pixels"][role="textbox"])');
  await makePaste(page, line, times);
  await longestTaskSince(page);
  await firePaste(box);
  await settled(page, 600000);
  const paste = await longestTaskSince(page);
  const started = Date.now();
  await page.click('::-p-aria(Compare)');
  await settled(page, 600000);
  const took = Date.now() - started;
  const compare = await longestTaskSince(page);
  const verdict = await page.$eval('#comparison', (r) => r.firstChild.textContent);
  await page.close();
  return `${name} (${(line.split('\n').length - 1) * times} lines): pasted, ${paste}; compared in ${took} ms ` +
         `(${verdict}), ${compare}`;
}

const session = await startBrowser();
try {
  const fill = listsOnly ? null : await fillTimes(session);
  if (fill)
    console.log(`F 0 0 at 640x480: ${fill.median.toFixed(1)} ms in the worker (median of 7); ` +
                `the reason of its plot 76799, the fill run again: ${fill.reason.toFixed(1)} ms (median of 7)`);
  const canvases = listsOnly ? [] : sides.length ? sides.map((s) => [s, s]) : [[640, 480], [4096, 4096], [16384, 16384]];
  for (const [width, height] of canvases) {
    const m = await measure(session, width, height);
    const gaps = Object.entries(m.gaps).map(([what, ms]) => `${what} ${ms}`).join(', ');
    console.log(`${m.width}x${m.height}: ${m.plots}; opened in ${m.open} ms (worker ${m.work.toFixed(0)} ms); ` +
                `step back with its reason ${m.step} ms; longest main-thread gaps (ms): ${gaps}; ${engine} ${m.memory} MB`);
  }
  if (!listsOnly) {
    const table = await longTable(session);
    console.log(`a decision table of 1999 rows: the longest main-thread gap while it printed ` +
                `${table.printing === null ? '(not printed: the driver prints no PDF)' : `${table.printing} ms`}, ` +
                `with a step ${table.step} ms`);
  }
  const right = '0 0\n1 0\n2 1\n3 1\n4 2\n5 2\n6 2\n7 3\n8 3\n9 4\n10 4\n';
  console.log(await compareTimes(session, 'a line\'s pixels over and over', right, 90910));
  console.log(await compareTimes(session, 'a line\'s first pixel over and over', '0 0\n', 1000000));
} finally {
  await session.close();
}
