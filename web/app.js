// The page around the program: the canvas's input and the editor's text go
// to the program in its worker (bridge.js); what comes back is shown as a
// timeline of plots (timeline.js), with the reason for each (reason.js).
import examples from './examples.js';
import { createBridge } from './bridge.js';
import { createCanvasInput } from './canvas-input.js';
import { createEditor } from './editor.js';
import { createLayout } from './layout.js';
import { createReasonPanel } from './reason.js';
import { download, linkFor, LONGEST_LINK, readDescriptorFile, readLink } from './share.js';
import { say, sayCursor } from './status.js';
import { createTimeline } from './timeline.js';
import { createTimelineControls } from './timeline-controls.js';

const $ = (id) => document.getElementById(id);
const canvas = $('canvas'), pixelSizeControl = $('pixel-size'), delayControl = $('delay'), stop = $('stop');

const MODES = ['Point', 'Line', 'Circle', 'Polyline', 'Rectangle', 'Fill', 'Airbrush'];
const FIRST_EXAMPLE = 'house.desc';
const BUSY_AFTER_MS = 1000;
// Answers that replay the descriptor onto a cleared canvas.
const REPLAYS = new Set(['start', 'reshape', 'pixelSize']);

let state = { mode: 0, colour: 1, pixelSize: 2, delay: false };
let recording = '';      // the program's descriptor of the canvas as it is
let lastPixels = null;   // the canvas after the last action, RGB bottom row first
let replayed = '';       // the text the program replays at each redisplay
let drawnSince = false;  // the canvas changed since that replay
let pointedAt = null;    // the grid pixel under the mouse or the keyboard cursor
let starting = false;
let busyTimer = null;

// ---- The program -------------------------------------------------------------

const program = createBridge({ answered, failed, changed: busyChanged });
const send = (message) => program.send(message);

// Whether everything asked has been answered and shown: the page's tests
// wait for it.
function markIdle() {
  const idle = !starting && !program.busy && !timeline.playing && !editor.typing;
  document.documentElement.dataset.idle = String(idle);
}

// Stop is there whenever anything is being computed or played.
function busyChanged() {
  stop.disabled = !program.busy && !timeline.playing;
  if (stop.disabled) controls.keepFocus();
  if (program.busy && !busyTimer) busyTimer = setTimeout(showBusy, BUSY_AFTER_MS);
  if (!program.busy) { clearTimeout(busyTimer); busyTimer = null; }
  markIdle();
}
function showBusy() {
  busyTimer = null;
  if (program.busy) say('Working... (Stop ends it and starts the program afresh)');
}

// A trap, running out of memory, or Stop: a fresh program, without the
// descriptor that may have caused it.
function failed(reason) {
  timeline.finish();
  program.fresh();
  say(`${reason}. A fresh program has taken over; the canvas is blank. Edit the descriptor to replay it.`);
  replayed = '';
  send({ type: 'start', width: canvas.width, height: canvas.height, pixelSize: state.pixelSize,
         delay: state.delay, descriptor: '', quiet: true });
}

function answered(message, asked) {
  if (message.type === 'findings') {
    editor.showFindings(message.findings);
    return;
  }
  recording = message.recording;
  document.documentElement.dataset.workMilliseconds = message.milliseconds.toFixed(1);
  showState(message.state);
  const words = [message.messages.trimEnd(), asked.note].filter(Boolean).join('\n');
  if (!asked.quiet && words) say(words);
  show(message, asked);
}

function showState(text) {
  const [mode, colour, pixelSize, delay] = text.split(' ').map(Number);
  state = { mode, colour, pixelSize, delay: delay === 1 };
  for (const button of $('tools').children)
    button.setAttribute('aria-pressed', String(button.textContent === MODES[mode]));
  for (const button of $('colours').children)
    button.setAttribute('aria-pressed', String(Number(button.dataset.key) === colour));
  pixelSizeControl.value = String(pixelSize);
  delayControl.checked = state.delay;
  // The delay switched off while its plots play: the rest at once.
  if (!state.delay && timeline.playing && timeline.delayedOnly) timeline.finish();
  canvasInput.refresh();
}

// ---- The canvas: the last action's timeline ------------------------------------

const editor = createEditor({ changed: () => replayEditor(), typing: markIdle });
const reasonPanel = createReasonPanel({ canvas, editor });
const timeline = createTimeline(canvas, (t) => {
  controls.show(t);
  reasonPanel.show(t);
  busyChanged();
});
const controls = createTimelineControls({ timeline, canvas });

function white(width, height) { return new Uint8Array(width * height * 3).fill(255); }

