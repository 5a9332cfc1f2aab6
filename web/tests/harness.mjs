// The page in one of the three browser engines (QUORL_BROWSER), served from
// build-web/ on a port of this machine, with a scratch folder for pictures
// made by quorl-render.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import net from 'node:net';
import { test as nodeTest } from 'node:test';
import { PNG } from 'pngjs';
import puppeteer, { ElementHandle } from 'puppeteer-core';
import { BidiElementHandle } from 'puppeteer-core/internal/bidi/ElementHandle.js';
import { elementsNamed, SELECTED } from './accessible-name.mjs';
import { launchWebKit } from './webdriver.mjs';
import { createStaticServer } from '../tools/serve.mjs';
import { DATABASE, STORE } from '../keeping/storage.js';

export const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
const site = path.join(root, 'build-web');
export const renderer = process.env.QUORL_RENDER || path.join(root, 'build', 'quorl-render');
export const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'quorl-web-test-'));

// How long a wait for the page's answer may take before the test calls the
// page hung: only a hang outlasts it, on a loaded two-core machine too.
export const HANG_MS = 10 * 60 * 1000;

// A case of the page's tests, with a time limit of its own beyond any of its
// waits (node --test's --test-timeout bounds a whole file).
export function test(name, options, fn) {
  const [given, body] = typeof options === 'function' ? [{}, options] : [options, fn];
  return nodeTest(name, { timeout: 2 * HANG_MS, ...given }, body);
}

// The engines the page is tested in, each with its own way to launch;
// QUORL_BROWSER names the one this run drives (chromium by default).
export const engine = process.env.QUORL_BROWSER || 'chromium';
const ENGINES = {
  chromium: () => puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    protocolTimeout: HANG_MS,
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', '--disable-dev-shm-usage'],
    userDataDir: fs.mkdtempSync(path.join(scratch, 'profile-')),
  }),
  // Over WebDriver BiDi, with no driver of its own.
  firefox: () => puppeteer.launch({
    browser: 'firefox',
    executablePath: process.env.FIREFOX || '/usr/bin/firefox-esr',
    headless: true,
    protocolTimeout: HANG_MS,
    userDataDir: fs.mkdtempSync(path.join(scratch, 'profile-')),
    extraPrefsFirefox: { 'browser.download.dir': path.join(scratch, 'downloads'), 'browser.download.folderList': 2,
                         'browser.download.useDownloadDir': true, 'network.proxy.type': 0 },
  }),
  // Over classic WebDriver (webdriver.mjs): WebKitGTK's driver speaks no BiDi.
  webkit: async (base) => launchWebKit({ port: await freePort(), hang: HANG_MS, emptied: async (page) => {
    await page.goto(`${base}favicon.png`);
    // Emptied, not deleted: a page an earlier test left open may still hold it.
    await page.evaluate((database, store) => new Promise((resolve) => {
      const request = indexedDB.open(database, 1);
      request.onupgradeneeded = () => request.result.createObjectStore(store);
      request.onerror = () => resolve(false);
      request.onsuccess = () => {
        const transaction = request.result.transaction(store, 'readwrite');
        transaction.objectStore(store).clear();
        transaction.oncomplete = transaction.onerror = () => {
          request.result.close();
          resolve(true);
        };
      };
    }), DATABASE, STORE);
  } }),
};

// Firefox answers a look-up through its accessibility tree (WebDriver BiDi's
// locateNodes) in 2.5 to 3 s, and any look-up of puppeteer's takes a dozen
// round trips there (70 to 90 ms by id): there a selector is found in one
// script in the page, a ::-p-aria() one by the name the tree gives
// (accessible-name.mjs), as WebKit's driver finds it; so are the look-ups
// by name puppeteer makes while it waits for a selector.
if (engine === 'firefox') {
  const first = new Function('root', 'selector', `return ${SELECTED}(root, selector)[0] || null;`);
  const all = new Function('root', 'selector', `return ${SELECTED}(root, selector);`);
  ElementHandle.prototype.$ = async function $(selector) {
    const found = await this.evaluateHandle(first, selector);
    return found.asElement() || (await found.dispose(), null);
  };
  ElementHandle.prototype.$$ = async function $$(selector) {
    const found = await this.evaluateHandle(all, selector);
    const elements = [...(await found.getProperties()).values()].map((handle) => handle.asElement());
    await found.dispose();
    return elements;
  };
  BidiElementHandle.prototype.queryAXTree = async function* queryAXTree(name, role) {
    const found = await this.evaluateHandle(elementsNamed, name ?? null, role ?? null);
    for (const handle of (await found.getProperties()).values()) yield handle.asElement();
    await found.dispose();
  };
}

