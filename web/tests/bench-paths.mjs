// Every path a person takes through the page, and the longest task each
// gives the page's thread, per canvas: a table for the README. Run by
//   [QUORL_BROWSER=...] node tests/bench-page.mjs paths [WIDTHxHEIGHT...]
// A task's length is the longest gap of a 10 ms heartbeat on the page's
// thread less its 10 ms, and where the engine reports long tasks
// (Chromium) the longest of those, whichever is more. Controls are found
// before the part timed: finding one by its accessible name makes Chromium
// build its accessibility tree, which is the driver's cost, not the page's.
import { engine, firePaste, keepClipboard, makePaste, needs, settled, startBrowser } from './harness.mjs';

const WAIT_MS = 20 * 60 * 1000;

function watch() {
  const seen = { gap: 0, task: 0 };
  window.benchSeen = seen;
  let last = performance.now();
  setInterval(() => {
    const now = performance.now();
    seen.gap = Math.max(seen.gap, now - last - 10);
    last = now;
  }, 10);
  if ((PerformanceObserver.supportedEntryTypes || []).includes('longtask'))
    new PerformanceObserver((list) => { for (const e of list.getEntries()) seen.task = Math.max(seen.task, e.duration); })
      .observe({ type: 'longtask', buffered: true });
}

async function watchedPage(session, fragment) {
  const page = await session.newPage();
  await page.setViewport({ width: 1400, height: 1000 });
  if (!needs('preload')) await page.evaluateOnNewDocument(watch);
  await page.goto(`${session.base}index.html${fragment}`);
  if (needs('preload')) await page.evaluate(watch);
  await settled(page, WAIT_MS);
  // Printing is the browser's: the page's own part ends where it calls print().
  await page.evaluate(() => { window.print = () => { window.printed = (window.printed || 0) + 1; }; });
  await keepClipboard(page);
  return page;
}

// The longest task since the last call, in ms.
function longestTask(page) {
  return page.evaluate(() => {
    const { gap, task } = window.benchSeen;
    window.benchSeen.gap = window.benchSeen.task = 0;
    return Math.round(Math.max(gap, task));
  });
}

// What a path costs: the longest task from its start until the page is idle again.
async function timed(page, action) {
  await settled(page, WAIT_MS);
  await longestTask(page);
  await action();
  await settled(page, WAIT_MS);
  return longestTask(page);
}

const find = (page, name) => page.$(`::-p-aria(${name})`);
const aria = (name, role) => `[name="${name}"][role="${role}"]`;

// A line across the canvas, its table as long as the canvas is wide (the
// worker sends at most 4,000 rows of it), and the largest circle it holds.
function shapesOf(width, height) {
  const cols = width / 2, rows = height / 2;
  const r = Math.floor(Math.min(cols, rows) / 2) - 1;
  return { line: `L 0 0 ${cols - 1} ${Math.floor((rows - 1) / 3)}`, circle: `C ${Math.floor(cols / 2)} ${Math.floor(rows / 2)} ${r}` };
}
const link = (width, height, d) => `#w=${width}&h=${height}&p=2&d=${encodeURIComponent(d)}`;

async function stepsWithCode(page) {
  const [toStart, forward, code] = [await find(page, 'To start'), await find(page, 'Step forward'),
                                    await find(page, aria('Code', 'region'))];
  await toStart.click();
  await settled(page, WAIT_MS);
  await code.evaluate((region) => region.scrollIntoView());
  await longestTask(page);
  let most = 0;
  for (let i = 0; i < 5; ++i) most = Math.max(most, await timed(page, () => forward.click()));
  return most;
}

async function linePaths(session, width, height, row) {
  const opened = Date.now();
  const page = await watchedPage(session, link(width, height, shapesOf(width, height).line));
  row('opening a line across the canvas', Date.now() - opened, await longestTask(page));
  const [back, slider, copy, worksheet, print] = await Promise.all(
    ['Step back', aria('Plot', 'slider'), 'Copy table', aria('Worksheet', 'checkbox'), 'Print handout']
      .map((name) => find(page, name)));
  row('its first step back (the table built)', 0, await timed(page, () => back.click()));
  let later = 0;
  for (let i = 0; i < 3; ++i) later = Math.max(later, await timed(page, () => back.click()));
  row('a later step back', 0, later);
  row('the slider dragged across', 0, await timed(page, async () => {
    for (const share of [0.1, 0.3, 0.5, 0.7, 0.9, 1]) {
      await slider.evaluate((slider, share) => {
        slider.value = String(Math.round(Number(slider.max) * share));
        slider.dispatchEvent(new Event('input'));
      }, share);
      await new Promise((resolve) => setTimeout(resolve, 30));
    }
  }));
  row('Copy table', 0, await timed(page, async () => {
    await copy.click();
    await page.waitForFunction(() => window.copied, { timeout: WAIT_MS });
  }));
  row('Worksheet ticked', 0, await timed(page, () => worksheet.click()));
  row('Worksheet unticked', 0, await timed(page, () => worksheet.click()));
  row('Print handout, until the page calls print()', 0, await timed(page, async () => {
    await print.click();
    await page.waitForFunction(() => window.printed, { timeout: WAIT_MS, polling: 50 });
  }));
  if (!needs('pdf')) row('the browser printing it (a PDF)', 0, await timed(page, () => page.pdf({ format: 'A4', timeout: WAIT_MS })));
  row('stepping from the start, the Code panel in view', 0, await stepsWithCode(page));
  await page.close();
}

