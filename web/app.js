// The page around the program: the canvas's input and the editor's text go
// to the program in its worker (bridge.js), which draws and paints the
// canvas; what comes back is where the timeline of plots stands
// (timeline.js), with the reason for each plot when asked (reason.js).
import examples from './examples.js';
import { createBridge } from './bridge.js';
import { createCanvasInput } from './canvas-input.js';
import { createEditor } from './editor.js';
import { EXERCISE_SIZE } from './exercises.js';
import { createKeeping } from './keeping.js';
import { createLayout } from './layout.js';
import { createLearning } from './learn.js';
import { clickWord } from './predict.js';
import { createPrintView } from './print-view.js';
import { createBuilder } from './builder.js';
import { createEmbedding } from './embed.js';
import { createReasonPanel, MODES } from './reason.js';
import { download, linkFor, LONGEST_LINK, readDescriptorFile, readLink } from './share.js';
import { fitsInThisBrowser } from './sizes.js';
import { copyText } from './clipboard.js';
import { say, sayCursor, sayWorking } from './status.js';
import { createTimeline } from './timeline.js';
import { createTimelineControls } from './timeline-controls.js';
import { createViewAids } from './view-aids.js';

const $ = (id) => document.getElementById(id);
const pixelSizeControl = $('pixel-size'), delayControl = $('delay'), stop = $('stop');

const FIRST_EXAMPLE = 'house.desc';
const BUSY_AFTER_MS = 1000;
// Answers that replay the descriptor onto a cleared canvas.
const REPLAYS = new Set(['start', 'reshape', 'pixelSize']);
const UNDOES = new Set(['undo', 'redo']);
const KEEP_AFTER_MS = 150;

let state = { mode: 0, colour: 1, pixelSize: 2, delay: false };
let replayed = '';       // the text the program replays at each redisplay
let sentText = null;     // the text the worker holds, so that it is sent once
let drawnSince = false;  // the canvas changed since that replay
let pointedAt = null;    // the grid pixel under the mouse or the keyboard cursor
let hovering = false;    // a hover question is with the worker
let starting = false;
let busyTimer = null;
let busySaid = false;      // the program has been busy long enough to say so
let shownExercise = null;  // { seed, text } of the exercise in the editor
let keeping = null;        // the work kept in the browser's storage
let shownEntry = null;     // the history entry whose work the page shows
let puttingIn = 0;         // texts being put in: kept for Back first, then replayed

// ---- The program -------------------------------------------------------------

const program = createBridge({ failed, changed: busyChanged, told: (answer) => timeline.told(answer) });

// Whether everything asked has been answered and shown: the page's tests
// wait for it.
function markIdle() {
  const idle = !starting && !puttingIn && !program.waiting && !timeline.playing && !timeline.moving &&
               !editor.typing && !reasonPanel.asking && !learning.fetching;
  document.documentElement.dataset.idle = String(idle);
}

// Stop is there whenever anything is being computed or played.
function busyChanged() {
  stop.disabled = !program.busy && !timeline.playing;
  if (stop.disabled) controls.keepFocus();
  if (program.busy && !busyTimer) busyTimer = setTimeout(showBusy, BUSY_AFTER_MS);
  if (!program.busy) {
    clearTimeout(busyTimer);
    busyTimer = null;
    busySaid = false;
    sayWorking('');
  }
  markIdle();
}
function showBusy() {
  busyTimer = null;
  busySaid = program.busy;
  if (program.busy) sayWorking('Working... (Stop ends it and starts the program afresh)');
}

// A fresh program in a fresh worker, drawing on a fresh canvas.
function freshProgram() {
  program.fresh(layout.renew());
  sentText = null;
}

// A trap, running out of memory, or Stop: a fresh program, without the
// descriptor that may have caused it.
function failed(reason) {
  freshProgram();
  const again = editor.large ? 'Open it again, or pick an example, to replay it.' : 'Edit the descriptor to replay it.';
  say(`${reason}. A fresh program has taken over; the canvas is blank. ${again}`);
  replayed = '';
  act({ type: 'start', width: layout.size.width, height: layout.size.height, pixelSize: state.pixelSize,
        delay: state.delay, descriptor: '', quiet: true }, '');
  sentText = '';
}

