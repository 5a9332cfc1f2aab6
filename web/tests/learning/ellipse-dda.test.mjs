// The ellipse and the DDA line in the page, as a learner and a teacher use
// them: drawn by hand (mouse, keyboard, finger), stepped, predicted with the
// task set and p typed, their tables, Check my pixels, and printed.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { clickGrid, expectCanvasIs, keepClipboard, needs, openPage, renderer, scratch, settled,
         startBrowser, typeInto } from '../harness.mjs';

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session.close(); });

const link = (d, more = '') => `#p=8${more}&d=${encodeURIComponent(d)}`;
const text = (page, name) => page.$eval(`::-p-aria([name="${name}"])`, (e) => e.textContent);
const plotCount = (page) => page.$eval('#plot-count', (o) => o.textContent);
const tableRows = (page) => page.$$eval('::-p-aria(Decision table) >>> tr', (trs) =>
  trs.map((tr) => [...tr.children].map((cell) => cell.textContent)));
// The program's plots of a descriptor on the page's canvas at pixel size 8, in order.
function plotsOf(descriptor) {
  const out = execFileSync(renderer, ['-', '--trace', '--pixel-size=8'], { input: descriptor });
  return out.toString().trim().split('\n').map((line) => line.split(' ').slice(0, 2).map(Number));
}

describe('drawn by hand', () => {
  test('the Ellipse tool takes the centre, then a corner of its box; the DDA line tool its two ends', async () => {
    const page = await openPage(session, '#p=8&d=');
    await page.click('::-p-aria(Ellipse)');
    await clickGrid(page, 40, 30);
    await clickGrid(page, 31, 34);  // rx = 9, ry = 4, from the offsets
    await page.click('::-p-aria(DDA line)');
    await clickGrid(page, 70, 5);   // walked from the end given first
    await clickGrid(page, 50, 12);
    await settled(page);
    await expectCanvasIs(page, 'ELLIPSE 40 30 9 4\nDDA 70 5 50 12\n', ['--pixel-size=8']);
    // The page keeps them with the work: a reload draws them again.
    await page.waitForFunction(() => document.documentElement.dataset.kept === 'true', { polling: 50 });
    await page.reload();
    await settled(page);
    await expectCanvasIs(page, 'ELLIPSE 40 30 9 4\nDDA 70 5 50 12\n', ['--pixel-size=8']);
    await page.close();
  });

  test('with the keyboard alone: E and G choose them, the cursor and Enter click', async () => {
    const page = await openPage(session, '#p=8&d=');
    await page.focus('::-p-aria(Canvas)');
    // The cursor starts in the middle, (40, 30).
    for (const key of ['e', 'Enter', 'ArrowRight', 'ArrowRight', 'ArrowRight', 'ArrowUp', 'ArrowUp', 'Enter',
                       'g', 'ArrowDown', 'Enter', 'ArrowLeft', 'ArrowLeft', 'ArrowLeft', 'ArrowLeft', 'ArrowLeft', 'Enter'])
      await page.keyboard.press(key);
    await settled(page);
    await expectCanvasIs(page, 'ELLIPSE 40 30 3 2\nDDA 43 31 38 31\n', ['--pixel-size=8']);
    await page.close();
  });

  test('on a phone a tap is a click for both', { skip: needs('touches') }, async () => {
    const page = await session.newPage();
    await page.setViewport({ width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 2 });
    await page.goto(`${session.base}index.html#p=8&d=`);
    await settled(page);
    const tapGrid = async (x, y) => {
      const box = await page.$eval('#canvas', async (c) => {
        scrollTo({ top: Math.round(scrollY + c.getBoundingClientRect().top), behavior: 'instant' });
        await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
        const r = c.getBoundingClientRect();
        return { x: r.left + c.clientLeft, y: r.top + c.clientTop, scale: c.width / c.clientWidth };
      });
      await page.touchscreen.tap(box.x + (x * 8 + 4) / box.scale, box.y + (479 - (y * 8 + 4)) / box.scale);
      await settled(page);
    };
    await page.tap('::-p-aria(Ellipse)');
    await tapGrid(30, 30);
    await tapGrid(36, 33);
    await page.tap('::-p-aria(DDA line)');
    await tapGrid(10, 10);
    await tapGrid(20, 14);
    await expectCanvasIs(page, 'ELLIPSE 30 30 6 3\nDDA 10 10 20 14\n', ['--pixel-size=8']);
    await page.close();
  });
});

