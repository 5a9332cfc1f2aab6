// Learning by answering: with Predict on, the next plot is shown only once
// the learner has said where it goes, by clicking its grid pixel (or with
// the keyboard cursor and Enter), and for a line or a circle, if they like,
// the decision value it is chosen by. Each answer is checked against the
// program's own plot and reason, said at once, and counted.
import { SYMMETRIC } from './shapes.js';

const at = (x, y) => `(${x}, ${y})`;

// Why the program plotted there, in the algorithm's terms, from its words.
export function because(w) {
  switch (w.tool) {
    case 'line': case 'polyline': case 'rectangle':
      if (w.d === undefined) return `it is where the ${w.tool === 'rectangle' ? 'row' : 'line'} starts`;
      return Number(w.d) < 0 ? `d = ${w.d} before this step is below 0, so the step is straight`
        : `d = ${w.d} before this step is ${Number(w.d) === 0 ? '0, a tie, which steps' : 'above 0, so the step is'} diagonal`;
    case 'circle':
      return `the pass (x, y) = (${w.x}, ${w.y}) plots its symmetric point ${w.point} of 8, ` +
             `${SYMMETRIC[Number(w.point) - 1][1]}; d = ${w.d} (p = ${w.p})`;
    case 'fill':
      return w.run ? `the run grows to the ${w.run} of the seed (${w.seed.replace(',', ', ')})`
        : `the seed (${w.seed.replace(',', ', ')}) is taken from the stack, the last one pushed`;
    case 'airbrush': return `the airbrush visits the columns from the left, each from the bottom up (distance ${w.distance})`;
    case 'point': return 'the click plots its own grid pixel';
    default: return 'the program plots it next';
  }
}

export function createPredict({ timeline, request, told }) {
  const $ = (id) => document.getElementById(id);
  const box = $('predict'), value = $('decision'), feedback = $('feedback'), score = $('score');
  let answers = new Map();  // plot -> answered right
  let generation = -1;

  function counted() {
    if (generation !== timeline.generation) {
      generation = timeline.generation;
      answers = new Map();
    }
    return answers;
  }

  function showScore() {
    const all = [...counted().values()];
    score.textContent = box.checked ? `${all.filter(Boolean).length} of ${all.length} right` : '';
  }

  // The plot the learner is asked about next, or 0.
  function asked() {
    if (!box.checked || timeline.playing) return 0;
    const k = timeline.target + 1;
    return k <= timeline.count && !counted().has(k) ? k : 0;
  }

  // Asks about the next plot, unless an answer's feedback is being read.
  let asking = 0;
  function prompt() {
    const k = asked();
    if (k && k !== asking) feedback.textContent = `Where does plot ${k} go? Click its grid pixel, or move the ` +
                                                  'cursor there and press Enter. Show me skips it.';
    asking = k;
    showScore();
  }

  // The program's plot k and its reason; the canvas then shows it.
  async function reveal(k) {
    const answer = await request({ type: 'reason', k });
    told(answer);
    return { plot: answer.plot, words: answer.words };
  }

  box.addEventListener('change', () => {
    feedback.textContent = '';
    prompt();
  });
  $('show-me').addEventListener('click', async () => {
    const k = asked();
    if (!k) return;
    const { plot, words } = await reveal(k);
    if (!plot || !words) return;
    counted().set(k, false);
    feedback.textContent = `Shown: plot ${k} goes to ${at(plot[0], plot[1])}: ${because(words)}.`;
    showScore();
  });

  return {
    get on() { return box.checked; },
    set on(yes) {
      box.checked = yes;
      prompt();
    },
    asked,
    prompt,
    // The learner says plot k goes to grid pixel (x, y).
    async answer(x, y) {
      const k = asked();
      if (!k) return;
      const typed = value.value.trim();
      const { plot, words } = await reveal(k);
      // The timeline moved on meanwhile (a key cleared the canvas): nothing to score.
      if (!plot || !words) {
        prompt();
        return;
      }
      const rightPixel = plot[0] === x && plot[1] === y;
      const d = words.d === undefined ? null : Number(words.d);
      const guess = typed === '' ? null : Number(typed);
      const rightValue = guess === null || guess === d || (words.p !== undefined && guess === Number(words.p));
      const right = rightPixel && rightValue;
      counted().set(k, right);
      let said = right ? `Right: plot ${k} goes to ${at(x, y)}` : `Wrong: plot ${k} goes to ${at(plot[0], plot[1])}` +
                 (rightPixel ? '' : `, not ${at(x, y)}`);
      if (guess !== null) {
        said += d === null ? `; it is the first pixel, chosen by no decision value (you said ${guess})`
          : `; the decision value is ${d}${words.p !== undefined ? ` (p = ${words.p})` : ''}` +
            (rightValue ? '' : `, not ${guess}`);
      }
      feedback.textContent = `${said}: ${because(words)}.`;
      value.value = '';
      showScore();
    },
    // A step forward asked for: with Predict on, only once the next plot
    // is answered (the slider and To end move freely).
    mayStep() {
      if (!asked()) return true;
      prompt();
      return false;
    },
  };
}
