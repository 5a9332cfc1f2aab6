// The task a learner is set before plot k of an action: what the algorithm
// will do, in its own terms and with the numbers of the shape, from the
// program's words for the first plots of the record (never a second copy
// of the algorithm). Each algorithm words its own (algorithms/). The tests
// hold each sentence against the trace.
import { algorithmOf } from './algorithms/index.js';
import { shapeAround } from './shapes.js';

// What an algorithm is given to word its task: the rows of the record
// (the worker's shape answer), plot k, its row and its shape.
function asked(rows, k) {
  const first = rows.find((row) => row.i === k - 1);
  if (!first || !first.at) return null;
  const algorithm = algorithmOf(first.words.tool);
  return algorithm && { algorithm, context: { rows, k, first, shape: shapeAround(rows, k) } };
}

// The task from plot k on (from 1), the first to be asked, for the record
// whose plots rows are; '' when there is none.
export function taskOf(rows, k = 1) {
  const { algorithm, context } = asked(rows, k) || {};
  return algorithm && algorithm.task ? algorithm.task(context) : '';
}

// The grid pixels the task names, to be marked before plot k: a line's
// two ends, a circle's centre, a fill's seed, a rectangle's corners. Never
// a plot the learner is asked for (a point's, an airbrush's first plot).
export function taskPoints(rows, k = 1) {
  const { algorithm, context } = asked(rows, k) || {};
  return algorithm && algorithm.points ? algorithm.points(context) : [];
}
