// The page's own lock-down: its content policy holds for the page and its
// worker, and nothing is fetched from anywhere else.
import { after, before } from 'node:test';
import assert from 'node:assert/strict';
import { clickCanvas, needs, openPage, settled, startBrowser, test } from '../harness.mjs';

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session.close(); });

test('the page works under its own Content-Security-Policy, fetching only from its origin', { skip: needs('preload') }, async () => {
  const page = await session.newPage();
  await page.evaluateOnNewDocument(() => {
    window.violations = [];
    document.addEventListener('securitypolicyviolation', (e) => window.violations.push(`${e.violatedDirective} ${e.blockedURI}`));
  });
  const requests = [], failures = [], errors = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  page.on('request', (request) => requests.push(request.url()));
  page.on('response', (response) => { if (response.status() >= 400) failures.push(`${response.status()} ${response.url()}`); });
  await page.setViewport({ width: 1400, height: 1000 });
  await page.goto(`${session.base}index.html`);
  await settled(page);
  await page.focus('::-p-aria(Canvas)');
  for (const key of ['c']) await page.keyboard.press(key);
  await clickCanvas(page, 100, 100);
  await clickCanvas(page, 140, 100);
  await page.click('::-p-aria(Share link)');
  // Slow enough to be seen under way, then shown to its end.
  await page.select('::-p-aria([name="Speed"][role="combobox"])', '0.05');
  await page.click('::-p-aria(Play)');
  await page.waitForFunction(() => !document.getElementById('pause').disabled);
  await page.click('::-p-aria(To end)');
  await settled(page);
  assert.deepEqual(await page.evaluate(() => window.violations), []);
  assert.deepEqual(failures, []);
  // The program itself comes inside its script, as a data: address.
  const elsewhere = requests.filter((url) => !url.startsWith(session.base) && !/^(blob|data):/.test(url));
  assert.deepEqual(elsewhere.map((url) => url.slice(0, 100)), []);
  // Script put into the page by a mistake does not run.
  const ran = await page.evaluate(() => {
    const script = document.createElement('script');
    script.textContent = 'window.injected = true';
    document.head.append(script);
    return window.injected === true;
  });
  assert.equal(ran, false);
  assert.deepEqual(errors, []);
  await page.close();
});

test('the worker has the page\'s content policy: it reaches no other origin', { skip: needs('workers') }, async () => {
  const page = await openPage(session, '#d=');
  const worker = page.workers().find((w) => w.url().endsWith('/worker.js'));
  assert.ok(worker, 'the program\'s worker');
  const elsewhere = session.base.replace('127.0.0.1', 'localhost');
  assert.equal(await worker.evaluate((url) => fetch(url).then(() => 'fetched', () => 'refused'), elsewhere), 'refused');
  assert.equal(await page.evaluate((url) => fetch(url).then(() => 'fetched', () => 'refused'), elsewhere), 'refused');
  await page.close();
});
