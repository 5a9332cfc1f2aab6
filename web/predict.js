// Learning by answering: with Predict on, each new action starts at its
// plot 0 and the next plot is shown only once the learner has said where it
// goes, by clicking its grid pixel (a tap marks it, a second tap or Answer
// confirms), or with the keyboard cursor and Enter; and for a line or a
// circle, if they like, the decision value it is chosen by. Each answer is
// checked against the program's own plot and reason, said at once, and
// counted; plots shown without an answer (To end, the slider) are counted
// as shown.
import { num, wholeNumber } from './numbers.js';
import { outline } from './overlay.js';
import { SYMMETRIC } from './shapes.js';
import { firstDecision } from './task.js';

const at = (x, y) => `(${x}, ${y})`;

// Whether the learner uses a touch screen: its texts then name taps.
let touching = matchMedia('(pointer: coarse)').matches || navigator.maxTouchPoints > 0;
export const touchScreen = () => touching;
export const clickWord = () => (touching ? 'tap' : 'click');

// Why the program plotted there, in the algorithm's terms, from its words.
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
      return w.run ? `the run grows to the ${w.run} of the seed (${w.seed.replace(',', ', ')})`
        : `the seed (${w.seed.replace(',', ', ')}) is taken from the stack, the last one pushed`;
    case 'airbrush': return `the airbrush visits the columns from the left, each from the bottom up (distance ${w.distance})`;
    case 'point': return 'the click plots its own grid pixel';
    default: return 'the program plots it next';
  }
}

// The decision values that count as right for a plot: its own d (and p),
// or at a line's first pixel, the first decision value.
function valuesFor(words) {
  if (words.d !== undefined) return [Number(words.d), ...(words.p !== undefined ? [Number(words.p)] : [])];
  const first = firstDecision(words);
  return first === null ? [] : [first];
}

