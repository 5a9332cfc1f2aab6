// The page around the program: it sends the canvas's keys, clicks and drags
// and the editor's text to the program in its worker, and shows what comes
// back, plot by plot at the window's pace when the delay is on.
import examples from './examples.js';

const $ = (id) => document.getElementById(id);
const canvas = $('canvas'), area = $('area'), editor = $('descriptor'), findingsList = $('findings');
const status = $('status'), pixelSizeControl = $('pixel-size'), delayControl = $('delay');
const context = canvas.getContext('2d', { willReadFrequently: true });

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
  const idle = waiting.size === 0 && !player.current && player.queue.length === 0 && editTimer === null;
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
  player.finish();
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
    player.add(message);
  }
  markIdle();
}

// ---- Showing the canvas ----------------------------------------------------

// The program's frame buffer is 8-bit RGB, bottom row first.
function paint(width, height, rgb) {
  if (canvas.width !== width || canvas.height !== height) {
    canvas.width = width;
    canvas.height = height;
  }
  const image = context.createImageData(width, height);
  const out = image.data;
  for (let y = 0; y < height; ++y) {
    let from = (height - 1 - y) * width * 3, to = y * width * 4;
    for (let x = 0; x < width; ++x, from += 3, to += 4) {
      out[to] = rgb[from]; out[to + 1] = rgb[from + 1]; out[to + 2] = rgb[from + 2]; out[to + 3] = 255;
    }
  }
  context.putImageData(image, 0, 0);
}

// One grid pixel's block, as the program plotted it.
function paintPlot(plots, i, pixelSize) {
  const view = new DataView(plots.buffer, plots.byteOffset + i * 12, 12);
  const x = view.getInt32(0, true), y = view.getInt32(4, true);
  context.fillStyle = `rgb(${plots[i * 12 + 8]},${plots[i * 12 + 9]},${plots[i * 12 + 10]})`;
  context.fillRect(x * pixelSize, canvas.height - (y + 1) * pixelSize, pixelSize, pixelSize);
}

// Plays the actions' plots back in order: at once, or at the window's pace
// (5 ms a delayed plot, 50 ms at pixel size 8), which the page can pause or
// finish; the action's final canvas ends each.
const player = {
  queue: [], current: null, plot: 0, due: 0, paused: false, frame: 0,
  add(action) { this.queue.push(action); this.run(); },
  run() {
    while (!this.current && this.queue.length > 0) {
      const action = this.queue.shift();
      const count = action.plots.length / 12;
      const delayed = action.plots.some((_, i) => i % 12 === 11 && action.plots[i] === 1);
      if (!delayed || action.plotsCut || count === 0) {
        paint(action.width, action.height, action.pixels);
        continue;
      }
      this.current = action;
      this.plot = 0;
      this.due = performance.now();
      this.pace = state.pixelSize === 8 ? 50 : 5;
    }
    this.controls();
    if (this.current && !this.paused && !this.frame) this.frame = requestAnimationFrame((t) => this.tick(t));
  },
  tick(now) {
    this.frame = 0;
    const action = this.current;
    if (!action || this.paused) return;
    const count = action.plots.length / 12;
    while (this.plot < count && this.due <= now) {
      paintPlot(action.plots, this.plot, state.pixelSize);
      if (action.plots[this.plot * 12 + 11]) this.due += this.pace;
      ++this.plot;
    }
    if (this.plot >= count) this.end();
    this.run();
    markIdle();
  },
  end() {
    paint(this.current.width, this.current.height, this.current.pixels);
    this.current = null;
  },
  finish() {
    if (this.current) this.end();
    for (const action of this.queue) paint(action.width, action.height, action.pixels);
    this.queue = [];
    this.paused = false;
    this.controls();
    markIdle();
  },
  pause() {
    this.paused = !this.paused;
    this.run();
  },
  controls() {
    const playing = this.current !== null;
    $('pause').disabled = !playing;
    $('finish').disabled = !playing;
    $('pause').textContent = this.paused ? 'Resume' : 'Pause';
  },
};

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
  if (event.ctrlKey || event.metaKey || event.altKey || event.key.length !== 1) return;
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
$('pause').addEventListener('click', () => player.pause());
$('finish').addEventListener('click', () => player.finish());
$('stop').addEventListener('click', () => failed('Stopped'));

// The descriptor: a change starts the program afresh with it, as opening the
// window on that file would, and checks it.
function descriptorChanged() {
  clearTimeout(editTimer);
  editTimer = setTimeout(replayEditor, 300);
  markIdle();
}
function replayEditor(note = '') {
  clearTimeout(editTimer);
  editTimer = null;
  player.finish();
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
  player.finish();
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
    player.finish();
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
