// The plots of the last action as a timeline: the canvas after any number
// of them, stepped, scrubbed or played at the window's pace, with the reason
// the program gave for each. The canvas after k plots is the canvas before
// the action with the first k plots' blocks painted over it, exactly as the
// program painted them.

export function createTimeline(canvas, shown) {
  const context = canvas.getContext('2d', { willReadFrequently: true });
  const t = {
    action: null,      // the worker's answer: plots, reasons, final pixels
    before: null,      // the canvas before it, RGB bottom row first
    pixelSize: 2,
    count: 0,
    position: 0,       // plots shown
    playing: false,
    speed: 1,          // times the window's pace
    due: 0,
    frame: 0,
    reasonLines: null,
    lastAt: null,      // grid pixel -> the last plot there
  };

  function plotAt(i) {
    const p = t.action.plots, view = new DataView(p.buffer, p.byteOffset + i * 12, 12);
    return { x: view.getInt32(0, true), y: view.getInt32(4, true), r: p[i * 12 + 8], g: p[i * 12 + 9],
             b: p[i * 12 + 10], delayed: p[i * 12 + 11] === 1 };
  }

  function paintImage(rgb, width, height) {
    if (canvas.width !== width || canvas.height !== height) { canvas.width = width; canvas.height = height; }
    const image = context.createImageData(width, height), out = image.data;
    for (let y = 0; y < height; ++y) {
      let from = (height - 1 - y) * width * 3, to = y * width * 4;
      for (let x = 0; x < width; ++x, from += 3, to += 4) {
        out[to] = rgb[from]; out[to + 1] = rgb[from + 1]; out[to + 2] = rgb[from + 2]; out[to + 3] = 255;
      }
    }
    context.putImageData(image, 0, 0);
  }

  function paintPlot(i) {
    const p = plotAt(i), size = t.pixelSize;
    context.fillStyle = `rgb(${p.r},${p.g},${p.b})`;
    context.fillRect(p.x * size, canvas.height - (p.y + 1) * size, size, size);
  }

  // Shows the canvas after k plots.
  function seek(k) {
    k = Math.max(0, Math.min(t.count, k));
    if (!t.action) return;
    if (k === t.count) {
      paintImage(t.action.pixels, t.action.width, t.action.height);
    } else {
      if (k < t.position || t.position === t.count) paintImage(t.before, t.action.width, t.action.height);
      for (let i = k < t.position || t.position === t.count ? 0 : t.position; i < k; ++i) paintPlot(i);
    }
    t.position = k;
    shown(t);
  }

  function tick(now) {
    t.frame = 0;
    if (!t.playing) return;
    const pace = (t.pixelSize === 8 ? 50 : 5) / t.speed;
    let k = t.position;
    while (k < t.count && t.due <= now) {
      paintPlot(k);
      if (!t.delayedOnly || plotAt(k).delayed) t.due += pace;
      ++k;
    }
    t.position = k;
    if (k >= t.count) { t.playing = false; seek(t.count); return; }
    shown(t);
    t.frame = requestAnimationFrame(tick);
  }

  return Object.assign(t, {
    // A new action: its plots become the timeline, played at the window's
    // pace when the delay asked for it, otherwise shown at once.
    take(action, before, pixelSize, playDelayed) {
      t.stop();
      t.action = action;
      t.before = before;
      t.pixelSize = pixelSize;
      t.count = action.plots.length / 12;
      t.reasonLines = null;
      t.lastAt = null;
      t.position = t.count;
      const delayed = !action.plotsCut && action.plots.some((v, i) => i % 12 === 11 && v === 1);
      if (playDelayed && delayed) {
        t.position = 0;
        paintImage(before, action.width, action.height);
        t.play(true);
      } else {
        seek(t.count);
      }
    },
    seek,
    play(delayedOnly = false) {
      if (!t.action || t.count === 0) return;
      if (t.position >= t.count) seek(0);
      t.playing = true;
      t.delayedOnly = delayedOnly;
      t.due = performance.now();
      if (!t.frame) t.frame = requestAnimationFrame(tick);
      shown(t);
    },
    pause() { t.playing = false; shown(t); },
    stop() {
      t.playing = false;
      if (t.frame) cancelAnimationFrame(t.frame);
      t.frame = 0;
    },
    finish() { t.stop(); if (t.action && t.position !== t.count) seek(t.count); else shown(t); },
    plot(i) { return plotAt(i); },
    // The program's words for plot i (from 0), as key=value pairs.
    reason(i) {
      if (!t.reasonLines) t.reasonLines = t.action.reasons.split('\n');
      const line = t.reasonLines[i];
      if (line === undefined || line === '') return null;
      return Object.fromEntries(line.split(' ').map((word) => {
        const equals = word.indexOf('=');
        return [word.slice(0, equals), word.slice(equals + 1)];
      }));
    },
    // The last plot (from 0) at a grid pixel, or -1.
    lastPlotAt(x, y) {
      if (!t.action) return -1;
      if (!t.lastAt) {
        t.lastAt = new Map();
        for (let i = 0; i < t.count; ++i) { const p = plotAt(i); t.lastAt.set(`${p.x},${p.y}`, i); }
      }
      const i = t.lastAt.get(`${x},${y}`);
      return i === undefined ? -1 : i;
    },
  });
}
