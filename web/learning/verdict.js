// Whether a learner's answer about a plot is right, and why the program
// plotted where it did, in the algorithm's terms, from the program's own
// words for the plot (never a second copy of the algorithm).
import { at, num } from '../common/words.js';
import { SYMMETRIC } from './shapes.js';
import { firstDecision } from './task.js';

// Why the program plotted there.
export function because(w) {
  switch (w.tool) {
    case 'line': case 'polyline': case 'rectangle':
      if (w.d === undefined) return `it is where the ${w.tool === 'rectangle' ? 'row' : 'line'} starts`;
      return Number(w.d) < 0 ? `d = ${num(w.d)} before this step is below 0, so the step is straight`
        : `d = ${num(w.d)} before this step is ${Number(w.d) === 0 ? '0, a tie, which steps' : 'above 0, so the step is'} diagonal`;
    case 'circle':
      return `the pass (x, y) = (${w.x}, ${w.y}) plots its symmetric point ${w.point} of 8, ` +
             `${SYMMETRIC[Number(w.point) - 1][1]}; d = ${num(w.d)} (p = ${num(w.p)})`;
    case 'fill':
      return w.run ? `the run grows to the ${w.run} of the seed ${at(w.seed)}`
        : `the seed ${at(w.seed)} is taken from the stack, the last one pushed`;
    case 'airbrush': return `the airbrush visits the columns from the left, each from the bottom up (distance ${w.distance})`;
    case 'point': return 'the click plots its own grid pixel';
    default: return 'the program plots it next';
  }
}

// The decision values that count as right for a plot: its own d (and p),
// or at a line's first pixel, the first decision value.
export function valuesFor(words) {
  if (words.d !== undefined) return [Number(words.d), ...(words.p !== undefined ? [Number(words.p)] : [])];
  const first = firstDecision(words);
  return first === null ? [] : [first];
}

// The tools whose plots no decision value chooses.
const UNDECIDED = new Set(['point', 'fill', 'airbrush']);
export const hasDecisionValue = (tool) => Boolean(tool) && !UNDECIDED.has(tool);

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
    } else if (words.d === undefined) {
      said += `; it is the first pixel, and the first decision value, tested next, is ${num(values[0])}` +
              (value ? '' : `, not ${num(guess)}`);
    } else {
      said += `; the decision value is ${num(words.d)}${words.p !== undefined ? ` (p = ${num(words.p)})` : ''}` +
              (value ? '' : `, not ${num(guess)}`);
    }
  }
  return { right, pixel, value, text: `${said}: ${because(words)}.` };
}