// What each engine's driver can do beyond clicks, keys and scripts: a test
// that needs more is skipped there, saying why.
const CAN = {
  chromium: { preload: true, touchscreen: true, touches: true, workers: true, pdf: true },
  firefox: { preload: true, touchscreen: false, touches: true, workers: false, pdf: true },
  webkit: { preload: false, touchscreen: false, touches: false, workers: false, pdf: false },
};
const WHY = {
  preload: 'its driver runs no script before the page\'s own',
  touchscreen: 'its driver cannot make the page see a touch screen', touches: 'its driver sends no touch input',
  workers: 'its driver reaches no worker', pdf: 'its driver prints no PDF',
};
// The skip for a test that needs these: false where this engine can.
export function needs(...what) {
  const missing = what.filter((w) => !CAN[engine][w]);
  return missing.length ? `${engine}: ${missing.map((w) => WHY[w]).join('; ')}` : false;
}

function freePort() {
  return new Promise((resolve) => {
    const probe = net.createServer().listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}
export async function startBrowser() {
  const server = createStaticServer({ '/': site, '/scratch/': scratch });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const base = `http://127.0.0.1:${server.address().port}/`;
  const browser = await ENGINES[engine](base);
  return {
    base, browser,
    // A page of its own: a browser context of its own, so that the work one
    // test's page keeps in the browser's storage is not another's to find.
    // In a given context, a page beside others, as another tab.
    async newPage(context = null) {
      const page = await (context || await browser.createBrowserContext()).newPage();
      if (page.setDefaultTimeout) page.setDefaultTimeout(HANG_MS);
      return page;
    },
    async close() {
      await browser.close();
      server.close();
      fs.rmSync(scratch, { recursive: true, force: true });
    },
  };
}

// The page, loaded; settled too unless asked not to wait: its program has
// answered everything. Opened blank, unless a fragment says otherwise (with
// none at all, a fresh page shows its first example).
export async function openPage(session, fragment = '#d=', wait = true) {
  const page = await session.newPage();
  await page.setViewport({ width: 1400, height: 1000 });
  const errors = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  page.errors = errors;
  await page.goto(`${session.base}index.html${fragment}`);
  if (wait) await settled(page);
  return page;
}

// The page, watched by a 50 ms heartbeat on its main thread, whose longest
// gap (window.longestGap) says how long the page did not answer: from its
// first script on (page.watchedFromLoad) where the driver can run a script
// before the page's own, from its load elsewhere. Not waited for beyond
// what the driver waits for.
export async function watchedPage(session, fragment) {
  const page = await session.newPage();
  await page.setViewport({ width: 1400, height: 1000 });
  const heartbeat = () => {
    window.longestGap = 0;
    let last = performance.now();
    setInterval(() => {
      const now = performance.now();
      window.longestGap = Math.max(window.longestGap, now - last);
      last = now;
    }, 50);
  };
  page.watchedFromLoad = !needs('preload');
  if (page.watchedFromLoad) await page.evaluateOnNewDocument(heartbeat);
  await page.goto(`${session.base}index.html${fragment}`);
  if (!page.watchedFromLoad) await page.evaluate(heartbeat);
  return page;
}

// How long the page's thread may not answer before a test calls it frozen:
// a bound only a real freeze breaks, on a loaded two-core machine too (a
// freeze is work done on the page's thread, seconds of it at 4096x4096).
// What the page really costs is measured by bench-page.mjs. WebKit paints
// a worker's canvas on the page's thread, whole, at each change: at
// 4096x4096 that alone holds it 0.3 to 1 s here.
export const FROZEN_MS = engine === 'webkit' ? 5000 : 2500;

// The longest the watched page's thread did not answer since the last ask.
export function longestGapSince(page) {
  return page.evaluate(() => {
    const gap = window.longestGap;
    window.longestGap = 0;
    return Math.round(gap);
  });
}

export function assertAnswered(gap, what) {
  assert.ok(gap < FROZEN_MS, `${what} for ${gap} ms`);
}

export async function settled(page, timeout = HANG_MS) {
  await page.waitForFunction(() => document.documentElement.dataset.idle === 'true', { timeout, polling: 50 });
}

// quorl-render's PNG of a descriptor, served from the scratch folder.
let pictures = 0;
export function renderedPng(text, options = []) {
  const name = `render-${++pictures}`;
  fs.writeFileSync(path.join(scratch, `${name}.desc`), text);
  execFileSync(renderer, [path.join(scratch, `${name}.desc`), '-o', path.join(scratch, `${name}.png`), ...options]);
  return `scratch/${name}.png`;
}

// How the canvas differs from a PNG the page can load: the count of pixels
// that differ, and the first of them.
export async function canvasAgainst(page, pngUrl) {
  return page.evaluate(async (url) => {
    const blob = await (await fetch(url)).blob();
    const image = await createImageBitmap(blob, { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
    const canvas = await window.quorlPixels();
    if (image.width !== canvas.width || image.height !== canvas.height)
      return { count: -1, first: `sizes ${image.width}x${image.height} and ${canvas.width}x${canvas.height}` };
    const other = new OffscreenCanvas(image.width, image.height).getContext('2d');
    other.drawImage(image, 0, 0);
    const expected = other.getImageData(0, 0, image.width, image.height).data;
    const actual = canvas.data;
    let count = 0, first = '';
    for (let i = 0; i < actual.length; i += 4) {
      if (actual[i] === expected[i] && actual[i + 1] === expected[i + 1] && actual[i + 2] === expected[i + 2]) continue;
      if (!count) first = `at (${(i / 4) % canvas.width}, ${Math.floor(i / 4 / canvas.width)}): ` +
                          `${actual.slice(i, i + 3)} instead of ${expected.slice(i, i + 3)}`;
      ++count;
    }
    return { count, first };
  }, pngUrl);
}

// A click at window coordinates of the canvas, as a person's mouse gives it,
// the page scrolled to show that point first.
export async function clickCanvas(page, x, y) {
  const box = await canvasBox(page, x, y);
  await page.mouse.click(box.x + x + 0.5, box.y + y + 0.5);
}

// A click on grid pixel (x, y) at pixel size 8 of a 640x480 canvas, then
// everything answered.
export async function clickGrid(page, x, y) {
  const box = await page.$eval('#canvas', (c) => {
    c.scrollIntoView({ block: 'center' });
    const r = c.getBoundingClientRect();
    return { x: r.left + c.clientLeft, y: r.top + c.clientTop, scale: c.clientWidth / 640 };
  });
  await page.mouse.click(box.x + (x * 8 + 4) * box.scale, box.y + (479 - (y * 8 + 4)) * box.scale);
  await settled(page);
}

export async function dragCanvas(page, points) {
  const box = await canvasBox(page, points[0][0], points[0][1]);
  await page.mouse.move(box.x + points[0][0] + 0.5, box.y + points[0][1] + 0.5);
  await page.mouse.down();
  for (const [x, y] of points.slice(1)) await page.mouse.move(box.x + x + 0.5, box.y + y + 0.5);
  await page.mouse.up();
}

async function canvasBox(page, x, y) {
  return page.evaluate((x, y) => {
    const canvas = document.getElementById('canvas');
    const shown = canvas.getBoundingClientRect();
    const left = shown.left + x, top = shown.top + y;
    if (left < 0 || top < 0 || left >= innerWidth || top >= innerHeight)
      scrollBy(left - innerWidth / 2, top - innerHeight / 2);
    const rect = canvas.getBoundingClientRect();
    return { x: rect.left + canvas.clientLeft, y: rect.top + canvas.clientTop };
  }, x, y);
}

// The file the page saves when save() asks for it, as an address in the
// scratch folder the page can fetch. Chromium and Firefox save it there.
// WebKit's driver keeps no downloads: there the file the page's link holds
// is read instead of followed, and written there by the test.
export async function savedFile(page, name, save) {
  const downloads = path.join(scratch, 'downloads');
  fs.mkdirSync(downloads, { recursive: true });
  const file = path.join(downloads, name);
  if (engine === 'webkit') {
    await page.evaluate(() => {
      const made = new Map(), make = URL.createObjectURL, follow = HTMLAnchorElement.prototype.click;
      URL.createObjectURL = (blob) => {
        const url = make(blob);
        made.set(url, blob);
        return url;
      };
      HTMLAnchorElement.prototype.click = function click() {
        if (!this.download) return follow.call(this);
        window.savedFile = made.get(this.href);
      };
    });
    await save();
    await page.waitForFunction(() => 'savedFile' in window);
    const bytes = await page.evaluate(async () => [...new Uint8Array(await window.savedFile.arrayBuffer())]);
    fs.writeFileSync(file, Buffer.from(bytes));
  } else {
    // Firefox saves into the folder its profile names; Chromium is told here.
    if (engine === 'chromium') {
      const client = await page.createCDPSession();
      await client.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads,
                                                         browserContextId: page.browserContext().id });
    }
    await save();
    // Firefox makes the file empty first and writes it beside it, as .part.
    const whole = () => fs.existsSync(file) && fs.statSync(file).size > 0 &&
                        !fs.readdirSync(downloads).some((other) => other.endsWith('.part'));
    for (const until = Date.now() + HANG_MS; !whole() && Date.now() < until;)
      await new Promise((resolve) => setTimeout(resolve, 100));
    assert.ok(whole(), `no ${name} was saved`);
  }
  const kept = `saved-${++pictures}-${name}`;
  fs.renameSync(file, path.join(scratch, kept));
  return `scratch/${kept}`;
}

// What the page puts on the clipboard, kept where the test can read it
// (window.copied), in every engine: set once the page is loaded, since
// the page reaches the clipboard only when a click asks.
export function keepClipboard(page) {
  return page.evaluate(() => {
    Object.defineProperty(navigator, 'clipboard', { configurable: true, value: {
      writeText: async (text) => { window.copied = text; },
      write: async (items) => { window.copied = await (await items[0].getType('text/plain')).text(); },
    } });
  });
}

// A control, found before (its handle), once it can be used. Find it by
// name before the action that enables it: finding by name costs some
// drivers a quarter of a second or more, while a playback goes on.
export async function whenEnabled(page, control, timeout = HANG_MS) {
  await page.waitForFunction((c) => !c.disabled, { polling: 20, timeout }, control);
  return control;
}

// Types into an empty text field, key by key.
export async function typeInto(page, name, text) {
  const box = await page.$(`::-p-aria(${name})`);
  await box.click();
  await box.type(text);
}

// Types in bursts, as a person does: each burst key by key, then a pause
// until the page has replayed what was typed so far.
export async function typeInBursts(page, bursts) {
  for (const burst of bursts) {
    if (typeof burst === 'function') await burst();
    else await page.keyboard.type(burst, { delay: 15 });
    await settled(page);
  }
}

// A finger drawn along CSS points of the page, as a touch screen reports it.
export async function touchDrag(page, points) {
  const finger = await page.touchscreen.touchStart(...points[0]);
  for (const [x, y] of points.slice(1)) await finger.move(x, y);
  await finger.end();
}

export async function expectCanvasIs(page, text, options = []) {
  const difference = await canvasAgainst(page, renderedPng(text, options));
  assert.equal(difference.count, 0, `${difference.count} pixels differ, first ${difference.first}`);
}

// A paste, as the browser hands one to the page: made in the page first
// (the text repeated times times there, so a large one costs the page
// nothing while it is watched), then given to an element found before.
// Firefox's event takes its text as dataType and data, the others' as
// clipboardData.
export function makePaste(page, text, times = 1) {
  return page.evaluate((text, times) => {
    const data = new DataTransfer();
    const whole = text.repeat(times);
    data.setData('text/plain', whole);
    window.pasteEvent = new ClipboardEvent('paste', { clipboardData: data, dataType: 'text/plain', data: whole,
                                                      bubbles: true, cancelable: true });
  }, text, times);
}
export function firePaste(element) {
  return element.evaluate((element) => element.dispatchEvent(window.pasteEvent));
}

// Sets the editor's text as pasting it would, without typing each key.
export async function paste(page, text) {
  await page.$eval('::-p-aria([name="Descriptor"][role="textbox"])', (editor, value) => {
    editor.value = value;
    editor.dispatchEvent(new Event('input', { bubbles: true }));
  }, text);
  await settled(page);
}

// The canvas's pixels as the page shows them (the worker paints it), as
// one string to compare.
export function canvasPixels(page) {
  return page.evaluate(async () => {
    const canvas = await window.quorlPixels();
    return `${canvas.width}x${canvas.height}:${canvas.data.join()}`;
  });
}

// One pixel of the canvas as shown, RGBA, at window coordinates.
export function canvasPixel(page, x, y) {
  return page.evaluate(async (x, y) => {
    const canvas = await window.quorlPixels();
    const at = (y * canvas.width + x) * 4;
    return Array.from(canvas.data.slice(at, at + 4));
  }, x, y);
}

// How the canvas a person sees differs from a PNG of the scratch folder:
// the count of pixels that differ on the screen, and the first of them.
// Read from a screenshot, since an engine can hold the right pixels and
// show none of them; compared here, not in the page, since the page's own
// canvases and reads can change how the engine shows the canvas.
export async function screenAgainst(page, pngUrl) {
  // Nothing on the page is touched before the shot (a change of layout or
  // style repaints, and hides a stale screen), so the canvas must be in view
  // already; what lies over it (the marker, the cursor, the resize grip) is
  // left out of the count.
  const box = await page.$eval('#canvas', (c) => {
    const r = c.getBoundingClientRect();
    const covered = [...document.querySelectorAll('#canvas ~ *')]
      .filter((layer) => getComputedStyle(layer).display !== 'none' && getComputedStyle(layer).visibility === 'visible')
      .map((layer) => layer.getBoundingClientRect())
      .map((b) => [b.left - 4, b.top - 4, b.right + 4, b.bottom + 4]);
    covered.push([r.right - 24, r.bottom - 24, r.right, r.bottom]);
    return { x: r.left + c.clientLeft, y: r.top + c.clientTop, width: c.clientWidth, height: c.clientHeight, covered,
             viewWidth: innerWidth, inView: r.top >= 0 && r.left >= 0 && r.bottom <= innerHeight && r.right <= innerWidth };
  });
  assert.ok(box.inView, 'the canvas is not wholly in view');
  const shot = path.join(scratch, `shot-${++pictures}.png`);
  await page.screenshot({ path: shot });
  const screen = PNG.sync.read(fs.readFileSync(shot));
  const picture = PNG.sync.read(fs.readFileSync(path.join(scratch, path.relative('scratch', pngUrl))));
  const scale = screen.width / box.viewWidth;  // the screenshot's pixels per CSS pixel
  let count = 0, first = '';
  for (let y = 0; y < picture.height; ++y) {
    for (let x = 0; x < picture.width; ++x) {
      // The middle of each canvas pixel as laid out, so scaling blurs no edge into it.
      const cx = box.x + (x + 0.5) * box.width / picture.width, cy = box.y + (y + 0.5) * box.height / picture.height;
      if (box.covered.some(([left, top, right, bottom]) => cx >= left && cx < right && cy >= top && cy < bottom)) continue;
      const on = (Math.floor(cy * scale) * screen.width + Math.floor(cx * scale)) * 4, at = (y * picture.width + x) * 4;
      const seen = screen.data.subarray(on, on + 3), wanted = picture.data.subarray(at, at + 3);
      if ([0, 1, 2].every((k) => Math.abs(seen[k] - wanted[k]) <= 8)) continue;
      if (!count) first = `at (${x}, ${y}): ${[...seen]} on the screen instead of ${[...wanted]}`;
      ++count;
    }
  }
  return { count, first };
}
