// Whether a learner's answer about a plot is right, and why the program
// plotted where it did, in the algorithm's terms, from the program's own
// words for the plot (never a second copy of the algorithm).
import { at, num, wholeNumber } from '../common/words.js';
import { algorithmOf } from './algorithms/index.js';

// Why the program plotted there, in its algorithm's words.
export function because(words) {
  const algorithm = algorithmOf(words.tool);
  return algorithm ? algorithm.because(words) : 'the program plots it next';
}

// The decision values that count as right for a plot (its own d and p, or
// at a line's first pixel, the first decision value); none where no
// decision value chooses it.
export function valuesFor(words) {
  const algorithm = algorithmOf(words.tool);
  return algorithm && algorithm.values ? algorithm.values(words) : [];
}

// Whether a decision value chooses the plots of a tool.
export const hasDecisionValue = (tool) => Boolean(algorithmOf(tool) && algorithmOf(tool).decided);

// A decision value as a learner typed it for a plot of the tool, or null
// when it is not one; and how such a value is written, for the learner.
export function readValue(tool, text) {
  const algorithm = algorithmOf(tool);
  return algorithm && algorithm.readValue ? algorithm.readValue(text) : wholeNumber(text);
}
export function valueForm(tool) {
  const algorithm = algorithmOf(tool);
  return algorithm && algorithm.valueForm ? algorithm.valueForm : 'a whole number, such as −3 or 12';
}

// The value tested for a plot, as the verdict says it ("−3 (p = −2)"), or
// null where the plot is the first of a walk, which no value chose.
function testedText(words) {
  const algorithm = algorithmOf(words.tool);
  if (algorithm && algorithm.tested) return algorithm.tested(words);
  if (words.d === undefined) return null;
  return `${num(words.d)}${words.p !== undefined ? ` (p = ${num(words.p)})` : ''}`;
}

// The verdict on "plot k goes to (x, y)", with the decision value guessed
// (null for none), against the program's plot [x, y, ...] and its words:
// the pixel and the value judged apart.
export function judge({ k, x, y, guess, plot, words }) {
  const pixel = plot[0] === x && plot[1] === y;
  const values = valuesFor(words);
  const value = guess === null || !values.length ? null : values.includes(guess);
  const right = pixel && value !== false;
  const opening = right ? 'Right' : value === null || (!pixel && !value) ? 'Wrong'
    : pixel ? 'Pixel right, value wrong' : 'Pixel wrong, value right';
  let said = `${opening}: plot ${k} goes to ${at(plot)}${pixel ? '' : `, not ${at(x, y)}`}`;
  if (guess !== null) {
    if (!values.length) {
      said += `; it is chosen by no decision value (you said ${num(guess)})`;
    } else if (testedText(words) === null) {
      said += `; it is the first pixel, and the first decision value, tested next, is ${num(values[0])}` +
              (value ? '' : `, not ${num(guess)}`);
    } else {
      said += `; the decision value is ${testedText(words)}` + (value ? '' : `, not ${num(guess)}`);
    }
  }
  return { right, pixel, value, text: `${said}: ${because(words)}.` };
}