async function circlePaths(session, width, height, row) {
  const opened = Date.now();
  const page = await watchedPage(session, link(width, height, shapesOf(width, height).circle));
  row('opening the largest circle', Date.now() - opened, await longestTask(page));
  row('a circle: stepping from the start, the Code panel in view', 0, await stepsWithCode(page));
  await page.close();
}

// Typing, as a person does: keys, then a pause the page waits out.
async function editorPaths(session, width, height, row) {
  const page = await watchedPage(session, link(width, height, shapesOf(width, height).line));
  const editor = await find(page, aria('Descriptor', 'textbox'));
  await editor.click();
  await page.keyboard.press('End');
  row('typing in bursts in the editor', 0, await timed(page, async () => {
    for (const burst of ['\nC 30 30 ', '9\nP 5', ' 5\n']) {
      await page.keyboard.type(burst, { delay: 15 });
      await settled(page, WAIT_MS);
    }
  }));
  const record = 'L 0 0 10 3\n';
  await makePaste(page, record, Math.ceil(3e6 / record.length));
  row('a 3 MB paste into the editor', 0, await timed(page, () => firePaste(editor)));
  row('select all and Delete after it', 0, await timed(page, async () => {
    await editor.focus();
    await editor.evaluate((area) => area.select());
    await page.keyboard.press('Delete');
  }));
  await page.close();
}

// A learner's list: a line's pixels over and over, pasted and compared.
async function listPaths(session, row) {
  const right = '0 0\n1 0\n2 1\n3 1\n4 2\n5 2\n6 2\n7 3\n8 3\n9 4\n10 4\n';
  for (const lines of [1e4, 1e5, 1e6]) {
    const page = await watchedPage(session, `#p=8&d=${encodeURIComponent('L 0 0 10 4')}`);
    await (await find(page, 'Check my pixels')).click();
    const [box, compare] = [await find(page, aria('Your pixels', 'textbox')), await find(page, 'Compare')];
    await makePaste(page, right, lines / 11);
    const pasting = await timed(page, async () => {
      const taken = await box.evaluate((box) => !box.dispatchEvent(window.pasteEvent));
      // A page that leaves the paste to the browser: the browser puts the text in.
      if (!taken) await box.evaluate((box) => { box.value = window.pasteEvent.clipboardData.getData('text/plain'); box.dispatchEvent(new Event('input', { bubbles: true })); });
    });
    row(`Check my pixels: ${lines.toExponential().replace('e+', '×10^')} lines pasted`, 0, pasting);
    row(`Check my pixels: ${lines.toExponential().replace('e+', '×10^')} lines compared`, 0, await timed(page, () => compare.click()));
    await page.close();
  }
}

async function builderPaths(session, row) {
  const page = await watchedPage(session, '#d=');
  await (await find(page, 'Exercise builder')).click();
  const set = async (name, value) => (await find(page, `[name="${name}"]`)).evaluate((e, v) => {
    e.value = v;
    e.dispatchEvent(new Event('change', { bubbles: true }));
  }, value);
  await set('Kind', 'circle');
  await set('Radius from', '12');
  await set('Radius to', '14');
  await set('Exercises', '50');
  const make = await find(page, 'Make the set');
  row('the builder: 50 circles of radius 12 to 14 (no seed says them)', 0, await timed(page, async () => {
    await make.click();
    await page.waitForFunction(() => document.querySelectorAll('#builder-links li').length > 0, { timeout: WAIT_MS });
  }));
  await page.close();
}

// The table of paths by canvas, each cell the longest task in ms.
export async function benchPaths(canvases) {
  const session = await startBrowser();
  const table = new Map(), names = canvases.map(([w, h]) => `${w}×${h}`);
  const rowFor = (canvas) => (path, _, ms) => {
    if (!table.has(path)) table.set(path, {});
    table.get(path)[canvas] = ms;
    console.error(`${engine} ${canvas}: ${path}: ${ms} ms`);
  };
  try {
    for (const [[width, height], name] of canvases.map((c, i) => [c, names[i]])) {
      await linePaths(session, width, height, rowFor(name));
      await circlePaths(session, width, height, rowFor(name));
      await editorPaths(session, width, height, rowFor(name));
    }
    await builderPaths(session, rowFor('any'));
    await listPaths(session, rowFor('any'));
  } finally {
    await session.close();
  }
  const columns = [...names, 'any'].filter((name) => [...table.values()].some((cells) => name in cells));
  console.log(`| path (${engine}, longest task of the page's thread, ms) | ${columns.join(' | ')} |`);
  console.log(`|---|${columns.map(() => '---:').join('|')}|`);
  for (const [path, cells] of table) console.log(`| ${path} | ${columns.map((c) => cells[c] ?? '').join(' | ')} |`);
}
