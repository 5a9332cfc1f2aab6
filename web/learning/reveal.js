// With Predict on, whatever would show plots not yet answered (Play, To
// end, the slider moved on) asks first, and what it then shows is counted
// as shown without an answer. A graded exercise shows nothing ahead at all.
import { $ } from '../common/dom.js';

export function createRevealQuestion({ predict }) {
  const question = $('reveal-ask'), yes = $('reveal-yes'), no = $('reveal-no');
  let waiting = null;  // what the learner asked for, until they say

  function close() {
    waiting = null;
    question.hidden = true;
  }
  yes.addEventListener('click', () => {
    const go = waiting;
    close();
    if (go) go();
  });
  no.addEventListener('click', close);

  return {
    // go() now, unless it would show plots Predict holds back: then once the
    // learner agrees, and never in a graded exercise. Says which: 'now',
    // 'asked' or 'never'.
    ask(go) {
      if (!predict.holdsBack()) {
        close();
        go();
        return 'now';
      }
      if (predict.graded) return 'never';
      waiting = go;
      question.hidden = false;
      yes.focus({ preventScroll: true });
      return 'asked';
    },
    close,
  };
}
