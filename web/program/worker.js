// Runs the program, compiled to WebAssembly, off the page's thread, and
// paints the canvas from it: the page's thread only shows. A long fill or a
// hostile descriptor keeps this worker busy, never the page. The last
// action's plots stay here; the page moves through them by number, and the
// worker plays them back at the window's pace.
importScripts('quorl.js', 'worker-paint.js');

let program = null;
const ready = createQuorl().then((module) => { program = module; });

// Pointers past 2 GiB come back negative from a 32-bit call.
const pointer = (p) => p >>> 0;
const text = (p) => program.UTF8ToString(pointer(p));

// The program's answers and reasons are "key=value" words.
const wordsOf = (line) => Object.fromEntries(line.split(' ').filter(Boolean).map((word) => {
  const equals = word.indexOf('=');
  return [word.slice(0, equals), word.slice(equals + 1)];
}));
const numbersOf = (line) => Object.fromEntries(Object.entries(wordsOf(line)).map(([key, value]) => [key, Number(value)]));

// Text goes to the program as UTF-8 bytes with their length, not as a C
// string: a NUL in it is a byte of the descriptor, as in a file.
const encoder = new TextEncoder();
function withTheseBytes(bytes, use) {
  const at = pointer(program._malloc(bytes.length + 1));
  program.HEAPU8.set(bytes, at);
  try { return use(at, bytes.length); } finally { program._free(at); }
}
const withBytes = (value, use) => withTheseBytes(encoder.encode(value), use);

function state() {
  const { mode, colour, pixel_size: pixelSize, delay } = wordsOf(text(program._quorl_state()));
  return { mode, colour: Number(colour), pixelSize: Number(pixelSize), delay: delay === '1' };
}

// Plot i (from 0) as [x, y, r, g, b], where the program keeps it.
function plotAt(i) {
  const words = text(program._quorl_plot(i));
  if (!words) return null;
  const p = numbersOf(words);
  return [p.x, p.y, p.r, p.g, p.b];
}

// Where the timeline stands: plots shown, of how many, the last shown, and
// the tool that makes the next.
function position() {
  const shown = program._quorl_shown(), count = program._quorl_plot_count();
  return { shown, count, playing: playback.playing, plot: shown > 0 ? plotAt(shown - 1) : null,
           nextTool: text(program._quorl_plot_tool(shown)), undo: undo.length, redo: redo.length };
}

// Moves the canvas to after k plots and paints what changed.
function show(k) {
  const moved = program._quorl_show(k) === 1;
  paintChanged(program);
  return moved;
}

// ---- Playback at the window's pace ---------------------------------------------

const playback = { playing: false, delayedOnly: false, speed: 1, due: 0, timer: 0 };
let facts = null;

function play(delayedOnly) {
  if (program._quorl_shown() >= program._quorl_plot_count()) show(0);
  Object.assign(playback, { playing: true, delayedOnly, due: performance.now() });
  if (!playback.timer) playback.timer = setTimeout(tick, 0);
}

function pause() {
  playback.playing = false;
  clearTimeout(playback.timer);
  playback.timer = 0;
}

// Shows every plot that is due: one a pace, or with delayedOnly, one a pace
// of those the window waits after and the others at once.
function tick() {
  playback.timer = 0;
  if (!playback.playing) return;
  const count = program._quorl_plot_count(), now = performance.now();
  const pace = facts.delayMs[facts.pixelSizes.indexOf(state().pixelSize)] / playback.speed;
  let k = program._quorl_shown();
  while (k < count && playback.due <= now) {
    k = (playback.delayedOnly ? Math.min(program._quorl_next_delayed(k), count - 1) : k) + 1;
    playback.due += pace;
  }
  show(k);
  if (k >= count) playback.playing = false;
  postMessage({ type: 'position', ...position() });
  if (playback.playing) playback.timer = setTimeout(tick, 16);
}

// ---- Undo and redo: the canvas is its recording replayed -----------------------------