describe('stepping and the Reason panel', () => {
  test('each plot of an ellipse says its region, p, the step and both increments; the ideal ellipse and the distance', async () => {
    const page = await openPage(session, link('ELLIPSE 40 30 3 5'));
    await page.click('::-p-aria(To start)');
    for (let k = 1; k <= 9; ++k) await page.click('::-p-aria(Step forward)');
    await settled(page);
    assert.equal(await plotCount(page), 'plot 9 of 28');
    const reason = await page.$eval('::-p-aria(Reason)', (section) => section.innerText);
    // Plot 9 is step (2, 4), region 1, chosen by p = 57.25: x and down one.
    for (const words of ['Region\n1: x steps while 2ry²x < 2rx²y', 'Decision value\np = 57.25 before this step: 0 or more, so x and down one',
                         'Step (x, y)\n(2, 4)', '2ry²x\n100', '2rx²y\n72', 'Symmetric point\n1 of 4: (cx + x, cy + y)',
                         'Distance from the ideal'])
      assert.ok(reason.includes(words), `"${words}" not in:\n${reason}`);
    await page.click('::-p-aria([name="Ideal shape"][role="checkbox"])');
    assert.equal(await page.$eval('#ideal ellipse', (e) => e.getAttribute('rx')), String(3 * 8));
    await page.close();
  });

  test('each plot of a DDA line says x and y before rounding and the increments', async () => {
    const page = await openPage(session, link('DDA 10 10 14 8'));
    await page.click('::-p-aria(To start)');
    await page.click('::-p-aria(Step forward)');
    await page.click('::-p-aria(Step forward)');
    await settled(page);
    const reason = await page.$eval('::-p-aria(Reason)', (section) => section.innerText);
    for (const words of ['Step\n1 of 4, from the first point given', 'x before rounding\n11', 'y before rounding\n9.5',
                         'x increment\ndx/steps = 1', 'y increment\ndy/steps = −0.5', 'Distance from the ideal\n0.50'])
      assert.ok(reason.includes(words), `"${words}" not in:\n${reason}`);
    await page.close();
  });
});

describe('the decision tables', () => {
  test('an ellipse\'s table has both regions as the handout walks them', async () => {
    const page = await openPage(session, link('ELLIPSE 40 30 8 6'));
    const rows = await tableRows(page);
    assert.deepEqual(rows[0].slice(0, 7), ['k', 'region', 'p tested', 'step', 'pixel chosen (x, y)', '2ry²x', '2rx²y']);
    // p₁ = −332, then −224, −44, 208, −108, 288, 244; p₂ = −23, 361, 297.
    assert.deepEqual(rows.slice(1).map((cells) => cells.slice(0, 7)), [
      ['0', '1', '−332', 'right', '(1, 6)', '72', '768'], ['1', '1', '−224', 'right', '(2, 6)', '144', '768'],
      ['2', '1', '−44', 'right', '(3, 6)', '216', '768'], ['3', '1', '208', 'diagonal', '(4, 5)', '288', '640'],
      ['4', '1', '−108', 'right', '(5, 5)', '360', '640'], ['5', '1', '288', 'diagonal', '(6, 4)', '432', '512'],
      ['6', '1', '244', 'diagonal', '(7, 3)', '504', '384'], ['0', '2', '−23', 'diagonal', '(8, 2)', '576', '256'],
      ['1', '2', '361', 'down', '(8, 1)', '576', '128'], ['2', '2', '297', 'down', '(8, 0)', '576', '0']]);
    await page.close();
  });

  test('a DDA line\'s table gives x and y exactly and the pixel each rounds to', async () => {
    const page = await openPage(session, link('DDA 10 10 13 11'));
    const rows = await tableRows(page);
    assert.deepEqual(rows.map((cells) => cells.slice(0, 4)), [
      ['k', 'x', 'y', 'pixel (⌊x + ½⌋, ⌊y + ½⌋)'], ['0', '10', '10', '(10, 10)'], ['1', '11', '31/3', '(11, 10)'],
      ['2', '12', '32/3', '(12, 11)'], ['3', '13', '11', '(13, 11)']]);
    assert.equal(await page.$eval('#decisions-before', (p) => p.textContent),
                 'From (10, 10) to (13, 11): steps = 3, dx/steps = 1, dy/steps = 1/3');
    await page.close();
  });
});

