// Learning by answering: Predict asks about whatever made plots, states the
// task first, checks each answer against the program, and works with a
// finger; exercises teach one thing each.
import { after, before, describe } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { exercise } from '../../learning/exercises.js';
import { clickCanvas, clickGrid, expectCanvasIs, needs, openPage, renderer, settled, startBrowser, test } from '../harness.mjs';

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session.close(); });

const text = (page, name) => page.$eval(`::-p-aria([name="${name}"])`, (e) => e.textContent);
const slider = (page) => page.$eval('::-p-aria([name="Plot"][role="slider"])', (s) => Number(s.value));
// The first seed of an exercise of a kind, as a teacher would look one up.
function seedOf(kind, test = () => true) {
  for (let seed = 0; ; ++seed) if (exercise(seed).kind === kind && test(exercise(seed))) return seed;
}
const statusText = (page) => page.$eval('[role=status]', (s) => s.textContent);
const link = (d, more = '') => `#p=8${more}&d=${encodeURIComponent(d)}`;
// The program's plots of a descriptor on the exercise's canvas, in order.
function plotsOf(descriptor) {
  const out = execFileSync(renderer, ['-', '--trace', '--size=640x480', '--pixel-size=8'], { input: descriptor });
  return out.toString().trim().split('\n').map((line) => line.split(' ').slice(0, 2).map(Number));
}
const plotCount = (page) => page.$eval('#plot-count', (o) => o.textContent);
const pointAt = async (page, [x, y]) => {
  const box = await page.$eval('#canvas', (c, x, y) => {
    const r = c.getBoundingClientRect(), scale = c.clientWidth / 640;
    return { x: r.left + c.clientLeft + (x * 8 + 4) * scale, y: r.top + c.clientTop + (479 - (y * 8 + 4)) * scale };
  }, x, y);
  await page.mouse.move(box.x, box.y);
  await settled(page);
  return page.$eval('#hover', (p) => p.textContent);
};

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
      ['−1', [0, 0], /^Right: plot 1 goes to \(0, 0\); it is the first pixel, and the first decision value, tested next, is −1:/,
       '1 of 1 right (pixel right 1 of 1, decision value right 1 of 1)'],
      [' -1 ', [1, 0], /^Right: plot 2 goes to \(1, 0\); the decision value is −1:/,
       '2 of 2 right (pixel right 2 of 2, decision value right 2 of 2)'],
      ['abc', [2, 1], /^A decision value is a whole number, such as −3 or 12: “abc” is not one\. Nothing was scored/,
       '2 of 2 right (pixel right 2 of 2, decision value right 2 of 2)'],
      ['1e400', [2, 1], /“1e400” is not one\. Nothing was scored/, '2 of 2 right (pixel right 2 of 2, decision value right 2 of 2)'],
      ['− 2', [2, 1], /^Pixel right, value wrong: plot 3 goes to \(2, 1\); the decision value is 5, not −2:/,
       '2 of 3 right (pixel right 3 of 3, decision value right 2 of 3)'],
      ['', [3, 1], /^Right: plot 4 goes to \(3, 1\): d = −3 before this step/,
       '3 of 4 right (pixel right 4 of 4, decision value right 2 of 3)'],
      ['+3', [4, 2], /^Right: plot 5 goes to \(4, 2\); the decision value is 3:/,
       '4 of 5 right (pixel right 5 of 5, decision value right 3 of 4)'],
    ];
    const field = await page.$('::-p-aria([name="Decision value"][role="textbox"])');
    for (const [typed, [x, y], feedback, score] of STEPS) {
      await field.evaluate((box) => { box.value = ''; });
      if (typed) await field.type(typed);
      await clickGrid(page, x, y);
      assert.match(await text(page, 'Feedback'), feedback, `typed "${typed}"`);
      assert.doesNotMatch(await text(page, 'Feedback'), /NaN|Infinity/);
      assert.equal(await text(page, 'Score'), score, `typed "${typed}"`);
    }
    // A step forward before the next plot is answered says why it waits.
    await page.focus('::-p-aria(Canvas)');
    await page.keyboard.press('.');
    assert.match(await text(page, 'Feedback'), /^Plot 6 is not answered yet, so the timeline waits/);
    // To end asks first, then shows the rest: counted as shown, not answered.
    await page.click('::-p-aria(To end)');
    assert.equal(await page.$eval('#plot-count', (o) => o.textContent), 'plot 5 of 8');
    await page.click('::-p-aria(Show the rest)');
    await settled(page);
    assert.equal(await text(page, 'Score'), '4 of 5 right (pixel right 5 of 5, decision value right 3 of 4); ' +
                                            '3 plots shown without an answer');
    await page.close();
  });
});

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
    assert.equal(await text(page, 'Feedback'), 'Pixel right, value wrong: plot 3 goes to (2, 1); the decision value ' +
                 'is 5, not 3: d = 5 before this step is above 0, so the step is diagonal.');
    await clickGrid(page, 4, 2);
    assert.equal(await text(page, 'Feedback'), 'Wrong: plot 4 goes to (3, 1), not (4, 2): ' +
                 'd = −3 before this step is below 0, so the step is straight.');
    assert.equal(await text(page, 'Score'), '2 of 4 right (pixel right 3 of 4, decision value right 1 of 2)');

    // Show me shows the plot: counted as shown, not as wrong.
    await page.click('::-p-aria(Show me)');
    await settled(page);
    assert.equal(await text(page, 'Score'), '2 of 4 right (pixel right 3 of 4, decision value right 1 of 2); ' +
                                            '1 plot shown without an answer');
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

