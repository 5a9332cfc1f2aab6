// The score and the verdict of a prediction: pure, so tested without a page.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { answered, newScore, reached, scoreText, tally } from './score.js';
import { judge } from './verdict.js';

test('the score counts answers from where asking began, and the plots shown past them', () => {
  const score = newScore(3);
  reached(score, 3);
  answered(score, 4, true);
  answered(score, 5, false);
  reached(score, 5);
  assert.deepEqual(tally(score), { right: 1, answered: 2, shown: 0 });
  reached(score, 9);  // To end: four more without an answer
  assert.deepEqual(tally(score), { right: 1, answered: 2, shown: 4 });
  assert.equal(scoreText(tally(score)), '1 of 2 right; 4 plots shown without an answer');
  assert.equal(scoreText(tally(newScore(0))), '0 of 0 right');
});

// A line's words, as the program gives them.
const SECOND = { tool: 'line', major: 'x', d: '-2', step: 'straight', inc_straight: '4', inc_diagonal: '-6' };
const FIRST = { tool: 'line', major: 'x', inc_straight: '4', inc_diagonal: '-6' };
const CASES = [
  { name: 'the right pixel, no value', answer: [1, 0, null], words: SECOND, plot: [1, 0], right: true,
    text: 'Right: plot 2 goes to (1, 0): d = −2 before this step is below 0, so the step is straight.' },
  { name: 'the right pixel, the wrong value', answer: [1, 0, 2], words: SECOND, plot: [1, 0], right: false,
    text: 'Wrong: plot 2 goes to (1, 0); the decision value is −2, not 2: d = −2 before this step is below 0, so ' +
          'the step is straight.' },
  { name: 'the wrong pixel', answer: [1, 1, -2], words: SECOND, plot: [1, 0], right: false,
    text: 'Wrong: plot 2 goes to (1, 0), not (1, 1); the decision value is −2: d = −2 before this step is below ' +
          '0, so the step is straight.' },
  { name: 'a line\'s first pixel and its first decision value', answer: [0, 0, -1], words: FIRST, plot: [0, 0],
    right: true, text: 'Right: plot 2 goes to (0, 0); it is the first pixel, and the first decision value, tested ' +
                       'next, is −1: it is where the line starts.' },
];
for (const c of CASES) {
  test(`a verdict: ${c.name}`, () => {
    const [x, y, guess] = c.answer;
    const verdict = judge({ k: 2, x, y, guess, plot: c.plot, words: c.words });
    assert.equal(verdict.right, c.right);
    assert.equal(verdict.text, c.text);
  });
}
