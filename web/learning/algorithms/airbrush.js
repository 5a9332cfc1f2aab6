// The airbrush: a soft disc, each pixel blended toward the colour by its
// distance from the centre.
import { at } from '../../common/words.js';
import { toolFacts } from '../../program/facts.js';

const radius = () => toolFacts('airbrush').radius;
const colour = (v) => v.split(',').join(', ');

export default {
  tool: 'airbrush', decided: false,
  task: ({ first, k }) => `The airbrush visits the disc of radius ${radius()} column by column from the left, each ` +
                          `column from the bottom up: plot ${k} is ${at(first.at)}.`,
  how: () => [`The airbrush blends every grid pixel within ${radius()} of the centre toward the colour, by the ` +
              `weight 1 − distance/${radius()}: the centre takes the colour whole, the rim keeps its own. The columns ` +
              'are visited from the left, each from the bottom up.'],
  because: (w) => `the airbrush visits the columns from the left, each from the bottom up (distance ${w.distance})`,
  variables: (w) => [['dist', w.distance], ['u (the weight)', w.weight], ['old', colour(w.read)], ['now', colour(w.wrote)]],
};
