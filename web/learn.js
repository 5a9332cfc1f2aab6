// Teaching around the timeline: the line or circle of the plot shown (its
// decision table, its distance from the exact shape, how its algorithm
// works), predictions, and exercises. Everything comes from the program's
// own plots and reasons.
import { createDecisionTable } from './decision-table.js';
import { exercise, newSeed } from './exercises.js';
import { explanation } from './how-it-works.js';
import { createPredict } from './predict.js';
import { distanceOf, shapeAround } from './shapes.js';

const SHAPED = new Set(['line', 'polyline', 'circle']);
const two = (n) => n.toFixed(2);

export function createLearning({ timeline, request, viewAids, say, startExercise, reshow }) {
  const table = createDecisionTable({ copied: say });
  const predict = createPredict({ timeline, request, told: (answer) => timeline.told(answer) });
  const how = document.getElementById('how-text');
  let shape = null, shapeOf = null;  // the shape, and which action and plots it covers
  let fetching = null;

  const covers = (k) => shape && shapeOf && shapeOf.generation === timeline.generation && shape.plots.includes(k);

  function show(k, tool) {
    table.show(shape && covers(k) ? shape : null, k);
    viewAids.show(timeline.pixelSize, shape && covers(k) ? shape : null);
    how.replaceChildren(...explanation(covers(k) ? shape : null, tool).map((text) =>
      Object.assign(document.createElement('p'), { textContent: text })));
  }

  async function fetchShape(k) {
    if (fetching === k) return;
    fetching = k;
    const generation = timeline.generation;
    const answer = await request({ type: 'shape', k });
    fetching = null;
    shape = shapeAround(answer.rows, k);
    shapeOf = { generation };
    reshow();
  }

  document.getElementById('new-exercise').addEventListener('click', () => startExercise(newSeed()));

  return {
    predict,
    exercise,
    get fetching() { return fetching !== null; },
    // The plot shown, with its reason once known.
    shown(t) {
      predict.prompt();
      const words = t.reason && t.reason.k === t.position ? t.reason.words : null;
      if (!words || t.playing) {
        show(t.position, words && words.tool);
        return;
      }
      if (SHAPED.has(words.tool) && !covers(t.position)) fetchShape(t.position);
      show(t.position, words.tool);
    },
    // Entries for the Reason panel about plot k.
    entries(k) {
      if (!covers(k)) return [];
      const unit = shape.kind === 'line' ? 'along the minor axis, to the exact line' : '|√(x² + y²) − r|';
      return [['Distance from the ideal', `${two(distanceOf(shape, k))} (${unit}); at most ${two(shape.worst)} ` +
               `on this ${shape.kind}`]];
    },
  };
}
