// Seeing the pixels: a zoom of the canvas's view with sharp pixels, grid
// lines, and the exact shape the plots approximate. All of them
// are layers or sizes around the canvas: its own pixels never change.
import { $ } from '../common/dom.js';

const svg = 'http://www.w3.org/2000/svg';

// zoomed: the view's scale changed, so outlines over the canvas move.
// ideal(shape, centre, pixelSize): the exact shape as an SVG element's
// { tag, attributes }, centre(pixel) giving a grid pixel's centre.
export function createViewAids({ layout, zoomed, ideal: idealOf }) {
  const grid = $('grid'), ideal = $('ideal'), zoom = $('zoom'), gridBox = $('grid-lines'), idealBox = $('ideal-shape');
  const mineLayer = $('mine-layer');
  let pixelSize = 2, shape = null;
  let mine = null;  // a learner's pixels, [x0, y0, x1, y1, ...], to lie over the canvas
  let aim = [];     // the grid pixels of the last action, which a zoom centres on

  // A layer lying exactly over the canvas.
  function cover(element) {
    const canvas = layout.canvas;
    Object.assign(element.style, {
      left: `${canvas.offsetLeft + canvas.clientLeft}px`, top: `${canvas.offsetTop + canvas.clientTop}px`,
      width: `${canvas.clientWidth}px`, height: `${canvas.clientHeight}px`,
    });
  }

  function drawGrid() {
    const edge = pixelSize * layout.canvas.clientWidth / layout.size.width;
    const tooClose = edge < 4;  // closer lines would hide the pixels
    $('grid-note').textContent = gridBox.checked && tooClose
      ? `A grid pixel is ${edge.toFixed(1)} screen pixels here, too small to draw lines between: zoom in, or use pixel size 8.`
      : '';
    grid.hidden = !gridBox.checked || tooClose;
    if (grid.hidden) return;
    cover(grid);
    const line = 'rgba(0, 0, 0, 0.25)';
    grid.style.backgroundImage = `linear-gradient(to right, ${line} 1px, transparent 1px), ` +
                                 `linear-gradient(to top, ${line} 1px, transparent 1px)`;
    grid.style.backgroundSize = `${edge}px ${edge}px`;
  }

  // Through the centres of grid pixels, in the canvas's own coordinates.
  function drawIdeal() {
    // An SVG element has no hidden property: the attribute itself.
    ideal.toggleAttribute('hidden', !idealBox.checked || !shape);
    if (ideal.hasAttribute('hidden')) return;
    cover(ideal);
    const { width, height } = layout.size, P = pixelSize;
    ideal.setAttribute('viewBox', `0 0 ${width} ${height}`);
    const centre = ([x, y]) => [x * P + P / 2, height - (y * P + P / 2)];
    const { tag, attributes } = idealOf(shape, centre, P);
    const element = document.createElementNS(svg, tag);
    Object.entries(attributes).forEach(([k, v]) => element.setAttribute(k, v));
    element.setAttribute('stroke-width', String(Math.max(1, P / 4)));
    element.setAttribute('vector-effect', 'non-scaling-stroke');
    ideal.replaceChildren(element);
  }

  // A learner's pixels: a frame and a dot each, in the canvas's own
  // coordinates; the first so many of a long list, as many as the page's
  // thread draws in a few tens of milliseconds.
  const MOST_MARKS = 5000;
  function drawMine() {
    mineLayer.toggleAttribute('hidden', !mine);
    if (!mine) return;
    cover(mineLayer);
    const { width, height } = layout.size, P = pixelSize, inset = P / 8, dot = P / 3;
    mineLayer.setAttribute('viewBox', `0 0 ${width} ${height}`);
    let frames = '', dots = '';
    for (let i = 0; i < Math.min(mine.length / 2, MOST_MARKS); ++i) {
      const left = mine[2 * i] * P, top = height - (mine[2 * i + 1] + 1) * P;
      frames += `M${left + inset} ${top + inset}h${P - 2 * inset}v${P - 2 * inset}h${2 * inset - P}z`;
      dots += `M${left + P / 2 - dot / 2} ${top + P / 2 - dot / 2}h${dot}v${dot}h${-dot}z`;
    }
    const path = (d, className) => {
      const element = document.createElementNS(svg, 'path');
      element.setAttribute('d', d);
      element.setAttribute('stroke-width', String(P / 5));
      if (className) element.setAttribute('class', className);
      return element;
    };
    mineLayer.replaceChildren(path(frames, ''), path(dots, 'dots'));
  }

  function redraw() {
    drawGrid();
    drawIdeal();
    drawMine();
  }

  // The view's middle on the middle of grid pixels, scrolled inside the
  // canvas's own box; the box itself in view.
  function centreOn(points, size) {
    if (!points.length) return;
    const xs = points.map(([x]) => x), ys = points.map(([, y]) => y);
    const x = (Math.min(...xs) + Math.max(...xs) + 1) / 2, y = (Math.min(...ys) + Math.max(...ys) + 1) / 2;
    const scale = layout.canvas.clientWidth / layout.size.width, box = $('scroller');
    box.scrollLeft = x * size * scale - box.clientWidth / 2;
    box.scrollTop = (layout.size.height - y * size) * scale - box.clientHeight / 2;
    const top = box.getBoundingClientRect().top;
    if (top < 0 || top > innerHeight / 2) box.scrollIntoView({ block: 'start', inline: 'nearest' });
  }

  // The plot shown stays in view when the view is magnified.
  function keepInView() {
    const marker = $('marker'), box = $('scroller');
    if (marker.hidden) return;
    const left = marker.offsetLeft - box.scrollLeft, top = marker.getBoundingClientRect().top;
    if (left < 0 || left > box.clientWidth - marker.offsetWidth) box.scrollLeft = marker.offsetLeft - box.clientWidth / 2;
    if (top < 0 || top > innerHeight - marker.offsetHeight) marker.scrollIntoView({ block: 'center', inline: 'nearest' });
  }

  zoom.addEventListener('change', () => {
    layout.setZoom(Number(zoom.value));
    zoomed();
    redraw();
    if (aim.length) centreOn(aim, pixelSize);
    else keepInView();
  });
  gridBox.addEventListener('change', drawGrid);
  idealBox.addEventListener('change', drawIdeal);
  addEventListener('resize', redraw);

  // Zoomed so that a grid pixel is a target of target CSS pixels (or as
  // near as the zoom goes), the grid pixels at points in the middle of the
  // view.
  function zoomTo(points, size, target) {
    if (!points.length) return;
    const perPixel = layout.canvas.clientWidth / layout.size.width / Number(zoom.value);
    let factor = 1;
    for (const option of [...zoom.options].map((o) => Number(o.value)).sort((a, b) => a - b)) {
      factor = option;
      if (size * perPixel * option >= target) break;
    }
    if (factor !== Number(zoom.value)) {
      zoom.value = String(factor);
      layout.setZoom(factor);
      zoomed();
    }
    pixelSize = size;
    redraw();
    centreOn(points, size);
  }

  return {
    zoomTo,
    // The grid pixels a zoom centres on, as the teaching says them.
    aimAt(points) { aim = points; },
    // A learner's pixels over the canvas ([x0, y0, ...]), or none.
    showMine(pixels) {
      mine = pixels;
      drawMine();
    },
    // Grid lines on, as an exercise in a course page opens.
    showGrid() {
      gridBox.checked = true;
      drawGrid();
    },
    // The pixel size and the shape of the plot shown changed.
    show(size, shown) {
      pixelSize = size;
      shape = shown;
      redraw();
      if (Number(zoom.value) > 1) keepInView();
    },
    redraw,
  };
}
