// The page inside a course site: with embed=1 in its link it shows only
// what an exercise needs (print and embed are styles; see style.css), and
// tells the page around it of each answer with a message; "Copy embed
// code" gives the frame to paste into a course page. A learner's "Copy
// result" line is theirs to hand in: a convenience, not a proof, since no
// server is involved.
import { $ } from '../common/dom.js';

export const MESSAGE = 'quorl-answer';

const minutes = (ms) => {
  const s = Math.round(ms / 1000);
  return s < 60 ? `${s} s` : `${Math.floor(s / 60)} min ${s % 60} s`;
};

// link(): the exercise's link, as Share link makes it.
export function createEmbedding({ link, copy, offerLink }) {
  const embedded = window.parent !== window;
  const result = $('copy-result');

  $('copy-embed').addEventListener('click', () => offerLink(link().then((l) =>
    `<iframe src="${l}&embed=1" width="400" height="600" style="border:0" title="quorl exercise"></iframe>`),
  'embed code'));

  let last = null;
  result.addEventListener('click', () => {
    if (!last || !last.done) return;
    const t = last;
    copy(link().then((l) => `quorl result: ${l} — ${t.right} of ${t.answered} right, ${t.shown} plot` +
                            `${t.shown === 1 ? '' : 's'} shown without an answer, in ${minutes(t.milliseconds)}`));
  });

  return {
    // embed=1: only the exercise.
    show(embed) { document.body.classList.toggle('embed', embed); },
    // The score now: at the end of the exercise its result can be copied.
    scored(score) {
      last = score;
      result.disabled = !score.done;
    },
    // An answer was counted: the page around is told.
    answered({ plot, right, score }) {
      if (!embedded) return;
      const { right: rightSoFar, answered, shown } = score;
      link().then((exercise) => window.parent.postMessage({
        type: MESSAGE, exercise, plot, right, score: { right: rightSoFar, answered, shown },
      }, '*'));
    },
  };
}
