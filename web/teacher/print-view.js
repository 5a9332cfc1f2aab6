// What the page prints (print.css lays it out): the grid over the canvas
// and its grid coordinates along the left and bottom edges, as SVG lines
// and text, which print whatever the browser's background-graphics
// setting; "How it works" as the printed page shows it; and the Worksheet,
// which prints the table with its answers left empty and the canvas after
// the shape's first plot only.
import { $ } from '../common/dom.js';
import { inSteps } from '../common/steps.js';

const svg = 'http://www.w3.org/2000/svg';
const MOST_LINES = 200;  // finer grids print as a grey wash: only their coordinates then

function element(name, attributes, text) {
  const e = document.createElementNS(svg, name);
  for (const [key, value] of Object.entries(attributes)) e.setAttribute(key, value);
  if (text !== undefined) e.textContent = text;
  return e;
}

// A worksheet's grid: the shape's box and a margin, cells of at least 5 mm
// for a pencil, coordinates along two edges, the first plot filled and the
// grid pixels the task names ringed.
const MARGIN = 2, CELL_MM = { least: 5, most: 9 }, WIDEST_MM = 180;

// The grid's lines are one pattern, whatever its size; its coordinates
// are made in steps (labels()), a long line's sheet having thousands.
function worksheetGrid({ box, first, points }) {
  const [x0, y0, x1, y1] = [box[0] - MARGIN, box[1] - MARGIN, box[2] + MARGIN, box[3] + MARGIN];
  const cols = x1 - x0 + 1, rows = y1 - y0 + 1;
  const cell = Math.max(CELL_MM.least, Math.min(CELL_MM.most, WIDEST_MM / (cols + 1)));
  const label = Math.min(3, cell * 0.45);
  const sheet = element('svg', { width: `${(cols + 1) * cell}mm`, height: `${(rows + 1) * cell}mm`,
                                 viewBox: `${-cell} 0 ${(cols + 1) * cell} ${(rows + 1) * cell}` });
  const at = (x, y) => [(x - x0) * cell, (y1 - y) * cell];  // the cell's top left, in mm
  // A cell's top and left edges, drawn twice as wide: the tile clips half.
  const pattern = element('pattern', { id: 'worksheet-cells', width: cell, height: cell, patternUnits: 'userSpaceOnUse' });
  pattern.append(element('path', { d: `M 0 ${cell} V 0 H ${cell}`, fill: 'none', stroke: '#777', 'stroke-width': 0.4 }));
  const defs = element('defs', {});
  defs.append(pattern);
  sheet.append(defs, element('rect', { x: 0, y: 0, width: cols * cell, height: rows * cell, fill: 'url(#worksheet-cells)',
                                       stroke: '#777', 'stroke-width': 0.2 }));
  if (first) {
    const [fx, fy] = at(...first);
    sheet.append(element('rect', { x: fx, y: fy, width: cell, height: cell, fill: '#000' }));
  }
  for (const [px, py] of points) {
    const [cx, cy] = at(px, py);
    sheet.append(element('circle', { cx: cx + cell / 2, cy: cy + cell / 2, r: cell * 0.42, fill: 'none', stroke: '#000', 'stroke-width': 0.4 }));
  }
  // The coordinates along the bottom, then up the left, a few dozen a step.
  let x = x0, y = y0;
  const labels = () => {
    for (let n = 0; n < 50 && x <= x1; ++n, ++x)
      sheet.append(element('text', { x: at(x, y0)[0] + cell / 2, y: rows * cell + label + 1, 'font-size': label, 'text-anchor': 'middle' }, String(x)));
    for (let n = 0; n < 50 && x > x1 && y <= y1; ++n, ++y)
      sheet.append(element('text', { x: -1, y: at(x0, y)[1] + cell / 2 + label / 3, 'font-size': label, 'text-anchor': 'end' }, String(y)));
    return y <= y1;
  };
  return { sheet, labels };
}