describe('Predict', () => {
  test('an ellipse: the task states p₁ and where region 2 begins; p is typed in quarters and judged', async () => {
    const page = await openPage(session, link('ELLIPSE 40 30 3 5', '&predict=1'));
    const task = await text(page, 'Task');
    for (const words of ['p₁ = ry² − rx²·ry + rx²/4 = −17.75', 'Region 2 begins after (2, 4)', '= 12.25'])
      assert.ok(task.includes(words), `"${words}" not in: ${task}`);
    const plots = plotsOf('ELLIPSE 40 30 3 5');
    const answer = async (typed, pixel) => {
      await page.$eval('::-p-aria([name="Decision value"][role="textbox"])', (box) => { box.value = ''; });
      if (typed) await page.type('::-p-aria([name="Decision value"][role="textbox"])', typed);
      await clickGrid(page, ...pixel);
      return text(page, 'Feedback');
    };
    assert.match(await answer('−17.75', plots[0]),
                 /^Right: plot 1 goes to \(40, 35\); it is the first pixel, and the first decision value, tested next, is −17\.75/);
    for (let k = 1; k < 4; ++k) await answer('', plots[k]);
    assert.match(await answer('-17,75', plots[4]), /^Right: plot 5 goes to \(41, 35\); the decision value is p = −17\.75:/);
    assert.match(await answer('57', plots[5]), /^Pixel right, value wrong: plot 6 goes to .*; the decision value is p = −17\.75, not 57/);
    assert.match(await answer('3/4', plots[6]), /^A decision value is a number, such as −17\.75, 0\.25 or 12.*“3\/4” is not one/);
    await page.close();
  });

  test('a DDA line: the task states the increments; no value is asked', async () => {
    const page = await openPage(session, link('DDA 10 10 14 8', '&predict=1'));
    const task = await text(page, 'Task');
    for (const words of ['from (10, 10) to (14, 8)', 'steps = max(|dx|, |dy|) = 4', 'dx/steps = 1 to x and dy/steps = −0.5 to y',
                         'a half rounds up'])
      assert.ok(task.includes(words), `"${words}" not in: ${task}`);
    assert.equal(await page.$eval('::-p-aria([name="Decision value"][role="textbox"])', (box) => box.disabled), true);
    for (const pixel of plotsOf('DDA 10 10 14 8')) await clickGrid(page, ...pixel);
    assert.match(await text(page, 'Score'), /^5 of 5 right/);
    await page.close();
  });
});

describe('Check my pixels', () => {
  async function compareMine(page, list) {
    if (!await page.$eval('#check', (panel) => panel.open)) await page.click('::-p-aria(Check my pixels)');
    await page.$eval('::-p-aria([name="Your pixels"][role="textbox"])', (box, list) => {
      box.value = list;
      box.dispatchEvent(new Event('input', { bubbles: true }));
    }, list);
    await page.click('::-p-aria(Compare)');
    await settled(page);
    return page.$eval('::-p-aria(Comparison)', (r) => r.textContent);
  }

  test('an ellipse listed two points a step is named so; its four points in any order are the same', async () => {
    const page = await openPage(session, link('ELLIPSE 40 30 3 5'));
    const plots = plotsOf('ELLIPSE 40 30 3 5');
    // Each step's four points, the last first.
    const reordered = [];
    for (let i = 0; i < plots.length; i += 4) reordered.push(...plots.slice(i, i + 4).reverse());
    assert.match(await compareMine(page, reordered.map((p) => p.join(' ')).join('\n')), /^Your pixels: the same/);
    const upper = plots.filter((_, i) => i % 4 < 2);
    assert.match(await compareMine(page, upper.map((p) => p.join(' ')).join('\n')),
                 /plots 2 of the four symmetric points of each step: \(cx \+ x, cy − y\), \(cx − x, cy − y\) are missing/);
    await page.close();
  });

  test('a DDA line that truncates instead of rounding is named so', async () => {
    const page = await openPage(session, link('DDA 10 10 14 8'));
    // y = 10, 9.5, 9, 8.5, 8 truncated: 10, 9, 9, 8, 8.
    const said = await compareMine(page, '10 10\n11 9\n12 9\n13 8\n14 8\n');
    assert.match(said, /^Your pixels: differs at plot 2/);
    assert.match(said, /Your pixels cut x and y toward zero, as \(int\) x does/);
    await page.close();
  });
});

