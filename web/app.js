// The page around the program: the canvas's input and the editor's text go
// to the program in its worker (bridge.js), which draws and paints the
// canvas; what comes back is where the timeline of plots stands
// (timeline.js), with the reason for each plot when asked (reason.js).
import examples from './examples.js';
import { createBridge } from './bridge.js';
import { createCanvasInput } from './canvas-input.js';
import { createEditor } from './editor.js';
import { createLayout } from './layout.js';
import { createLearning } from './learn.js';
import { createReasonPanel, MODES } from './reason.js';
import { download, linkFor, LONGEST_LINK, readDescriptorFile, readLink } from './share.js';
import { fitsInThisBrowser } from './sizes.js';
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

let state = { mode: 0, colour: 1, pixelSize: 2, delay: false };
let replayed = '';       // the text the program replays at each redisplay
let sentText = null;     // the text the worker holds, so that it is sent once
let drawnSince = false;  // the canvas changed since that replay
let pointedAt = null;    // the grid pixel under the mouse or the keyboard cursor
let hovering = false;    // a hover question is with the worker
let starting = false;
let busyTimer = null;
let shownExercise = null;  // { seed, text } of the exercise in the editor

// ---- The program -------------------------------------------------------------

const program = createBridge({ failed, changed: busyChanged, told: (answer) => timeline.told(answer) });

