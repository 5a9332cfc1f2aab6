// Learning by answering: with Predict on, each new action starts at its
// plot 0 and the next plot is shown only once the learner has said where it
// goes, by clicking its grid pixel (a tap marks it, a second tap or Answer
// confirms), or with the keyboard cursor and Enter; and for a line or a
// circle, if they like, the decision value it is chosen by. Each answer is
// judged against the program's own plot and reason (verdict.js), said at
// once, and counted (score.js). Nothing shows a plot before it is answered
// or revealed, and what is revealed is counted as shown.
import { outline } from '../canvas/overlay.js';
import { $ } from '../common/dom.js';
import { clickWord, touched, touchScreen } from '../common/touch.js';
import { at } from '../common/words.js';
import { answered as count, askFrom, newScore, reached, scoreFromKept, scoreKept, scoreText, showed,
         tally } from './score.js';
import { because, hasDecisionValue, judge, readValue, valueForm } from './verdict.js';

// The time a kept exercise says was spent is taken up to a year.
const MOST_MILLISECONDS = 365 * 24 * 3600 * 1000;

// answered({ plot, right, pixel, value, shown, score }): each answer, or plot
// shown, as it is counted. finished(score): the action's last plot was shown.
export function createPredict({ timeline, request, told, layout, answered = () => {}, finished = () => {} }) {
  const box = $('predict'), value = $('decision'), feedback = $('feedback'), scoreLine = $('score');
  const pickBox = $('pick'), wrongBox = $('wrong'), answerButton = $('answer'), showMe = $('show-me');
  let score = newScore(0), generation = -1, finishedOnce = false;
  let picked = null;  // a grid pixel tapped, awaiting confirmation
  let wrongAt = null; // the grid pixel of the last answer, when it was wrong
  let asking = 0;     // the plot the feedback asks about
  let spent = 0, since = 0;  // time spent answering this action before `since`, and when it began again
  let graded = false;        // a graded exercise: nothing shows a plot before it is answered

  const showMeOffered = () => showMe.getClientRects().length > 0 && !showMe.disabled;

  // A new action's plots on the timeline: a fresh score, from where they begin.
  function followTimeline() {
    if (generation === timeline.generation) return;
    generation = timeline.generation;
    score = newScore(timeline.position);
    finishedOnce = false;
    unpick();
  }

  function fullTally() {
    return { ...tally(score), done: box.checked && timeline.count > 0 && timeline.position === timeline.count,
             milliseconds: spent + (since ? performance.now() - since : 0) };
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

  // A new question: the value field empty, and closed where the plot asked
  // is chosen by no decision value.
  function newQuestion(k) {
    value.value = '';
    const decided = timeline.target === timeline.position ? hasDecisionValue(timeline.nextTool) : true;
    value.disabled = !decided;
    value.placeholder = decided ? '' : 'none here';
    feedback.textContent = touchScreen()
      ? `Where does plot ${k} go? Tap its grid pixel, then tap it again or press Answer.`
      : `Where does plot ${k} go? Click its grid pixel, or move the cursor there and press Enter.` +
        (showMeOffered() ? ' Show me skips it.' : '');
  }

  // Asks about the next plot, unless an answer's feedback is being read.
  function prompt() {
    followTimeline();
    document.body.classList.toggle('predicting', box.checked);
    if (box.checked && !timeline.playing && timeline.cause !== 'action') reached(score, timeline.position);
    const k = asked();
    if (k && k !== asking) newQuestion(k);
    if (!k) unpick();
    asking = k;
    scoreLine.textContent = box.checked ? scoreText(tally(score)) : '';
    const now = fullTally();
    if (now.done && !finishedOnce && score.from < timeline.count) {
      finishedOnce = true;
      finished(now);
    }
  }

  // The program's plot k and its reason; the canvas shows it once show()
  // is called, after the answer about it is counted.
  async function reveal(k) {
    const answer = await request({ type: 'reason', k });
    return { plot: answer.plot, words: answer.words, show: () => told(answer) };
  }

  box.addEventListener('change', () => {
    feedback.textContent = '';
    askFrom(score, timeline.position);
    prompt();
  });
  showMe.addEventListener('click', async () => {
    const k = asked();
    if (!k) return;
    const { plot, words, show } = await reveal(k);
    if (!plot || !words) return show();
    showed(score, k);
    show();
    answered({ plot: k, shown: true, right: false, pixel: false, value: null, score: fullTally() });
    feedback.textContent = `Shown: plot ${k} goes to ${at(plot)}: ${because(words)}.`;
    markWrong(null);
    prompt();
  });

  // The learner says plot k goes to grid pixel (x, y).
  async function answer(x, y) {
    const k = asked();
    if (!k) return;
    const typed = value.disabled ? '' : value.value.trim();
    const guess = typed === '' ? null : readValue(timeline.nextTool, typed);
    if (typed !== '' && guess === null) {
      feedback.textContent = `A decision value is ${valueForm(timeline.nextTool)}: “${typed.slice(0, 20)}” is ` +
                             'not one. Nothing was scored: correct it, or empty the field, and answer again.';
      return;
    }
    unpick();
    const { plot, words, show } = await reveal(k);
    // The timeline moved on meanwhile (a key cleared the canvas): nothing to score.
    if (!plot || !words) {
      show();
      prompt();
      return;
    }
    const verdict = judge({ k, x, y, guess, plot, words });
    count(score, k, verdict);
    show();
    answered({ plot: k, shown: false, right: verdict.right, pixel: verdict.pixel, value: verdict.value,
               score: fullTally() });
    feedback.textContent = verdict.text;
    markWrong(verdict.pixel ? null : { x, y });
    prompt();
  }

  // A wrong click stays marked until the next answer.
  function markWrong(pixel) {
    wrongAt = pixel;
    if (pixel) outline(wrongBox, layout, pixel.x, pixel.y, timeline.pixelSize);
    else wrongBox.hidden = true;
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
    // A graded exercise shows nothing before it is answered, and Predict
    // stays on.
    get graded() { return graded; },
    set graded(on) {
      graded = on;
      document.body.classList.toggle('graded', on);
      box.disabled = on;
    },
    asked,
    prompt,
    pick,
    // A grid pixel chosen on the canvas while a plot is asked: { gx, gy }.
    pickPixel: ({ gx, gy }, touch) => pick(gx, gy, touch),
    waitsForAnswer: () => asked() > 0,
    // The plots the hover line may name are those shown: none ahead.
    hoverLimit: () => (box.checked ? timeline.position : null),
    // Where a prediction stands is part of the work: a move of the timeline
    // with Predict on changes it.
    movedOn: (t) => box.checked && t.cause === 'move',
    tally: fullTally,
    // Plots ahead that are neither answered nor shown: what a jump ahead
    // would reveal.
    holdsBack: () => box.checked && timeline.target < timeline.count,
    // Asking begins at plot k of a new action: the plots before it are
    // given, not asked.
    beginAt(k) {
      followTimeline();
      askFrom(score, k);
      spent = 0;
      since = performance.now();
      asking = 0;
      markWrong(null);
      timeline.seek(k);
    },
    // A step forward asked for: with Predict on, only once the next plot
    // is answered.
    mayStep() {
      const k = asked();
      if (!k) return true;
      feedback.textContent = `Plot ${k} is not answered yet, so the timeline waits: ${clickWord()} its grid pixel` +
                             (showMeOffered() ? ', or press Show me.' : '.');
      asking = k;
      return false;
    },
    // The pixel marked by a tap, and a wrong click, follow the view's scale.
    redraw() {
      if (picked) outline(pickBox, layout, picked.x, picked.y, timeline.pixelSize);
      markWrong(wrongAt);
    },
    // What Predict holds, kept with the work: it is on, where the timeline
    // stands, the score and the time spent.
    kept: () => ({ on: box.checked, position: timeline.position, score: scoreKept(score), milliseconds: fullTally().milliseconds }),
    // The same again, once the work it was kept with is replayed.
    restore(kept) {
      const again = kept && scoreFromKept(kept.score, timeline.count);
      box.checked = Boolean(kept && kept.on);
      const position = kept && kept.position;
      if (box.checked && again && Number.isInteger(position) && position >= 0 && position <= timeline.count) {
        generation = timeline.generation;
        score = again;
        const ms = Number(kept.milliseconds);
        spent = Number.isFinite(ms) && ms >= 0 ? Math.min(ms, MOST_MILLISECONDS) : 0;
        since = performance.now();
        asking = 0;
        timeline.seek(position);
      }
      prompt();
    },
  };
}
