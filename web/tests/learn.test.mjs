// Learning by answering: predictions checked against the program, the
// handout table worked by hand, the distance from the exact shape, zoom and
// exercises. The values below are worked by hand from the algorithms'
// definitions, as a course book's tables are.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { exercise } from '../learning/exercises.js';
import { canvasPixels, clickGrid, expectCanvasIs, keepClipboard, openPage, settled, startBrowser } from './harness.mjs';

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session.close(); });

const text = (page, name) => page.$eval(`::-p-aria(${name})`, (e) => e.textContent);
const link = (d, more = '') => `#p=8${more}&d=${encodeURIComponent(d)}`;


describe('predict', () => {
  test('answers about a line are checked against the program, said and counted', async () => {
    const page = await openPage(session, link('L 0 0 7 3', '&predict=1'));
    assert.equal(await page.$eval('::-p-aria([name="Predict"][role="checkbox"])', (box) => box.checked), true);
    assert.equal(await page.$eval('::-p-aria([name="Plot"][role="slider"])', (slider) => slider.value), '0');
    assert.match(await text(page, 'Feedback'), /^Where does plot 1 go\?/);

    await clickGrid(page, 0, 0);
    assert.equal(await text(page, 'Feedback'), 'Right: plot 1 goes to (0, 0): it is where the line starts.');
    assert.equal(await text(page, 'Score'), '1 of 1 right');

    await page.type('::-p-aria([name="Decision value"][role="textbox"])', '-1');
    await clickGrid(page, 1, 0);
    assert.equal(await text(page, 'Feedback'), 'Right: plot 2 goes to (1, 0); the decision value is −1: ' +
                 'd = −1 before this step is below 0, so the step is straight.');

    await page.type('::-p-aria([name="Decision value"][role="textbox"])', '3');
    await clickGrid(page, 2, 1);  // the right pixel, a wrong value
    assert.equal(await text(page, 'Feedback'), 'Wrong: plot 3 goes to (2, 1); the decision value is 5, not 3: ' +
                 'd = 5 before this step is above 0, so the step is diagonal.');
    await clickGrid(page, 4, 2);
    assert.equal(await text(page, 'Feedback'), 'Wrong: plot 4 goes to (3, 1), not (4, 2): ' +
                 'd = −3 before this step is below 0, so the step is straight.');
    assert.equal(await text(page, 'Score'), '2 of 4 right');

    await page.click('::-p-aria(Show me)');
    await settled(page);
    assert.equal(await text(page, 'Score'), '2 of 5 right');
    assert.equal(await page.$eval('::-p-aria([name="Plot"][role="slider"])', (slider) => slider.value), '5');
    // The canvas is the program's after five plots, whatever was answered.
    await page.click('::-p-aria(Step back)');
    await page.click('::-p-aria(Step back)');
    await settled(page);
    await page.click('::-p-aria(Step forward)');  // answered already: it steps
    await settled(page);
    assert.equal(await page.$eval('::-p-aria([name="Plot"][role="slider"])', (slider) => slider.value), '4');
    await page.click('::-p-aria(Step forward)');
    await page.click('::-p-aria(Step forward)');  // plot 6 is not answered yet: it says so
    await settled(page);
    assert.equal(await page.$eval('::-p-aria([name="Plot"][role="slider"])', (slider) => slider.value), '5');
    assert.match(await text(page, 'Feedback'), /^Plot 6 is not answered yet, so the timeline waits/);
    await page.close();
  });
});

describe('the decision table', () => {
  const CASES = [
    ['a shallow line', 'L 0 0 7 3', 'First pixel (0, 0)', ['k', 'd tested', 'step', 'pixel chosen'], [
      ['0', '−1', 'straight', '(1, 0)'], ['1', '5', 'diagonal', '(2, 1)'], ['2', '−3', 'straight', '(3, 1)'],
      ['3', '3', 'diagonal', '(4, 2)'], ['4', '−5', 'straight', '(5, 2)'], ['5', '1', 'diagonal', '(6, 3)'],
      ['6', '−7', 'straight', '(7, 3)']]],
    ['a steep line', 'L 0 0 3 7', 'First pixel (0, 0)', ['k', 'd tested', 'step', 'pixel chosen'], [
      ['0', '−1', 'straight', '(0, 1)'], ['1', '5', 'diagonal', '(1, 2)'], ['2', '−3', 'straight', '(1, 3)'],
      ['3', '3', 'diagonal', '(2, 4)'], ['4', '−5', 'straight', '(2, 5)'], ['5', '1', 'diagonal', '(3, 6)'],
      ['6', '−7', 'straight', '(3, 7)']]],
    // Radius 10: p starts at 1 − r = −9, d at 3 − 2r = −17 = 2p + 1.
    ['a circle', 'C 20 20 10', 'Centre (20, 20), radius 10: d = 2p + 1 throughout',
     ['k', 'pass (x, y)', 'd', 'p', 'y moves', 'chooses', 'the pass\'s eight pixels'], [
       ['0', '(0, 10)', '−17', '−9', 'no', '(1, 10)', '(30, 20) (30, 20) (10, 20) (10, 20) (20, 30) (20, 10) (20, 30) (20, 10)'],
       ['1', '(1, 10)', '−11', '−6', 'no', '(2, 10)'], ['2', '(2, 10)', '−1', '−1', 'no', '(3, 10)'],
       ['3', '(3, 10)', '13', '6', 'yes', '(4, 9)'], ['4', '(4, 9)', '−5', '−3', 'no', '(5, 9)'],
       ['5', '(5, 9)', '17', '8', 'yes', '(6, 8)'], ['6', '(6, 8)', '11', '5', 'yes', '(7, 7)'],
       ['7', '(7, 7)', '13', '6', 'yes', 'none: x passes y']]],
  ];
  for (const [name, descriptor, first, header, rows] of CASES) {
    test(`${name} has the values worked by hand, and Copy table gives the same rows`, async () => {
      const page = await openPage(session, link(descriptor));  // at the end: the shape's last plot and its table
      await keepClipboard(page);
      const shown = await page.$$eval('::-p-aria(Decision table) >>> tr', (trs) =>
        trs.map((tr) => [...tr.children].map((cell) => cell.textContent)));
      assert.deepEqual(shown[0], header);
      assert.equal(shown.length, rows.length + 1);
      rows.forEach((row, i) => assert.deepEqual(shown[i + 1].slice(0, row.length), row, `row ${i}`));
      assert.equal(await page.$eval('#decisions-before', (p) => p.textContent), first);
      // The row of the plot shown is marked: the last row.
      const current = await page.$$eval('::-p-aria(Decision table) >>> tr[aria-current]', (trs) => trs.map((tr) => tr.rowIndex));
      assert.deepEqual(current, [rows.length]);
      await page.click('::-p-aria(Copy table)');
      const copied = await page.waitForFunction(() => window.copied).then((h) => h.jsonValue ? h.jsonValue() : h);
      assert.equal(copied, [first, ...shown.map((cells) => cells.join('\t'))].join('\n') + '\n');
      await page.close();
    });
  }
});

