// Learning that guides: the first look's suggestion works when followed to
// the letter, Predict asks about whatever made plots and states the task
// first, decision values are read as people write them, exercises teach
// one thing each, and answering works with a finger on a phone.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { exercise } from '../learning/exercises.js';
import { clickCanvas, clickGrid, expectCanvasIs, openPage, root, settled, startBrowser, needs } from './harness.mjs';

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session.close(); });

const text = (page, name) => page.$eval(`::-p-aria([name="${name}"])`, (e) => e.textContent);
const slider = (page) => page.$eval('::-p-aria([name="Plot"][role="slider"])', (s) => Number(s.value));


// The first seed of an exercise of a kind, as a teacher would look one up.
function seedOf(kind, test = () => true) {
  for (let seed = 0; ; ++seed) if (exercise(seed).kind === kind && test(exercise(seed))) return seed;
}

test('the first look\'s suggestion, followed to the letter, draws a line and keeps the example', async () => {
  const page = await openPage(session, '');
  const suggestion = await page.$eval('#try', (p) => p.textContent);
  assert.match(suggestion, /press the Line button, then click the canvas twice to draw a line/);
  await page.click('::-p-aria(Line)');
  await clickCanvas(page, 100, 100);
  await clickCanvas(page, 300, 200);
  await settled(page);
  const house = fs.readFileSync(path.join(root, 'examples', 'house.desc'), 'utf8');
  await expectCanvasIs(page, `${house}L 50 189 150 139\n`);
  await page.close();
});

describe('Predict asks whenever there is something to predict', () => {
  test('Predict on, then a line drawn by hand: the task first, then plot 1 asked', async () => {
    const page = await openPage(session, '#p=8&d=');
    await page.click('::-p-aria([name="Predict"][role="checkbox"])');
    await page.focus('::-p-aria(Canvas)');
    await page.keyboard.press('l');
    await clickGrid(page, 12, 3);  // the right end first: the line still starts at its left end
    await clickGrid(page, 2, 0);
    assert.equal(await slider(page), 0);
    assert.equal(await page.$eval('#plot-count', (o) => o.textContent), 'plot 0 of 11');
    assert.match(await text(page, 'Feedback'), /^Where does plot 1 go\?/);
    const task = await text(page, 'Task');
    for (const words of ['starts at its left end, (2, 0), whichever end was given first', 'walks along x',
                         'd = 2·dy − dx = −4', 'a straight step changes d by 2·dy = 6',
                         'a diagonal step by 2·dy − 2·dx = −14'])
      assert.ok(task.includes(words), `"${words}" not in: ${task}`);
    assert.match(await page.$eval('#how-text', (d) => d.textContent), /starts at its left end/);
    await clickGrid(page, 2, 0);
    assert.match(await text(page, 'Feedback'), /^Right: plot 1 goes to \(2, 0\)/);
    await page.close();
  });

  test('decision values are read as people write them; anything else is refused and not scored', async () => {
    const page = await openPage(session, `#p=8&predict=1&d=${encodeURIComponent('L 0 0 7 3')}`);
    const STEPS = [
      // typed, the pixel answered, the feedback, the score
      ['−1', [0, 0], /^Right: plot 1 goes to \(0, 0\); it is the first pixel, and the first decision value, tested next, is −1:/, '1 of 1 right'],
      [' -1 ', [1, 0], /^Right: plot 2 goes to \(1, 0\); the decision value is −1:/, '2 of 2 right'],
      ['abc', [2, 1], /^A decision value is a whole number, such as −3 or 12: “abc” is not one\. Nothing was scored/, '2 of 2 right'],
      ['1e400', [2, 1], /“1e400” is not one\. Nothing was scored/, '2 of 2 right'],
      ['− 2', [2, 1], /^Wrong: plot 3 goes to \(2, 1\); the decision value is 5, not −2:/, '2 of 3 right'],
      ['', [3, 1], /^Right: plot 4 goes to \(3, 1\): d = −3 before this step/, '3 of 4 right'],
      ['+3', [4, 2], /^Right: plot 5 goes to \(4, 2\); the decision value is 3:/, '4 of 5 right'],
    ];
    for (const [typed, [x, y], feedback, score] of STEPS) {
      await page.$eval('::-p-aria([name="Decision value"][role="textbox"])', (box) => { box.value = ''; });
      if (typed) await page.type('::-p-aria([name="Decision value"][role="textbox"])', typed);
      await clickGrid(page, x, y);
      assert.match(await text(page, 'Feedback'), feedback, `typed "${typed}"`);
      assert.doesNotMatch(await text(page, 'Feedback'), /NaN|Infinity/);
      assert.equal(await text(page, 'Score'), score, `typed "${typed}"`);
    }
    // A step forward before the next plot is answered says why it waits.
    await page.focus('::-p-aria(Canvas)');
    await page.keyboard.press('.');
    assert.match(await text(page, 'Feedback'), /^Plot 6 is not answered yet, so the timeline waits/);
    // To end shows the rest: counted as shown, not answered.
    await page.click('::-p-aria(To end)');
    await settled(page);
    assert.equal(await text(page, 'Score'), '4 of 5 right; 3 plots shown without an answer');
    await page.close();
  });
});

