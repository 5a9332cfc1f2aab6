// The page around the program: it sends the canvas's keys, clicks and drags
// and the editor's text to the program in its worker, and shows what comes
// back as a timeline of plots (timeline.js), played at the window's pace when
// the delay is on.
import examples from './examples.js';
import { createTimeline } from './timeline.js';

const $ = (id) => document.getElementById(id);
const canvas = $('canvas'), area = $('area'), editor = $('descriptor'), findingsList = $('findings');
const status = $('status'), pixelSizeControl = $('pixel-size'), delayControl = $('delay');

const MODES = ['Point', 'Line', 'Circle', 'Polyline', 'Rectangle', 'Fill', 'Airbrush'];
const GLUT_LEFT_BUTTON = 0, GLUT_DOWN = 0, GLUT_UP = 1;
const MAX_SIDE = 16384;
const BUSY_AFTER_MS = 1000;

let worker = null;
let nextId = 1;
let waiting = new Map();  // id -> what was asked, until the worker answers
let busyTimer = null;
let recording = '';
let editTimer = null;  // a change of the descriptor waits for typing to pause
let state = { mode: 0, colour: 1, pixelSize: 2, delay: false };

// ---- The worker ------------------------------------------------------------

function startWorker(descriptor, quiet = false) {
  if (worker) worker.terminate();
  waiting = new Map();
  worker = new Worker('worker.js');
  worker.onmessage = (event) => answered(event.data);
  worker.onerror = (event) => {
    event.preventDefault();
    failed(`the program stopped: ${event.message || 'unknown error'}`);
  };
  send({ type: 'start', width: canvas.width, height: canvas.height,
         pixelSize: Number(pixelSizeControl.value), delay: delayControl.checked, descriptor, quiet });
}

// Whether everything asked has been answered and shown: the page's tests
// wait for it.
function markIdle() {
  const idle = waiting.size === 0 && !timeline.playing && editTimer === null;
  document.documentElement.dataset.idle = String(idle);
}

function send(message) {
  document.documentElement.dataset.idle = 'false';
  message.id = nextId++;
  waiting.set(message.id, message);
  worker.postMessage(message);
  if (!busyTimer) busyTimer = setTimeout(showBusy, BUSY_AFTER_MS);
}

function showBusy() {
  busyTimer = null;
  if (waiting.size === 0) return;
  say('Working... (Stop ends it and starts the program afresh)');
  $('stop').disabled = false;
}

function settled() {
  if (waiting.size > 0) return;
  clearTimeout(busyTimer);
  busyTimer = null;
  $('stop').disabled = true;
}

// A trap, running out of memory, or Stop: a fresh program, without the
// descriptor that may have caused it.
function failed(reason) {
  timeline.finish();
  say(`${reason}. A fresh program has taken over; the canvas is blank. Edit the descriptor to replay it.`);
  startWorker('', true);
}

function answered(message) {
  const asked = waiting.get(message.id);
  waiting.delete(message.id);
  settled();
  if (message.type === 'findings') showFindings(message.findings);
  else if (message.type === 'failed') failed(`the program stopped: ${message.error}`);
  else {
    recording = message.recording;
    document.documentElement.dataset.workMilliseconds = message.milliseconds.toFixed(1);
    showState(message.state);
    const note = asked && asked.note;
    if (asked && asked.quiet) { /* the reason it was started stays shown */ }
    else if (message.messages || note) say([message.messages.trimEnd(), note].filter(Boolean).join('\n'));
    show(message, asked);
  }
  markIdle();
}

// ---- Showing the canvas: the last action's timeline --------------------------

const timeline = createTimeline(canvas, showPosition);
let lastPixels = null;  // the canvas after the last action, RGB bottom row first

function white(width, height) { return new Uint8Array(width * height * 3).fill(255); }

