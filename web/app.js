// The page: creates its modules and connects them, nothing more.
//   program/   the program in its worker, the timeline of its plots, the work model
//   canvas/    the canvas's layout, input and the layers over it
//   learning/  Predict, tasks, decision tables, exercises, the program's code
//   panels/    the controls, the editor, the Reason panel, files
//   keeping/   storage, history, links
//   teacher/   the builder, the embed, printing
import { copyText } from './common/clipboard.js';
import { $ } from './common/dom.js';
import { createEvents } from './common/events.js';
import { createPending } from './common/pending.js';
import { touchScreen } from './common/touch.js';
import { createBridge } from './program/bridge.js';
import { toolTitle, useFacts } from './program/facts.js';
import { createTimeline } from './program/timeline.js';
import { createWork } from './program/work.js';
import { createCanvasInput } from './canvas/input.js';
import { createLayout } from './canvas/layout.js';
import { sizeCheck } from './canvas/sizes.js';
import { createViewAids } from './canvas/view-aids.js';
import { createPixelCheck } from './learning/check-pixels.js';
import { createCodePanel } from './learning/code-panel.js';
import { createExercises } from './learning/exercise-flow.js';
import { createLearning } from './learning/learn.js';
import { createRevealQuestion } from './learning/reveal.js';
import { idealShape } from './learning/shapes.js';
import { createEditor } from './panels/editor.js';
import { createExamples, FIRST_EXAMPLE } from './panels/examples.js';
import { createFiles, download } from './panels/files.js';
import { createHover } from './panels/hover.js';
import { createReasonPanel } from './panels/reason.js';
import { createSkipLinks } from './panels/skip-links.js';
import { say, sayCursor } from './panels/status.js';
import { createStop } from './panels/stop.js';
import { createTimelineControls } from './panels/timeline-controls.js';
import { createToolbar } from './panels/toolbar.js';
import { createHistory } from './keeping/history.js';
import { createOpening } from './keeping/opening.js';
import { createSharing } from './keeping/sharing.js';
import { createBuilder } from './teacher/builder.js';
import { createEmbedding } from './teacher/embed.js';
import { createPrintView } from './teacher/print-view.js';

// The scripts run: the line saying they did not goes.
$('no-start').remove();

// The page's tests wait for data-idle and data-kept.
const idle = createPending('idle'), kept = createPending('kept');

// What the program tells, heard by modules made once its facts are known.
const events = createEvents(['failed', 'asked', 'told']);
const program = createBridge({ pending: idle, failed: (reason) => events.emit('failed', reason),
                               changed: () => events.emit('asked'), told: (answer) => events.emit('told', answer) });
// The page is made from what the program says of itself.
const facts = await idle.during(program.facts());
useFacts(facts);
const layout = createLayout({ area: $('area'), scroller: $('scroller'), window: facts.window,
                              resized: (width, height) => work.act({ type: 'reshape', width, height }) });
const editor = createEditor({ pending: idle, changed: () => work.replayEditor(), pasted: (text) => work.putIn(text) });

// The plot shown, in the Reason panel and the teaching around it.
function showPlot(t) {
  printView.update(t.pixelSize);
  reasonPanel.show(t, work.replayed, learning.entries(t.position));
  codePanel.show(t);
  learning.shown(t);
  embedding.scored(learning.predict.tally());
}
const timeline = createTimeline({
  pending: idle, request: (message) => program.request(message),
  shown: (t) => {
    controls.show(t);
    pixelCheck.follow();
    showPlot(t);
    stop.changed();
    // Where a prediction stands is part of the work.
    if (learning.predict.on && t.cause === 'move') history.keepSoon();
  },
});
const controls = createTimelineControls({ timeline, layout, mayStep: () => learning.predict.mayStep(),
                                          reveal: (go) => revealQuestion.ask(go) });
const stop = createStop({ program, timeline, restart: (reason) => work.failed(reason), keepFocus: controls.keepFocus });
events.on('asked', () => stop.changed());
events.on('told', (answer) => timeline.told(answer));
// With Predict on, the hover line names no plot not yet shown.
const hover = createHover({ request: program.request, upTo: () => (learning.predict.on ? timeline.position : null),
                            toolTitle });