describe('exercises teach one thing each', () => {
  test('a fill exercise gives its outline in another colour and asks from the first fill plot', async () => {
    const seed = seedOf('fill');
    const ex = exercise(seed);
    const [outline, fill] = [...ex.text.matchAll(/COLOR (\d)/g)].map((m) => m[1]);
    assert.notEqual(outline, fill);
    const page = await openPage(session, `#ex=${seed}`);
    const given = ex.text.split('\n').slice(0, 2).join('\n');
    await expectCanvasIs(page, given, ['--pixel-size=8']);
    const asked = await slider(page) + 1;
    assert.ok(asked > 1);
    assert.match(await text(page, 'Feedback'), new RegExp(`^Where does plot ${asked} go\\?`));
    const [, cx, cy] = /F (\d+) (\d+)/.exec(ex.text);
    assert.match(await text(page, 'Task'), new RegExp(`This flood fill starts at the seed \\(${cx}, ${cy}\\), plot ${asked}\\.`));
    assert.match(await page.$eval('#how-text', (d) => d.textContent), /flood fill takes the seed/);
    assert.equal(await page.$eval('::-p-aria([name="Example"][role="combobox"])', (s) => s.value), '');
    await page.close();
  });

  test('every fill exercise fills in a colour other than its outline\'s', () => {
    for (let seed = 0; seed < 5000; ++seed) {
      const ex = exercise(seed);
      if (ex.kind !== 'fill') continue;
      const [outline, fill] = [...ex.text.matchAll(/COLOR (\d)/g)].map((m) => m[1]);
      assert.notEqual(outline, fill, `seed ${seed}`);
    }
  });
});

test('on a phone: the exercise zoomed for a finger, a tap marks, a second tap answers, feedback in view', { skip: needs('touchscreen') }, async () => {
  const seed = seedOf('shallow line');
  const [, x0, y0, x1, y1] = /L (-?\d+) (-?\d+) (-?\d+) (-?\d+)/.exec(exercise(seed).text).map(Number);
  const [fx, fy] = x0 <= x1 ? [x0, y0] : [x1, y1];  // plot 1: the left end
  const page = await session.newPage();
  await page.setViewport({ width: 390, height: 844, isMobile: true, hasTouch: true });
  await page.goto(`${session.base}index.html#ex=${seed}`);
  await settled(page);
  const pixel = async (x, y) => page.$eval('#canvas', (c, x, y) => {
    const r = c.getBoundingClientRect(), scale = c.clientWidth / 640;
    return { x: r.left + c.clientLeft + (x * 8 + 4) * scale, y: r.top + c.clientTop + (479 - (y * 8 + 4)) * scale,
             edge: 8 * scale };
  }, x, y);
  const target = await pixel(fx, fy);
  assert.ok(target.edge >= 24, `a grid pixel is ${target.edge} CSS pixels`);
  assert.ok(target.x > 0 && target.x < 390 && target.y > 0 && target.y < 844, JSON.stringify(target));
  assert.match(await text(page, 'Feedback'), /^Where does plot 1 go\? Tap its grid pixel/);
  await page.touchscreen.tap(target.x, target.y);
  await settled(page);
  assert.match(await text(page, 'Feedback'), new RegExp(`^Grid pixel \\(${fx}, ${fy}\\) is marked for plot 1`));
  assert.equal(await text(page, 'Score'), '0 of 0 right');
  await page.touchscreen.tap(target.x, target.y);
  await settled(page);
  assert.match(await text(page, 'Feedback'), new RegExp(`^Right: plot 1 goes to \\(${fx}, ${fy}\\)`));
  assert.equal(await text(page, 'Score'), '1 of 1 right');
  const shown = await page.$eval('::-p-aria([name="Feedback"])', (f) => {
    const r = f.getBoundingClientRect();
    return r.top >= 0 && r.bottom <= innerHeight && r.height > 0;
  });
  assert.ok(shown, 'the feedback is in view');
  // The answer button confirms a mark too.
  const next = await pixel(fx + 1, fy);
  await page.touchscreen.tap(next.x, next.y);
  await page.click('::-p-aria(Answer)');
  await settled(page);
  assert.match(await text(page, 'Feedback'), /^(Right|Wrong): plot 2 goes to/);
  assert.equal(await text(page, 'Score').then((s) => s.endsWith(' of 2 right')), true);
  // The decision table fits: its header in view, no column cut.
  const fits = await page.$eval('.table-box', (box) => box.hidden || box.closest('[hidden]') ||
    box.querySelector('table').scrollWidth <= box.clientWidth + 1);
  assert.ok(fits, 'the decision table fits the phone');
  await page.close();
});

test('Grid lines that cannot show say why', async () => {
  const page = await openPage(session, '#d=');
  await page.click('::-p-aria([name="Grid lines"][role="checkbox"])');
  assert.match(await page.$eval('#grid-note', (n) => n.textContent), /too small to draw lines between: zoom in, or use pixel size 8/);
  await page.close();
});
