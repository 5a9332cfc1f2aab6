// The canvas the page shows, painted here from the program's in-memory
// canvas: only the rectangle an action or a step changed, in tiles of a
// bounded size, so that neither thread ever holds a second copy of a large
// canvas at once.
let canvas = null, context = null;
const TILE_PIXELS = 1 << 20;

// A canvas kept in memory, not on the GPU: it is only ever written whole
// rectangles of pixels, which a GPU canvas gains nothing from. WebKitGTK's
// GPU canvas showed blank from about the fifth load in one window, and now
// and then ended the page with a failed assertion in the engine.
function takeCanvas(offscreen) {
  canvas = offscreen;
  context = canvas.getContext('2d', { alpha: false, willReadFrequently: true });
}

// The program's rows run from the bottom up; the canvas's from the top down.
function paintRect(program, x0, y0, x1, y1) {
  const width = program._quorl_width(), height = program._quorl_height(), w = x1 - x0;
  const rows = Math.max(1, Math.floor(TILE_PIXELS / w));
  const base = program._quorl_pixels() >>> 0;
  let image = null;
  for (let top = y1; top > y0; top -= rows) {
    const bottom = Math.max(y0, top - rows), h = top - bottom;
    if (!image || image.height !== h) image = new ImageData(w, h);
    const out = image.data, heap = program.HEAPU8;
    for (let r = 0; r < h; ++r) {
      let from = base + ((top - 1 - r) * width + x0) * 3, to = r * w * 4;
      for (let x = 0; x < w; ++x, from += 3, to += 4) {
        out[to] = heap[from];
        out[to + 1] = heap[from + 1];
        out[to + 2] = heap[from + 2];
        out[to + 3] = 255;
      }
    }
    context.putImageData(image, x0, height - top);
  }
}

function paintAll(program) {
  if (!canvas) return;
  const width = program._quorl_width(), height = program._quorl_height();
  if (canvas.width !== width || canvas.height !== height) {
    canvas.width = Math.max(1, width);
    canvas.height = Math.max(1, height);
  }
  program._quorl_take_changed();
  if (width > 0 && height > 0) paintRect(program, 0, 0, width, height);
}

function paintChanged(program) {
  if (!canvas) return;
  if (canvas.width !== program._quorl_width() || canvas.height !== program._quorl_height()) {
    canvas.width = Math.max(1, program._quorl_width());
    canvas.height = Math.max(1, program._quorl_height());
    wipe();  // a new size leaves the canvas blank, as it is in the program
  }
  const { wiped, x0, y0, x1, y1 } = numbersOf(program.UTF8ToString(program._quorl_take_changed() >>> 0));
  if (wiped) wipe();
  if (x0 < x1 && y0 < y1) paintRect(program, x0, y0, x1, y1);
}

// White, as a cleared canvas is: much faster than painting white pixels.
function wipe() {
  context.fillStyle = '#fff';
  context.fillRect(0, 0, canvas.width, canvas.height);
}

// The canvas as the page shows it, RGBA from the top row, for the tests.
function canvasPixels() {
  const image = context.getImageData(0, 0, canvas.width, canvas.height);
  return { width: canvas.width, height: canvas.height, data: image.data, transfer: [image.data.buffer] };
}

function canvasPng() { return canvas.convertToBlob({ type: 'image/png' }); }
