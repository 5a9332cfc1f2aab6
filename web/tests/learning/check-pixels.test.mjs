// "Check my pixels": a learner's own list against the program's plotting,
// in the page as on the command line.
import { after, before } from 'node:test';
import assert from 'node:assert/strict';
import { exercise } from '../../learning/exercises.js';
import zlib from 'node:zlib';
import { assertAnswered, canvasPixels, clickCanvas, firePaste, longestGapSince, makePaste, needs, openPage,
         settled, startBrowser, test, watchedPage } from '../harness.mjs';

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session.close(); });

const LINE = `#p=8&d=${encodeURIComponent('L 0 0 10 4')}`;
const MINE = '# my bresenham\n0 0\n1 0\n2 1\n3 1\n4 1\n5 2\n';
const region = (page) => page.$eval('::-p-aria(Comparison)', (r) => r.textContent);

async function compareMine(page, list) {
  if (!await page.$eval('#check', (panel) => panel.open)) await page.click('::-p-aria(Check my pixels)');
  await page.$eval('::-p-aria([name="Your pixels"][role="textbox"])', (box, text) => {
    box.value = text;
    box.dispatchEvent(new Event('input', { bubbles: true }));
  }, list);
  await page.click('::-p-aria(Compare)');
  await settled(page);
}

test('a list that differs: the plot, both pixels and the program\'s decision there; the canvas\'s own pixels unchanged', async () => {
  const page = await openPage(session, LINE);
  // The canvas after plot 5, with nothing over it.
  await page.click('::-p-aria(To start)');
  await page.$eval('::-p-aria([name="Plot"][role="slider"])', (s) => {
    s.value = '5';
    s.dispatchEvent(new Event('input'));
  });
  await settled(page);
  const canvas = await canvasPixels(page);
  await page.click('::-p-aria(To end)');
  await settled(page);
  await compareMine(page, MINE);
  const said = await region(page);
  assert.match(said, /^Your pixels: differs at plot 5/);
  assert.match(said, /Plot 5: quorl plots \(4, 2\); yours is \(4, 1\) \(line 6\)\./);
  assert.match(said, /Why quorl plots \(4, 2\): Decision value 2 before this step: above 0, so the diagonal step/);
  assert.equal(await page.$eval('#plot-count', (o) => o.textContent), 'plot 5 of 11');
  assert.match(await page.$eval('::-p-aria(Reason)', (r) => r.innerText), /Decision value\s+2 before this step: above 0, so the diagonal step/);
  const row = await page.$eval('#decision-table tr.differs', (tr) => [...tr.cells].map((c) => c.textContent));
  assert.deepEqual([...row.slice(0, 4), row.at(-1)], ['3', '2', 'diagonal', '(4, 2)', '(4, 1)']);
  assert.equal(await canvasPixels(page), canvas);  // the learner's pixels are a layer
  assert.equal(await page.$eval('#mine-layer', (l) => l.hasAttribute('hidden')), false);
  // A share link carries the list, and opens the same comparison.
  await page.click('::-p-aria(Share link)');
  await page.waitForFunction(() => document.querySelector('[aria-label="Link"]').value !== '');
  const link = await page.$eval('::-p-aria([name="Link"][role="textbox"])', (field) => field.value);
  assert.match(link, /&mine=/);
  const shared = await openPage(session, link.slice(link.indexOf('#')));
  assert.equal(await region(shared), said);
  assert.equal(await shared.$eval('#plot-count', (o) => o.textContent), 'plot 5 of 11');
  await shared.close();
  await page.close();
});

test('a list that is not one is refused by its line, and nothing is compared', async () => {
  const page = await openPage(session, LINE);
  await compareMine(page, '0 0\n1 0\nthen 2 1\n');
  assert.equal(await region(page), 'Your list is not read: line 3: expected a pixel as x y, x,y or (x, y), then its ' +
                                    'decision value if you like; found "then 2 1". Nothing was compared.');
  assert.equal(await page.$eval('#plot-count', (o) => o.textContent), 'plot 11 of 11');
  await compareMine(page, '0 0\n1 0\n2 1\n3 1\n4 2\n5 2\n6 2\n7 3\n8 3\n9 4\n10 4\n');
  assert.equal(await region(page), 'Your pixels: the same as quorl\'s plotting (11 plots)');
  await page.close();
});

test('while an exercise is answered, comparing waits: asked in practice, never in a graded one', async () => {
  const page = await openPage(session, `${LINE}&predict=1`);
  await compareMine(page, MINE);
  assert.match(await region(page), /^Comparing shows the plots not answered yet/);
  assert.equal(await page.$eval('#plot-count', (o) => o.textContent), 'plot 0 of 11');
  await page.click('::-p-aria(Show the rest)');
  await settled(page);
  assert.match(await region(page), /^Your pixels: differs at plot 5/);
  assert.equal(await page.$eval('#plot-count', (o) => o.textContent), 'plot 5 of 11');
  await page.close();

  let seed = 0;
  while (exercise(seed).kind !== 'shallow line') ++seed;
  const graded = await openPage(session, `#ex=${seed}&graded=1`);
  const before = await graded.$eval('#plot-count', (o) => o.textContent);
  await compareMine(graded, MINE);
  assert.match(await region(graded), /^Your pixels are compared once every plot of this exercise is answered/);
  assert.equal(await graded.$eval('#plot-count', (o) => o.textContent), before);
  assert.equal(await graded.$eval('#reveal-ask', (group) => group.hidden), true);
  await graded.close();
});