test('X and a click at once in Predict throw nothing', async () => {
  const page = await openPage(session, `#d=${encodeURIComponent('L 0 0 20 10')}&predict=1`);
  await page.focus('::-p-aria(Canvas)');
  await page.keyboard.press('x');
  await clickCanvas(page, 1, 479);
  await settled(page);
  await page.evaluate(() => 0);  // anything the page threw before it answered has reached the test
  assert.deepEqual(page.errors, []);
  await page.close();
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

test('New exercise on a 100 by 100 canvas is drawn on the exercise\'s own canvas, and its link says so', async () => {
  const page = await openPage(session, '#w=100&h=100&p=2&d=');
  await page.click('::-p-aria(New exercise)');
  await settled(page);
  assert.match(await statusText(page), /The canvas is set to 640×480, the exercise's size/);
  // Asked from plot 1, or a fill's from its first fill plot: the plots lie on the canvas.
  assert.match(await page.$eval('#plot-count', (o) => o.textContent), /^plot \d+ of [1-9]/);
  await page.click('::-p-aria(Share link)');
  await settled(page);
  assert.match(await page.$eval('::-p-aria([name="Link"][role="textbox"])', (f) => f.value), /#w=640&h=480&p=8&predict=1&ex=\d+$/);
  await page.close();
});

describe('nothing shows a plot before it is answered', () => {
  test('after plot 1 of an exercise, neither the page\'s text nor the hover line names a plot to come', async () => {
    const seed = seedOf('shallow line');
    const plots = plotsOf(exercise(seed).text);
    const page = await openPage(session, `#ex=${seed}`);
    await clickGrid(page, ...plots[0]);
    assert.match(await text(page, 'Feedback'), /^Right: plot 1 goes to/);
    // Every pixel still to come, but for the line's ends, which the task names.
    const [ends, later] = [[plots[0], plots[plots.length - 1]].map(String), plots.slice(1)];
    const shown = await page.evaluate(() => document.body.innerText);
    for (const pixel of later.filter((p) => !ends.includes(String(p))))
      assert.ok(!shown.includes(`(${pixel[0]}, ${pixel[1]})`), `plot (${pixel}) is named before it is shown`);
    assert.equal(await page.$$eval('#decision-table tbody tr', (rows) => rows.filter((r) => !r.hidden).length), 0);
    assert.match(await pointAt(page, plots[2]), /^\(\d+, \d+\): not plotted so far$/);
    assert.match(await pointAt(page, plots[0]), new RegExp(`last plotted at plot 1 of ${plots.length}`));
    // Jumping ahead asks first, and keeps answering if the learner says so.
    await page.click('::-p-aria(To end)');
    await page.click('::-p-aria(Keep answering)');
    await settled(page);
    assert.equal(await plotCount(page), `plot 1 of ${plots.length}`);
    await page.close();
  });

  test('a hand-drawn circle after a line answered to its end is asked from its plot 1, and scored alone', async () => {
    const page = await openPage(session, link('L 10 10 14 12', '&predict=1'));
    for (const pixel of plotsOf('L 10 10 14 12')) await clickGrid(page, ...pixel);
    assert.equal(await text(page, 'Score'), '5 of 5 right');
    await page.focus('::-p-aria(Canvas)');
    await page.keyboard.press('c');
    await clickGrid(page, 40, 30);
    await clickGrid(page, 43, 30);
    assert.equal(await plotCount(page), 'plot 0 of 24');
    assert.match(await text(page, 'Feedback'), /^Where does plot 1 go\?/);
    assert.equal(await text(page, 'Score'), '0 of 0 right');
    await clickGrid(page, 43, 30);
    assert.equal(await text(page, 'Score'), '1 of 1 right');
    await page.close();
  });

  test('Undo and Redo with Predict on give the drawing back, and ask nothing', async () => {
    const page = await openPage(session, link('L 0 0 7 3'));
    await page.focus('::-p-aria(Canvas)');
    await page.keyboard.press('p');
    await clickGrid(page, 30, 30);
    await page.click('::-p-aria([name="Predict"][role="checkbox"])');
    await page.click('::-p-aria(Undo)');
    await settled(page);
    await expectCanvasIs(page, 'L 0 0 7 3', ['--pixel-size=8']);
    const [shown, count] = (await plotCount(page)).match(/\d+/g).map(Number);
    assert.equal(shown, count);
    assert.doesNotMatch(await text(page, 'Feedback'), /Where does plot/);
    // The next click draws: it is no answer.
    await clickGrid(page, 20, 20);
    await page.click('::-p-aria(To start)');
    await settled(page);
    assert.equal(await plotCount(page), 'plot 0 of 1');
    await page.close();
  });

  test('the Decision value field is empty at each new question, and closed on a plot no value chooses', async () => {
    const page = await openPage(session, `#ex=${seedOf('shallow line')}`);
    const field = '::-p-aria([name="Decision value"][role="textbox"])';
    await page.type(field, '−12');
    await page.click('::-p-aria(New exercise)');
    await settled(page);
    assert.equal(await page.$eval(field, (box) => box.value), '');
    const fill = seedOf('fill');
    await page.goto(`${session.base}index.html#ex=${fill}`);
    await settled(page);
    assert.match(await text(page, 'Task'), /flood fill starts at the seed/);
    assert.deepEqual(await page.$eval(field, (box) => [box.disabled, box.placeholder]), [true, 'none here']);
    await page.close();
  });
});
