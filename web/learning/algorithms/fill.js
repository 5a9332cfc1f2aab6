// The scan-line flood fill: runs grown from seeds taken from a stack.
import { at } from '../../common/words.js';

const colour = (v) => v.split(',').join(', ');

// A closed outline to fill: a square, or a diamond whose diagonal steps the
// fill, 4-connected, does not pass; filled in another colour than its
// outline's, so that the fill shows.
function make(pick, { cx, cy, colour: outlined }) {
  const r = pick(3, 5);
  const outline = pick(0, 1) ? `Y ${cx - r} ${cy - r} ${cx + r} ${cy - r} ${cx + r} ${cy + r} ${cx - r} ${cy + r} ${cx - r} ${cy - r}`
    : `Y ${cx} ${cy - r} ${cx + r} ${cy} ${cx} ${cy + r} ${cx - r} ${cy} ${cx} ${cy - r}`;
  return `${outline}\nCOLOR ${(outlined % 4) + 1}\nF ${cx} ${cy}`;
}

// Which outline an exercise's text drew: its first two corners on one row, a square.
const outlineOf = (text) => {
  const [, y0, , y1] = (/Y (\d+) (\d+) (\d+) (\d+)/.exec(text) || []).slice(1).map(Number);
  return y0 === y1 ? 'square' : 'diamond';
};

const builder = {
  title: 'Fill',
  fields: [{ type: 'choice', name: 'outline', id: 'builder-outline', label: 'Outline',
             choices: [['any', 'any'], ['square', 'square'], ['diamond', 'diamond']] }],
  measure: (text) => ({ outline: outlineOf(text) }),
  matches: (m, asked) => asked.outline === 'any' || m.outline === asked.outline,
  made: () => null,
};

export default {
  tool: 'fill', decided: false,
  task: ({ first, k }) => `This flood fill starts at the seed (${first.words.seed.replace(',', ', ')}), plot ${k}. Then its ` +
    'run grows to the left, pixel by pixel, then to the right; the matching pixels below and above the run are ' +
    'pushed, and the last one pushed is the next seed taken.',
  points: ({ first }) => [first.words.seed.split(',').map(Number)],
  how: () => ['The flood fill takes the seed\'s colour, then repeatedly takes the last seed pushed: if it still has ' +
              'that colour it recolours it, grows a run to the left and to the right while the colour matches, and ' +
              'pushes every matching pixel below and above the run. Only left, right, below and above count as ' +
              'neighbours, so a diagonal step in an outline holds the fill.'],
  because: (w) => (w.run ? `the run grows to the ${w.run} of the seed ${at(w.seed)}`
    : `the seed ${at(w.seed)} is taken from the stack, the last one pushed`),
  variables: (w) => (w.run
    ? [['px, py (the seed)', at(w.seed)], ['run', `growing to the ${w.run}`], ['stack.size()', w.waiting]]
    : [['px, py (the seed)', at(w.seed)], ['seed (the colour replaced)', colour(w.replaced)], ['stack.size()', w.waiting]]),
  // Its outline is given: the exercise is asked from the fill's first plot.
  exercises: [{ kind: 'fill', make, askedFromLastRecord: true }],
  builder,
  inWords: (n, text) => `a fill from (${n[0]}, ${n[1]}) inside a ${outlineOf(text)}`,
};
