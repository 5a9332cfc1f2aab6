// The page: creates its modules, each after those it uses, and connects
// them, nothing more. Where a module made earlier tells one made later (a
// real cycle: the program's answers, the canvas resized, the editor, the
// timeline moved), it does so by one of the named events below.
//   program/   the program in its worker, its facts, the timeline of its plots, the work model
//   canvas/    the canvas's layout, input and the layers over it
//   learning/  Predict, tasks, decision tables, exercises, the program's code; algorithms/, one a tool
//   panels/    the controls, the editor, the Reason panel, files
//   keeping/   storage, history, links
//   teacher/   the builder, the embed, printing
import { $ } from './common/dom.js';
import { createEvents } from './common/events.js';
import { createPending } from './common/pending.js';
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
const events = createEvents([
  'failed', 'asked', 'told',     // the program stopped; it was asked or answered; it told where a playback stands
  'resized',                     // the canvas's corner dragged: (width, height)
  'edited', 'pasted',            // the editor's text changed; a text pasted: (text)
  'shown', 'plot',               // the timeline moved: (timeline); the plot shown is to be shown again: (timeline)
  'worksheet', 'zoomed',         // Worksheet set: (on); the view's scale changed
  'answered', 'finished',        // Predict counted an answer: (answer); the last plot is shown: (score)
  'state', 'changed',            // the program's state changed: (state); the work changed, to be kept
  'replaying', 'replacing',      // a replay of text begins: (text); the work is about to be replaced (awaited)
  'back', 'linked',              // work came back from the history; a link was pasted into the address bar
]);

const program = createBridge({ pending: idle, failed: (reason) => events.emit('failed', reason),
                               changed: () => events.emit('asked'), told: (answer) => events.emit('told', answer) });
// The page is made from what the program says of itself.
const facts = await idle.during(program.facts());
useFacts(facts);

const layout = createLayout({ area: $('area'), scroller: $('scroller'), window: facts.window,
                              resized: (width, height) => events.emit('resized', width, height) });
const editor = createEditor({ pending: idle, changed: () => events.emit('edited'),
                              pasted: (text) => events.emit('pasted', text) });
const timeline = createTimeline({ pending: idle, request: program.request, shown: (t) => events.emit('shown', t) });
const codePanel = createCodePanel();
const printView = createPrintView({ layout, say, pending: idle, worksheetChanged: (on) => events.emit('worksheet', on) });
const viewAids = createViewAids({ layout, ideal: idealShape, zoomed: () => events.emit('zoomed') });
const reasonPanel = createReasonPanel({ layout, editor, pending: idle, toolTitle, askReason: timeline.explain });
const learning = createLearning({
  timeline, viewAids, layout, printView, say, request: program.request, codeLine: codePanel.lineOf, pending: idle,
  reshow: () => events.emit('plot', timeline), answered: (answer) => events.emit('answered', answer),
  finished: (score) => events.emit('finished', score),
});
const revealQuestion = createRevealQuestion({ predict: learning.predict });
const controls = createTimelineControls({ timeline, layout, mayStep: learning.predict.mayStep, reveal: revealQuestion.ask });
const stop = createStop({ program, timeline, restart: (reason) => events.emit('failed', reason),
                          keepFocus: controls.keepFocus });
const hover = createHover({ request: program.request, upTo: learning.predict.hoverLimit, toolTitle });
// A learner's own pixels against the last action.
const pixelCheck = createPixelCheck({
  request: program.request, timeline, told: timeline.told, ask: revealQuestion.ask,
  shown: (mine) => {
    viewAids.showMine(mine && mine.pixels);
    learning.compared(mine);
  },
});
const work = createWork({
  program, timeline, layout, editor, pending: idle, say, facts,
  stateShown: (state) => events.emit('state', state), changed: () => events.emit('changed'),
  answered: (answer, message, wasAt) => {
    learning.afterAction(answer, message, wasAt);
    revealQuestion.close();
    hover.ask();
  },
  replaying: (text) => events.emit('replaying', text),
  beforePutIn: () => Promise.all(events.emit('replacing')),
});
const examples = createExamples({ putIn: work.putIn });
const exercises = createExercises({ work, layout, timeline, request: program.request, learning, examples, facts });

