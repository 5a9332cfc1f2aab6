// The drawing area: the canvas at the window's size, which the user resizes
// by the area's corner as a window is resized. On a narrow screen (a phone)
// a canvas wider than the room is shown smaller to fit, its own pixels
// unchanged, so that no finger has to scroll it sideways.
const NARROW = matchMedia('(max-width: 800px)');
const SETTLE_MS = 100;

export function createLayout({ canvas, area, scroller, resized }) {
  let fitted = false;
  let timer = null;

  function fit() {
    const border = area.offsetWidth - area.clientWidth;
    const room = scroller.clientWidth - border;
    const scale = NARROW.matches && canvas.width > room && room > 0 ? room / canvas.width : 1;
    fitted = scale < 1;
    area.classList.toggle('fitted', fitted);
    const width = `${canvas.width * scale}px`, height = `${canvas.height * scale}px`;
    Object.assign(canvas.style, { width, height });
    Object.assign(area.style, { width, height });
  }

  // The user dragged the area's corner: once it rests, the window's resize.
  new ResizeObserver(() => {
    clearTimeout(timer);
    timer = setTimeout(() => {
      if (fitted) return;
      const width = Math.max(1, Math.floor(area.clientWidth)), height = Math.max(1, Math.floor(area.clientHeight));
      if (width === canvas.width && height === canvas.height) return;
      canvas.width = width;
      canvas.height = height;
      fit();
      resized(width, height);
    }, SETTLE_MS);
  }).observe(area);
  addEventListener('resize', fit);

  return {
    setSize(width, height) {
      canvas.width = width;
      canvas.height = height;
      fit();
    },
    fit,
  };
}