describe('print', () => {
  test('an ellipse\'s handout prints its table, both regions, and How it works', { skip: needs('pdf') }, async () => {
    const page = await openPage(session, link('ELLIPSE 40 30 8 6'));
    await settled(page);
    const file = path.join(scratch, 'ellipse.pdf');
    fs.writeFileSync(file, await page.pdf({ format: 'A4' }));
    const all = execFileSync('pdftotext', ['-layout', file, '-']).toString();
    assert.match(all, /\bk\s+region\s/);
    assert.match(all, /2ry²x\s+2rx²y/);
    assert.match(all, /6\s+1\s+244\s+diagonal\s+\(7, 3\)\s+504\s+384/);
    assert.match(all, /0\s+2\s+−23\s+diagonal\s+\(8, 2\)/);
    assert.match(all, /Region 1 starts at p₁ = ry² − rx²·ry \+ rx²\/4\s+=\s+−332/);
    await page.close();
  });

  test('a DDA line\'s worksheet prints its own grid and its table with the answers left empty', { skip: needs('pdf') }, async () => {
    const page = await openPage(session, link('DDA 30 20 41 24'));
    await page.click('::-p-aria([name="Worksheet"][role="checkbox"])');
    await settled(page);
    assert.equal(await plotCount(page), 'plot 1 of 12');
    const cells = await page.$$eval('#decision-table tbody tr', (rows) => rows.map((r) => [...r.cells].map((c) => c.textContent)));
    cells.forEach((row, k) => assert.deepEqual(row, [String(k), '', '', '', ''], `row ${k}`));
    const file = path.join(scratch, 'dda-worksheet.pdf');
    fs.writeFileSync(file, await page.pdf({ format: 'A4' }));
    const all = execFileSync('pdftotext', ['-layout', file, '-']).toString();
    assert.ok(all.indexOf('The task: This DDA line goes from (30, 20) to (41, 24)') >= 0, all.slice(0, 400));
    await page.close();
  });
});

test('the builder makes ellipses by their radii and DDA lines by octant, each link its exercise with Predict on', async () => {
  const page = await openPage(session, '#d=');
  await keepClipboard(page);
  const setField = (name, value) => page.$eval(`::-p-aria([name="${name}"])`, (e, v) => {
    e.value = v;
    e.dispatchEvent(new Event('change', { bubbles: true }));
  }, value);
  await page.click('::-p-aria(Exercise builder)');
  for (const [fields, expected] of [
    [[['Kind', 'ellipse'], ['rx from', '6'], ['rx to', '9'], ['ry from', '2'], ['ry to', '3'], ['Exercises', '3']],
     (t) => { const [rx, ry] = /ELLIPSE \d+ \d+ (\d+) (\d+)/.exec(t).slice(1).map(Number); return rx >= 6 && rx <= 9 && ry >= 2 && ry <= 3; }],
    [[['Kind', 'dda'], ['DDA lines', '4'], ['Exercises', '2']],
     (t) => { const [x0, y0, x1, y1] = /DDA (\d+) (\d+) (\d+) (\d+)/.exec(t).slice(1).map(Number); return x1 < x0 && y1 > y0 && x0 - x1 > y1 - y0; }],
  ]) {
    for (const [field, value] of fields) await setField(field, value);
    await page.click('::-p-aria(Make the set)');
    await page.waitForFunction(() => document.querySelectorAll('#builder-links li').length > 0);
    const links = await page.$$eval('#builder-links a', (as) => as.map((a) => a.href));
    assert.equal(links.length, Number(fields.at(-1)[1]));
    for (const made of links) {
      const opened = await openPage(session, made.slice(made.indexOf('#')));
      const descriptor = await opened.$eval('::-p-aria([name="Descriptor"][role="textbox"])', (e) => e.value);
      assert.ok(expected(descriptor), `${made}: ${descriptor}`);
      assert.equal(await opened.$eval('::-p-aria([name="Predict"][role="checkbox"])', (b) => b.checked), true);
      await opened.close();
    }
  }
  await page.close();
});

