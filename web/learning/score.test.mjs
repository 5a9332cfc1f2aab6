// The score and the verdict of a prediction: pure, so tested without a page.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { answered, askFrom, newScore, reached, scoreFromKept, scoreKept, scoreText, showed, tally } from './score.js';
import { judge } from './verdict.js';

test('the score counts this action\'s answers, the pixel and the value apart, and the plots shown past them', () => {
  const score = newScore(3);
  reached(score, 3);
  answered(score, 4, { pixel: true, value: true });
  answered(score, 5, { pixel: true, value: false });
  answered(score, 6, { pixel: false, value: null });
  reached(score, 6);
  assert.deepEqual(tally(score), { answered: 3, right: 1, pixelRight: 2, valued: 2, valueRight: 1, shown: 0 });
  showed(score, 7);  // Show me: shown, never wrong
  reached(score, 7);
  assert.deepEqual(tally(score), { answered: 3, right: 1, pixelRight: 2, valued: 2, valueRight: 1, shown: 1 });
  reached(score, 10);  // To end: three more without an answer
  assert.equal(scoreText(tally(score)),
               '1 of 3 right (pixel right 2 of 3, decision value right 1 of 2); 4 plots shown without an answer');
  assert.equal(scoreText(tally(newScore(0))), '0 of 0 right');
});

test('a score kept with the work comes back the same, and odd kept scores do not', () => {
  const score = newScore(0);
  answered(score, 1, { pixel: true, value: null });
  showed(score, 2);
  reached(score, 2);
  askFrom(score, 0);
  reached(score, 2);
  const again = scoreFromKept(JSON.parse(JSON.stringify(scoreKept(score))), 30);
  assert.deepEqual(tally(again), tally(score));
  for (const odd of [null, 'x', { from: 0 }, { from: 0, revealed: 1, answers: 'no' }]) assert.equal(scoreFromKept(odd, 30), null);
});

test('a kept score holds only what its action of 30 plots can have', () => {
  const answers = (n) => Array.from({ length: n }, (_, i) => [i + 1, { pixel: true, value: null, shown: false }]);
  const tampered = [
    { from: 0, revealed: 2000000000000000, answers: answers(3) },  // plots shown past the last
    { from: -5, revealed: 3, answers: answers(3) },
    { from: 4, revealed: 3, answers: [] },                         // revealed before its start
    { from: 0, revealed: 30, answers: answers(200000) },           // more answers than plots
  ];
  for (const kept of tampered) assert.equal(scoreFromKept(kept, 30), null, JSON.stringify(kept).slice(0, 80));
  const beyond = scoreFromKept({ from: 0, revealed: 30, answers: [[31, { pixel: true }], [2, { pixel: true }]] }, 30);
  assert.deepEqual([...beyond.answers.keys()], [2]);  // an answer to plot 31 of 30 is dropped
  assert.equal(tally(beyond).right, 1);
});

// A line's words, as the program gives them.
const SECOND = { tool: 'line', major: 'x', d: '-2', step: 'straight', inc_straight: '4', inc_diagonal: '-6' };
const FIRST = { tool: 'line', major: 'x', inc_straight: '4', inc_diagonal: '-6' };
const FILL = { tool: 'fill', seed: '3,4' };
const CASES = [
  { name: 'the right pixel, no value', answer: [1, 0, null], words: SECOND, plot: [1, 0], right: true,
    text: 'Right: plot 2 goes to (1, 0): d = −2 before this step is below 0, so the step is straight.' },
  { name: 'the right pixel, the wrong value', answer: [1, 0, 2], words: SECOND, plot: [1, 0], right: false,
    text: 'Pixel right, value wrong: plot 2 goes to (1, 0); the decision value is −2, not 2: d = −2 before this ' +
          'step is below 0, so the step is straight.' },
  { name: 'the wrong pixel, the right value', answer: [1, 1, -2], words: SECOND, plot: [1, 0], right: false,
    text: 'Pixel wrong, value right: plot 2 goes to (1, 0), not (1, 1); the decision value is −2: d = −2 before ' +
          'this step is below 0, so the step is straight.' },
  { name: 'both wrong', answer: [1, 1, 5], words: SECOND, plot: [1, 0], right: false,
    text: 'Wrong: plot 2 goes to (1, 0), not (1, 1); the decision value is −2, not 5: d = −2 before this step is ' +
          'below 0, so the step is straight.' },
  { name: 'a line\'s first pixel and its first decision value', answer: [0, 0, -1], words: FIRST, plot: [0, 0],
    right: true, text: 'Right: plot 2 goes to (0, 0); it is the first pixel, and the first decision value, tested ' +
                       'next, is −1: it is where the line starts.' },
  { name: 'a fill plot, with a value typed all the same', answer: [3, 4, 7], words: FILL, plot: [3, 4], right: true,
    text: 'Right: plot 2 goes to (3, 4); it is chosen by no decision value (you said 7): the seed (3, 4) is taken ' +
          'from the stack, the last one pushed.' },
];
for (const c of CASES) {
  test(`a verdict: ${c.name}`, () => {
    const [x, y, guess] = c.answer;
    const verdict = judge({ k: 2, x, y, guess, plot: c.plot, words: c.words });
    assert.equal(verdict.right, c.right);
    assert.equal(verdict.text, c.text);
  });
}
