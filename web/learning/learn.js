// Teaching around the timeline: the task set before the first plot, the
// shape of the plot shown (its decision table, its distance from the exact
// shape, how its algorithm works), predictions, and exercises.
// Everything comes from the program's own plots and reasons.
import { markAll } from '../canvas/overlay.js';
import { $ } from '../common/dom.js';
import { touchScreen } from '../common/touch.js';
import { algorithmOf } from './algorithms/index.js';
import { createDecisionTable } from './decision-table.js';
import { explanation } from './how-it-works.js';
import { createPredict } from './predict.js';
import { distanceOf, distanceUnit, makesShape, shapeAround } from './shapes.js';
import { taskOf, taskPoints } from './task.js';

const two = (n) => n.toFixed(2);

// A worksheet's sheet for a shape: its box, its first pixel, the grid
// pixels the task names (as its algorithm lays them out), and the task.
const sheetOf = (shape, rows) => ({ ...algorithmOf(shape.kind).sheet(shape), task: taskOf(rows, shape.firstPlot) });

// How large a grid pixel must be shown, in CSS pixels, for answering by
// pointing: a finger's size on a touch screen, a mouse's in a course page's
// frame; 0 where the view stays as the learner set it.
const zoomForAnswers = () => (touchScreen() ? 24 : document.body.classList.contains('embed') ? 16 : 0);