function sameImage(a, b) {
  if (!a || !b || a.length !== b.length) return false;
  for (let i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
  return true;
}

// An answer from the program: its plots become the timeline, unless it
// plotted nothing and changed nothing (a first click, a mode key).
function show(action, asked) {
  const replay = asked && (asked.type === 'start' || asked.type === 'reshape');
  const size = action.width * action.height * 3;
  const before = !replay && lastPixels && lastPixels.length === size ? lastPixels : white(action.width, action.height);
  const changed = !sameImage(action.pixels, lastPixels);
  lastPixels = action.pixels;
  if (action.plots.length === 0 && !changed && timeline.action) return;
  action.descriptor = descriptorText();
  timeline.take(action, before, state.pixelSize, state.delay);
}

// ---- The timeline's controls and the reason for the plot shown ---------------

const slider = $('plot');
// The trace's tool word ("line") names the tool as its button does ("Line").
const toolTitle = (word) => word.charAt(0).toUpperCase() + word.slice(1);

// What the words of each tool mean, in the order they are shown.
const EXPLAINED = {
  major: (v) => ['Walks along', `${v} (the longer axis), one pixel a step`],
  d: (v, r) => ['Decision value', r.tool === 'circle' ? `${v} (before this pass's update)` :
                `${v} before this step: ${Number(v) < 0 ? 'below 0, so the straight step' :
                  Number(v) === 0 ? 'a tie at 0, which steps diagonally' : 'above 0, so the diagonal step'}`],
  step: (v) => ['Step taken', v],
  inc_straight: (v) => ['d after a straight step', `+ ${v}`],
  inc_diagonal: (v) => ['d after a diagonal step', `+ ${v}`],
  row: (v) => ['Row', v],
  x: (v) => ['Pass x', v],
  y: (v) => ['Pass y', v],
  point: (v) => ['Symmetric point', `${v} of 8`],
  moves_y: (v) => ['Moves y after this pass', v],
  seed: (v) => ['Seed', `(${v.replace(',', ', ')})`],
  run: (v) => ['Run grows', `to the ${v} of the seed`],
  replaced: (v) => ['Colour replaced', v],
  waiting: (v) => ['Seeds waiting', v],
  pushed: (v) => ['Pushed by the run before', v === 'none' ? 'none' : v.split(';').map((p) => `(${p.replace(',', ', ')})`).join(' ')],
  distance: (v) => ['Distance from the centre', v],
  weight: (v) => ['Weight of the colour (1 − distance/7)', v],
  read: (v) => ['Colour read back', v],
  wrote: (v) => ['Colour written', v],
  click: (v) => ['Click', `(${v.replace(',', ', ')})`],
};

// The line of the descriptor at a line number, and where it starts.
function descriptorLine(text, number) {
  let start = 0;
  for (let n = 1; n < number && start >= 0; ++n) start = text.indexOf('\n', start) + 1 || -1;
  if (start < 0) return null;
  const end = text.indexOf('\n', start);
  return { start, end: end < 0 ? text.length : end, text: text.slice(start, end < 0 ? undefined : end) };
}

function definitionList(pairs) {
  const list = document.createElement('dl');
  for (const [term, value] of pairs) {
    const dt = document.createElement('dt'), dd = document.createElement('dd');
    dt.textContent = term;
    dd.textContent = value;
    list.append(dt, dd);
  }
  return list;
}

// Marks a record in the editor, where it also is the selection, and
// scrolls it into view.
const highlight = $('highlight');
function highlightRecord(record) {
  const text = editor.value, mark = document.createElement('mark');
  mark.textContent = text.slice(record.start, record.end) || ' ';
  highlight.replaceChildren(text.slice(0, record.start), mark, text.slice(record.end) + '\n');
  editor.setSelectionRange(record.start, record.end);
  const top = mark.offsetTop - highlight.clientHeight / 2;
  if (mark.offsetTop < editor.scrollTop || mark.offsetTop > editor.scrollTop + editor.clientHeight - 20)
    editor.scrollTop = Math.max(0, top);
  highlight.scrollTop = editor.scrollTop;
  highlight.scrollLeft = editor.scrollLeft;
}
function clearHighlight() { highlight.replaceChildren(); }
editor.addEventListener('scroll', () => {
  highlight.scrollTop = editor.scrollTop;
  highlight.scrollLeft = editor.scrollLeft;
});

function showReason(t) {
  const box = $('reason-text'), marker = $('marker');
  clearHighlight();
  if (t.position === 0 || !t.action) {
    box.replaceChildren(Object.assign(document.createElement('p'), {
      textContent: t.count ? `Plot 0 of ${t.count}: the canvas before the first plot.` : 'Nothing plotted yet.' }));
    marker.hidden = true;
    return;
  }
  const i = t.position - 1, p = t.plot(i), r = t.reason(i);
  const pairs = [['Plot', `${t.position} of ${t.count}`], ['Grid pixel', `(${p.x}, ${p.y})`],
                 ['Colour', `${p.r}, ${p.g}, ${p.b} (8-bit levels)`]];
  if (r && r.line && r.line !== '0') {
    const record = descriptorLine(t.action.descriptor, Number(r.line));
    pairs.push(['Record', `line ${r.line}, column ${r.col}${record ? `: ${record.text.trim().slice(0, 80)}` : ''}`]);
    if (record && t.action.descriptor === descriptorText() && largeText === null) highlightRecord(record);
  } else {
    pairs.push(['Caused by', t.action.action]);
  }
  if (r) {
    pairs.push(['Tool', toolTitle(r.tool)]);
    for (const [key, value] of Object.entries(r))
      if (EXPLAINED[key]) pairs.push(EXPLAINED[key](value, r));
  } else {
    pairs.push(['Why', 'not kept: the action made too many plots']);
  }
  box.replaceChildren(definitionList(pairs));
  // An outline over the canvas, not a change of its pixels.
  const scale = canvas.clientWidth / canvas.width, size = t.pixelSize * scale;
  Object.assign(marker.style, { left: `${canvas.offsetLeft + canvas.clientLeft + p.x * size}px`,
    top: `${canvas.offsetTop + canvas.clientTop + (canvas.height - (p.y + 1) * t.pixelSize) * scale}px`,
    width: `${size}px`, height: `${size}px` });
  marker.hidden = false;
}

function showPosition(t) {
  slider.max = String(t.count);
  slider.value = String(t.position);
  $('plot-count').textContent = `plot ${t.position} of ${t.count}`;
  $('play').disabled = t.playing || t.count === 0;
  $('pause').disabled = !t.playing;
  $('step-back').disabled = $('to-start').disabled = t.position === 0;
  $('step-forward').disabled = $('to-end').disabled = t.position === t.count;
  showReason(t);
  markIdle();
}

function stepTo(k) { timeline.pause(); timeline.seek(k); }
$('to-start').addEventListener('click', () => stepTo(0));
$('step-back').addEventListener('click', () => stepTo(timeline.position - 1));
$('step-forward').addEventListener('click', () => stepTo(timeline.position + 1));
$('to-end').addEventListener('click', () => stepTo(timeline.count));
$('play').addEventListener('click', () => timeline.play());
$('pause').addEventListener('click', () => timeline.pause());
slider.addEventListener('input', () => stepTo(Number(slider.value)));
$('speed').addEventListener('change', () => { timeline.speed = Number($('speed').value); });

const TIMELINE_KEYS = {
  ',': () => stepTo(timeline.position - 1), '.': () => stepTo(timeline.position + 1),
  Home: () => stepTo(0), End: () => stepTo(timeline.count),
  ' ': () => (timeline.playing ? timeline.pause() : timeline.play()),
};

// Pointing at a grid pixel tells when the timeline last plotted it.
canvas.addEventListener('pointermove', (event) => {
  if (event.buttons & 1) return;
  const { x, y } = windowPosition(event), size = state.pixelSize;
  const gx = Math.floor(x / size), gy = Math.floor((canvas.height - 1 - y) / size);
  const i = timeline.lastPlotAt(gx, gy);
  if (i < 0) { $('hover').textContent = `(${gx}, ${gy}): not plotted by the last action`; return; }
  const r = timeline.reason(i);
  const by = r && r.line && r.line !== '0' ? `record at line ${r.line}, column ${r.col}` : timeline.action.action;
  $('hover').textContent = `(${gx}, ${gy}): last plotted at plot ${i + 1} of ${timeline.count}, by ${by}` +
                           (r ? ` (${toolTitle(r.tool)})` : '');
});

// ---- What the program says -------------------------------------------------

// The console's last lines: a long replay prints many.
function say(text) { status.textContent = text.split('\n').slice(-8).join('\n'); }

function showState(text) {
  const [mode, colour, pixelSize, delay] = text.split(' ').map(Number);
  state = { mode, colour, pixelSize, delay: delay === 1 };
  for (const button of $('tools').children)
    button.setAttribute('aria-pressed', String(button.textContent === MODES[mode]));
  for (const button of $('colours').children)
    button.setAttribute('aria-pressed', String(Number(button.dataset.key) === colour));
  pixelSizeControl.value = String(pixelSize);
  delayControl.checked = state.delay;
}

function showFindings(text) {
  findingsList.replaceChildren(...text.split('\n').filter((line) => line).map((line) => {
    const item = document.createElement('li');
    item.textContent = line;
    return item;
  }));
}

// ---- Input on the canvas ---------------------------------------------------

// Window coordinates of a pointer event, origin at the top left, as GLUT
// reports them: the backing store's pixels, whatever the CSS size, border
// and fractional offset.
function windowPosition(event) {
  const rect = canvas.getBoundingClientRect();
  const scaleX = canvas.width / canvas.clientWidth, scaleY = canvas.height / canvas.clientHeight;
  return {
    x: Math.floor((event.clientX - rect.left - canvas.clientLeft) * scaleX),
    y: Math.floor((event.clientY - rect.top - canvas.clientTop) * scaleY),
  };
}

canvas.addEventListener('pointerdown', (event) => {
  if (event.button !== 0) return;
  canvas.focus();
  canvas.setPointerCapture(event.pointerId);
  const { x, y } = windowPosition(event);
  send({ type: 'mouse', button: GLUT_LEFT_BUTTON, state: GLUT_DOWN, x, y });
});
// Every position the pointer reported, as GLUT reports each motion: the
// airbrush lays one disc at each.
canvas.addEventListener('pointermove', (event) => {
  if (!(event.buttons & 1)) return;
  const positions = event.getCoalescedEvents ? event.getCoalescedEvents() : [];
  for (const each of positions.length ? positions : [event]) {
    const { x, y } = windowPosition(each);
    send({ type: 'motion', x, y });
  }
});
canvas.addEventListener('pointerup', (event) => {
  if (event.button !== 0) return;
  const { x, y } = windowPosition(event);
  send({ type: 'mouse', button: GLUT_LEFT_BUTTON, state: GLUT_UP, x, y });
});

function pressKey(key) {
  if (key.toLowerCase() === 'q') {
    say('Q quits the desktop program; the page has nothing to quit, so it does nothing here.');
    return;
  }
  send({ type: 'key', key });
}

canvas.addEventListener('keydown', (event) => {
  if (event.ctrlKey || event.metaKey || event.altKey) return;
  if (TIMELINE_KEYS[event.key]) {
    event.preventDefault();
    TIMELINE_KEYS[event.key]();
    return;
  }
  if (event.key.length !== 1) return;
  if (!/[0-9a-zA-Z]/.test(event.key)) return;
  event.preventDefault();
  pressKey(event.key);
});

// ---- The controls ----------------------------------------------------------

for (const button of document.querySelectorAll('#tools button, #colours button'))
  button.addEventListener('click', () => pressKey(button.dataset.key));
pixelSizeControl.addEventListener('change', () => {
  if (Number(pixelSizeControl.value) !== state.pixelSize) pressKey('b');
});
delayControl.addEventListener('change', () => {
  if (delayControl.checked !== state.delay) pressKey('d');
});
$('clear').addEventListener('click', () => pressKey('x'));
$('stop').addEventListener('click', () => failed('Stopped'));

// The descriptor: a change starts the program afresh with it, as opening the
// window on that file would, and checks it.
function descriptorChanged() {
  clearHighlight();
  clearTimeout(editTimer);
  editTimer = setTimeout(replayEditor, 300);
  markIdle();
}
function replayEditor(note = '') {
  clearTimeout(editTimer);
  editTimer = null;
  timeline.finish();
  const text = descriptorText();
  send({ type: 'start', width: canvas.width, height: canvas.height, pixelSize: state.pixelSize,
         delay: state.delay, descriptor: text, note });
  send({ type: 'check', text, width: canvas.width, height: canvas.height, pixelSize: state.pixelSize });
}
editor.addEventListener('input', descriptorChanged);

// A text area of millions of lines holds the browser for many seconds each
// time it lays it out: a larger descriptor is kept here whole, replayed and
// checked whole, and only its start is shown, not to be edited.
const EDITOR_SHOWS_BYTES = 64 * 1024, EDITOR_SHOWS_LINES = 2000;
let largeText = null;

function descriptorText() { return largeText === null ? editor.value : largeText; }

// Where the part the editor shows of text ends.
function shownPart(text) {
  let end = 0;
  for (let line = 0; line < EDITOR_SHOWS_LINES && end >= 0 && end < EDITOR_SHOWS_BYTES; ++line)
    end = text.indexOf('\n', end + 1);
  return Math.min(end < 0 ? text.length : end + 1, EDITOR_SHOWS_BYTES);
}

function setDescriptor(text, note = '') {
  const shown = shownPart(text);
  largeText = shown < text.length ? text : null;
  editor.readOnly = largeText !== null;
  editor.value = text.slice(0, shown);
  if (largeText !== null)
    note += ` This descriptor is ${(text.length / 1048576).toFixed(1)} MB: the editor shows its start, ` +
            'read only; it is replayed and checked whole.';
  replayEditor(note.trim());
}

const exampleControl = $('example');
for (const name of Object.keys(examples).sort()) exampleControl.append(new Option(name, name));
exampleControl.addEventListener('change', () => {
  if (exampleControl.value) setDescriptor(examples[exampleControl.value]);
});

// A file from disk: text only.
async function openFile(file) {
  const bytes = new Uint8Array(await file.arrayBuffer());
  let text;
  try {
    if (bytes.includes(0)) throw new Error('binary');
    text = new TextDecoder('utf-8', { fatal: true }).decode(bytes);
  } catch {
    say(`${file.name} is not a text file: a descriptor is text. Nothing was opened.`);
    return;
  }
  setDescriptor(text, `Opened ${file.name}.`);
}
$('open').addEventListener('click', () => $('file').click());
$('file').addEventListener('change', () => { if ($('file').files[0]) openFile($('file').files[0]); });
for (const target of [editor, area]) {
  target.addEventListener('dragover', (event) => event.preventDefault());
  target.addEventListener('drop', (event) => {
    event.preventDefault();
    if (event.dataTransfer.files[0]) openFile(event.dataTransfer.files[0]);
  });
}

function download(blob, name) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(blob);
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 1000);
}
$('save-descriptor').addEventListener('click', () =>
  download(new Blob([descriptorText()], { type: 'text/plain' }), 'drawing.desc'));
