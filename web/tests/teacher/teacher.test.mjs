// A teacher's kit: handouts that print (and a worksheet), an exercise
// builder whose links each open their exercise, the page inside a course
// site telling it of each answer, and a result a student can hand in.
import { after, before, describe } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { exercise } from '../../learning/exercises.js';
import { octantOf } from '../../teacher/builder.js';
import { clickGrid, keepClipboard, needs, openPage, paste, renderer, scratch, settled, startBrowser, test } from '../harness.mjs';

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session.close(); });

const minus = (n) => String(n).replace('-', '−');
// A printed row of a line's table: k, d tested, step, pixel chosen.
const ROW = /^\s*\d+\s+−?\d+\s+(straight|diagonal)\s+\(\d+, \d+\)/m;
const BUTTONS = ['Play', 'Step forward', 'Share link', 'Copy table', 'Undo', 'New exercise', 'Save PNG', 'Open'];
// The text of the page printed to PDF, one string a page.
async function printed(page, format) {
  const file = path.join(scratch, `printed-${format}.pdf`);
  fs.writeFileSync(file, await page.pdf({ format }));
  return execFileSync('pdftotext', ['-layout', file, '-']).toString().split('\f').filter((p) => p.trim());
}
// The program's plots of a descriptor on the exercise's canvas, in order.
function plotsOf(descriptor) {
  const out = execFileSync(renderer, ['-', '--trace', '--size=640x480', '--pixel-size=8'], { input: descriptor });
  return out.toString().trim().split('\n').map((line) => line.split(' ').slice(0, 2).map(Number));
}

// The line's steps as the program takes them: k, d tested, step, pixel.
function stepsOf(descriptor) {
  const out = execFileSync(renderer, ['-', '--trace', '--explain'], { input: descriptor }).toString();
  return out.trim().split('\n').slice(1).map((line, k) => {
    const [x, y] = line.split(' ');
    return { k, d: /d=(-?\d+)/.exec(line)[1], step: /step=(\w+)/.exec(line)[1], pixel: `(${x}, ${y})` };
  });
}