// An action for the program; its answer becomes the timeline. A start
// replays text, which the worker has been sent once.
async function act(message, text = null) {
  const wasAt = timeline.target;
  const answer = await program.request(message);
  showState(answer.state);
  if (answer.nothing) {
    say(message.type === 'undo' ? 'Nothing to undo.' : 'Nothing to redo.');
    return;
  }
  const words = [answer.messages.trimEnd(), message.note].filter(Boolean).join('\n');
  if (!message.quiet && words) say(words);
  if (message.type === 'start') replayed = text;
  if (REPLAYS.has(message.type)) drawnSince = false;
  else if (answer.changed) drawnSince = true;
  if (UNDOES.has(message.type)) {  // the program now replays the recording, not the editor's text
    replayed = null;
    sentText = null;
  }
  if (answer.changed || REPLAYS.has(message.type)) keepSoon();
  document.documentElement.dataset.workMilliseconds = answer.milliseconds.toFixed(1);
  timeline.take(answer, state.pixelSize);
  // With Predict on, whatever made plots is asked from its first; an action
  // that made none (a release, a key) leaves the question where it was,
  // though the program showed the last action's plots to start from them.
  if (learning.predict.on && answer.fresh && answer.count > 0) learning.beginAsking(0);
  else if (learning.predict.on && !answer.fresh && timeline.position !== wasAt && wasAt < timeline.count)
    timeline.seek(wasAt);
  askHover();
}

function showState(now) {
  state = now;
  for (const button of $('tools').children)
    button.setAttribute('aria-pressed', String(button.textContent === MODES[state.mode]));
  for (const button of $('colours').children)
    button.setAttribute('aria-pressed', String(Number(button.dataset.key) === state.colour));
  pixelSizeControl.value = String(state.pixelSize);
  delayControl.checked = state.delay;
  // The delay switched off while its plots play: the rest at once.
  if (!state.delay && timeline.playing) timeline.finish();
  canvasInput.refresh();
}

// ---- Keeping the work ----------------------------------------------------------------

// The work as it is: the editor's text and, where the canvas is not its
// replay, the program's recording of the canvas.
async function currentWork() {
  const text = editor.text();
  const drawn = drawnSince || replayed !== text;
  return { text, drawn, recording: drawn ? await recording() : '', width: layout.size.width,
           height: layout.size.height, pixelSize: state.pixelSize, entry: shownEntry };
}

let keepTimer = null;
function keepSoon() {
  if (!keeping) return;
  document.documentElement.dataset.kept = 'false';
  clearTimeout(keepTimer);
  keepTimer = setTimeout(async () => keeping.keep(await currentWork()), KEEP_AFTER_MS);
}

// The canvas as a recording redraws it; the editor keeps its own text.
function replayRecording(drawing, note = '') {
  sentText = null;
  editor.showFindings('');
  return act({ type: 'start', width: layout.size.width, height: layout.size.height, pixelSize: state.pixelSize,
               delay: state.delay, descriptor: drawing, note }, null).then(() => { drawnSince = true; });
}

// Work kept before, back in the editor and on the canvas.
async function resume(work, { undoable, note = '' }) {
  state.pixelSize = work.pixelSize;
  pixelSizeControl.value = String(work.pixelSize);
  layout.setSize(work.width, work.height);
  editor.load(work.text, { undoable });
  if (work.drawn) await replayRecording(work.recording, note);
  else await replayEditor(note);
}

// Before the page puts something over work the user may want back, the work
// is kept under this history entry, and the new text gets an entry of its
// own: Back brings the work back.
async function keepForBack() {
  if (!keeping || !(editor.edited || drawnSince)) return;
  await keeping.stash(shownEntry, await currentWork());
  shownEntry = keeping.newEntry();
}

// Back or Forward to an entry whose work the page had replaced, or a link
// pasted into the address bar.
async function navigated() {
  if (!keeping) return;
  const entry = keeping.entry();
  if (entry === shownEntry) return;
  const left = shownEntry;
  shownEntry = entry;
  const leaving = currentWork();
  keeping.stash(left, await leaving);
  const kept = await keeping.stashed(entry);
  if (kept) {
    await resume(kept, { undoable: true, note: 'This is the work the page held here before.' });
    $('try').textContent = '';
  } else if (location.hash.includes('=')) {
    await start({ over: true });
  }
}

