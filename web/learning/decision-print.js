// The decision table as it prints: every row, in a copy of its own that
// the screen never lays out (the table on the screen holds only the rows
// in view). A short table prints as a table; a long one as lines of text in
// blocks, each under its own header: a printed table costs the browser
// half a millisecond a row to lay out, text a tenth of that. The copy is
// made in steps after each new table, so that printing finds it ready; a
// print asked for sooner waits for it, saying how far it is.
import { inSteps } from '../common/steps.js';

const PRINTS_AS_TEXT_AFTER = 300, ROWS_A_BLOCK = 45;
const ROWS_A_STEP = 20;
const COLUMN_ROWS_A_STEP = 500;

export const cellText = (cell) => (Array.isArray(cell) ? cell.join(' ') : cell);

// The steps that make a short table's printed copy, into holder.
function asTable(table, holder, cellElement) {
  const copy = document.createElement('table');
  const head = copy.createTHead().insertRow();
  for (const title of table.header) head.append(Object.assign(document.createElement('th'), { textContent: title }));
  const body = copy.createTBody(), rows = [];
  holder.replaceChildren(copy);
  let next = 0;
  return {
    rows,
    made: () => next,
    step() {
      for (const end = Math.min(table.rows.length, next + ROWS_A_STEP); next < end; ++next) {
        const tr = body.insertRow();
        for (const cell of table.rows[next].cells) tr.append(cellElement(cell));
        rows.push(tr);
      }
      return next < table.rows.length;
    },
  };
}

// The steps that make a long table's printed text: each column's width
// first, then the blocks of lines, each padded to those widths.
function asText(table, holder) {
  const widths = table.header.map((title) => title.length);
  const line = (cells) => cells.map((cell, i) => (i < cells.length - 1 ? cell.padEnd(widths[i]) : cell)).join('  ');
  holder.replaceChildren();
  let measured = 0, printed = 0;
  return {
    made: () => printed,
    step() {
      if (measured < table.rows.length) {
        for (const end = Math.min(table.rows.length, measured + COLUMN_ROWS_A_STEP); measured < end; ++measured)
          table.rows[measured].cells.forEach((cell, i) => { widths[i] = Math.max(widths[i], cellText(cell).length); });
        return true;
      }
      const lines = [line(table.header)];
      for (const end = Math.min(table.rows.length, printed + ROWS_A_BLOCK); printed < end; ++printed)
        lines.push(line(table.rows[printed].cells.map(cellText)));
      holder.append(Object.assign(document.createElement('pre'), { textContent: lines.join('\n') }));
      return printed < table.rows.length;
    },
  };
}

// holder: the print-only element the copy goes in; section: the table's
// section, marked "long" when it prints as text; pending: the page's
// tracker of work; cellElement(cell): a table cell as the screen shows it.
export function createTablePrint({ holder, section, pending, cellElement }) {
  let made = null;  // { table, copy, steps, showing }

  // Rows held back (a prediction's) never print: a text copy shows only
  // whole, a table's copy shows the rows showing.
  function hideHeldBack() {
    if (!made) return;
    const { copy, table, showing } = made;
    if (!copy.rows) holder.hidden = showing < table.rows.length;
    else copy.rows.forEach((tr, i) => { tr.hidden = i >= showing; });
  }

  return {
    // A new table, showing rows of it so far; null for none.
    show(table, showing) {
      if (made) made.steps.cancel();
      made = null;
      holder.replaceChildren();
      if (!table) return;
      const long = table.rows.length > PRINTS_AS_TEXT_AFTER;
      section.classList.toggle('long', long);
      const copy = long ? asText(table, holder) : asTable(table, holder, cellElement);
      const making = { table, copy, showing, whole: false };
      making.steps = inSteps(pending, () => {
        const more = copy.step();
        if (!more) {
          making.whole = true;
          hideHeldBack();
        }
        return more;
      });
      made = making;
      hideHeldBack();
    },
    // Rows up to showing may print.
    showing(showing) {
      if (!made || made.showing === showing) return;
      made.showing = showing;
      hideHeldBack();
    },
    // Once the copy is whole; progress(done, of) meanwhile, in rows.
    async ready(progress) {
      if (!made || made.whole) return;
      const tell = () => made && progress(made.copy.made(), made.table.rows.length);
      tell();
      const timer = setInterval(tell, 200);
      try {
        // A table replaced meanwhile: its own copy is the one printed.
        while (made && !made.whole) await made.steps.done;
      } finally {
        clearInterval(timer);
      }
    },
    // The rest at once: the browser prints now (its own print command).
    finish() { if (made) made.steps.finish(); },
  };
}
