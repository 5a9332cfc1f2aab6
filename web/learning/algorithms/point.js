// The point: the grid pixel clicked, nothing else.
import { at } from '../../common/words.js';

export default {
  tool: 'point', decided: false,
  task: ({ first, k }) => `A point: plot ${k} is the grid pixel clicked, ${at(first.at)}.`,
  how: () => ['A point plots the clicked grid pixel, nothing else.'],
  because: () => 'the click plots its own grid pixel',
  variables: (w) => [['x, y', at(w.click)]],
};