// ---- The timeline, the reason and the hover line ----------------------------------

const layout = createLayout({
  area: $('area'), scroller: $('scroller'),
  resized: (width, height) => act({ type: 'reshape', width, height }),
});
const editor = createEditor({ changed: () => replayEditor(), typing: markIdle, pasted: (text) => putIn(text) });
// The plot shown, in the Reason panel and the teaching around it.
function showPlot(t) {
  printView.update(t.pixelSize);
  reasonPanel.show(t, replayed, learning.entries(t.position));
  learning.shown(t);
  embedding.scored(learning.predict.tally());
}
const timeline = createTimeline({
  request: (message) => program.request(message),
  shown: (t) => {
    controls.show(t);
    showPlot(t);
    busyChanged();
  },
});
const controls = createTimelineControls({ timeline, layout, mayStep: () => learning.predict.mayStep() });
const reasonPanel = createReasonPanel({
  layout, editor,
  askReason: async (k) => {
    if (timeline.target !== k) return;  // the timeline is on its way elsewhere: that reason would move the canvas
    const answer = await program.request({ type: 'reason', k });
    document.documentElement.dataset.reasonMilliseconds = answer.milliseconds.toFixed(1);
    if (timeline.position !== k) return;
    timeline.reason = answer;
    showPlot(timeline);
    markIdle();
  },
});
const viewAids = createViewAids({ layout, zoomed: () => {
  showPlot(timeline);
  learning.predict.redraw();
} });
const printView = createPrintView({ layout, worksheetChanged: (on) => learning.worksheet(on) });
const learning = createLearning({
  timeline, viewAids, layout, printView, say, answered: (answer) => embedding.answered(answer),
  request: (message) => program.request(message),
  startExercise: (seed) => startExercise(seed),
  reshow: () => {
    showPlot(timeline);
    markIdle();
  },
});

// The hover line: when the last action plotted the pixel pointed at. One
// question at a time, about the latest pixel.
async function askHover() {
  if (!pointedAt) {
    $('hover').textContent = '';
    return;
  }
  if (hovering) return;
  hovering = true;
  const asked = pointedAt;
  const answer = await program.request({ type: 'hover', gx: asked.gx, gy: asked.gy });
  hovering = false;
  $('hover').textContent = reasonPanel.hoverText(answer);
  if (pointedAt && (pointedAt.gx !== asked.gx || pointedAt.gy !== asked.gy)) askHover();
  markIdle();
}

// ---- Input -------------------------------------------------------------------

function pressKey(key) {
  if (key.toLowerCase() === 'q') {
    say('Q quits the desktop program; the page has nothing to quit, so it does nothing here.');
    return;
  }
  act({ type: 'key', key });
}

const canvasInput = createCanvasInput({
  layout, area: $('area'), pressKey, sayCursor,
  send: act,
  // With Predict on, a click on the canvas says where the next plot goes.
  answering: () => learning.predict.asked() > 0,
  answered: ({ gx, gy }, touch) => learning.predict.pick(gx, gy, touch).then(markIdle),
  pixelSize: () => state.pixelSize,
  timelineKeys: controls.keys,
  hovered: (at) => {
    pointedAt = at;
    askHover();
  },
});

for (const button of document.querySelectorAll('#tools button, #colours button'))
  button.addEventListener('click', () => pressKey(button.dataset.key));
// Unlike the key B, which clears, the control redraws the descriptor at
// the new size, as a resize would.
pixelSizeControl.addEventListener('change', () => {
  const size = Number(pixelSizeControl.value);
  if (size === state.pixelSize) return;
  act({ type: 'pixelSize', pixelSize: size });
  check(size);
});
delayControl.addEventListener('change', () => {
  if (!delayControl.checked && timeline.playing) timeline.finish();
  if (delayControl.checked !== state.delay) pressKey('d');
});
$('clear').addEventListener('click', () => pressKey('x'));
// A playback is stopped by showing the rest; a computation only when it
// has run long (a quick answer still on its way is not one to end).
stop.addEventListener('click', () => {
  if (program.busy && (busySaid || !timeline.playing)) {
    failed('Stopped');
  } else if (timeline.playing) {
    timeline.finish();
    say('Stopped: the rest of the plots are shown.');
  }
});