test('the Code panel shows the region that plotted, the decision that chose it and the code\'s own variables', async () => {
  const page = await openPage(session, link('ELLIPSE 40 30 3 5'));
  await page.click('::-p-aria(To start)');
  const forward = await page.$('::-p-aria(Step forward)');
  // Plot 9: region 1's diagonal step to (2, 4), chosen by p = 57.25 (4p = 229 in the code).
  for (let k = 1; k <= 9; ++k) await forward.click();
  await settled(page);
  await page.waitForFunction(() => document.querySelector('#code .plotted'));
  const shown = await page.$eval('::-p-aria([name="Code"][role="region"])', (region) => ({
    plotted: region.querySelector('.plotted code').textContent.trim(),
    decided: [...region.querySelectorAll('.decided code')].map((c) => c.textContent.trim()),
    text: region.textContent,
    variables: Object.fromEntries([...region.querySelectorAll('dt')].map((dt) => [dt.textContent, dt.nextElementSibling.textContent])),
  }));
  assert.match(shown.plotted, /^plotPoints\(e, x, y, \{"1", x - 1, "diagonal", tested\}\);/);
  assert.ok(shown.decided.some((line) => line.startsWith('if (p < 0)')) && shown.decided.some((line) => line.startsWith('} else')),
            JSON.stringify(shown.decided));
  assert.match(shown.text, /walkRegionOne/);
  assert.equal(shown.variables.tested, '229 (4 × p = 57.25)');
  assert.equal(shown.variables.x, '2');
  await page.close();
});

test('a graded ellipse exercise shows nothing before it is answered, and its result says it was graded', async () => {
  const descriptor = 'ELLIPSE 40 30 4 3';
  const plots = plotsOf(descriptor);
  const page = await openPage(session, link(descriptor, '&predict=1&graded=1'));
  await keepClipboard(page);
  const seen = await page.evaluate(() => ['show-me', 'play', 'to-end', 'plot', 'speed', 'reveal-ask']
    .filter((id) => document.getElementById(id).getClientRects().length > 0));
  assert.deepEqual(seen, []);
  assert.equal(await plotCount(page), `plot 0 of ${plots.length}`);
  for (const pixel of plots) await clickGrid(page, ...pixel);
  await page.click('::-p-aria(Copy result)');
  await page.waitForFunction(() => window.copied);
  assert.match(await page.evaluate(() => window.copied), new RegExp(` — ${plots.length} of ${plots.length} right, .*graded$`));
  await page.close();
});

test('typed, their records are drawn, and the findings note that the window skips them, as --check does', async () => {
  const page = await openPage(session, '#p=8&d=');
  const typed = 'ELLIPSE 40 30 9 4\nDDA 5 5 30 12\n';
  await typeInto(page, 'Descriptor', typed);
  await settled(page);
  await page.waitForFunction(() => document.querySelectorAll('[aria-label="Findings"] li').length > 0);
  const shown = await page.$$eval('::-p-aria(Findings) >>> li', (items) => items.map((item) => item.textContent));
  const cli = execFileSync(renderer, ['--check', '-', '--pixel-size=8'], { input: typed, encoding: 'utf8', stdio: ['pipe', 'pipe', 'pipe'] });
  assert.equal(cli, '');  // notes alone: status 0, said on standard error
  assert.deepEqual(shown, ['1:1: note: "ELLIPSE" is drawn by quorl-render and the page; the window skips it, as it skips any word it does not know',
                           '2:1: note: "DDA" is drawn by quorl-render and the page; the window skips it, as it skips any word it does not know']);
  await expectCanvasIs(page, typed, ['--pixel-size=8']);
  await page.close();
});