export function createPrintView({ layout, say, pending, worksheetChanged }) {
  const grid = $('print-grid'), how = $('how-print');
  const worksheet = $('worksheet');
  let drawn = '';
  // What must be whole before the page prints: ready(progress) once it is,
  // now() at once (the browser's own print command does not wait).
  let preparing = { ready: async () => {}, now: () => {} };
  let sheetSteps = null;  // the worksheet's coordinates being made

  // The grid for a canvas of the layout's size at pixelSize.
  function drawGrid(pixelSize) {
    const { width, height } = layout.size, canvas = layout.canvas;
    const key = `${width}x${height}/${pixelSize}/${canvas.clientWidth}`;
    if (key === drawn) return;
    drawn = key;
    Object.assign(grid.style, { left: `${canvas.offsetLeft}px`, top: `${canvas.offsetTop}px`,
                                width: `${canvas.clientWidth}px`, height: `${canvas.clientHeight}px` });
    grid.setAttribute('viewBox', `0 0 ${width} ${height}`);
    const cols = Math.floor(width / pixelSize), rows = Math.floor(height / pixelSize);
    const parts = [];
    const lines = cols <= MOST_LINES && rows <= MOST_LINES;
    const every = Math.max(1, [1, 2, 5, 10, 20, 50, 100, 200, 500].find((n) => cols / n <= 16 && rows / n <= 16) || 1000);
    const size = Math.max(6, Math.min(12, pixelSize * every * 0.6));
    for (let i = 0; i <= cols; ++i) {
      if (lines) parts.push(element('line', { x1: i * pixelSize, y1: 0, x2: i * pixelSize, y2: rows * pixelSize,
                                             stroke: '#888', 'stroke-width': 0.5, 'vector-effect': 'non-scaling-stroke' }));
      if (i < cols && i % every === 0)
        parts.push(element('text', { x: (i + 0.5) * pixelSize, y: height + size + 2, 'font-size': size,
                                     'text-anchor': 'middle' }, String(i)));
    }
    for (let j = 0; j <= rows; ++j) {
      const y = height - j * pixelSize;
      if (lines) parts.push(element('line', { x1: 0, y1: y, x2: cols * pixelSize, y2: y, stroke: '#888',
                                             'stroke-width': 0.5, 'vector-effect': 'non-scaling-stroke' }));
      if (j < rows && j % every === 0)
        parts.push(element('text', { x: -3, y: y - pixelSize / 2 + size / 3, 'font-size': size, 'text-anchor': 'end' },
                           String(j)));
    }
    grid.replaceChildren(...parts);
  }

  worksheet.addEventListener('change', () => {
    document.body.classList.toggle('worksheet', worksheet.checked);
    worksheetChanged(worksheet.checked);
  });
  // The tool's function prints too, its line numbers those of the table's code line.
  const printCode = $('print-code');
  printCode.addEventListener('change', () => document.body.classList.toggle('print-code', printCode.checked));
  $('print').addEventListener('click', async () => {
    let waited = false;
    await preparing.ready((done, of) => {
      waited = true;
      say(`Preparing the handout: ${done} of ${of} rows of the decision table…`);
    });
    // A sheet made again meanwhile is waited for in turn.
    while (sheetSteps) await sheetSteps.done;
    if (waited) say('The handout is prepared.');
    print();
  });
  window.addEventListener('beforeprint', () => {
    preparing.now();
    if (sheetSteps) sheetSteps.finish();
  });

  return {
    get worksheet() { return worksheet.checked; },
    prepareWith(what) { preparing = what; },
    // The canvas, its pixel size or the view changed.
    update(pixelSize) { drawGrid(pixelSize); },
    // The worksheet's own sheet: the task, and the shape's grid. sheet: {
    // task, box: [x0, y0, x1, y1], first: [x, y], points }, or null.
    sheet(sheet) {
      const section = $('worksheet-print');
      section.hidden = !sheet;
      if (sheetSteps) sheetSteps.cancel();
      sheetSteps = null;
      if (!sheet) {
        section.replaceChildren();
        return;
      }
      const grid = worksheetGrid(sheet);
      section.replaceChildren(Object.assign(document.createElement('p'), { textContent: sheet.task ? `The task: ${sheet.task}` : '' }),
                              grid.sheet);
      const steps = inSteps(pending, grid.labels);
      sheetSteps = steps;
      steps.done.then(() => { if (sheetSteps === steps) sheetSteps = null; });
    },
    // "How it works" as printed: open, whatever the page shows.
    explain(paragraphs) {
      how.replaceChildren(Object.assign(document.createElement('h2'), { textContent: 'How it works' }),
                          ...paragraphs.map((text) => Object.assign(document.createElement('p'), { textContent: text })));
    },
  };
}