// The recordings before each action the user may take back, as many as fit.
const MOST_KEPT_FOR_UNDO = 64 * 1024 * 1024;  // characters
let undo = [], redo = [];
const recording = () => text(program._quorl_recording());

// The page keeps a copy of the recording, so that it can keep the work the
// moment it goes: each answer carries what was added to the recording since
// the last, or the whole of it when it was started afresh.
let copied = { replacements: -1, length: 0 };
function recordingNews() {
  const replacements = program._quorl_recording_replacements(), length = program._quorl_recording_length();
  if (replacements === copied.replacements && length === copied.length) return null;
  const whole = replacements !== copied.replacements || length < copied.length;
  const news = program.UTF8ToString(pointer(program._quorl_recording()) + (whole ? 0 : copied.length));
  copied = { replacements, length };
  return { whole, text: news };
}
// A drag goes back with the press that began it.
const TAKEN_BACK = new Set(['key', 'press', 'reshape', 'pixelSize']);

function remember(before) {
  undo.push(before);
  redo = [];
  let kept = undo.reduce((n, r) => n + r.length, 0);
  while (kept > MOST_KEPT_FOR_UNDO && undo.length > 1) kept -= undo.shift().length;
}

// The canvas as a recording redraws it; false when there is nothing to go to.
function restore(from, to, m) {
  if (!from.length) return false;
  to.push(recording());
  withBytes(from.pop(), (at, length) => program._quorl_restore(at, length, m.width, m.height));
  return true;
}

// ---- Messages from the page -------------------------------------------------------

const ACTIONS = {
  start: (m) => {
    if (m.descriptor !== undefined) withBytes(m.descriptor, (at, length) => program._quorl_set_descriptor(at, length));
    program._quorl_start(m.width, m.height, m.pixelSize, m.delay ? 1 : 0);
  },
  reshape: (m) => program._quorl_reshape(m.width, m.height),
  pixelSize: (m) => program._quorl_pixel_size(m.pixelSize),
  key: (m) => program._quorl_key(m.key.charCodeAt(0)),
  press: (m) => program._quorl_press(m.x, m.y),
  release: (m) => program._quorl_release(m.x, m.y),
  motion: (m) => program._quorl_motion(m.x, m.y),
  undo: (m) => restore(undo, redo, m),
  redo: (m) => restore(redo, undo, m),
};

// An action: it is drawn, and with the delay on its plots are played at the
// window's pace from the canvas before it.
function act(m) {
  pause();
  const started = performance.now();
  const before = TAKEN_BACK.has(m.type) ? recording() : null;
  if (ACTIONS[m.type](m) === false) return { type: 'done', nothing: true, state: state(), ...position() };
  if (m.type === 'start') {  // new text: its undo is the editor's
    undo = [];
    redo = [];
  }
  if (before !== null && program._quorl_changed() === 1) remember(before);
  const milliseconds = performance.now() - started;
  const now = state();
  const count = program._quorl_plot_count();
  paintChanged(program);
  if (now.delay && program._quorl_next_delayed(0) < count) play(true);
  return {
    type: 'done', milliseconds, state: now, changed: program._quorl_changed() === 1,
    fresh: program._quorl_new_timeline() === 1,
    messages: text(program._quorl_messages()), action: text(program._quorl_action()), recording: recordingNews(),
    ...position(),
  };
}

// Why plot k was made, with the record that made it.
function reason(k) {
  const started = performance.now();
  const words = text(program._quorl_reason(k));
  const milliseconds = performance.now() - started;
  paintChanged(program);
  const fields = wordsOf(words);
  const line = Number(fields.line || 0);
  // The entries the Reason panel shows, worded by the tools (web_said.cpp).
  const said = withBytes(words, (at, length) => text(program._quorl_said(at, length))).split('\n').filter(Boolean)
    .map((entry) => entry.split('\t'));
  return { k, words: fields, said, record: line > 0 ? text(program._quorl_descriptor_line(line)) : '', milliseconds,
           repaints: program._quorl_earlier_at_same_pixel(k - 1) + 1, ...position() };
}

