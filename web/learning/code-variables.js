// The variables of the code shown, by the names the code gives them, with
// their values at the plot shown, from the program's words for it: what a
// debugger stopped on the highlighted line would show.
import { at, num } from '../common/words.js';

const colour = (v) => v.split(',').join(', ');

// A line's walk: i counts its steps; d is tested, then changed by the step.
function lineVariables(w) {
  const d = w.d === undefined ? ['d', 'not tested yet: the walk\'s first pixel']
    : ['d', `${num(w.d)} tested, ${num(Number(w.d) + Number(w.step === 'straight' ? w.inc_straight : w.inc_diagonal))} after the ${w.step} step`];
  return [['i', w.i], d, ['incStraight', num(w.inc_straight)], ['incDiagonal', num(w.inc_diagonal)],
          ['xMajor', w.major === 'x' ? 'true' : 'false']];
}

const VARIABLES = {
  line: lineVariables,
  rectangle: (w) => [['y (the row)', w.row], ...lineVariables(w)],
  polyline: (w) => [['from', at(w.from)], ['to', at(w.to)], ...lineVariables(w)],
  circle: (w) => [['x', w.x], ['y', w.y], ['d', `${num(w.d)} (p = ${num(w.p)} in handouts)`], ['i (the point)', `${Number(w.point) - 1}, point ${w.point} of 8`]],
  fill: (w) => (w.run
    ? [['px, py (the seed)', at(w.seed)], ['run', `growing to the ${w.run}`], ['stack.size()', w.waiting]]
    : [['px, py (the seed)', at(w.seed)], ['seed (the colour replaced)', colour(w.replaced)], ['stack.size()', w.waiting]]),
  airbrush: (w) => [['dist', w.distance], ['u (the weight)', w.weight], ['old', colour(w.read)], ['now', colour(w.wrote)]],
  point: (w) => [['x, y', at(w.click)]],
};

// [name, value] pairs for the plot's words; none for words not known.
export function variablesOf(words) {
  const of = VARIABLES[words.tool];
  return of ? of(words).filter(([, value]) => value !== undefined) : [];
}