// answered({ plot, right }): each answer, as it is counted.
export function createPredict({ timeline, request, told, layout, answered = () => {} }) {
  const $ = (id) => document.getElementById(id);
  const box = $('predict'), value = $('decision'), feedback = $('feedback'), score = $('score');
  const pickBox = $('pick'), answerButton = $('answer');
  let answers = new Map();  // plot -> answered right
  let generation = -1;
  let from = 0;             // plots before asking began: never counted
  let revealed = 0;         // the furthest plot shown since
  let picked = null;        // a grid pixel tapped, awaiting confirmation
  let began = 0, lastAnswer = 0;  // when asking began, and the last answer came

  function counted() {
    if (generation !== timeline.generation) {
      generation = timeline.generation;
      answers = new Map();
      from = revealed = timeline.position;
      unpick();
    }
    return answers;
  }

  function tally() {
    const all = [...counted().values()];
    return { right: all.filter(Boolean).length, answered: all.length, shown: Math.max(0, revealed - from - all.length),
             done: box.checked && timeline.count > 0 && timeline.position === timeline.count,
             milliseconds: lastAnswer > began ? lastAnswer - began : 0 };
  }

  function showScore() {
    const t = tally();
    score.textContent = !box.checked ? '' : `${t.right} of ${t.answered} right` +
      (t.shown ? `; ${t.shown} plot${t.shown === 1 ? '' : 's'} shown without an answer` : '');
  }

  function counts(k, right) {
    counted().set(k, right);
    lastAnswer = performance.now();
    answered({ plot: k, right, score: tally() });
  }

  // The plot the learner is asked about next, or 0.
  function asked() {
    if (!box.checked || timeline.playing) return 0;
    const k = timeline.target + 1;
    return k <= timeline.count && !counted().has(k) ? k : 0;
  }

  function unpick() {
    picked = null;
    pickBox.hidden = true;
    answerButton.disabled = true;
  }

  // Asks about the next plot, unless an answer's feedback is being read.
  let asking = 0;
  function prompt() {
    counted();
    document.body.classList.toggle('predicting', box.checked);
    if (box.checked && !timeline.playing) revealed = Math.max(revealed, timeline.position);
    const k = asked();
    if (k && k !== asking) {
      feedback.textContent = touching ? `Where does plot ${k} go? Tap its grid pixel, then tap it again or press Answer.`
        : `Where does plot ${k} go? Click its grid pixel, or move the cursor there and press Enter. Show me skips it.`;
    }
    if (!k) unpick();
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
    from = revealed = timeline.position;
    prompt();
  });
  $('show-me').addEventListener('click', async () => {
    const k = asked();
    if (!k) return;
    const { plot, words } = await reveal(k);
    if (!plot || !words) return;
    counts(k, false);
    feedback.textContent = `Shown: plot ${k} goes to ${at(plot[0], plot[1])}: ${because(words)}.`;
    prompt();
  });

  // The learner says plot k goes to grid pixel (x, y).
  async function answer(x, y) {
    const k = asked();
    if (!k) return;
    const typed = value.value.trim();
    const guess = typed === '' ? null : wholeNumber(typed);
    if (typed !== '' && guess === null) {
      feedback.textContent = `A decision value is a whole number, such as −3 or 12: “${typed.slice(0, 20)}” is ` +
                             'not one. Nothing was scored: correct it, or empty the field, and answer again.';
      return;
    }
    unpick();
    const { plot, words } = await reveal(k);
    // The timeline moved on meanwhile (a key cleared the canvas): nothing to score.
    if (!plot || !words) {
      prompt();
      return;
    }
    const rightPixel = plot[0] === x && plot[1] === y;
    const values = valuesFor(words);
    const rightValue = guess === null || values.includes(guess);
    const right = rightPixel && rightValue;
    counts(k, right);
    let said = right ? `Right: plot ${k} goes to ${at(x, y)}` : `Wrong: plot ${k} goes to ${at(plot[0], plot[1])}` +
               (rightPixel ? '' : `, not ${at(x, y)}`);
    if (guess !== null) {
      if (words.d === undefined) {
        said += values.length ? `; it is the first pixel, and the first decision value, tested next, is ` +
                                `${num(values[0])}${rightValue ? '' : `, not ${num(guess)}`}`
          : `; it is chosen by no decision value (you said ${num(guess)})`;
      } else {
        said += `; the decision value is ${num(words.d)}${words.p !== undefined ? ` (p = ${num(words.p)})` : ''}` +
                (rightValue ? '' : `, not ${num(guess)}`);
      }
    }
    feedback.textContent = `${said}: ${because(words)}.`;
    value.value = '';
    prompt();
  }

  // A tap marks a pixel; the same pixel tapped again, or Answer, answers.
  function pick(x, y, touch) {
    if (touch) touching = true;
    if (!touch) return answer(x, y);
    if (picked && picked.x === x && picked.y === y) return answer(x, y);
    picked = { x, y };
    outline(pickBox, layout, x, y, timeline.pixelSize);
    answerButton.disabled = false;
    feedback.textContent = `Grid pixel ${at(x, y)} is marked for plot ${asked()}: tap it again, or press Answer.`;
    return Promise.resolve();
  }
  answerButton.addEventListener('click', () => { if (picked) answer(picked.x, picked.y); });

  return {
    get on() { return box.checked; },
    set on(yes) {
      box.checked = yes;
      prompt();
    },
    asked,
    prompt,
    answer,
    pick,
    tally,
    // Asking begins at plot k of a new action: the plots before it are
    // given, not asked.
    beginAt(k) {
      counted();
      from = revealed = k;
      began = lastAnswer = performance.now();
      asking = 0;
      timeline.seek(k);
    },
    // A step forward asked for: with Predict on, only once the next plot
    // is answered (the slider and To end move freely, and count as shown).
    mayStep() {
      const k = asked();
      if (!k) return true;
      feedback.textContent = `Plot ${k} is not answered yet, so the timeline waits: ${clickWord()} its grid pixel, ` +
                             'or press Show me.';
      asking = k;
      return false;
    },
    // The pixel marked by a tap follows the view's scale.
    redraw() { if (picked) outline(pickBox, layout, picked.x, picked.y, timeline.pixelSize); },
  };
}