describe('handouts that print', () => {
  const LINE = 'L 0 0 60 25';
  for (const format of ['A4', 'Letter']) {
    test(`a long line's page prints every row of its table, its header on each page, and no controls (${format})`, { skip: needs('pdf') }, async () => {
      const page = await openPage(session, `#d=${encodeURIComponent(LINE)}`);
      const pages = await printed(page, format);
      const all = pages.join('\n');
      for (const { k, d, step, pixel } of stepsOf(LINE))
        assert.match(all, new RegExp(`\\b${k}\\s+${minus(d)}\\s+${step}\\s+\\(${pixel.slice(1, -1)}\\)`), `row ${k}`);
      const withRows = pages.filter((p) => ROW.test(p));
      assert.ok(withRows.length >= 2, `${withRows.length} pages with rows`);
      for (const p of withRows) assert.match(p, /k\s+d tested\s+step\s+pixel chosen/);
      assert.match(all, /How it works/);
      assert.match(all, /walks along x/);
      for (const label of BUTTONS) assert.doesNotMatch(all, new RegExp(`\\b${label}\\b`), label);
      await page.close();
    });
  }

  // What printing it and a step with it cost the page's thread is measured
  // by bench-page.mjs paths: on a loaded machine either can hold it for seconds.
  test('a table of 2,000 rows prints whole, as blocks of text lines made off the screen', { skip: needs('pdf') }, async () => {
    const page = await openPage(session, `#w=4096&h=480&p=2&d=${encodeURIComponent('L 0 0 1999 100')}`);
    await page.click('::-p-aria(Step back)');
    await settled(page);
    // Printed as text in blocks, each under the header, not laid out as a table.
    const blocks = await page.$$eval('#decision-text pre', (all) => all.map((pre) => pre.textContent.split('\n')));
    assert.ok(blocks.length > 1, `${blocks.length} blocks`);
    for (const lines of blocks) assert.match(lines[0], /^k\s+d tested\s+step\s+pixel chosen/);
    assert.equal(blocks.reduce((sum, lines) => sum + lines.length - 1, 0), 1999);
    assert.equal(await page.$eval('#decisions', (section) => section.classList.contains('long')), true);
    const pages = await printed(page, 'A4');
    const rows = pages.join('\n').split('\n').filter((line) => ROW.test(line));
    assert.equal(rows.length, 1999);
    for (const p of pages.filter((text) => ROW.test(text))) assert.match(p, /k\s+d tested\s+step\s+pixel chosen/);
    await page.close();
  });

  test('Print handout on a table still being prepared says so, and prints it whole', async () => {
    const page = await openPage(session, `#w=8000&h=480&p=2&d=${encodeURIComponent('L 0 0 9 1')}`);
    await page.evaluate(() => {
      window.print = () => {
        window.printed = { status: document.getElementById('status').textContent,
                           rows: [...document.querySelectorAll('#decision-text pre')]
                             .reduce((sum, pre) => sum + pre.textContent.split('\n').length - 1, 0) };
      };
      // Asked for in the task that builds the long table: its printed copy is made in the tasks after.
      new MutationObserver((changes, observer) => {
        if (document.getElementById('decision-table').getAttribute('aria-rowcount') !== '4000') return;
        observer.disconnect();
        document.getElementById('print').click();
      }).observe(document.getElementById('decision-table'), { attributes: true, childList: true, subtree: true });
    });
    await paste(page, 'L 0 0 3999 100\n');
    await page.waitForFunction(() => window.printed);
    assert.deepEqual(await page.evaluate(() => window.printed), { status: 'The handout is prepared.', rows: 3999 });
    await page.close();
  });

  test('a worksheet prints the shape\'s own grid, cells of 5 mm or more, and the task above the table', { skip: needs('pdf') }, async () => {
    const page = await openPage(session, `#p=8&d=${encodeURIComponent('L 30 20 41 24')}`);
    await page.click('::-p-aria([name="Worksheet"][role="checkbox"])');
    await settled(page);
    const sheet = await page.$eval('#worksheet-print svg', (svg) => ({
      width: parseFloat(svg.getAttribute('width')), labels: [...svg.querySelectorAll('text')].map((t) => t.textContent) }));
    // Columns 28 to 43 (the line's and a margin of two), and the row labels' column.
    assert.ok(sheet.width / 17 >= 5, `cells of ${sheet.width / 17} mm`);
    assert.ok(sheet.labels.includes('28') && sheet.labels.includes('43') && !sheet.labels.includes('79'), sheet.labels.join());
    const all = (await printed(page, 'A4')).join('\n');
    const task = all.indexOf('The task: This line goes from (30, 20) to (41, 24)'), table = all.search(/k\s+d tested/);
    assert.ok(task >= 0 && table > task, `the task at ${task}, the table at ${table}`);
    assert.doesNotMatch(all, ROW);
    await page.close();
  });

  test('the worksheet prints the same table with its answers left empty, the canvas after the first plot', { skip: needs('pdf') }, async () => {
    const page = await openPage(session, `#d=${encodeURIComponent(LINE)}`);
    await page.click('::-p-aria([name="Worksheet"][role="checkbox"])');
    await settled(page);
    assert.equal(await page.$eval('#plot-count', (o) => o.textContent), 'plot 1 of 61');
    const cells = await page.$$eval('#decision-table tbody tr', (rows) => rows.map((r) => [...r.cells].map((c) => c.textContent)));
    assert.equal(cells.length, 60);
    cells.forEach((row, k) => assert.deepEqual(row, [String(k), '', '', '', ''], `row ${k}`));
    const all = (await printed(page, 'A4')).join('\n');
    assert.match(all, /k\s+d tested\s+step\s+pixel chosen/);
    assert.doesNotMatch(all, ROW);
    await page.close();
  });
});

