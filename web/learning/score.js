// The score of one action's predictions: which plots were answered and
// whether right, and how far the timeline went without an answer. Plots
// before asking began are given, never counted.
export const newScore = (from) => ({ from, revealed: from, answers: new Map() });

export function answered(score, k, right) { score.answers.set(k, right); }

// Asking begins again at plot k (Predict turned on, a fill asked from its
// first fill plot): what was answered stays answered.
export function askFrom(score, k) {
  score.from = score.revealed = k;
}

// The timeline showed the canvas after position plots.
export function reached(score, position) { score.revealed = Math.max(score.revealed, position); }

export function tally(score) {
  const all = [...score.answers.values()];
  return { right: all.filter(Boolean).length, answered: all.length,
           shown: Math.max(0, score.revealed - score.from - all.length) };
}

export function scoreText(t) {
  return `${t.right} of ${t.answered} right` +
         (t.shown ? `; ${t.shown} plot${t.shown === 1 ? '' : 's'} shown without an answer` : '');
}
