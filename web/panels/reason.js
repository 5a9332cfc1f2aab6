// The Reason panel: why the plot shown was made, in the algorithm's own
// terms, from the words the program gives for it when asked; and the hover
// line, which tells when the last action plotted a grid pixel.
import { outline } from '../canvas/overlay.js';
import { $ } from '../common/dom.js';
import { at, change, num } from '../common/words.js';
import { SYMMETRIC } from '../learning/shapes.js';

// The trace's tool word ("line") names the tool as its button does ("Line").
export const toolTitle = (word) => word.charAt(0).toUpperCase() + word.slice(1);

// Colours as the page writes them everywhere: "r, g, b".
const colour = (v) => v.split(',').join(', ');
const place = (v) => at(v);

// What the words of each tool mean, in the order they are shown.
const EXPLAINED = {
  from: (v, r) => ['Segment', `from ${place(v)} to ${place(r.to)}`],
  major: (v) => ['Walks along', `${v} (the longer axis), one pixel a step`],
  d: (v, r) => ['Decision value', r.tool === 'circle' ? `${num(v)} (before this pass's update)` :
                `${num(v)} before this step: ${Number(v) < 0 ? 'below 0, so the straight step' :
                  Number(v) === 0 ? 'a tie at 0, which steps diagonally' : 'above 0, so the diagonal step'}`],
  step: (v, r) => ['Step taken', `${v}; d after it: ` +
                   num(Number(r.d) + Number(v === 'straight' ? r.inc_straight : r.inc_diagonal))],
  inc_straight: (v) => ['Change of d at a straight step', change(v)],
  inc_diagonal: (v) => ['Change of d at a diagonal step', change(v)],
  row: (v) => ['Row', v],
  x: (v) => ['Pass x', v],
  y: (v) => ['Pass y', v],
  p: (v) => ['In handouts', `p = ${num(v)} (d = 2p + 1)`],
  point: (v, r) => ['Symmetric point', `${v} of 8: ${SYMMETRIC[Number(v) - 1][1]}, with x = ${r.x}, y = ${r.y}`],
  moves_y: (v) => ['Moves y after this pass', v],
  seed: (v) => ['Seed', place(v)],
  run: (v) => ['Run grows', `to the ${v} of the seed`],
  replaced: (v) => ['Colour replaced', colour(v)],
  waiting: (v) => ['Seeds waiting', v],
  pushed: (v) => ['Pushed by the run before', v === 'none' ? 'none' : v.split(';').map(place).join(' ')],
  distance: (v) => ['Distance from the centre', v],
  weight: (v) => ['Weight of the colour (1 − distance/7)', v],
  read: (v) => ['Colour read back', colour(v)],
  wrote: (v) => ['Colour written', colour(v)],
  click: (v) => ['Click', place(v)],
};

// Asking for a reason runs the action again in the worker, as far as the
// plot: only once the user has stopped on a plot, and past this many plots
// (half a second or more) only when the user asks, since the worker can do
// nothing else meanwhile.
const ASK_AFTER_MS = 120;
const ASK_UP_TO = 1 << 22;

export function createReasonPanel({ layout, editor, askReason, pending }) {
  const box = $('reason-text'), marker = $('marker');
  let cancelAsking = () => {};  // a reason about to be asked for

  function entry(term, value) {
    const dt = document.createElement('dt'), dd = document.createElement('dd');
    dt.textContent = term;
    if (typeof value === 'string') dd.textContent = value;
    else dd.append(value);
    return [dt, dd];
  }

  // The record that made a plot: a button that selects it in the editor,
  // when the editor shows the text that was replayed.
  function recordEntry(t, words, replayed) {
    const line = Number(words.line);
    const place = `line ${line}, column ${words.col}${t.reason.record ? `: ${t.reason.record.trim().slice(0, 80)}` : ''}`;
    if (!editor.shows(replayed)) return entry('Record', place);
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = place;
    button.title = 'Select this record in the descriptor';
    button.addEventListener('click', () => editor.select(line));
    editor.mark(replayed, line);
    return entry('Record', button);
  }

  return {
    // extras: more [term, value] pairs about the plot (its distance from
    // the ideal shape).
    show(t, replayed, extras = []) {
      editor.clearMark();
      cancelAsking();
      // Said to a screen reader when stepping or paused, not at every plot
      // of a playback.
      box.setAttribute('aria-live', t.playing ? 'off' : 'polite');
      if (t.position === 0 || !t.plot) {
        box.replaceChildren(Object.assign(document.createElement('p'), {
          textContent: t.count ? `Plot 0 of ${t.count}: the canvas before the first plot.` : 'Nothing plotted yet.' }));
        marker.hidden = true;
        return;
      }
      const [x, y, r, g, b] = t.plot;
      const list = document.createElement('dl');
      list.append(...entry('Plot shown', `${t.position} of ${t.count}`), ...entry('Grid pixel', at(x, y)),
                  ...entry('Colour', `${r}, ${g}, ${b}`));
      const known = t.reason && t.reason.k === t.position ? t.reason.words : null;
      if (known) {
        list.append(...(Number(known.line) > 0 ? recordEntry(t, known, replayed) : entry('Caused by', t.action)));
        list.append(...entry('Tool', toolTitle(known.tool)));
        for (const [key, value] of Object.entries(known))
          if (EXPLAINED[key]) list.append(...entry(...EXPLAINED[key](value, known)));
        if (t.reason.repaints) list.append(...entry('Repaints', `the grid pixel of plot ${t.reason.repaints}`));
        for (const [term, value] of extras) list.append(...entry(term, value));
      } else if (!t.playing && t.position > ASK_UP_TO) {
        const button = document.createElement('button');
        button.type = 'button';
        button.textContent = 'Find out why';
        button.title = `The action is run again as far as plot ${t.position}: this takes a while`;
        const k = t.position;
        button.addEventListener('click', () => askReason(k));
        list.append(...entry('Why', button));
      } else if (!t.playing) {
        const k = t.position;
        cancelAsking = pending.later(() => askReason(k), ASK_AFTER_MS);
      }
      box.replaceChildren(list);
      outline(marker, layout, x, y, t.pixelSize);
    },
  };
}