// ---- The descriptor ------------------------------------------------------------

async function check(pixelSize = state.pixelSize) {
  const answer = await program.request({ type: 'check', width: layout.size.width, height: layout.size.height, pixelSize });
  editor.showFindings(answer.findings);
}

// The editor's text, replayed onto a fresh program's canvas as opening the
// window on that file would, and checked. The text goes to the worker only
// when it changed.
function replayEditor(note = '') {
  const text = editor.text();
  // The example chooser names an example only while the editor holds it,
  // so that choosing it again puts it in again.
  const example = $('example').value;
  if (example && text !== examples[example]) showExample('');
  const message = { type: 'start', width: layout.size.width, height: layout.size.height, pixelSize: state.pixelSize,
                    delay: state.delay, note };
  if (text !== sentText) message.descriptor = text;
  sentText = text;
  const done = act(message, text);  // sends the text, which the check then reads
  check();
  return done;
}

// Text put in on the user's behalf; the editor's undo keys, and Back, take
// it back. The page is not idle until the text is in: keeping the old work
// for Back waits on the browser's storage, which no answer of the program
// covers.
async function putIn(text, note = '') {
  ++puttingIn;
  markIdle();
  try {
    await keepForBack();
    editor.load(text);
    if (editor.large)
      note += ` This descriptor is ${(text.length / 1048576).toFixed(1)} MB: the editor shows its start, ` +
              'read only; it is replayed and checked whole.';
    await replayEditor(note.trim());
  } finally {
    --puttingIn;
    markIdle();
  }
  return true;
}

// An exercise: drawn at pixel size 8, to be predicted from its first plot.
async function startExercise(seed) {
  const ex = learning.exercise(seed);
  state.pixelSize = 8;
  let note = `A new exercise: ${ex.kind}. Say where each plot goes.`;
  if (layout.size.width !== EXERCISE_SIZE.width || layout.size.height !== EXERCISE_SIZE.height) {
    layout.setSize(EXERCISE_SIZE.width, EXERCISE_SIZE.height);
    note += ` The canvas is set to ${EXERCISE_SIZE.width}×${EXERCISE_SIZE.height}, the exercise's size.`;
  }
  learning.predict.on = true;
  if (!(await putIn(ex.text, note))) return;
  shownExercise = ex;
  showExample('');
  await askExerciseFromItsPoint(ex);
  layout.canvas.scrollIntoView({ block: 'nearest' });
}

// An exercise teaches one thing: a fill's outline is given, and the fill
// asked from its first plot.
async function askExerciseFromItsPoint(ex) {
  if (ex.kind !== 'fill' || !timeline.count) return;
  const answer = await program.request({ type: 'shape', k: timeline.count });
  if (answer.rows.length) learning.beginAsking(answer.rows[0].i);
}

for (const name of Object.keys(examples).sort()) $('example').append(new Option(name, name));
// Heard on the document: the chooser is made afresh (showExample).
document.addEventListener('change', (event) => {
  if (event.target.id === 'example' && event.target.value) putIn(examples[event.target.value]);
});

// The example chooser shows name ('' for none). One a script clears is made
// afresh: WebKit fires no change when the option it had is chosen again
// after that, so the example would not be put in again.
function showExample(name) {
  const chooser = $('example');
  if (name || !chooser.value) {
    chooser.value = name;
    return;
  }
  const fresh = chooser.cloneNode(true);
  fresh.value = '';
  const focused = document.activeElement === chooser;
  chooser.replaceWith(fresh);
  if (focused) fresh.focus();
}

async function openFile(file) {
  const text = await readDescriptorFile(file);
  if (text === null) say(`${file.name} is not a text file: a descriptor is text. Nothing was opened.`);
  else putIn(text, `Opened ${file.name}.`);
}
$('open').addEventListener('click', () => $('file').click());
$('file').addEventListener('change', () => { if ($('file').files[0]) openFile($('file').files[0]); });
for (const target of [$('descriptor'), $('area')]) {
  target.addEventListener('dragover', (event) => event.preventDefault());
  target.addEventListener('drop', (event) => {
    event.preventDefault();
    if (event.dataTransfer.files[0]) openFile(event.dataTransfer.files[0]);
  });
}