$('save-png').addEventListener('click', () => {
  timeline.finish();
  canvas.toBlob((blob) => download(blob, 'quorl.png'), 'image/png');
});
$('use-drawing').addEventListener('click', () => setDescriptor(recording));

// The share link carries everything in its fragment: no server keeps it.
function shareLink() {
  const fields = new URLSearchParams({ w: canvas.width, h: canvas.height, p: state.pixelSize, d: descriptorText() });
  return `${location.origin}${location.pathname}#${fields}`;
}
$('share').addEventListener('click', async () => {
  const link = shareLink();
  $('share-text').textContent = link;
  try { await navigator.clipboard.writeText(link); say('The share link is copied.'); } catch { /* shown instead */ }
});

function sideFrom(text, fallback) {
  const n = Number(text);
  return Number.isInteger(n) && n >= 1 && n <= MAX_SIDE ? n : fallback;
}

// ---- Resizing the drawing area: GLUT's resize and redisplay ------------------

function sizeCanvas(width, height) {
  canvas.width = width;
  canvas.height = height;
  canvas.style.width = `${width}px`;
  canvas.style.height = `${height}px`;
}

let resizeTimer = null;
new ResizeObserver(() => {
  clearTimeout(resizeTimer);
  resizeTimer = setTimeout(() => {
    const width = Math.max(1, Math.floor(area.clientWidth)), height = Math.max(1, Math.floor(area.clientHeight));
    if (width === canvas.width && height === canvas.height) return;
    timeline.finish();
    sizeCanvas(width, height);
    send({ type: 'reshape', width, height });
  }, 100);
}).observe(area);

// ---- Start -----------------------------------------------------------------

function start() {
  const fields = new URLSearchParams(location.hash.slice(1));
  const width = sideFrom(fields.get('w'), 640), height = sideFrom(fields.get('h'), 480);
  pixelSizeControl.value = fields.get('p') === '8' ? '8' : '2';
  sizeCanvas(width, height);
  area.style.width = `${width}px`;
  area.style.height = `${height}px`;
  state.pixelSize = Number(pixelSizeControl.value);
  startWorker('');
  setDescriptor(fields.get('d') || '');
}
start();
addEventListener('hashchange', start);  // a share link pasted into this tab
