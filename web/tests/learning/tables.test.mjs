// The handout's numbers: the decision table worked by hand, as a course
// book's tables are, and the distance of each plot from the exact shape.
import { after, before, describe } from 'node:test';
import assert from 'node:assert/strict';
import { keepClipboard, openPage, settled, startBrowser, test } from '../harness.mjs';

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session.close(); });

const link = (d, more = '') => `#p=8${more}&d=${encodeURIComponent(d)}`;

describe('the decision table', () => {
  const CASES = [
    ['a shallow line', 'L 0 0 7 3', 'First pixel (0, 0)', ['k', 'd tested', 'step', 'pixel chosen', 'code line'], [
      ['0', '−1', 'straight', '(1, 0)'], ['1', '5', 'diagonal', '(2, 1)'], ['2', '−3', 'straight', '(3, 1)'],
      ['3', '3', 'diagonal', '(4, 2)'], ['4', '−5', 'straight', '(5, 2)'], ['5', '1', 'diagonal', '(6, 3)'],
      ['6', '−7', 'straight', '(7, 3)']]],
    ['a steep line', 'L 0 0 3 7', 'First pixel (0, 0)', ['k', 'd tested', 'step', 'pixel chosen', 'code line'], [
      ['0', '−1', 'straight', '(0, 1)'], ['1', '5', 'diagonal', '(1, 2)'], ['2', '−3', 'straight', '(1, 3)'],
      ['3', '3', 'diagonal', '(2, 4)'], ['4', '−5', 'straight', '(2, 5)'], ['5', '1', 'diagonal', '(3, 6)'],
      ['6', '−7', 'straight', '(3, 7)']]],
    // Radius 10: p starts at 1 − r = −9, d at 3 − 2r = −17 = 2p + 1.
    ['a circle', 'C 20 20 10', 'Centre (20, 20), radius 10: d = 2p + 1 throughout',
     ['k', 'pass (x, y)', 'd', 'p', 'y moves', 'chooses', 'code line', 'the pass\'s eight pixels'], [
       ['0', '(0, 10)', '−17', '−9', 'no', '(1, 10)'],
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
      if (name === 'a circle')
        assert.equal(shown[1].at(-1), '(30, 20) (30, 20) (10, 20) (10, 20) (20, 30) (20, 10) (20, 30) (20, 10)');
      assert.equal(await page.$eval('#decisions-before', (p) => p.textContent), first);
      // The code line is the branch each decision took: one line for every
      // straight step (or pass keeping y), another, later, for the others.
      const branch = header.indexOf('code line'), taken = header.indexOf(name === 'a circle' ? 'y moves' : 'step');
      const lines = new Map(shown.slice(1).map((cells) => [cells[taken], cells[branch]]));
      assert.equal(new Set(shown.slice(1).map((cells) => `${cells[taken]} ${cells[branch]}`)).size, 2);
      const [kept, moved] = name === 'a circle' ? ['no', 'yes'] : ['straight', 'diagonal'];
      assert.ok(Number(lines.get(kept)) > 0 && Number(lines.get(kept)) < Number(lines.get(moved)), JSON.stringify([...lines]));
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
  const stepForward = await page.$('::-p-aria(Step forward)');
  for (let k = 1; k <= 8; ++k) {
    await stepForward.click();
    await settled(page);
    const reason = await page.$eval('::-p-aria(Reason)', (section) => section.innerText);
    assert.ok(reason.includes(`Distance from the ideal\n${expected[k - 1]} (along the minor axis, to the exact line); ` +
                              'at most 0.43 on this line'), `plot ${k}:\n${reason}`);
  }
  await page.close();
});

test('the marked row is in view under the header, wherever the table was scrolled', async () => {
  const CASES = [
    // a line, then the plots shown in turn
    ['L 0 0 79 20', [40, 2, 80]],
    ['L 2 1 14 7', [13, 2]],  // a table a few pixels taller than its box
  ];
  for (const [line, plots] of CASES) {
    const page = await openPage(session, link(line));
    const slider = await page.$('::-p-aria([name="Plot"][role="slider"])');
    for (const k of plots) {
      await slider.evaluate((slider, k) => {
        slider.value = String(k);
        slider.dispatchEvent(new Event('input'));
      }, k);
      await settled(page);
      const where = await page.$eval('::-p-aria(Decision table) >>> tr[aria-current]', (tr) => {
        const box = tr.closest('.table-box').getBoundingClientRect(), head = tr.closest('table').tHead.getBoundingClientRect();
        const row = tr.getBoundingClientRect();
        return { k: tr.cells[0].textContent, under: row.top >= head.bottom - 1, above: row.bottom <= box.bottom + 1 };
      });
      assert.deepEqual(where, { k: String(k - 2), under: true, above: true }, `${line}, plot ${k}`);
    }
    await page.close();
  }
});

test('a table of 3,999 rows holds the rows in view: its size told, a step moves its mark, the keyboard reaches every row', async () => {
  // The textbook's walk of L 0 0 3999 100: d starts at 2·100 − 3999 and
  // grows by 200 on a straight step, by 200 − 2·3999 on a diagonal one.
  const walk = [];
  for (let k = 0, d = 2 * 100 - 3999, y = 0; k < 3999; ++k) {
    const straight = d < 0;
    if (!straight) ++y;
    walk.push([String(k), String(d).replace('-', '−'), straight ? 'straight' : 'diagonal', `(${k + 1}, ${y})`]);
    d += straight ? 200 : 200 - 2 * 3999;
  }
  const page = await openPage(session, `#w=8000&h=480&p=2&d=${encodeURIComponent('L 0 0 3999 100')}`);
  await keepClipboard(page);
  const table = await page.$('::-p-aria([name="Decision table"][role="table"])');
  const seen = () => table.evaluate((t) => {
    const box = t.parentElement.getBoundingClientRect(), head = t.tHead.getBoundingClientRect();
    const rows = [...t.tBodies[0].rows].filter((tr) => tr.hasAttribute('aria-rowindex'));
    const current = t.querySelector('tr[aria-current]'), at = current && current.getBoundingClientRect();
    return { count: t.getAttribute('aria-rowcount'), built: rows.length,
             rows: rows.map((tr) => [tr.getAttribute('aria-rowindex'), ...[...tr.cells].slice(0, 4).map((c) => c.textContent)]),
             current: current && { index: current.getAttribute('aria-rowindex'), k: current.cells[0].textContent,
                                   inView: at.top >= head.bottom - 1 && at.bottom <= box.bottom + 1 } };
  });
  let shown = await seen();
  // The header and 3,999 rows, of which a screenful or so is built, each
  // with its place; the last marked, in view.
  assert.equal(shown.count, '4000');
  assert.ok(shown.built > 5 && shown.built < 200, `${shown.built} rows built`);
  for (const [index, ...cells] of shown.rows) assert.deepEqual(cells, walk[Number(index) - 2], `row ${index}`);
  assert.deepEqual(shown.current, { index: '4000', k: '3998', inView: true });
  // A step back marks the row before, built already, and builds nothing again.
  await table.evaluate((t) => { t.querySelector('tr[aria-current]').previousElementSibling.dataset.kept = 'yes'; });
  await page.click('::-p-aria(Step back)');
  await settled(page);
  assert.equal(await table.evaluate((t) => t.querySelector('tr[aria-current]').dataset.kept), 'yes');
  // The keyboard scrolls the table's box to its first rows, which are built as they come into view.
  await table.evaluate((t) => t.parentElement.focus());
  await page.keyboard.press('Home');
  await page.waitForFunction(() => document.querySelector('#decision-table tr[aria-rowindex="2"]'));
  shown = await seen();
  assert.deepEqual(shown.rows[0], ['2', ...walk[0]]);
  for (const [index, ...cells] of shown.rows) assert.deepEqual(cells, walk[Number(index) - 2], `row ${index}`);
  // Copy table gives every row, built or not.
  await page.click('::-p-aria(Copy table)');
  const copied = (await page.waitForFunction(() => window.copied).then((h) => (h.jsonValue ? h.jsonValue() : h))).split('\n');
  assert.equal(copied.length, 3999 + 3);
  walk.forEach((cells, k) => assert.deepEqual(copied[k + 2].split('\t').slice(0, 4), cells, `copied row ${k}`));
  await page.close();
});
