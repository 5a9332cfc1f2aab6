// Runs the program, compiled to WebAssembly, off the page's thread: a long
// fill or a hostile descriptor keeps this worker busy, never the page. The
// page sends one action at a time and gets back what it did.
importScripts('quorl.js');

let program = null;
const ready = createQuorl().then((module) => { program = module; });

function text(pointer) { return program.UTF8ToString(pointer); }

// What an action left: the canvas, its plots in order, the console text, the
// state shown beside the canvas and the recording.
function result(id, milliseconds) {
  const width = program._quorl_width(), height = program._quorl_height();
  const pixels = program.HEAPU8.slice(program._quorl_pixels(), program._quorl_pixels() + width * height * 3);
  const count = program._quorl_plot_count();
  const plots = program.HEAPU8.slice(program._quorl_plots(), program._quorl_plots() + count * 12);
  return {
    id, width, height, pixels, plots, plotsCut: program._quorl_plots_cut() !== 0, milliseconds,
    messages: text(program._quorl_messages()),
    reasons: text(program._quorl_reasons()),
    action: text(program._quorl_action()),
    state: text(program._quorl_state()),
    recording: text(program._quorl_recording()),
  };
}

// Text goes to the program as UTF-8 bytes with their length, not as a C
// string: a NUL in it is a byte of the descriptor, as in a file.
const encoder = new TextEncoder();
function withBytes(value, use) {
  const bytes = encoder.encode(value);
  const pointer = program._malloc(bytes.length + 1);
  program.HEAPU8.set(bytes, pointer);
  try { return use(pointer, bytes.length); } finally { program._free(pointer); }
}

const actions = {
  start: (m) => {
    withBytes(m.descriptor, (p, length) => program._quorl_set_descriptor(p, length));
    program._quorl_start(m.width, m.height, m.pixelSize, m.delay ? 1 : 0);
  },
  reshape: (m) => program._quorl_reshape(m.width, m.height),
  pixelSize: (m) => program._quorl_pixel_size(m.pixelSize),
  key: (m) => program._quorl_key(m.key.charCodeAt(0)),
  mouse: (m) => program._quorl_mouse(m.button, m.state, m.x, m.y),
  motion: (m) => program._quorl_motion(m.x, m.y),
};

onmessage = async (event) => {
  const m = event.data;
  await ready;
  try {
    if (m.type === 'check') {
      const found = withBytes(m.text, (p, length) =>
        text(program._quorl_check(p, length, m.width, m.height, m.pixelSize, 1000)));
      postMessage({ id: m.id, type: 'findings', findings: found });
      return;
    }
    const started = performance.now();
    actions[m.type](m);
    const r = result(m.id, performance.now() - started);
    postMessage(r, [r.pixels.buffer, r.plots.buffer]);
  } catch (error) {
    postMessage({ id: m.id, type: 'failed', error: String(error && error.message || error) });
  }
};
