// The score of one action's predictions: which plots were answered, the
// pixel and the decision value judged apart; which were shown instead (Show
// me, the slider, To end); plots before asking began are given, never
// counted. Pure: tested without a page.
export const newScore = (from) => ({ from, revealed: from, answers: new Map() });

// Plot k answered: pixel right or not; value right, wrong, or null when
// none was given or the plot has none.
export function answered(score, k, { pixel, value = null }) { score.answers.set(k, { pixel, value, shown: false }); }

// Plot k shown without an answer (Show me): it is not asked again.
export function showed(score, k) { score.answers.set(k, { pixel: false, value: null, shown: true }); }

// Asking begins again at plot k (Predict turned on, a fill asked from its
// first fill plot): what was answered stays answered.
export function askFrom(score, k) {
  score.from = score.revealed = k;
}

// The learner moved the timeline on to after position plots.
export function reached(score, position) { score.revealed = Math.max(score.revealed, position); }

export function tally(score) {
  const all = [...score.answers.values()].filter((a) => !a.shown);
  const count = (test) => all.filter(test).length;
  return {
    answered: all.length,
    right: count((a) => a.pixel && a.value !== false),
    pixelRight: count((a) => a.pixel),
    valued: count((a) => a.value !== null),
    valueRight: count((a) => a.value === true),
    shown: Math.max(0, score.revealed - score.from - all.length),
  };
}

const plots = (n) => `${n} plot${n === 1 ? '' : 's'}`;

// "3 of 4 right (pixel right 4 of 4, decision value right 3 of 4); 2 plots shown without an answer"
export function scoreText(t) {
  const parts = `${t.right} of ${t.answered} right` +
    (t.valued ? ` (pixel right ${t.pixelRight} of ${t.answered}, decision value right ${t.valueRight} of ${t.valued})` : '');
  return parts + (t.shown ? `; ${plots(t.shown)} shown without an answer` : '');
}

// What the score was, to be kept with the work, and the score again from it,
// for an action of plots plots: a kept score whose figures that action
// cannot have (plots past its last, more answers than plots) is none.
export const scoreKept = (score) => ({ from: score.from, revealed: score.revealed, answers: [...score.answers] });
export function scoreFromKept(kept, plots) {
  const within = (n, low, high) => Number.isInteger(n) && n >= low && n <= high;
  const sane = kept && within(kept.from, 0, plots) && within(kept.revealed, kept.from, plots) &&
               Array.isArray(kept.answers) && kept.answers.length <= plots;
  if (!sane) return null;
  const answers = new Map(kept.answers.filter((entry) => Array.isArray(entry) && within(entry[0], 1, plots) &&
                                                          entry[1] && typeof entry[1] === 'object')
    .map(([k, a]) => [k, { pixel: a.pixel === true, value: a.value === true ? true : a.value === false ? false : null,
                          shown: a.shown === true }]));
  return { from: kept.from, revealed: kept.revealed, answers };
}
