// Input on the canvas, as GLUT would report it to the window: a mouse, a
// finger or a pen press, drags and releases, and keys. For the keyboard
// alone, a cursor of one grid pixel that the arrow keys move and Enter
// clicks at.
import { $ } from '../common/dom.js';
import { outline } from './overlay.js';

// The canvas element changes when a fresh worker takes over, so its
// events are heard on the area around it.
export function createCanvasInput({ layout, area, send, pixelSize, pressKey, timelineKeys, hovered, sayCursor,
                                    answering, answered }) {
  const cursorBox = $('cursor');
  const size = layout.size;
  let cursor = null;   // the keyboard cursor's grid pixel, once used
  let pressed = null;  // the pointer that is drawing
  let answeringTouch = null;  // a finger down while answering: a tap, or a drag that pans
  const scroller = $('scroller');
  const PAN_AFTER = 8;  // CSS pixels a finger moves before it pans rather than taps

  const columns = () => Math.max(1, Math.floor(size.width / pixelSize()));
  const rows = () => Math.max(1, Math.floor(size.height / pixelSize()));
  const onCanvas = (event) => event.target === layout.canvas;

  // Window coordinates of a pointer event, origin at the top left, as GLUT
  // reports them: the backing store's pixels, whatever the CSS size, border
  // and fractional offset.
  function windowPosition(event) {
    const canvas = layout.canvas, rect = canvas.getBoundingClientRect();
    const scaleX = size.width / canvas.clientWidth, scaleY = size.height / canvas.clientHeight;
    return {
      x: Math.floor((event.clientX - rect.left - canvas.clientLeft) * scaleX),
      y: Math.floor((event.clientY - rect.top - canvas.clientTop) * scaleY),
    };
  }
  const gridAt = ({ x, y }) => ({ gx: Math.floor(x / pixelSize()), gy: Math.floor((size.height - 1 - y) / pixelSize()) });

  area.addEventListener('pointerdown', (event) => {
    if (!onCanvas(event) || event.button !== 0 || !event.isPrimary || pressed !== null) return;
    event.preventDefault();
    layout.canvas.focus({ preventScroll: true });
    const at = windowPosition(event);
    cursor = gridAt(at);
    cursorBox.hidden = true;
    if (answering()) {  // a prediction, not a drawing
      if (event.pointerType === 'mouse') answered(cursor, false);
      else answeringTouch = { id: event.pointerId, cell: cursor, x: event.clientX, y: event.clientY,
                              left: scroller.scrollLeft, top: scroller.scrollTop, page: scrollY, panned: false };
      return;
    }
    layout.canvas.setPointerCapture(event.pointerId);
    pressed = event.pointerId;
    send({ type: 'press', ...at });
  });
  // Every position the pointer reported, as GLUT reports each motion: the
  // airbrush lays one disc at each.
  area.addEventListener('pointermove', (event) => {
    const finger = answeringTouch;
    if (finger && event.pointerId === finger.id) {  // a drag pans the zoomed view
      const dx = event.clientX - finger.x, dy = event.clientY - finger.y;
      if (Math.abs(dx) + Math.abs(dy) > PAN_AFTER) finger.panned = true;
      if (finger.panned) {  // inside a magnified view's box first, then the page
        scroller.scrollLeft = finger.left - dx;
        scroller.scrollTop = finger.top - dy;
        const rest = finger.top - dy - scroller.scrollTop;
        scrollTo(scrollX, finger.page + rest);
      }
      return;
    }
    if (event.pointerId !== pressed) {
      if (event.pointerType !== 'touch' && onCanvas(event)) hovered(gridAt(windowPosition(event)));
      return;
    }
    const positions = event.getCoalescedEvents ? event.getCoalescedEvents() : [];
    for (const each of positions.length ? positions : [event]) send({ type: 'motion', ...windowPosition(each) });
  });
  const release = (event) => {
    const finger = answeringTouch;
    if (finger && event.pointerId === finger.id) {
      answeringTouch = null;
      if (!finger.panned && event.type === 'pointerup') answered(finger.cell, true);
      return;
    }
    if (event.pointerId !== pressed) return;
    pressed = null;
    send({ type: 'release', ...windowPosition(event) });
  };
  area.addEventListener('pointerup', release);
  area.addEventListener('pointercancel', release);
  area.addEventListener('pointerleave', (event) => { if (event.pointerType !== 'touch') hovered(null); });
  // WebKit ends a captured press by leaving the area and coming over the
  // canvas again, the pointer unmoved: coming over names the pixel again.
  area.addEventListener('pointerover', (event) => {
    if (event.pointerType === 'touch' || event.pointerId === pressed || !onCanvas(event)) return;
    hovered(gridAt(windowPosition(event)));
  });

  // ---- The keyboard cursor ----

  function showCursor() {
    if (!cursor) cursor = { gx: Math.floor(columns() / 2), gy: Math.floor(rows() / 2) };
    cursor.gx = Math.min(Math.max(cursor.gx, 0), columns() - 1);
    cursor.gy = Math.min(Math.max(cursor.gy, 0), rows() - 1);
    outline(cursorBox, layout, cursor.gx, cursor.gy, pixelSize());
    return cursor;
  }
  function moveCursor(dx, dy) {
    showCursor();
    cursor.gx += dx;
    cursor.gy += dy;
    const { gx, gy } = showCursor();
    sayCursor(`Cursor at grid pixel (${gx}, ${gy}). Enter clicks there.`);
    hovered({ gx, gy });
  }
  // Enter is a press and a release on the cursor's grid pixel, or with
  // Predict on, the answer.
  function clickAtCursor() {
    const { gx, gy } = showCursor();
    if (answering()) {
      answered({ gx, gy }, false);
      return;
    }
    const x = gx * pixelSize(), y = size.height - 1 - gy * pixelSize();
    send({ type: 'press', x, y });
    send({ type: 'release', x, y });
  }
  const ARROWS = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, 1], ArrowDown: [0, -1] };

  area.addEventListener('focusin', (event) => {
    if (onCanvas(event) && layout.canvas.matches(':focus-visible')) moveCursor(0, 0);
  });
  area.addEventListener('focusout', (event) => { if (onCanvas(event)) cursorBox.hidden = true; });

  area.addEventListener('keydown', (event) => {
    if (!onCanvas(event) || event.ctrlKey || event.metaKey || event.altKey) return;
    const arrow = ARROWS[event.key];
    if (arrow) {
      event.preventDefault();
      const step = event.shiftKey ? 10 : 1;
      moveCursor(arrow[0] * step, arrow[1] * step);
    } else if (event.key === 'Enter') {
      event.preventDefault();
      clickAtCursor();
    } else if (timelineKeys[event.key]) {
      event.preventDefault();
      timelineKeys[event.key]();
    } else if (event.key.length === 1 && /[0-9a-zA-Z]/.test(event.key)) {
      event.preventDefault();
      pressKey(event.key);
    }
  });

  return {
    // The grid may have changed (a new pixel size or window): the cursor
    // stays on it.
    refresh() { if (!cursorBox.hidden) showCursor(); },
  };
}
