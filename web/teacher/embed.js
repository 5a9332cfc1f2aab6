// The page inside a course site: with embed=1 in its link it shows only
// what an exercise needs (print and embed are styles; see style.css), and
// tells the page around it of each answer, of the exercise's result at its
// end, and of its own height, so that the frame can fit it; "Copy embed
// code" gives the frame to paste into a course page. Only an embed tells,
// and only the page that framed it: the origin the teacher gave (origin=
// in the link), or the one the browser names as the framing page's; never
// any page that happens to frame it. A learner's "Copy result" line is
// theirs to hand in: a convenience, not a proof, since no server is
// involved.
import { copyText } from '../common/clipboard.js';
import { $ } from '../common/dom.js';

export const ANSWER = 'quorl-answer', RESULT = 'quorl-result', SIZE = 'quorl-size';

const minutes = (ms) => {
  const s = Math.round(ms / 1000);
  return s < 60 ? `${s} s` : `${Math.floor(s / 60)} min ${s % 60} s`;
};
const plots = (n) => `${n} plot${n === 1 ? '' : 's'}`;

// The numbers of a score, as the messages carry them.
const numbers = (t) => ({ right: t.right, answered: t.answered, shown: t.shown, pixelRight: t.pixelRight,
                          valueRight: t.valueRight, valued: t.valued });

// The origin of the page that framed this one: the one the link gives,
// when it is an origin alone (https://courses.example.org), or else the one
// the browser names (the referrer); '' when it cannot be known.
export function originOf(given, referrer) {
  const origin = (text) => {
    try {
      const o = new URL(text).origin;
      return o === 'null' ? '' : o;
    } catch {
      return '';
    }
  };
  if (given) return /^https?:\/\//.test(given) && origin(given) === given ? given : '';
  return origin(referrer);
}

// link(): the exercise's link, as Share link makes it. graded(): whether it
// is graded. say: the status line.
export function createEmbedding({ link, offerLink, graded, say }) {
  // A result line on the clipboard, or said where it cannot be put there.
  const copy = async (line) => say(await copyText(line) ? 'The result is copied, one line to hand in.'
    : `The result could not be copied here: ${await line}`);
  const framed = window.parent !== window;
  const result = $('copy-result');
  let around = '';  // the framing page's origin, once the page is an embed
  let exercise = null;  // the link it was framed with, once it is
  const tell = (message) => {
    if (framed && around) window.parent.postMessage(message, around);
  };

  $('copy-embed').addEventListener('click', () => offerLink(link().then((l) =>
    `<iframe src="${l}&embed=1" width="400" height="600" style="border:0" title="quorl exercise"></iframe>`),
  'embed code'));

  let last = null;
  result.addEventListener('click', () => {
    if (!last || !last.done) return;
    const t = last;
    copy(link().then((l) => `quorl result: ${l} — ${t.right} of ${t.answered} right` +
                            (t.valued ? ` (pixel right ${t.pixelRight}, decision value right ${t.valueRight} of ` +
                                        `${t.valued})` : '') +
                            `, ${plots(t.shown)} shown without an answer, in ${minutes(t.milliseconds)}` +
                            (graded() ? ', graded' : '')));
  });

  // The page's height, told whenever it changes.
  let height = 0;
  function tellSize() {
    const now = Math.ceil(document.documentElement.scrollHeight);
    if (now === height) return;
    height = now;
    tell({ type: SIZE, height });
  }

  return {
    // embed=1: only the exercise, told to the page around at origin (as
    // the link gives it, or '' for the one that framed it).
    show(embed, origin = '') {
      document.body.classList.toggle('embed', embed);
      around = embed && framed ? originOf(origin, document.referrer) : '';
      exercise = embed && framed ? location.hash : null;
      if (around) new ResizeObserver(tellSize).observe(document.body);
    },
    get shown() { return document.body.classList.contains('embed'); },
    // Work kept in an embed belongs to that embed's exercise: the link it
    // was framed with. null outside a frame's embed.
    get keptFor() { return exercise; },
    // The score now: at the end of the exercise its result can be copied.
    scored(score) {
      last = score;
      result.disabled = !score.done;
    },
    // An answer was counted, or a plot shown: the page around is told.
    answered({ plot, right, pixel, value, shown, score }) {
      if (!around) return;
      link().then((exercise) => tell({ type: ANSWER, exercise, plot, right, pixelRight: pixel, valueRight: value,
                                       shown, score: numbers(score) }));
    },
    // The exercise's last plot is shown: its result, once.
    finished(score) {
      if (!around) return;
      link().then((exercise) => tell({ type: RESULT, exercise, ...numbers(score), milliseconds: Math.round(score.milliseconds),
                                       graded: graded() }));
    },
  };
}