function sameImage(a, b) {
  if (!a || !b || a.length !== b.length) return false;
  for (let i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
  return true;
}

// An answer from the program: its plots become the timeline, unless it
// plotted nothing and changed nothing (a first click, a mode key).
function show(action, asked) {
  const replay = REPLAYS.has(asked.type);
  const size = action.width * action.height * 3;
  const before = !replay && lastPixels && lastPixels.length === size ? lastPixels : white(action.width, action.height);
  const changed = !sameImage(action.pixels, lastPixels);
  lastPixels = action.pixels;
  if (asked.type === 'start') replayed = asked.descriptor;
  if (replay) drawnSince = false;
  else if (changed) drawnSince = true;
  if (action.plots.length === 0 && !changed && timeline.action) return;
  action.descriptor = replayed;
  timeline.take(action, before, state.pixelSize, state.delay);
  showPointed();
}

// The hover line: when the last action plotted the pixel pointed at.
function showPointed() {
  $('hover').textContent = pointedAt && timeline.action ? reasonPanel.hoverText(timeline, pointedAt.gx, pointedAt.gy) : '';
}

// ---- Input -------------------------------------------------------------------

function pressKey(key) {
  if (key.toLowerCase() === 'q') {
    say('Q quits the desktop program; the page has nothing to quit, so it does nothing here.');
    return;
  }
  send({ type: 'key', key });
}

const canvasInput = createCanvasInput({
  canvas, send, pressKey, sayCursor,
  pixelSize: () => state.pixelSize,
  timelineKeys: controls.keys,
  hovered: (at) => { pointedAt = at; showPointed(); },
});

const layout = createLayout({
  canvas, area: $('area'), scroller: $('scroller'),
  resized: (width, height) => {
    timeline.finish();
    send({ type: 'reshape', width, height });
  },
});

for (const button of document.querySelectorAll('#tools button, #colours button'))
  button.addEventListener('click', () => pressKey(button.dataset.key));
// Unlike the key B, which clears, the control redraws the descriptor at
// the new size, as a resize would.
pixelSizeControl.addEventListener('change', () => {
  const size = Number(pixelSizeControl.value);
  if (size === state.pixelSize) return;
  timeline.finish();
  send({ type: 'pixelSize', pixelSize: size });
  send({ type: 'check', text: editor.text(), width: canvas.width, height: canvas.height, pixelSize: size });
});
delayControl.addEventListener('change', () => {
  if (!delayControl.checked && timeline.playing && timeline.delayedOnly) timeline.finish();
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

// The editor's text, replayed onto a fresh program's canvas as opening the
// window on that file would, and checked.
function replayEditor(note = '') {
  timeline.finish();
  const text = editor.text();
  send({ type: 'start', width: canvas.width, height: canvas.height, pixelSize: state.pixelSize,
         delay: state.delay, descriptor: text, note });
  send({ type: 'check', text, width: canvas.width, height: canvas.height, pixelSize: state.pixelSize });
}

// Text put in on the user's behalf; false when the user would rather keep
// what they typed.
function putIn(text, note = '') {
  if (editor.wouldLoseTyping(text) && !confirm('Replace the descriptor you typed? It cannot be undone.')) return false;
  editor.load(text);
  if (editor.large)
    note += ` This descriptor is ${(text.length / 1048576).toFixed(1)} MB: the editor shows its start, ` +
            'read only; it is replayed and checked whole.';
  replayEditor(note.trim());
  return true;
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

$('save-descriptor').addEventListener('click', () => {
  download(new Blob([editor.text()], { type: 'text/plain' }), 'drawing.desc');
  editor.saved();
});
$('save-png').addEventListener('click', () => {
  timeline.finish();
  canvas.toBlob((blob) => download(blob, 'quorl.png'), 'image/png');
});
$('use-drawing').addEventListener('click', () => putIn(recording));

// ---- Sharing -------------------------------------------------------------------

// The link opens the canvas as it is: the editor's own text while the
// canvas is its replay, otherwise the program's descriptor of the canvas.
$('share').addEventListener('click', async () => {
  const text = !drawnSince && replayed === editor.text() ? editor.text() : recording;
  const link = await linkFor({ width: canvas.width, height: canvas.height, pixelSize: state.pixelSize, text });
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

// A fresh page opens with an example drawn; a link opens what it carries.
async function start() {
  starting = true;
  markIdle();
  let link;
  try {
    link = await readLink(location.hash.slice(1));
  } catch (error) {
    link = { width: 640, height: 480, pixelSize: 2, text: '' };
    say(`The link's drawing cannot be read (${error.message}): the page opens blank.`);
  }
  const first = link === null;
  if (first) link = { width: 640, height: 480, pixelSize: 2, text: examples[FIRST_EXAMPLE] || '' };
  state.pixelSize = link.pixelSize;
  pixelSizeControl.value = String(link.pixelSize);
  layout.setSize(link.width, link.height);
  exampleControl.value = first ? FIRST_EXAMPLE : '';
  $('try').textContent = first ? TRY_FIRST : link.text ? TRY_LINK : '';
  program.fresh();
  editor.load(link.text, { undoable: false });
  starting = false;
  replayEditor();
}
// Skip links move the focus, not the address: the address is the drawing's.
for (const link of document.querySelectorAll('.skip a')) {
  link.addEventListener('click', (event) => {
    event.preventDefault();
    $(link.hash.slice(1)).focus();
  });
}

start();
// A share link pasted into this tab.
addEventListener('hashchange', () => { if (location.hash.includes('=')) start(); });