const recording = async () => (await program.request({ type: 'recording' })).text;

$('save-descriptor').addEventListener('click', () => {
  download(new Blob([editor.text()], { type: 'text/plain' }), 'drawing.desc');
  editor.saved();
});
// The canvas after all of the last action's plots, as quorl-render draws it.
$('save-png').addEventListener('click', async () => {
  const answer = await program.request({ type: 'png' });
  timeline.told(answer);
  download(answer.blob, 'quorl.png');
});
$('use-drawing').addEventListener('click', async () => putIn(await recording()));

// The canvas's pixels as shown, for the page's tests.
window.quorlPixels = () => program.request({ type: 'pixels' });

// ---- Sharing -------------------------------------------------------------------

// The link opens the canvas as it is: the editor's own text while the
// canvas is its replay, otherwise the program's descriptor of the canvas.
async function shareLink() {
  const replay = !drawnSince && replayed === editor.text();
  const text = replay ? editor.text() : await recording();
  const seed = replay && shownExercise && shownExercise.text === text ? shownExercise.seed : null;
  return linkFor({ width: layout.size.width, height: layout.size.height, pixelSize: state.pixelSize, text,
                   seed, predict: learning.predict.on });
}

// A link is put on the clipboard from inside the click (some engines refuse
// it after an await), and shown in the Link field to copy by hand.
async function offerLink(made, what) {
  const field = $('link');
  const link = made.then((l) => {
    if (l.length > LONGEST_LINK) throw new Error(`${(l.length / 1e6).toFixed(1)} MB`);
    return l;
  });
  const copied = copyText(link);
  try {
    field.value = await link;
  } catch (error) {
    field.value = '';
    say(`This drawing makes a link of ${error.message}, longer than browsers open (about ` +
        `${LONGEST_LINK / 1e6} MB): no link was made. Save descriptor keeps it as a file instead.`);
    return;
  }
  field.select();
  say(await copied ? `The ${what} is copied. It is also in the Link field.`
    : `The ${what} is in the Link field: select it and copy it.`);
}
$('share').addEventListener('click', () => offerLink(shareLink(), 'share link'));
const embedding = createEmbedding({
  link: shareLink, offerLink,
  copy: async (line) => say(await copyText(line) ? 'The result is copied, one line to hand in.'
    : `The result could not be copied here: ${await line}`),
});
createBuilder({ say });

// ---- Start ---------------------------------------------------------------------

// Followed to the letter, each suggestion draws what it says and keeps the
// example: the example leaves Fill chosen, so the Line button comes first.
const TRY_FIRST = `Try this: press Play to watch the house drawn plot by plot, or press the Line button, then ${
  clickWord()} the canvas twice to draw a line.`;
const TRY_LINK = 'Try this: press Play to watch this drawing plot by plot, or To start and Step forward ' +
                 'to see why each pixel was plotted.';
const BLANK = { width: 640, height: 480, pixelSize: 2, text: '' };

const RESUMED = 'Your work is back as you left it. ';
let storageNote = '';

// The work this tab had before a reload, or that a closed tab left.
async function resumeKept(notes, work = keeping.resumable) {
  freshProgram();
  starting = false;
  showExample('');
  const afresh = document.createElement('button');
  afresh.type = 'button';
  afresh.textContent = 'Start afresh';
  afresh.addEventListener('click', async () => {
    $('try').textContent = TRY_FIRST;
    layout.canvas.focus({ preventScroll: true });
    if (await putIn(examples[FIRST_EXAMPLE] || '')) showExample(FIRST_EXAMPLE);
  });
  $('try').replaceChildren(RESUMED, afresh);
  await resume(work, { undoable: false, note: notes.join(' ') });
}