const reasonPanel = createReasonPanel({
  layout, editor, pending: idle, toolTitle,
  askReason: async (k) => {
    if (timeline.target !== k) return;  // the timeline is on its way elsewhere: that reason would move the canvas
    const answer = await program.request({ type: 'reason', k });
    document.documentElement.dataset.reasonMilliseconds = answer.milliseconds.toFixed(1);
    if (timeline.position === k) timeline.explained(answer);
  },
});
const viewAids = createViewAids({ layout, aim: () => learning.aim(), ideal: idealShape, zoomed: () => {
  showPlot(timeline);
  learning.predict.redraw();
} });
const printView = createPrintView({ layout, worksheetChanged: (on) => learning.worksheet(on) });
const codePanel = createCodePanel();
const learning = createLearning({
  timeline, viewAids, layout, printView, say, request: program.request, reshow: () => showPlot(timeline),
  codeLine: (words) => codePanel.lineOf(words),
  // A grid pixel to point at: a finger's size on a touch screen, a mouse's in a course page's frame.
  zoomForAnswers: () => (touchScreen() ? 24 : embedding.shown ? 16 : 0),
  answered: (answer) => {
    embedding.answered(answer);
    history.keepSoon();
  },
  finished: (score) => embedding.finished(score),
  mine: () => pixelCheck.current,
});
// A learner's own pixels against the last action.
const pixelCheck = createPixelCheck({
  request: program.request, timeline, told: (answer) => timeline.told(answer),
  ask: (go) => revealQuestion.ask(go),
  shown: (mine) => {
    viewAids.showMine(mine && mine.pixels);
    showPlot(timeline);
  },
});
const revealQuestion = createRevealQuestion({ predict: learning.predict, graded: () => exercises.graded });

const examples = createExamples({ putIn: (text) => work.putIn(text) });
const work = createWork({
  program, timeline, layout, editor, pending: idle, say,
  stateShown: (state) => {
    toolbar.show(state);
    canvasInput.refresh();
  },
  changed: () => history.keepSoon(),
  // With Predict on, whatever made plots is asked from its first, but for
  // Undo and Redo, which give a drawing back; an action that made none (a
  // release, a key) leaves the question where it was, though the program
  // showed the last action's plots to start from them.
  answered: (answer, message, wasAt) => {
    const givesBack = message.type === 'undo' || message.type === 'redo';
    if (learning.predict.on && answer.fresh && answer.count > 0 && !givesBack) learning.beginAsking(0);
    else if (learning.predict.on && !answer.fresh && timeline.position !== wasAt && wasAt < timeline.count)
      timeline.seek(wasAt);
    revealQuestion.close();
    hover.ask();
  },
  replaying: (text) => examples.replaying(text),
  beforePutIn: () => history.keepForBack(),
  facts,
});
events.on('failed', (reason) => work.failed(reason));
const history = createHistory({ work, kept, idle, shown: () => { $('try').textContent = ''; },
                                opened: () => opening.openOver(),
                                // What an exercise holds beside the work: Predict's place and score.
                                learning: () => ({ predict: learning.predict.kept(), exercise: exercises.kept() }),
                                resumed: (kept) => restoreLearning(kept) });
const exercises = createExercises({ work, layout, timeline, request: program.request, learning, examples, facts });

// ---- Input -------------------------------------------------------------------

function pressKey(key) {
  if (key.toLowerCase() === 'q') say('Q quits the desktop program; the page has nothing to quit, so it does nothing here.');
  else work.act({ type: 'key', key });
}
const toolbar = createToolbar({
  pressKey, act: work.act, check: work.check, state: () => work.state, size: layout.size,
  delayOff: () => { if (timeline.playing) timeline.finish(); }, facts,
});
const canvasInput = createCanvasInput({
  layout, area: $('area'), pressKey, sayCursor, send: work.act, pixelSize: () => work.state.pixelSize,
  timelineKeys: controls.keys, hovered: hover.point,
  // With Predict on, a click on the canvas says where the next plot goes.
  answering: () => learning.predict.asked() > 0,
  answered: ({ gx, gy }, touch) => learning.predict.pick(gx, gy, touch),
});
createSkipLinks({ layout });
createFiles({ putIn: work.putIn, editor, work, program, timeline });

// ---- Sharing and teaching -----------------------------------------------------

const sharing = createSharing({ work, editor, layout, say, exercise: () => exercises.shown,
                                predict: () => learning.predict.on, graded: () => exercises.graded,
                                mine: () => pixelCheck.list });
const embedding = createEmbedding({
  link: sharing.link, offerLink: sharing.offer, graded: () => exercises.graded,
  copy: async (line) => say(await copyText(line) ? 'The result is copied, one line to hand in.'
    : `The result could not be copied here: ${await line}`),
});
createBuilder({ say, facts });

// ---- Start ---------------------------------------------------------------------

const opening = createOpening({
  work, layout, editor, history, examples, exercises, idle, kept, say, download, firstExample: FIRST_EXAMPLE,
  facts, fits: sizeCheck(facts), resumed: (kept) => restoreLearning(kept),
  compare: (list) => pixelCheck.open(list),
  embed: () => {
    embedding.show(true);
    viewAids.showGrid();
  },
  predict: (on) => { learning.predict.on = on; },
});

// Kept work back on the canvas: its exercise and Predict's place and score too.
function restoreLearning(kept) {
  exercises.restore(kept.exercise);
  learning.restore(kept.predict);
}

// The canvas's pixels as shown, for the page's tests.
window.quorlPixels = () => program.request({ type: 'pixels' });

work.fresh();
opening.start();
