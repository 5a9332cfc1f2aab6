// The descriptor editor and the files around it: what the user types is
// theirs, a text the page puts in can be taken back, a broken descriptor
// shows the checker's findings, and only text opens.
import { after, before, describe } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { spawnSync } from 'node:child_process';
import { canvasPixels, clickCanvas, dragCanvas, expectCanvasIs, openPage, renderer, scratch, settled, startBrowser,
         test, typeInBursts, typeInto } from '../harness.mjs';

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session.close(); });

const editorState = (page) => page.$eval('::-p-aria([name="Descriptor"][role="textbox"])', (e) =>
  ({ value: e.value, start: e.selectionStart, end: e.selectionEnd, focused: document.activeElement === e }));

describe('what you type is yours', () => {
  test('bursts of typing with pauses keep every character, in the middle of a line too', async () => {
    const page = await openPage(session);
    await page.click('::-p-aria([name="Descriptor"][role="textbox"])');
    await typeInBursts(page, ['L 10 10 100 60\n', 'C 50 50 10\n']);
    assert.deepEqual(await editorState(page), { value: 'L 10 10 100 60\nC 50 50 10\n', start: 26, end: 26, focused: true });
    // Back into the first line's second number, and on, while replays answer.
    await typeInBursts(page, [async () => {
      await page.keyboard.down('Control');
      await page.keyboard.press('Home');
      await page.keyboard.up('Control');
      for (let i = 0; i < 4; ++i) await page.keyboard.press('ArrowRight');
    }, '5', ' 3', () => page.keyboard.press('End'), ' ', 'COLOR 2']);
    const state = await editorState(page);
    assert.equal(state.value, 'L 105 3 10 100 60 COLOR 2\nC 50 50 10\n');
    assert.equal(state.start, 'L 105 3 10 100 60 COLOR 2'.length);
    assert.equal(state.end, state.start);
    await settled(page);
    await expectCanvasIs(page, state.value);
    await page.close();
  });

  // Text put in on the user's behalf goes back with the editor's own undo.
  for (const [name, act] of [
    ['Drawing to descriptor', (page) => page.click('::-p-aria(Drawing to descriptor)')],
    ['an example', (page) => page.select('::-p-aria([name="Example"][role="combobox"])', 'face.desc')],
  ]) {
    test(`${name} replacing the text is undone by the editor's undo`, async () => {
      const page = await openPage(session);
      await page.click('::-p-aria([name="Descriptor"][role="textbox"])');
      await page.keyboard.type('L 0 0 30 10\n');
      await settled(page);
      await page.focus('::-p-aria(Canvas)');
      await page.keyboard.press('p');  // a point drawn by hand: the drawing is not the text
      await clickCanvas(page, 100, 100);
      await settled(page);
      await act(page);
      await settled(page);
      assert.notEqual((await editorState(page)).value, 'L 0 0 30 10\n');
      await page.focus('::-p-aria([name="Descriptor"][role="textbox"])');
      await page.keyboard.down('Control');
      await page.keyboard.press('z');
      await page.keyboard.up('Control');
      await settled(page);
      assert.equal((await editorState(page)).value, 'L 0 0 30 10\n');
      await expectCanvasIs(page, 'L 0 0 30 10\n');
      await page.close();
    });
  }
});

test('a drawing taken into the editor redraws the canvas exactly', async () => {
  const page = await openPage(session);
  await page.focus('::-p-aria(Canvas)');
  for (const key of ['2', 'c']) await page.keyboard.press(key);
  await clickCanvas(page, 300, 200);
  await clickCanvas(page, 350, 230);
  for (const key of ['3', 'f']) await page.keyboard.press(key);
  await clickCanvas(page, 300, 200);
  await page.keyboard.press('a');
  await dragCanvas(page, [[500, 300], [510, 305], [530, 310]]);
  await page.keyboard.press('y');
  for (const [x, y] of [[10, 400], [100, 450], [200, 400]]) await clickCanvas(page, x, y);
  await settled(page);
  const drawn = await canvasPixels(page);
  await page.click('::-p-aria(Drawing to descriptor)');
  await settled(page);
  const text = await page.$eval('::-p-aria([name="Descriptor"][role="textbox"])', (editor) => editor.value);
  assert.match(text, /^QUORL-RECORD 640x480 2\n/);
  assert.ok(await canvasPixels(page) === drawn, text);
  await expectCanvasIs(page, text);
  await page.close();
});

test('a broken descriptor shows the findings of --check', async () => {
  const page = await openPage(session);
  const text = 'P 1 1\nCOLOR 12\nP 5 7P 8 8\n  L 0 0 five 5\n';
  await typeInto(page, 'Descriptor', text);
  await settled(page);
  await page.waitForFunction(() => document.querySelectorAll('[aria-label="Findings"] li').length > 0);
  const shown = await page.$$eval('::-p-aria(Findings) >>> li', (items) => items.map((item) => item.textContent));
  const cli = spawnSync(renderer, ['--check', '-'], { input: text, encoding: 'utf8' });
  const expected = cli.stderr.trim().split('\n').map((line) => line.replace(/^standard input:/, ''));
  assert.deepEqual(shown, expected);
  assert.equal(shown[shown.length - 1], '4:9: error: "five" is not a number: the replay ends here and the "L" record is not drawn');
  await page.close();
});

test('a file that is not text is refused with a message', async () => {
  const page = await openPage(session);
  const binary = path.join(scratch, 'picture.desc');
  fs.writeFileSync(binary, Buffer.from([0x89, 0x50, 0x4e, 0x47, 0, 0, 0, 13]));
  const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('::-p-aria(Open)')]);
  await chooser.accept([binary]);
  await page.waitForFunction(() => document.querySelector('[role=status]').textContent.includes('not a text file'));
  assert.equal(await page.$eval('::-p-aria([name="Descriptor"][role="textbox"])', (editor) => editor.value), '');
  await page.close();
});

test('an example chosen again after its text was edited is put in again', async () => {
  const page = await openPage(session);
  const house = fs.readFileSync(new URL('../../../examples/house.desc', import.meta.url), 'utf8');
  const chooseHouse = async () => {
    await page.focus('::-p-aria([name="Example"][role="combobox"])');
    await page.keyboard.press('h');  // the keyboard chooses as a hand does
    await settled(page);
  };
  await chooseHouse();
  assert.equal((await editorState(page)).value, house);
  await page.focus('::-p-aria([name="Descriptor"][role="textbox"])');
  await page.keyboard.down('Control');
  await page.keyboard.press('a');
  await page.keyboard.up('Control');
  await page.keyboard.type('P 1 1\n');
  await settled(page);
  assert.equal(await page.$eval('::-p-aria([name="Example"][role="combobox"])', (s) => s.value), '');
  await chooseHouse();
  assert.equal((await editorState(page)).value, house);
  await expectCanvasIs(page, house);
  await page.close();
});