test('on a phone, by the same taps: a circle with four of its eight points is diagnosed', { skip: needs('touches') }, async () => {
  const page = await session.newPage();
  await page.setViewport({ width: 390, height: 844, isMobile: true, hasTouch: true });
  await page.goto(`${session.base}index.html#p=8&d=${encodeURIComponent('C 20 20 5')}`);
  await settled(page);
  const tap = async (name) => {
    const control = await page.$(`::-p-aria(${name})`);
    await control.scrollIntoView();
    await control.tap();
  };
  await tap('Check my pixels');
  // A learner's circle that plots four points a pass.
  const four = [];
  for (let x = 0, y = 5, p = -4; x <= y; ++x) {
    four.push(`${20 + x} ${20 + y}`, `${20 + y} ${20 + x}`, `${20 - x} ${20 - y}`, `${20 - y} ${20 - x}`);
    if (p < 0) p += 2 * x + 3;
    else p += 2 * (x - --y) + 3;
  }
  await page.type('::-p-aria([name="Your pixels"][role="textbox"])', four.join('\n'));
  await tap('Compare');
  await settled(page);
  const said = await region(page);
  assert.match(said, /^Your pixels: differs at plot 10/);
  assert.match(said, /Your circle plots 4 of the eight symmetric points of each pass/);
  await page.close();
});

// The program's line, as quorl-render traces it: eleven pixels.
const RIGHT = '0 0\n1 0\n2 1\n3 1\n4 2\n5 2\n6 2\n7 3\n8 3\n9 4\n10 4\n';
const listShown = (page) => page.$eval('::-p-aria([name="Your pixels"][role="textbox"])',
                                       (box) => ({ length: box.value.length, readOnly: box.readOnly }));

test('a million pixels pasted: the list shows its start read only, is read whole in the worker, and the page never holds', async () => {
  const page = await watchedPage(session, LINE);
  await settled(page);
  await page.click('::-p-aria(Check my pixels)');
  const box = await page.$('::-p-aria([name="Your pixels"][role="textbox"])');
  await makePaste(page, RIGHT, 90910);  // 1,000,010 lines, made in the page
  await longestGapSince(page);
  await firePaste(box);
  const shown = await listShown(page);
  assert.ok(shown.length <= 64 * 1024 && shown.readOnly, JSON.stringify(shown));  // never laid out whole
  assert.match(await region(page), /^Your list is \d+\.\d MB: its start is shown, read only; it is compared whole\./);
  await page.click('::-p-aria(Compare)');
  await settled(page, 120000);
  assertAnswered(await longestGapSince(page), 'a million pixels held the page');
  const said = await region(page);
  assert.match(said, /^Your pixels: differs at plot 12/);
  assert.match(said, /quorl plots nothing more \(it makes 11 plots\); yours goes on with \(0, 0\) \(line 12\)/);
  // Select all and Delete empty it at once, and typing starts afresh.
  await box.focus();
  await box.evaluate((b) => b.setSelectionRange(0, b.value.length));
  await page.keyboard.press('Delete');
  assert.deepEqual(await listShown(page), { length: 0, readOnly: false });
  await page.close();
});

test('a link whose compressed list unpacks to a million lines opens compared, the page never held', async () => {
  const packed = zlib.deflateRawSync(Buffer.from('0 0\n'.repeat(1000000))).toString('base64url');
  const page = await watchedPage(session, `${LINE}&minez=${packed}`);
  await settled(page, 120000);
  assertAnswered(await longestGapSince(page), 'a link\'s million pixels held the page');
  assert.match(await region(page), /^Your pixels: differs at plot 2/);
  assert.match(await region(page), /Listed more often than quorl plots them: \(0, 0\)\./);
  const shown = await listShown(page);
  assert.ok(shown.length <= 64 * 1024 && shown.readOnly, JSON.stringify(shown));
  await page.close();
});

// A comparison that is stopped, as one that ends the program would, costs
// no work: the fresh program draws the canvas as it was, what is kept is
// that canvas, and a reload says it is back only over it.
test('Stop during a long comparison: the work drawn by hand stays, and comes back after a reload', async () => {
  const page = await openPage(session, `#w=1000&h=1000&p=2&d=${encodeURIComponent('COLOR 2\nR 0 0 499 499')}`);
  const replayed = await canvasPixels(page);
  await page.focus('::-p-aria(Canvas)');
  await page.keyboard.press('1');
  await page.keyboard.press('l');
  await clickCanvas(page, 20, 20);
  await clickCanvas(page, 300, 150);
  await settled(page);
  const drawn = await canvasPixels(page);
  assert.ok(drawn !== replayed, 'the line drawn by hand is on the canvas');
  await page.click('::-p-aria(Check my pixels)');
  await makePaste(page, '0 0\n', 16000000);  // 61 MB: long enough to be stopped in every engine
  await firePaste(await page.$('::-p-aria([name="Your pixels"][role="textbox"])'));
  await page.click('::-p-aria(Compare)');
  await page.waitForFunction(() => /^Comparing: /.test(document.getElementById('comparison').textContent),
                             { polling: 20, timeout: 60000 });
  await page.click('::-p-aria(Stop)');
  await settled(page, 60000);
  assert.match(await page.$eval('[role=status]', (s) => s.textContent),
               /^Stopped\. A fresh program has taken over, and has drawn your work again as it was before\./);
  assert.equal(await region(page), 'The comparison was stopped before it ended: nothing was compared.');
  assert.ok(await canvasPixels(page) === drawn, 'the canvas after Stop is the work drawn');
  await page.waitForFunction(() => document.documentElement.dataset.kept === 'true', { polling: 50 });
  await page.reload();
  await settled(page, 60000);
  assert.match(await page.$eval('#try', (p) => p.textContent), /^Your work is back as you left it/);
  assert.ok(await canvasPixels(page) === drawn, 'the canvas after a reload is the work drawn');
  await page.close();
});
