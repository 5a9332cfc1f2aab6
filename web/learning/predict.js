// Learning by answering: with Predict on, each new action starts at its
// plot 0 and the next plot is shown only once the learner has said where it
// goes, by clicking its grid pixel (a tap marks it, a second tap or Answer
// confirms), or with the keyboard cursor and Enter; and for a line or a
// circle, if they like, the decision value it is chosen by. Each answer is
// judged against the program's own plot and reason (verdict.js), said at
// once, and counted (score.js).
import { outline } from '../canvas/overlay.js';
import { $ } from '../common/dom.js';
import { clickWord, touched, touchScreen } from '../common/touch.js';
import { at, wholeNumber } from '../common/words.js';
import { answered as count, askFrom, newScore, reached, scoreText, tally } from './score.js';
import { because, judge } from './verdict.js';

// answered({ plot, right, score }): each answer, as it is counted.
export function createPredict({ timeline, request, told, layout, answered = () => {} }) {
  const box = $('predict'), value = $('decision'), feedback = $('feedback'), scoreLine = $('score');
  const pickBox = $('pick'), answerButton = $('answer');
  let score = newScore(0), generation = -1;
  let picked = null;        // a grid pixel tapped, awaiting confirmation
  let asking = 0;           // the plot the feedback asks about
  let began = 0, lastAnswer = 0;  // when asking began, and the last answer came

  // A new action's plots on the timeline: a fresh score, from where they begin.
  function followTimeline() {
    if (generation === timeline.generation) return;
    generation = timeline.generation;
    score = newScore(timeline.position);
    unpick();
  }

  function fullTally() {
    return { ...tally(score), done: box.checked && timeline.count > 0 && timeline.position === timeline.count,
             milliseconds: lastAnswer > began ? lastAnswer - began : 0 };
  }

  function counts(k, right) {
    count(score, k, right);
    lastAnswer = performance.now();
    answered({ plot: k, right, score: fullTally() });
  }

  // The plot the learner is asked about next, or 0.
  function asked() {
    if (!box.checked || timeline.playing) return 0;
    const k = timeline.target + 1;
    return k <= timeline.count && !score.answers.has(k) ? k : 0;
  }

  function unpick() {
    picked = null;
    pickBox.hidden = true;
    answerButton.disabled = true;
  }

  // Asks about the next plot, unless an answer's feedback is being read.
  function prompt() {
    followTimeline();
    document.body.classList.toggle('predicting', box.checked);
    if (box.checked && !timeline.playing) reached(score, timeline.position);
    const k = asked();
    if (k && k !== asking) {
      feedback.textContent = touchScreen()
        ? `Where does plot ${k} go? Tap its grid pixel, then tap it again or press Answer.`
        : `Where does plot ${k} go? Click its grid pixel, or move the cursor there and press Enter. Show me skips it.`;
    }
    if (!k) unpick();
    asking = k;
    scoreLine.textContent = box.checked ? scoreText(tally(score)) : '';
  }

  // The program's plot k and its reason; the canvas then shows it.
  async function reveal(k) {
    const answer = await request({ type: 'reason', k });
    told(answer);
    return { plot: answer.plot, words: answer.words };
  }

  box.addEventListener('change', () => {
    feedback.textContent = '';
    askFrom(score, timeline.position);
    prompt();
  });
  $('show-me').addEventListener('click', async () => {
    const k = asked();
    if (!k) return;
    const { plot, words } = await reveal(k);
    if (!plot || !words) return;
    counts(k, false);
    feedback.textContent = `Shown: plot ${k} goes to ${at(plot)}: ${because(words)}.`;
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
    const verdict = judge({ k, x, y, guess, plot, words });
    counts(k, verdict.right);
    feedback.textContent = verdict.text;
    value.value = '';
    prompt();
  }

  // A tap marks a pixel; the same pixel tapped again, or Answer, answers.
  function pick(x, y, touch) {
    if (touch) touched();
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
    pick,
    tally: fullTally,
    // Asking begins at plot k of a new action: the plots before it are
    // given, not asked.
    beginAt(k) {
      followTimeline();
      askFrom(score, k);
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
