// The Code panel: the program's own C++ for the plot shown, the line that
// plotted and the decision that chose it highlighted as the trace says.
import { after, before } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { clickGrid, openPage, renderer, settled, startBrowser, test } from '../harness.mjs';

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session.close(); });

const link = (d, more = '') => `#p=8${more}&d=${encodeURIComponent(d)}`;

// The test of the line's straight step, as src/tools/line.cpp writes it.
const STRAIGHT_TEST = 'if (d < 0 || (d == 0 && tieStraight))';

// Each plot's words from the program's trace.
function traced(descriptor) {
  const out = execFileSync(renderer, ['-', '--trace', '--explain', '--pixel-size=8'], { input: descriptor }).toString();
  return out.trim().split('\n').map((line) => Object.fromEntries(line.split(' ').slice(5).map((w) => w.split('='))));
}

// What the Code region shows: the line that plotted, the decision's lines
// (as text), every line marked current, and the variables.
const codeShown = (page) => page.$eval('::-p-aria([name="Code"][role="region"])', (region) => {
  const line = (li) => li.querySelector('code').textContent.trim();
  const plotted = region.querySelector('.plotted');
  return {
    plotted: plotted ? Number(plotted.dataset.line) : null,
    decided: [...region.querySelectorAll('.decided')].map(line),
    current: region.querySelectorAll('[aria-current]').length,
    variables: Object.fromEntries([...region.querySelectorAll('dt')].map((dt) => [dt.textContent, dt.nextElementSibling.textContent])),
  };
});

async function stepForward(page, button) {
  await button.click();
  await settled(page);
  await page.waitForFunction(() => document.querySelector('#code .plotted') || !document.querySelector('#code li'));
}

test('stepping a line moves the highlight between the straight and the diagonal branch, as the trace says', async () => {
  const descriptor = 'L 0 0 5 2';  // straight, diagonal, straight, diagonal, straight
  const plots = traced(descriptor);
  assert.deepEqual(plots.map((w) => w.step ?? 'first'), ['first', 'straight', 'diagonal', 'straight', 'diagonal', 'straight']);
  const page = await openPage(session, link(descriptor));
  await page.click('::-p-aria(To start)');
  await settled(page);
  assert.equal((await codeShown(page)).current, 0);
  // Found by name once: Firefox takes a good part of a second for each search.
  const forward = await page.$('::-p-aria(Step forward)');
  for (const [k, words] of plots.entries()) {
    await stepForward(page, forward);
    const shown = await codeShown(page);
    assert.equal(`src/tools/line.cpp:${shown.plotted}`, words.src, `plot ${k + 1}`);
    assert.equal(shown.variables.i, words.i, `plot ${k + 1}`);
    const tests = shown.decided.filter((text) => /^(if|\} else)/.test(text));
    if (!words.step) assert.deepEqual(tests, [], 'the first pixel: no decision');
    else if (words.step === 'straight') assert.deepEqual(tests.map((t) => t.split(' {')[0]), [STRAIGHT_TEST], `plot ${k + 1}`);
    else assert.deepEqual(tests.map((t) => t.split(' {')[0]), [STRAIGHT_TEST, '} else'], `plot ${k + 1}`);
    assert.equal(shown.current, shown.decided.length + 1);
  }
  // Back again: the highlight follows.
  await page.click('::-p-aria(Step back)');
  await settled(page);
  await page.waitForFunction((src) => `src/tools/line.cpp:${document.querySelector('#code .plotted')?.dataset.line}` === src, {},
                             plots.at(-2).src);
  await page.close();
});

test('with Predict on, the values are those of the plots answered, never of the plot asked', async () => {
  const plots = traced('L 0 0 7 3');
  const page = await openPage(session, link('L 0 0 7 3', '&predict=1'));
  let shown = await codeShown(page);
  assert.deepEqual([shown.current, shown.variables], [0, {}]);
  await clickGrid(page, 0, 0);  // plot 1, answered
  await page.waitForFunction(() => document.querySelector('#code .plotted'));
  shown = await codeShown(page);
  assert.equal(shown.variables.i, '0');
  assert.equal(shown.variables.d, 'not tested yet: the walk\'s first pixel');
  assert.equal(`src/tools/line.cpp:${shown.plotted}`, plots[0].src);
  await clickGrid(page, 1, 0);  // plot 2
  await page.waitForFunction(() => document.querySelector('#code dd')?.textContent === '1');
  shown = await codeShown(page);
  assert.match(shown.variables.d, /^−1 tested/);
  await page.close();
});

test('the code that only serves the window is folded under its comment, and opens', async () => {
  const page = await openPage(session, link('L 0 0 10 4'));
  await page.waitForFunction(() => document.querySelector('#code .plotted'));
  const fold = '::-p-aria([name="Code"][role="region"]) >>> details.fold';
  assert.equal(await page.$eval(fold, (d) => d.open), false);
  assert.match(await page.$eval(fold, (d) => d.querySelector('summary').textContent),
               /^only the steps whose pixel lies in the window are walked, from step first to step last\. \(lines \d+–\d+\)$/);
  await page.click(`${fold} > summary`);
  assert.equal(await page.$eval(fold, (d) => d.open), true);
  assert.match(await page.$eval(fold, (d) => d.innerText), /visibleCols\(\)/);
  await page.close();
});

test('at phone width the code scrolls in its own box, the line that plotted in view', async () => {
  const page = await session.newPage();
  await page.setViewport({ width: 390, height: 844 });
  await page.goto(`${session.base}index.html${link('C 40 30 20')}`);
  await settled(page);
  await page.$eval('::-p-aria([name="Plot"][role="slider"])', (slider) => {
    slider.value = '60';
    slider.dispatchEvent(new Event('input'));
  });
  await settled(page);
  await page.waitForFunction(() => document.querySelector('#code .plotted'));
  const fit = await page.$eval('#code-box', (box) => {
    const line = box.querySelector('.plotted').getBoundingClientRect(), view = box.getBoundingClientRect();
    return { pageWidth: document.documentElement.scrollWidth, inView: line.top >= view.top - 1 && line.bottom <= view.bottom + 1,
             boxWidth: Math.round(view.right), width: innerWidth };
  });
  // WebKit's window has a minimum width above a phone's: measure against the view.
  assert.ok(fit.pageWidth <= fit.width, `the page is ${fit.pageWidth} px wide in a ${fit.width} px view`);
  assert.ok(fit.boxWidth <= fit.width, `the code box reaches ${fit.boxWidth} px in a ${fit.width} px view`);
  assert.ok(fit.inView, 'the line that plotted is in view in the code box');
  await page.close();
});