// codeLine(words): the line of the program's code a plot's decision took.
// reshow(): the plot shown is to be shown again.
// pending: the page's tracker of work, held while the table's printed copy is made.
export function createLearning({ timeline, request, viewAids, layout, printView, say, reshow, answered, finished,
                                 codeLine, pending }) {
  const table = createDecisionTable({ copied: say, codeLine, pending });
  printView.prepareWith({ ready: table.printReady, now: table.printNow });
  const predict = createPredict({ timeline, request, layout, answered, finished,
                                  told: (answer) => timeline.told(answer) });
  const how = $('how-text'), taskBox = $('task'), pointsLayer = $('task-points');
  // Where the feedback stays fixed at the foot of a narrow screen, the page
  // ends above it by its height: no task or control hides under it.
  const bar = $('answer-bar');
  new ResizeObserver(() => document.body.style.setProperty('--answer-bar', `${bar.offsetHeight + 8}px`)).observe(bar);
  let shape = null, shapeOf = null;  // the shape, and which action and plots it covers
  let shapeRows = [];                 // the program's words for its plots
  let fetching = null;
  let mine = null;                    // a learner's pixels compared with the last action
  let sheetOfShape = { shape: undefined, sheet: null };  // the worksheet's sheet, made once a shape
  // The task of the action, from its first plot to be asked.
  let task = { generation: -1, before: -1, text: '', shape: null, tool: '', points: [] };

  const covers = (k) => shape && shapeOf && shapeOf.generation === timeline.generation && shape.plots.includes(k);

  function show(k, tool) {
    // Before the first plot asked is shown, the task's shape is the one explained.
    const first = task.generation === timeline.generation && k <= task.before;
    const own = !first && shape && covers(k) ? shape : null;
    // With Predict on, the table holds no row of a plot not yet shown.
    table.show(own, k, { worksheet: printView.worksheet, upTo: predict.on ? k : Infinity, mine });
    viewAids.show(timeline.pixelSize, own);
    const about = first ? task.shape : own;
    const explained = explanation(about, first ? task.tool : tool);
    how.replaceChildren(...explained.map((text) => Object.assign(document.createElement('p'), { textContent: text })));
    printView.explain(explained);
    const sheeted = printView.worksheet ? own : null;
    if (sheetOfShape.shape !== sheeted) {
      sheetOfShape = { shape: sheeted, sheet: sheeted ? sheetOf(sheeted, shapeRows) : null };
      printView.sheet(sheetOfShape.sheet);
    }
    const asked = predict.on && task.generation === timeline.generation;
    taskBox.textContent = asked ? `The task: ${task.text}` : '';
    markAll(pointsLayer, layout, asked ? task.points : [], timeline.pixelSize);
    viewAids.aimAt(aim());
  }

  // The grid pixels of the last action, for a zoom to centre on.
  function aim() {
    if (task.generation === timeline.generation && task.points.length) return task.points;
    if (shape && covers(timeline.position)) return shape.named;
    return timeline.plot ? [timeline.plot.slice(0, 2)] : [];
  }

  async function fetchShape(k) {
    if (fetching === k) return;
    fetching = k;
    const generation = timeline.generation;
    const answer = await request({ type: 'shape', k });
    fetching = null;
    shape = shapeAround(answer.rows, k);
    shapeRows = answer.rows;
    shapeOf = { generation };
    reshow();
  }

  // The task, from the program's words for the record of plot k; on a touch
  // screen the view is zoomed to it, for a finger.
  async function fetchTask(k) {
    const generation = timeline.generation;
    task = { generation, before: k - 1, text: '', shape: null, tool: '', points: [] };
    const answer = await request({ type: 'shape', k });
    if (generation !== timeline.generation) return;
    const first = answer.rows.find((row) => row.i === k - 1);
    task = { generation, before: k - 1, text: taskOf(answer.rows, k), shape: shapeAround(answer.rows, k),
             tool: first ? first.words.tool : '', points: taskPoints(answer.rows, k) };
    // Answered by pointing: the grid pixels large enough, and their grid drawn.
    const target = zoomForAnswers();
    if (target) {
      viewAids.showGrid();
      viewAids.zoomTo(answer.rows.filter((row) => row.at).map((row) => row.at), timeline.pixelSize, target);
    }
    predict.redraw();
    reshow();
  }

  // With Predict on, a new action is asked from plot k + 1: the task is
  // set first.
  function beginAsking(k = 0) {
    predict.beginAt(k);
    if (timeline.count > k) fetchTask(k + 1);
  }

  return {
    predict,
    // A worksheet shows the canvas after the first plot of the shape shown.
    worksheet(on) {
      if (on && shape && covers(timeline.position)) timeline.seek(shape.firstPlot);
      else reshow();
    },
    beginAsking,
    // The plot shown, with its reason once known.
    shown(t) {
      predict.prompt();
      const words = t.reason && t.reason.k === t.position ? t.reason.words : null;
      if (!words || t.playing) {
        show(t.position, words && words.tool);
        return;
      }
      if (makesShape(words.tool) && !covers(t.position)) fetchShape(t.position);
      show(t.position, words.tool);
    },
    // A learner's pixels compared with the last action ({ at(k), plot }),
    // or none: the decision table gains their column.
    compared(pixels) {
      mine = pixels;
      reshow();
    },
    // An action's answer is on the timeline: with Predict on, whatever made
    // plots is asked from its first, but for Undo and Redo, which give a
    // drawing back; an action that made none (a release, a key) leaves the
    // question where it was, though the program showed the last action's
    // plots to start from them.
    afterAction(answer, message, wasAt) {
      const givesBack = message.type === 'undo' || message.type === 'redo';
      if (predict.on && answer.fresh && answer.count > 0 && !givesBack) beginAsking(0);
      else if (predict.on && !answer.fresh && timeline.position !== wasAt && wasAt < timeline.count) timeline.seek(wasAt);
    },
    // Predict's place and score kept with the work, back once it is replayed.
    restore(kept) {
      predict.restore(kept);
      const from = kept && kept.score && Number.isInteger(kept.score.from) ? kept.score.from : 0;
      if (predict.on && timeline.count > from) fetchTask(from + 1);
    },
    // Entries for the Reason panel about plot k.
    entries(k) {
      if (!covers(k)) return [];
      return [['Distance from the ideal', `${two(distanceOf(shape, k))} (${distanceUnit(shape)}); at most ` +
               `${two(shape.worst)} on this ${algorithmOf(shape.kind).noun || shape.kind}`]];
    },
  };
}
