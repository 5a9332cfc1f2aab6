// The drawing area: the canvas at the window's size, which the user resizes
// by the area's corner as a window is resized. The worker paints the
// canvas; this thread only places and sizes it. On a narrow screen (a
// phone) a canvas wider than the room is shown smaller to fit, its own
// pixels unchanged, so that no finger has to scroll it sideways.
import { $ } from '../common/dom.js';

const NARROW = matchMedia('(max-width: 800px)');
// A page embedded in a course site fits its frame at any width.
const fitsAlways = () => document.body.classList.contains('embed');
const SETTLE_MS = 100;

// window: the size the program opens at, { width, height }.
export function createLayout({ area, scroller, resized, window }) {
  const size = { width: window.width, height: window.height };
  let canvas = $('canvas');
  Object.assign(canvas, size);
  let fitted = false;
  let zoom = 1;
  let timer = null;

  // A canvas shown at any scale but 1 cannot be resized by its corner: the
  // area's size is then not the window's.
  function fit() {
    const border = area.offsetWidth - area.clientWidth;
    const room = scroller.clientWidth - border;
    const scale = ((NARROW.matches || fitsAlways()) && size.width > room && room > 0 ? room / size.width : 1) * zoom;
    fitted = scale !== 1;
    area.classList.toggle('fitted', fitted);
    const width = `${size.width * scale}px`, height = `${size.height * scale}px`;
    Object.assign(canvas.style, { width, height });
    Object.assign(area.style, { width, height });
    // Magnified, the canvas scrolls inside the box it had: the page does not grow.
    scroller.classList.toggle('zoomed', zoom > 1);
    scroller.style.maxHeight = zoom > 1 ? `${Math.max(200, size.height * (scale / zoom) + 24)}px` : '';
  }

  // The user dragged the area's corner: once it rests, the window's resize.
  new ResizeObserver(() => {
    clearTimeout(timer);
    timer = setTimeout(() => {
      if (fitted) return;
      const width = Math.max(1, Math.floor(area.clientWidth)), height = Math.max(1, Math.floor(area.clientHeight));
      if (width === size.width && height === size.height) return;
      Object.assign(size, { width, height });
      fit();
      resized(width, height);
    }, SETTLE_MS);
  }).observe(area);
  addEventListener('resize', fit);
  // The room changes without the window: a frame's scroll bar comes or goes.
  let room = 0;
  new ResizeObserver(() => {
    if (scroller.clientWidth === room) return;
    room = scroller.clientWidth;
    fit();
  }).observe(scroller);

  return {
    size,
    get canvas() { return canvas; },
    // The canvas's size in grid pixels' screen pixels, as the window's.
    setSize(width, height) {
      Object.assign(size, { width, height });
      fit();
    },
    // Magnifies the view, never the canvas's own pixels.
    setZoom(factor) {
      zoom = factor;
      fit();
    },
    // A fresh canvas for a fresh worker (one can hand its drawing to only
    // one); focus stays on it.
    renew() {
      const fresh = canvas.cloneNode(false);
      const focused = document.activeElement === canvas;
      canvas.replaceWith(fresh);
      canvas = fresh;
      fit();
      if (focused) canvas.focus({ preventScroll: true });
      return canvas.transferControlToOffscreen();
    },
  };
}
