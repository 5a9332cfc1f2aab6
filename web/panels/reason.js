// The Reason panel: why the plot shown was made, in the algorithm's own
// terms, as the program words it (its said entries) when asked.
import { outline } from '../canvas/overlay.js';
import { $ } from '../common/dom.js';
import { at } from '../common/words.js';

// Asking for a reason runs the action again in the worker, as far as the
// plot: only once the user has stopped on a plot, and past this many plots
// (half a second or more) only when the user asks, since the worker can do
// nothing else meanwhile.
const ASK_AFTER_MS = 120;
const ASK_UP_TO = 1 << 22;

// toolTitle(name): the tool's name as its button says it.
export function createReasonPanel({ layout, editor, askReason, pending, toolTitle }) {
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
        for (const [term, value] of t.reason.said) list.append(...entry(term, value));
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