// ---- Input -------------------------------------------------------------------

const toolbar = createToolbar({ pressKey: work.pressKey, act: work.act, check: work.check, state: () => work.state,
                                size: layout.size, delayOff: timeline.finishPlayback, facts });
const canvasInput = createCanvasInput({
  layout, area: $('area'), pressKey: work.pressKey, sayCursor, send: work.act, pixelSize: () => work.state.pixelSize,
  timelineKeys: controls.keys, hovered: hover.point,
  // With Predict on, a click on the canvas says where the next plot goes.
  answering: learning.predict.waitsForAnswer, answered: learning.predict.pickPixel,
});
createSkipLinks({ layout });
createFiles({ putIn: work.putIn, editor, work, program, timeline });

// ---- Sharing and teaching -----------------------------------------------------

const sharing = createSharing({ work, editor, layout, say, exercise: () => exercises.shown,
                                predict: () => learning.predict.on, graded: () => learning.predict.graded,
                                mine: () => pixelCheck.list });
const embedding = createEmbedding({ link: sharing.link, offerLink: sharing.offer, graded: () => learning.predict.graded,
                                    say });
createBuilder({ say, facts, pending: idle });

// ---- Keeping and opening ------------------------------------------------------

// Kept work back on the canvas: its exercise and Predict's place and score too.
function restoreLearning(kept) {
  exercises.restore(kept.exercise);
  learning.restore(kept.predict);
}
const history = createHistory({ work, kept, idle, shown: () => events.emit('back'), opened: () => events.emit('linked'),
                                // What an exercise holds beside the work: Predict's place and score.
                                learning: () => ({ predict: learning.predict.kept(), exercise: exercises.kept(),
                                                   embedOf: embedding.keptFor }),
                                resumed: restoreLearning });
const opening = createOpening({
  work, layout, editor, history, examples, exercises, idle, kept, say, download, firstExample: FIRST_EXAMPLE,
  facts, fits: sizeCheck(facts), resumed: restoreLearning, compare: pixelCheck.open,
  embed: (origin) => {
    embedding.show(true, origin);
    viewAids.showGrid();
  },
  predict: (on) => { learning.predict.on = on; },
});

// ---- What the modules tell each other -----------------------------------------

// A trap, running out of memory, or Stop: a fresh program takes over, and
// a comparison on its way is no more.
events.on('failed', (reason) => {
  pixelCheck.stopped();
  work.failed(reason);
});
events.on('asked', stop.changed);
// A comparison's progress is the check's; whatever else the worker tells, the timeline's.
events.on('told', (answer) => (answer.progress ? pixelCheck.progress(answer.progress) : timeline.told(answer)));
events.on('resized', (width, height) => work.act({ type: 'reshape', width, height }));
events.on('edited', () => work.replayEditor());
events.on('pasted', (text) => work.putIn(text));
events.on('shown', (t) => {
  controls.show(t);
  pixelCheck.follow();
  events.emit('plot', t);
  stop.changed();
  if (learning.predict.movedOn(t)) history.keepSoon();
});
// The plot shown, in the Reason panel and the teaching around it.
events.on('plot', (t) => {
  printView.update(t.pixelSize);
  reasonPanel.show(t, work.replayed, learning.entries(t.position));
  codePanel.show(t);
  learning.shown(t);
  embedding.scored(learning.predict.tally());
});
events.on('worksheet', learning.worksheet);
events.on('zoomed', () => {
  events.emit('plot', timeline);
  learning.predict.redraw();
});
events.on('answered', (answer) => {
  embedding.answered(answer);
  history.keepSoon();
});
events.on('finished', embedding.finished);
events.on('state', (state) => {
  toolbar.show(state);
  canvasInput.refresh();
});
events.on('changed', history.keepSoon);
events.on('replaying', examples.replaying);
events.on('replacing', history.keepForBack);
events.on('back', opening.hideHint);
events.on('linked', opening.openOver);

// The canvas's pixels as shown, for the page's tests.
window.quorlPixels = () => program.request({ type: 'pixels' });

work.fresh();
opening.start();
