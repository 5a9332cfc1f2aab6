// Stored work is read as a link is: anything the page cannot hold or show
// is named, never opened.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { checkedWork, rescued } from './kept-work.js';

const limits = { maxSide: 16384, fits: (w, h) => (w * h > 1e8 ? `A canvas of ${w}×${h} needs too much.` : '') };
const GOOD = { text: 'L 0 0 5 5\n', drawn: true, recording: 'QUORL-RECORD 640x480 2\nP 1 1\n', width: 640, height: 480,
               pixelSize: 2, entry: 'abc', savedAt: 5 };

test('good work comes back with the fields the page uses', () => {
  assert.deepEqual(checkedWork(GOOD, limits).work, { text: 'L 0 0 5 5\n', drawn: true,
    recording: 'QUORL-RECORD 640x480 2\nP 1 1\n', width: 640, height: 480, pixelSize: 2, entry: 'abc',
    predict: null, exercise: null, embedOf: null });
  assert.equal(checkedWork({ ...GOOD, drawn: false, recording: 7 }, limits).work.recording, '');
});

const BAD = [
  ['a string', 'work', 'it is not a record of work'],
  ['a number', 42, 'it is not a record of work'],
  ['an array', [GOOD], 'it is not a record of work'],
  ['null', null, 'it is not a record of work'],
  ['a text that is a number', { ...GOOD, text: 12 }, 'its text is not text'],
  ['no word on drawing', { ...GOOD, drawn: 'yes' }, 'it does not say whether the canvas was drawn on'],
  ['a drawing that is not text', { ...GOOD, recording: {} }, 'its drawing is not text'],
  ['a canvas of 10⁹ a side', { ...GOOD, width: 1e9, height: 1e9 },
   'its canvas of 1000000000×1000000000 is not one the program draws (1 to 16384 a side)'],
  ['a width that is text', { ...GOOD, width: '640' }, 'its width is the text "640", not a number'],
  ['no height', { ...GOOD, height: undefined }, 'its height is of type undefined, not a number'],
  ['a height of null', { ...GOOD, height: null }, 'its height is null, not a number'],
  ['a fractional height', { ...GOOD, height: 4.5 }, 'its height 4.5 is not a whole number'],
  ['a width of 0', { ...GOOD, width: 0 }, 'its canvas of 0×480 is not one the program draws (1 to 16384 a side)'],
  ['pixel size 3', { ...GOOD, pixelSize: 3 }, 'its pixel size 3 is neither 2 nor 8'],
  ['more than this browser holds', { ...GOOD, width: 16000, height: 16000 }, 'A canvas of 16000×16000 needs too much.'],
];
for (const [name, value, problem] of BAD) {
  test(`stored work refused: ${name}`, () => assert.deepEqual(checkedWork(value, limits), { problem }));
}

test('what can be saved of refused work: its drawing, its text, or what it holds', () => {
  assert.equal(rescued({ ...GOOD, width: 1e9 }), GOOD.recording);
  assert.equal(rescued({ text: 'P 1 1\n', recording: 5 }), 'P 1 1\n');
  assert.equal(rescued(42), '42');
  assert.equal(rescued(undefined), 'undefined');
});