// A fresh page opens with the work it had (a reload) or an example drawn;
// a link opens what it carries. over: a link opened over work, which the
// editor's undo (and Back) bring back.
async function start({ over = false } = {}) {
  starting = true;
  markIdle();
  const notes = [];
  let link;
  try {
    link = await readLink(location.hash.slice(1));
  } catch (error) {
    link = { ...BLANK };
    notes.push(`The link's drawing cannot be read (${error.message}): the page opens blank.`);
  }
  if (!keeping) {
    keeping = await createKeeping({
      adopt: link === null,
      refused: () => {
        storageNote = 'This browser keeps nothing for this page (its storage is refused): your work will not ' +
                      'survive a reload. Save descriptor keeps it as a file.';
        if (!starting) say(storageNote);
      },
    });
    shownEntry = keeping.entry();
    if (storageNote) notes.push(storageNote);
    const kept = keeping.resumable;
    const how = (performance.getEntriesByType('navigation')[0] || {}).type;
    // A reload brings back the work, whatever link the address still holds.
    if (kept && (link === null || (how === 'reload' && kept.entry === shownEntry))) return resumeKept(notes);
    // Back to this page from another: the work it held at this entry.
    const here = how === 'back_forward' ? await keeping.stashed(shownEntry) : null;
    if (here) return resumeKept(notes, here);
    // A link opened in this tab over its work: Back to that entry brings it back.
    if (kept && kept.entry && kept.entry !== shownEntry) keeping.stash(kept.entry, kept);
  }
  const first = link === null;
  if (first) link = { ...BLANK, text: examples[FIRST_EXAMPLE] || '' };
  notes.push(...(link.notes || []));
  shownExercise = link.seed !== null && link.seed !== undefined ? learning.exercise(link.seed) : null;
  if (shownExercise) {
    if (link.width !== EXERCISE_SIZE.width || link.height !== EXERCISE_SIZE.height)
      notes.push(`An exercise is drawn on a ${EXERCISE_SIZE.width}×${EXERCISE_SIZE.height} canvas: the link's ` +
                 `${link.width}×${link.height} is not used.`);
    link = { ...link, ...EXERCISE_SIZE, pixelSize: 8, text: shownExercise.text };
  }
  const refused = fitsInThisBrowser(link.width, link.height);
  if (refused) {
    notes.push(`${refused} The page opens at 640×480 instead.`);
    link = { ...link, width: 640, height: 480 };
  }
  if (link.embed) embedding.show(true);
  state.pixelSize = link.pixelSize;
  pixelSizeControl.value = String(link.pixelSize);
  layout.setSize(link.width, link.height);
  showExample(first ? FIRST_EXAMPLE : '');
  $('try').textContent = first ? TRY_FIRST : link.text ? TRY_LINK : '';
  freshProgram();
  editor.load(link.text, { undoable: over });
  starting = false;
  learning.predict.on = Boolean(shownExercise || link.predict);
  await replayEditor(notes.join(' '));
  if (shownExercise) await askExerciseFromItsPoint(shownExercise);
}

// ---- Undo and redo on the canvas ----------------------------------------------------

const undoCanvas = () => act({ type: 'undo', width: layout.size.width, height: layout.size.height });
const redoCanvas = () => act({ type: 'redo', width: layout.size.width, height: layout.size.height });
$('undo').addEventListener('click', undoCanvas);
$('redo').addEventListener('click', redoCanvas);
// Ctrl+Z and Ctrl+Shift+Z or Ctrl+Y, except where a text field has its own.
addEventListener('keydown', (event) => {
  if (!(event.ctrlKey || event.metaKey) || event.altKey) return;
  if (event.target.closest && event.target.closest('input, textarea, select')) return;
  const key = event.key.toLowerCase();
  if (key !== 'z' && key !== 'y') return;
  event.preventDefault();
  if (key === 'z' && !event.shiftKey) undoCanvas();
  else redoCanvas();
});

// Skip links move the focus, not the address: the address is the drawing's.
for (const link of document.querySelectorAll('.skip a')) {
  link.addEventListener('click', (event) => {
    event.preventDefault();
    (link.hash === '#canvas' ? layout.canvas : $(link.hash.slice(1))).focus();
  });
}

start();
// A share link pasted into this tab, or Back and Forward.
addEventListener('popstate', navigated);
addEventListener('hashchange', navigated);
