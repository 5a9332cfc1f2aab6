// Teaching around the timeline: the task set before the first plot, the
// line or circle of the plot shown (its decision table, its distance from
// the exact shape, how its algorithm works), predictions, and exercises.
// Everything comes from the program's own plots and reasons.
import { $ } from '../common/dom.js';
import { touchScreen } from '../common/touch.js';
import { createDecisionTable } from './decision-table.js';
import { explanation } from './how-it-works.js';
import { createPredict } from './predict.js';
import { distanceOf, shapeAround } from './shapes.js';
import { taskOf } from './task.js';

const SHAPED = new Set(['line', 'polyline', 'circle']);
const two = (n) => n.toFixed(2);

export function createLearning({ timeline, request, viewAids, layout, printView, say, reshow, answered }) {
  const table = createDecisionTable({ copied: say });
  const predict = createPredict({ timeline, request, layout, answered, told: (answer) => timeline.told(answer) });
  const how = $('how-text'), taskBox = $('task');
  let shape = null, shapeOf = null;  // the shape, and which action and plots it covers
  let fetching = null, taskFetching = false;
  // The task of the action, from its first plot to be asked.
  let task = { generation: -1, before: -1, text: '', shape: null, tool: '' };

  const covers = (k) => shape && shapeOf && shapeOf.generation === timeline.generation && shape.plots.includes(k);

  function show(k, tool) {
    // Before the first plot asked is shown, the task's shape is the one explained.
    const first = task.generation === timeline.generation && k <= task.before;
    const own = !first && shape && covers(k) ? shape : null;
    table.show(own, k, { worksheet: printView.worksheet });
    viewAids.show(timeline.pixelSize, own);
    const about = first ? task.shape : own;
    const explained = explanation(about, first ? task.tool : tool);
    how.replaceChildren(...explained.map((text) => Object.assign(document.createElement('p'), { textContent: text })));
    printView.explain(explained);
    taskBox.textContent = predict.on && task.generation === timeline.generation ? `The task: ${task.text}` : '';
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

  // The task, from the program's words for the record of plot k; on a touch
  // screen the view is zoomed to it, for a finger.
  async function fetchTask(k) {
    const generation = timeline.generation;
    task = { generation, before: k - 1, text: '', shape: null, tool: '' };
    taskFetching = true;
    const answer = await request({ type: 'shape', k });
    taskFetching = false;
    if (generation !== timeline.generation) return;
    const first = answer.rows.find((row) => row.i === k - 1);
    task = { generation, before: k - 1, text: taskOf(answer.rows, k), shape: shapeAround(answer.rows, k),
             tool: first ? first.words.tool : '' };
    if (touchScreen()) viewAids.zoomTo(answer.rows.filter((row) => row.at).map((row) => row.at), timeline.pixelSize);
    predict.redraw();
    reshow();
  }

  return {
    predict,
    // A worksheet shows the canvas after the first plot of the shape shown.
    worksheet(on) {
      if (on && shape && covers(timeline.position)) timeline.seek(shape.kind === 'line' ? shape.firstPlot : shape.plots[0]);
      else reshow();
    },
    get fetching() { return fetching !== null || taskFetching; },
    // With Predict on, a new action is asked from plot k + 1: the task is
    // set first.
    beginAsking(k = 0) {
      predict.beginAt(k);
      if (timeline.count > k) fetchTask(k + 1);
    },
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