// Whether everything asked has been answered and shown: the page's tests
// wait for it.
function markIdle() {
  const idle = !starting && !program.waiting && !timeline.playing && !timeline.moving && !editor.typing &&
               !reasonPanel.asking && !learning.fetching;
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
    sayWorking('');
  }
  markIdle();
}
function showBusy() {
  busyTimer = null;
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
  const answer = await program.request(message);
  showState(answer.state);
  const words = [answer.messages.trimEnd(), message.note].filter(Boolean).join('\n');
  if (!message.quiet && words) say(words);
  if (message.type === 'start') replayed = text;
  if (REPLAYS.has(message.type)) drawnSince = false;
  else if (answer.changed) drawnSince = true;
  document.documentElement.dataset.workMilliseconds = answer.milliseconds.toFixed(1);
  timeline.take(answer, state.pixelSize);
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

// ---- The timeline, the reason and the hover line ----------------------------------

const layout = createLayout({
  area: $('area'), scroller: $('scroller'),
  resized: (width, height) => act({ type: 'reshape', width, height }),
});
const editor = createEditor({ changed: () => replayEditor(), typing: markIdle });
// The plot shown, in the Reason panel and the teaching around it.
function showPlot(t) {
  reasonPanel.show(t, replayed, learning.entries(t.position));
  learning.shown(t);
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
    const answer = await program.request({ type: 'reason', k });
    document.documentElement.dataset.reasonMilliseconds = answer.milliseconds.toFixed(1);
    if (timeline.position !== k) return;
    timeline.reason = answer;
    showPlot(timeline);
    markIdle();
  },
});
const viewAids = createViewAids({ layout, zoomed: () => showPlot(timeline) });
const learning = createLearning({
  timeline, viewAids, say,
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
  answered: ({ gx, gy }) => learning.predict.answer(gx, gy).then(markIdle),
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
stop.addEventListener('click', () => {
  if (program.busy) {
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
  const message = { type: 'start', width: layout.size.width, height: layout.size.height, pixelSize: state.pixelSize,
                    delay: state.delay, note };
  if (text !== sentText) message.descriptor = text;
  sentText = text;
  const done = act(message, text);  // sends the text, which the check then reads
  check();
  return done;
}

// Text put in on the user's behalf; false when the user would rather keep
// what they typed.
async function putIn(text, note = '') {
  if (editor.wouldLoseTyping(text) && !confirm('Replace the descriptor you typed? It cannot be undone.')) return false;
  editor.load(text);
  if (editor.large)
    note += ` This descriptor is ${(text.length / 1048576).toFixed(1)} MB: the editor shows its start, ` +
            'read only; it is replayed and checked whole.';
  await replayEditor(note.trim());
  return true;
}

// An exercise: drawn at pixel size 8, to be predicted from its first plot.
async function startExercise(seed) {
  const ex = learning.exercise(seed);
  state.pixelSize = 8;
  if (!(await putIn(ex.text, `A new exercise: ${ex.kind}. Say where each plot goes.`))) return;
  shownExercise = ex;
  learning.predict.on = true;
  timeline.seek(0);
}

const exampleControl = $('example');
for (const name of Object.keys(examples).sort()) exampleControl.append(new Option(name, name));
exampleControl.addEventListener('change', () => {
  if (exampleControl.value) putIn(examples[exampleControl.value]);
});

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
$('share').addEventListener('click', async () => {
  const replay = !drawnSince && replayed === editor.text();
  const text = replay ? editor.text() : await recording();
  const seed = replay && shownExercise && shownExercise.text === text ? shownExercise.seed : null;
  const link = await linkFor({ width: layout.size.width, height: layout.size.height, pixelSize: state.pixelSize, text,
                               seed, predict: learning.predict.on });
  const field = $('link');
  if (link.length > LONGEST_LINK) {
    field.value = '';
    say(`This drawing makes a link of ${(link.length / 1e6).toFixed(1)} MB, longer than browsers open (about ` +
        `${LONGEST_LINK / 1e6} MB): no link was made. Save descriptor keeps it as a file instead.`);
    return;
  }
  field.value = link;
  field.select();
  try {
    await navigator.clipboard.writeText(link);
    say('The share link is copied. It is also in the Link field.');
  } catch {
    say('The share link is in the Link field: select it and copy it.');
  }
});

// ---- Start ---------------------------------------------------------------------

const TRY_FIRST = 'Try this: press Play to watch the house drawn plot by plot, or click the canvas, ' +
                  'press L and click twice to draw a line.';
const TRY_LINK = 'Try this: press Play to watch this drawing plot by plot, or To start and Step forward ' +
                 'to see why each pixel was plotted.';
const BLANK = { width: 640, height: 480, pixelSize: 2, text: '' };

// A fresh page opens with an example drawn; a link opens what it carries.
async function start() {
  starting = true;
  markIdle();
  let link, note = '';
  try {
    link = await readLink(location.hash.slice(1));
  } catch (error) {
    link = BLANK;
    note = `The link's drawing cannot be read (${error.message}): the page opens blank.`;
  }
  const first = link === null;
  if (first) link = { ...BLANK, text: examples[FIRST_EXAMPLE] || '' };
  shownExercise = link.seed !== null && link.seed !== undefined ? learning.exercise(link.seed) : null;
  if (shownExercise) link = { ...link, pixelSize: 8, text: shownExercise.text };
  const refused = fitsInThisBrowser(link.width, link.height);
  if (refused) {
    note = `${refused} The page opens at 640×480 instead.`;
    link = { ...link, width: 640, height: 480 };
  }
  state.pixelSize = link.pixelSize;
  pixelSizeControl.value = String(link.pixelSize);
  layout.setSize(link.width, link.height);
  exampleControl.value = first ? FIRST_EXAMPLE : '';
  $('try').textContent = first ? TRY_FIRST : link.text ? TRY_LINK : '';
  freshProgram();
  editor.load(link.text, { undoable: false });
  starting = false;
  learning.predict.on = Boolean(shownExercise || link.predict);
  await replayEditor(note);
  if (learning.predict.on) timeline.seek(0);  // an exercise starts at its first plot
}

// Skip links move the focus, not the address: the address is the drawing's.
for (const link of document.querySelectorAll('.skip a')) {
  link.addEventListener('click', (event) => {
    event.preventDefault();
    (link.hash === '#canvas' ? layout.canvas : $(link.hash.slice(1))).focus();
  });
}

start();
// A share link pasted into this tab.
addEventListener('hashchange', () => { if (location.hash.includes('=')) start(); });