test('the distance from the ideal line is right to two decimals, at every plot', async () => {
  // The line through (0, 0) and (7, 3) climbs 3/7 a column.
  const expected = ['0.00', '0.43', '0.14', '0.29', '0.29', '0.14', '0.43', '0.00'];
  const page = await openPage(session, link('L 0 0 7 3'));
  await page.click('::-p-aria(To start)');
  for (let k = 1; k <= 8; ++k) {
    await page.click('::-p-aria(Step forward)');
    await settled(page);
    const reason = await page.$eval('::-p-aria(Reason)', (section) => section.innerText);
    assert.ok(reason.includes(`Distance from the ideal\n${expected[k - 1]} (along the minor axis, to the exact line); ` +
                              'at most 0.43 on this line'), `plot ${k}:\n${reason}`);
  }
  await page.close();
});

test('at zoom 4x a click plots the grid pixel under it', async () => {
  const page = await openPage(session);
  await page.select('::-p-aria([name="Zoom"][role="combobox"])', '4');
  const box = await page.$eval('#canvas', (c) => {
    c.scrollIntoView();
    const r = c.getBoundingClientRect();
    return { x: r.left + c.clientLeft, y: r.top + c.clientTop, width: c.clientWidth };
  });
  assert.equal(box.width, 2560);
  await page.mouse.click(box.x + 21 * 4 + 2, box.y + 21 * 4 + 2);  // window pixel (21, 21): grid (10, 229)
  await settled(page);
  await expectCanvasIs(page, 'P 10 229');
  await page.close();
});

test('Ideal shape, Grid lines and Zoom leave the canvas\'s own pixels as they are', async () => {
  const page = await openPage(session, link('COLOR 2\nC 20 20 10\nL 0 0 30 9'));
  await page.click('::-p-aria(Step back)');
  await settled(page);
  const before = await canvasPixels(page);
  await page.click('::-p-aria([name="Ideal shape"][role="checkbox"])');
  await page.click('::-p-aria([name="Grid lines"][role="checkbox"])');
  await page.select('::-p-aria([name="Zoom"][role="combobox"])', '8');
  await settled(page);
  assert.equal(await page.$eval('#ideal', (svg) => svg.hidden), false);
  assert.equal(await page.$eval('#grid', (grid) => grid.hidden), false);
  assert.equal(await canvasPixels(page), before);
  await page.close();
});

describe('exercises', () => {
  test('New exercise twice gives two exercises, and an exercise\'s link opens it again with Predict on', async () => {
    const page = await openPage(session);
    const exercises = [];
    for (let i = 0; i < 2; ++i) {
      await page.click('::-p-aria(New exercise)');
      await settled(page);
      exercises.push(await page.$eval('::-p-aria([name="Descriptor"][role="textbox"])', (e) => e.value));
      assert.equal(await page.$eval('::-p-aria([name="Predict"][role="checkbox"])', (box) => box.checked), true);
      assert.equal(await page.$eval('::-p-aria([name="Pixel size"][role="combobox"])', (select) => select.value), '8');
    }
    assert.notEqual(exercises[0], exercises[1]);
    await page.click('::-p-aria(Share link)');
    await page.waitForFunction(() => document.querySelector('[aria-label="Link"]').value !== '');
    const shared = await page.$eval('::-p-aria([name="Link"][role="textbox"])', (field) => field.value);
    assert.match(shared, /#w=640&h=480&p=8&predict=1&ex=\d+$/);
    const again = await session.newPage();
    await again.goto(shared);
    await settled(again);
    assert.equal(await again.$eval('::-p-aria([name="Descriptor"][role="textbox"])', (e) => e.value), exercises[1]);
    assert.equal(await again.$eval('::-p-aria([name="Predict"][role="checkbox"])', (box) => box.checked), true);
    // Nothing shown before the first answer, but a fill's outline, given.
    const ex = exercise(Number(/ex=(\d+)$/.exec(shared)[1]));
    const given = ex.kind === 'fill' ? ex.text.split('\n').slice(0, 2).join('\n') : '';
    await expectCanvasIs(again, given, ['--pixel-size=8']);
    await again.close();
    await page.close();
  });
});