describe('the exercise builder', () => {
  async function makeSet(page, choose) {
    await page.click('::-p-aria(Exercise builder)');
    await choose();
    await page.click('::-p-aria(Make the set)');
    await page.waitForFunction(() => document.querySelectorAll('#builder-links li').length > 0);
    return page.$$eval('#builder-links a', (links) => links.map((a) => a.href));
  }
  const setField = (page, name, value) => page.$eval(`::-p-aria([name="${name}"])`, (e, v) => {
    e.value = v;
    e.dispatchEvent(new Event('change', { bubbles: true }));
  }, value);

  const SETS = [
    ['steep lines in the second octant', [['Kind', 'line'], ['Lines', '2'], ['Exercises', '3']], 3, true,
     (text) => {
       const [x0, y0, x1, y1] = /L (\d+) (\d+) (\d+) (\d+)/.exec(text).slice(1).map(Number);
       return octantOf(x1 - x0, y1 - y0) === 2;
     }],
    ['circles of radius 5 to 8', [['Kind', 'circle'], ['Radius from', '5'], ['Radius to', '8'], ['Exercises', '4']], 4, true,
     (text) => { const r = Number(/C \d+ \d+ (\d+)/.exec(text)[1]); return r >= 5 && r <= 8; }],
    ['circles of radius 12 to 14, which no seed says', [['Kind', 'circle'], ['Radius from', '12'], ['Radius to', '14'],
                                                        ['Exercises', '2']], 2, false,
     (text) => { const r = Number(/C \d+ \d+ (\d+)/.exec(text)[1]); return r >= 12 && r <= 14; }],
    ['polylines of 5 corners', [['Kind', 'polyline'], ['Corners', '5'], ['Exercises', '2']], 2, false,
     (text) => /Y( \d+ \d+){5}\n/.test(text)],
    ['the exact shape typed', [['Kind', 'exact'], ['Shape', 'C 40 30 6']], 1, false, (text) => text === 'C 40 30 6\n'],
  ];
  for (const [name, fields, count, seeds, expected] of SETS) {
    test(`a set of ${name}: each link opens its exercise with Predict on`, async () => {
      const page = await openPage(session, '#d=');
      await keepClipboard(page);
      const links = await makeSet(page, async () => { for (const [field, value] of fields) await setField(page, field, value); });
      assert.equal(links.length, count);
      for (const link of links) {
        assert.match(link, seeds ? /#w=640&h=480&p=8&predict=1&ex=\d+$/ : /#w=640&h=480&p=8&predict=1&d=/);
        const opened = await openPage(session, link.slice(link.indexOf('#')));
        const text = await opened.$eval('::-p-aria([name="Descriptor"][role="textbox"])', (e) => e.value);
        assert.ok(expected(text.replace(/^COLOR \d\n/, '')), `${link}: ${text}`);
        if (seeds) assert.equal(text, exercise(Number(/ex=(\d+)/.exec(link)[1])).text);
        assert.equal(await opened.$eval('::-p-aria([name="Predict"][role="checkbox"])', (b) => b.checked), true);
        await opened.close();
      }
      await page.close();
    });
  }

  test('a set of 50 no seed says is made in steps, the page answering meanwhile; what cannot be made is refused', async () => {
    const page = await openPage(session, '#d=');
    await page.click('::-p-aria(Exercise builder)');
    for (const [field, value] of [['Kind', 'circle'], ['Radius from', '12'], ['Radius to', '14'], ['Exercises', '50']])
      await setField(page, field, value);
    // Tasks of the page's own run between the steps: counted while the set is being made.
    await page.evaluate(() => {
      window.ranWhileMaking = 0;
      const tick = () => {
        if (document.getElementById('builder-make').disabled) window.ranWhileMaking += 1;
        setTimeout(tick, 0);
      };
      tick();
    });
    await page.click('::-p-aria(Make the set)');
    await page.waitForFunction(() => document.querySelectorAll('#builder-links li').length === 50);
    assert.ok(await page.evaluate(() => window.ranWhileMaking) > 1, 'the set was made in one task');
    const status = () => page.$eval('[role=status]', (s) => s.textContent);
    assert.equal(await status(), '50 exercise links made: each opens its exercise with Predict on.');
    for (const [field, value, said] of [
      ['Radius to', '40', 'Radius to: 40 cannot be made; give a whole number from 1 to 29. Nothing was made.'],
      ['Radius to', '2.5', 'Radius to: 2.5 cannot be made; give a whole number from 1 to 29. Nothing was made.'],
      ['Exercises', '51', 'Exercises: 51 cannot be made; give a whole number from 1 to 50. Nothing was made.'],
    ]) {
      await setField(page, field, value);
      await page.click('::-p-aria(Make the set)');
      await settled(page);
      assert.equal(await status(), said);
      assert.equal(await page.$$eval('#builder-links li', (items) => items.length), 50, 'the set made before stays');
      await setField(page, field, field === 'Exercises' ? '50' : '14');
    }
    await page.close();
  });

  test('the builder shows the fields of the kind chosen alone', async () => {
    const page = await openPage(session, '#d=');
    await page.click('::-p-aria(Exercise builder)');
    const shown = () => page.$$eval('#builder [data-kind]', (rows) => rows.filter((r) => r.getClientRects().length)
      .map((r) => r.dataset.kind));
    assert.deepEqual(await shown(), ['line']);
    for (const kind of ['circle', 'rectangle', 'exact']) {
      await setField(page, 'Kind', kind);
      assert.deepEqual(await shown(), [kind]);
    }
    await page.close();
  });

  test('Copy links gives the set\'s title, then each link labelled with its shape in words, one a line', async () => {
    const page = await openPage(session, '#d=');
    await keepClipboard(page);
    const links = await makeSet(page, async () => {
      await setField(page, 'Kind', 'circle');
      await setField(page, 'Exercises', '3');
      await setField(page, 'Title', 'Circles, week 3');
    });
    const labels = await page.$$eval('#builder-links li', (items) => items.map((i) => i.textContent));
    labels.forEach((label, i) => assert.match(label, new RegExp(`^a circle of radius \\d+ around \\(\\d+, \\d+\\): ${
      links[i].replace(/[.?*+^$[\]\\(){}|-]/g, '\\$&')}$`)));
    await page.click('::-p-aria(Copy links)');
    await page.waitForFunction(() => window.copied);
    const copied = (await page.evaluate(() => window.copied)).split('\n');
    assert.equal(copied[0], 'Circles, week 3');
    links.forEach((link, i) => assert.equal(copied[i + 1], `${i + 1}. ${labels[i]}`));
    await page.close();
  });
});

test('embed=1 in a 400 by 600 frame of another site: the exercise alone, zoomed for a mouse, each answer, the result and the height told', async () => {
  const seed = (() => { for (let s = 0; ; ++s) if (exercise(s).kind === 'shallow line') return s; })();
  const plots = plotsOf(exercise(seed).text);
  const other = session.base.replace('127.0.0.1', 'localhost');
  fs.writeFileSync(path.join(scratch, 'course.js'),
                   'window.told = []; addEventListener("message", (e) => told.push({ origin: e.origin, data: e.data }));');
  fs.writeFileSync(path.join(scratch, 'course.html'), '<!doctype html><title>A course</title><h1>Lines</h1>' +
                   `<iframe id="exercise" src="${session.base}index.html#ex=${seed}&graded=1&embed=1" width="400" height="600"></iframe>` +
                   '<script src="course.js"></script>');
  const page = await session.newPage();
  await page.setViewport({ width: 900, height: 900 });
  await page.goto(`${other}scratch/course.html`);
  await page.waitForFunction(() => document.getElementById('exercise'));
  const frame = await (await page.$('#exercise')).contentFrame();
  await frame.waitForFunction(() => document.documentElement.dataset.idle === 'true', { polling: 50 });
  const view = await frame.evaluate(() => {
    const c = document.getElementById('canvas'), box = document.getElementById('scroller').getBoundingClientRect();
    const seen = (id) => { const e = document.getElementById(id); return e && e.getClientRects().length > 0; };
    return { sideways: document.scrollingElement.scrollWidth - innerWidth, left: box.left, right: box.right,
             width: innerWidth, edge: 8 * c.clientWidth / 640, grid: seen('grid'),
             shown: ['predict', 'decision', 'feedback', 'score', 'task', 'step-forward', 'canvas'].filter(seen),
             hidden: ['descriptor', 'share', 'tools', 'reason', 'example', 'show-me', 'to-end', 'plot'].filter(seen),
             feedback: document.getElementById('feedback').textContent };
  });
  assert.ok(view.sideways <= 0, `${view.sideways} pixels of sideways scroll`);
  assert.ok(view.left >= 0 && view.right <= view.width, JSON.stringify(view));
  assert.ok(view.edge >= 16, `a grid pixel is ${view.edge} CSS pixels`);
  assert.equal(view.grid, true);
  assert.deepEqual(view.shown, ['predict', 'decision', 'feedback', 'score', 'task', 'step-forward', 'canvas']);
  assert.deepEqual(view.hidden, []);
  assert.doesNotMatch(view.feedback, /Show me/);  // nothing refers to what the frame hides
  // The learner clicks where each plot goes, the fourth wrongly.
  const click = async ([x, y]) => {
    const at = await frame.$eval('#canvas', (c, x, y) => {
      c.scrollIntoView({ block: 'nearest', inline: 'nearest' });
      const r = c.getBoundingClientRect(), scale = c.clientWidth / 640;
      return { x: r.left + c.clientLeft + (x * 8 + 4) * scale, y: r.top + c.clientTop + (479 - (y * 8 + 4)) * scale };
    }, x, y);
    const offset = await page.$eval('#exercise', (f) => { const r = f.getBoundingClientRect(); return { x: r.left + f.clientLeft, y: r.top + f.clientTop }; });
    await page.mouse.click(offset.x + at.x, offset.y + at.y);
    await frame.waitForFunction(() => document.documentElement.dataset.idle === 'true', { polling: 50 });
  };
  for (const [k, pixel] of plots.entries()) await click(k === 3 ? [pixel[0], pixel[1] + 5] : pixel);
  await page.waitForFunction(() => window.told.some((t) => t.data.type === 'quorl-result'));
  const told = await page.evaluate(() => window.told);
  assert.ok(told.every((t) => t.origin === session.base.slice(0, -1)), JSON.stringify(told.map((t) => t.origin)));
  const answers = told.filter((t) => t.data.type === 'quorl-answer').map((t) => t.data);
  assert.equal(answers.length, plots.length);
  assert.match(answers[0].exercise, new RegExp(`ex=${seed}$`));
  assert.deepEqual({ plot: answers[0].plot, right: answers[0].right, pixelRight: answers[0].pixelRight },
                   { plot: 1, right: true, pixelRight: true });
  assert.equal(answers[3].right, false);
  const results = told.filter((t) => t.data.type === 'quorl-result').map((t) => t.data);
  assert.equal(results.length, 1);
  assert.deepEqual({ ...results[0], milliseconds: 0, exercise: '' },
                   { type: 'quorl-result', exercise: '', right: plots.length - 1, answered: plots.length, shown: 0,
                     pixelRight: plots.length - 1, valueRight: 0, valued: 0, milliseconds: 0, graded: true });
  const sizes = told.filter((t) => t.data.type === 'quorl-size').map((t) => t.data.height);
  assert.ok(sizes.length >= 1 && sizes.every((h) => Number.isInteger(h) && h > 300), JSON.stringify(sizes));
  await page.close();
});


// Frames the page, then clicks where plot 1 of a frame's exercise goes.
async function clickFirstPlot(page, id, [x, y]) {
  const frame = await (await page.$(`#${id}`)).contentFrame();
  await frame.waitForFunction(() => document.documentElement.dataset.idle === 'true', { polling: 50, timeout: 30000 });
  const at = await frame.$eval('#canvas', (c, x, y) => {
    c.scrollIntoView({ block: 'nearest', inline: 'nearest' });
    const r = c.getBoundingClientRect(), scale = c.clientWidth / 640;
    return { x: r.left + c.clientLeft + (x * 8 + 4) * scale, y: r.top + c.clientTop + (479 - (y * 8 + 4)) * scale };
  }, x, y);
  const offset = await page.$eval(`#${id}`, (f) => { const r = f.getBoundingClientRect(); return { x: r.left + f.clientLeft, y: r.top + f.clientTop }; });
  await page.mouse.click(offset.x + at.x, offset.y + at.y);
  await frame.waitForFunction(() => document.documentElement.dataset.idle === 'true', { polling: 50, timeout: 30000 });
  return frame;
}

test('a frame that is no embed takes up no kept work and tells its page nothing; an embed tells only the origin it names', async () => {
  const seed = (() => { for (let s = 0; ; ++s) if (exercise(s).kind === 'shallow line') return s; })();
  const first = plotsOf(exercise(seed).text)[0];
  const context = await session.browser.createBrowserContext();
  // A learner's work, left by a tab since closed: a page opened afresh would take it up.
  const learner = await session.newPage(context);
  await learner.goto(`${session.base}index.html`);
  await settled(learner);
  await learner.click('::-p-aria([name="Descriptor"][role="textbox"])');
  await learner.keyboard.down('Control');
  await learner.keyboard.press('a');
  await learner.keyboard.up('Control');
  await learner.keyboard.type('L 0 0 100 50\n');
  await settled(learner);
  await learner.waitForFunction(() => document.documentElement.dataset.kept === 'true', { polling: 50 });
  await learner.close();
  fs.writeFileSync(path.join(scratch, 'framing.js'),
                   'window.told = []; addEventListener("message", (e) => told.push({ origin: e.origin, data: e.data }));');
  const frame = (id, fragment) => `<iframe id="${id}" src="${session.base}index.html${fragment}" width="400" height="600"></iframe>`;
  fs.writeFileSync(path.join(scratch, 'framing.html'), '<!doctype html><title>Not a course</title>' +
                   frame('bare', '') + frame('unasked', `#ex=${seed}&predict=1`) +
                   frame('elsewhere', `#ex=${seed}&predict=1&embed=1&origin=https://courses.example.org`) +
                   frame('asked', `#ex=${seed}&predict=1&embed=1`) + '<script src="framing.js"></script>');
  const page = await session.newPage(context);
  await page.setViewport({ width: 1800, height: 900 });
  await page.goto(`${session.base}scratch/framing.html`);
  await page.waitForFunction(() => document.getElementById('asked'));
  const bare = await (await page.$('#bare')).contentFrame();
  await bare.waitForFunction(() => document.documentElement.dataset.idle === 'true', { polling: 50, timeout: 30000 });
  assert.notEqual(await bare.$eval('#descriptor', (e) => e.value), 'L 0 0 100 50\n');
  assert.doesNotMatch(await bare.$eval('#try', (p) => p.textContent), /back as you left it/);
  for (const id of ['unasked', 'elsewhere', 'asked']) await clickFirstPlot(page, id, first);
  // The embed asked for tells its answer; the others, answered before it, told nothing.
  await page.waitForFunction(() => window.told.some((t) => t.data.type === 'quorl-answer'), { timeout: 10000 });
  const told = await page.evaluate(() => window.told);
  assert.deepEqual(told.map((t) => t.data.type).filter((type) => type !== 'quorl-size'), ['quorl-answer']);
  assert.match(told.find((t) => t.data.type === 'quorl-answer').data.exercise, new RegExp(`ex=${seed}$`));
  await context.close();
});

test('in a frame sandboxed without the page\'s own origin, where its scripts cannot run, the page says what it needs', async () => {
  fs.writeFileSync(path.join(scratch, 'sandboxed.html'), '<!doctype html><title>A course</title><h1>Lines</h1>' +
                   `<iframe id="exercise" sandbox="allow-scripts" src="${session.base}index.html#d=" width="400" ` +
                   'height="600"></iframe>');
  const page = await session.newPage();
  await page.goto(`${session.base}scratch/sandboxed.html`);
  const frame = await (await page.waitForSelector('#exercise')).contentFrame();
  await frame.waitForFunction(() => {
    const line = document.getElementById('no-start');
    return line && getComputedStyle(line).visibility === 'visible';
  }, { polling: 100 });
  assert.match(await frame.$eval('#no-start', (line) => line.textContent),
               /^quorl could not start here: its scripts did not run\..*sandbox="allow-scripts allow-same-origin"/s);
  await page.close();
});

test('a graded exercise has nothing that shows a plot before it is answered, and its result says it was graded', async () => {
  const seed = (() => { for (let s = 0; ; ++s) if (exercise(s).kind === 'circle') return s; })();
  const plots = plotsOf(exercise(seed).text);
  const page = await openPage(session, `#ex=${seed}&graded=1`);
  await keepClipboard(page);
  const seen = await page.evaluate(() => ['show-me', 'play', 'to-end', 'plot', 'speed', 'reveal-ask']
    .filter((id) => document.getElementById(id).getClientRects().length > 0));
  assert.deepEqual(seen, []);
  assert.equal(await page.$eval('::-p-aria([name="Predict"][role="checkbox"])', (b) => b.disabled && b.checked), true);
  // Nor do the timeline's keys show one.
  await page.focus('::-p-aria(Canvas)');
  for (const key of ['End', ' ', '.']) await page.keyboard.press(key);
  await settled(page);
  assert.equal(await page.$eval('#plot-count', (o) => o.textContent), `plot 0 of ${plots.length}`);
  for (const pixel of plots) await clickGrid(page, ...pixel);
  await page.click('::-p-aria(Copy result)');
  await page.waitForFunction(() => window.copied);
  assert.match(await page.evaluate(() => window.copied),
               new RegExp(`&graded=1&ex=${seed} — ${plots.length} of ${plots.length} right, 0 plots shown without an ` +
                          'answer, in \\d+ s, graded$'));
  await page.close();
});

test('at the end of an exercise, Copy result gives one line to hand in', async () => {
  const seed = (() => { for (let s = 0; ; ++s) if (exercise(s).kind === 'rectangle') return s; })();
  const page = await openPage(session, `#ex=${seed}`);
  await keepClipboard(page);
  assert.equal(await page.$eval('::-p-aria(Copy result)', (b) => b.disabled), true);
  const count = Number((await page.$eval('#plot-count', (o) => o.textContent)).split(' ').pop());
  const showMe = await page.$('::-p-aria(Show me)');
  for (let k = 0; k < count; ++k) {
    await showMe.click();
    await settled(page);
  }
  await page.click('::-p-aria(Copy result)');
  await page.waitForFunction(() => window.copied);
  // Show me shows: it is counted as shown, never as wrong.
  assert.match(await page.evaluate(() => window.copied),
               new RegExp(`^quorl result: http://127\\.0\\.0\\.1:\\d+/index\\.html#w=640&h=480&p=8&predict=1&ex=${seed} — ` +
                          `0 of 0 right, ${count} plots shown without an answer, in \\d+ s$`));
  await page.close();
});