// The plots of the record that made plot k, each with its reason: what a
// decision table is made of. At most MOST_ROWS of them, around plot k.
const MOST_ROWS = 4000;
function shape(k) {
  let { first, end } = numbersOf(text(program._quorl_record_plots(k - 1)));
  if (end - first > MOST_ROWS) {
    first = Math.max(first, k - 1 - MOST_ROWS / 2);
    end = Math.min(end, first + MOST_ROWS);
  }
  const lines = text(program._quorl_reasons(first + 1, end)).split('\n');
  paintChanged(program);
  const rows = [];
  for (let i = first; i < end; ++i) {
    const plot = plotAt(i);
    rows.push({ i, at: plot ? plot.slice(0, 2) : null, words: wordsOf(lines[i - first] || '') });
  }
  return { k, rows };
}

// The last plot at a grid pixel, of those before plot upTo (all by default).
function hover(m) {
  const upTo = m.upTo ?? program._quorl_plot_count();
  const { i, line, column, mode } = wordsOf(text(program._quorl_last_plot_at(m.gx, m.gy, upTo)));
  return { gx: m.gx, gy: m.gy, i: Number(i), line: Number(line), column: Number(column), mode,
           count: program._quorl_plot_count(), action: text(program._quorl_action()) };
}

// A learner's list against the last action's plots (web_compare.cpp): the
// report's lines, and the learner's pixels, values and matches from memory.
// The list comes as a blob, read here: the page's thread never encodes it.
async function compare(m) {
  const bytes = new Uint8Array(await m.list.arrayBuffer());
  const [head, ...lines] = withTheseBytes(bytes, (at, length) => text(program._quorl_compare(at, length))).split('\n');
  const fields = wordsOf(head);
  paintChanged(program);
  if (fields.refused)
    return { refused: true, line: Number(fields.line), memory: fields.memory === '1', reason: lines.join(' '), ...position() };
  const count = program._quorl_compared_count(), plots = program._quorl_plot_count();
  const copy = (Kind, at, n) => new Kind(program.HEAPU8.buffer, pointer(at), n).slice();
  const pixels = copy(Int32Array, program._quorl_compared_pixels(), count * 2);
  const values = copy(Float64Array, program._quorl_compared_values(), count);
  // The plots kept to line the list up; those past them matched none.
  const matched = copy(Int32Array, program._quorl_compared_matched(), Math.min(plots, program._quorl_compared_matched_count()));
  return { same: fields.same === '1', differsAt: Number(fields.plot), lines, pixels, values, matched, ...position(),
           transfer: [pixels.buffer, values.buffer, matched.buffer] };
}

const ASKED = {
  compare,
  facts: () => ({ facts }),
  canvas: (m) => {
    takeCanvas(m.canvas);
    paintAll(program);
    return {};
  },
  check: (m) => ({ findings: text(program._quorl_check(m.width, m.height, m.pixelSize, 1000)) }),
  seek: (m) => { pause(); show(m.k); return position(); },
  play: () => { play(false); return position(); },
  pause: () => { pause(); return position(); },
  speed: (m) => { playback.speed = m.speed; return {}; },
  reason: (m) => reason(m.k),
  shape: (m) => shape(m.k),
  hover,
  pixels: () => canvasPixels(),
  png: async () => {
    pause();
    show(program._quorl_plot_count());
    return { blob: await canvasPng(), ...position() };
  },
};

onmessage = async (event) => {
  const m = event.data;
  await ready;
  if (!facts) facts = JSON.parse(text(program._quorl_facts()));
  try {
    const answer = ACTIONS[m.type] ? act(m) : await ASKED[m.type](m);
    postMessage({ type: m.type, ...answer, id: m.id }, answer.transfer || []);
  } catch (error) {
    postMessage({ id: m.id, type: 'failed', error: String(error && error.message || error) });
  }
};
