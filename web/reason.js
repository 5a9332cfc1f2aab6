// The Reason panel: why the plot shown was made, in the algorithm's own
// terms, from the words the program gave for it; and the hover line, which
// tells when the last action plotted a grid pixel.
import { lineOf } from './editor.js';
import { outline } from './overlay.js';

// The trace's tool word ("line") names the tool as its button does ("Line").
export const toolTitle = (word) => word.charAt(0).toUpperCase() + word.slice(1);

// What the words of each tool mean, in the order they are shown.
const EXPLAINED = {
  major: (v) => ['Walks along', `${v} (the longer axis), one pixel a step`],
  d: (v, r) => ['Decision value', r.tool === 'circle' ? `${v} (before this pass's update)` :
                `${v} before this step: ${Number(v) < 0 ? 'below 0, so the straight step' :
                  Number(v) === 0 ? 'a tie at 0, which steps diagonally' : 'above 0, so the diagonal step'}`],
  step: (v) => ['Step taken', v],
  inc_straight: (v) => ['d after a straight step', `+ ${v}`],
  inc_diagonal: (v) => ['d after a diagonal step', `+ ${v}`],
  row: (v) => ['Row', v],
  x: (v) => ['Pass x', v],
  y: (v) => ['Pass y', v],
  point: (v) => ['Symmetric point', `${v} of 8`],
  moves_y: (v) => ['Moves y after this pass', v],
  seed: (v) => ['Seed', `(${v.replace(',', ', ')})`],
  run: (v) => ['Run grows', `to the ${v} of the seed`],
  replaced: (v) => ['Colour replaced', v],
  waiting: (v) => ['Seeds waiting', v],
  pushed: (v) => ['Pushed by the run before', v === 'none' ? 'none' : v.split(';').map((p) => `(${p.replace(',', ', ')})`).join(' ')],
  distance: (v) => ['Distance from the centre', v],
  weight: (v) => ['Weight of the colour (1 − distance/7)', v],
  read: (v) => ['Colour read back', v],
  wrote: (v) => ['Colour written', v],
  click: (v) => ['Click', `(${v.replace(',', ', ')})`],
};

const byRecord = (r) => r && r.line && r.line !== '0';

export function createReasonPanel({ canvas, editor }) {
  const box = document.getElementById('reason-text'), marker = document.getElementById('marker');

  function entry(term, value) {
    const dt = document.createElement('dt'), dd = document.createElement('dd');
    dt.textContent = term;
    if (typeof value === 'string') dd.textContent = value;
    else dd.append(value);
    return [dt, dd];
  }

  // The record that made a plot: a button that selects it in the editor,
  // when the editor shows the text that was replayed.
  function recordEntry(t, r) {
    const record = lineOf(t.action.descriptor, Number(r.line));
    const words = `line ${r.line}, column ${r.col}${record ? `: ${record.text.trim().slice(0, 80)}` : ''}`;
    if (!record || t.action.descriptor !== editor.text()) return entry('Record', words);
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = words;
    button.title = 'Select this record in the descriptor';
    button.addEventListener('click', () => editor.select(Number(r.line)));
    editor.mark(t.action.descriptor, Number(r.line));
    return entry('Record', button);
  }

  return {
    show(t) {
      editor.clearMark();
      // Said to a screen reader when stepping or paused, not at every plot
      // of a playback.
      box.setAttribute('aria-live', t.playing ? 'off' : 'polite');
      if (t.position === 0 || !t.action) {
        box.replaceChildren(Object.assign(document.createElement('p'), {
          textContent: t.count ? `Plot 0 of ${t.count}: the canvas before the first plot.` : 'Nothing plotted yet.' }));
        marker.hidden = true;
        return;
      }
      const i = t.position - 1, p = t.plot(i), r = t.reason(i);
      const list = document.createElement('dl');
      list.append(...entry('Plot', `${t.position} of ${t.count}`), ...entry('Grid pixel', `(${p.x}, ${p.y})`),
                  ...entry('Colour', `${p.r}, ${p.g}, ${p.b} (8-bit levels)`));
      list.append(...(byRecord(r) ? recordEntry(t, r) : entry('Caused by', t.action.action)));
      if (r) {
        list.append(...entry('Tool', toolTitle(r.tool)));
        for (const [key, value] of Object.entries(r))
          if (EXPLAINED[key]) list.append(...entry(...EXPLAINED[key](value, r)));
      } else {
        list.append(...entry('Why', 'not kept: the action made too many plots'));
      }
      box.replaceChildren(list);
      outline(marker, canvas, p.x, p.y, t.pixelSize);
    },

    // The hover line's words for a grid pixel.
    hoverText(t, gx, gy) {
      const i = t.lastPlotAt(gx, gy);
      if (i < 0) return `(${gx}, ${gy}): not plotted by the last action`;
      const r = t.reason(i);
      const by = byRecord(r) ? `record at line ${r.line}, column ${r.col}` : t.action.action;
      return `(${gx}, ${gy}): last plotted at plot ${i + 1} of ${t.count}, by ${by}` + (r ? ` (${toolTitle(r.tool)})` : '');
    },
  };
}
