// The handout table of the shape shown: one row per decision, as course
// books lay them out (k from 0 at the first decision, the decision value,
// then the pixel it chose), the row of the plot shown marked. "Copy
// table" gives the same rows as tab-separated text for a handout. The
// screen holds the rows in view (rows-in-view.js); a step moves the mark.
import { copyText as copy } from '../common/clipboard.js';
import { $ } from '../common/dom.js';
import { createRowsInView } from '../common/rows-in-view.js';
import { at, num } from '../common/words.js';
import { algorithmOf } from './algorithms/index.js';
import { cellText, createTablePrint } from './decision-print.js';

// A worksheet's table: the same rows, only k filled in.
const blank = (table) => ({ ...table, rows: table.rows.map((row) => ({ ...row, cells: row.cells.map((cell, i) => (i ? '' : cell)) })) });

// A learner's pixel, and the value they gave, in a cell of their own.
const yours = (m) => (m ? `${at([m.x, m.y])}${m.value === null ? '' : ` ${num(m.value)}`}` : '');

// Header and rows of a shape's table, as text cells (a list of pixels is a
// cell too). codeLine(words): the line of the program's code a decision
// took, the Code panel's numbers. mine: a learner's pixels compared
// ({ at(k), plot }), a column of their own, the row of the first
// difference marked.
export function tableOf(shape, codeLine, mine = null) {
  const table = tableOfShape(shape, (words) => String(codeLine(words) ?? ''));
  return mine ? withMine(table, mine) : table;
}

function withMine(table, mine) {
  return {
    ...table,
    header: [...table.header, 'yours'],
    rows: table.rows.map((row) => ({
      ...row, differs: mine.plot > 0 && row.plots.includes(mine.plot),
      cells: [...row.cells, row.plots.length === 1 ? yours(mine.at(row.plots[0])) : row.plots.map((k) => yours(mine.at(k)))],
    })),
  };
}

// The shape's algorithm lays out its own columns and rows.
const tableOfShape = (shape, codeLine) => algorithmOf(shape.kind).table(shape, codeLine);

export function tableText(table) {
  return [table.before, table.header.join('\t'),
          ...table.rows.map((row) => row.cells.map(cellText).join('\t'))].join('\n') + '\n';
}

// A cell; a list of pixels breaks between pixels only.
function cellElement(cell) {
  const td = document.createElement('td');
  if (!Array.isArray(cell)) td.textContent = cell;
  else {
    td.className = 'list';
    cell.forEach((item, i) => td.append(...(i ? [' '] : []), Object.assign(document.createElement('span'), { textContent: item })));
  }
  return td;
}

// How many rows have all their plots among the first upTo: rows end at
// increasing plots, and a row shows only once every pixel it names is shown
// (a circle's pass names its eight).
function rowsUpTo(table, upTo) {
  let low = 0, high = table.rows.length;
  while (low < high) {
    const middle = (low + high) >> 1;
    const plots = table.rows[middle].plots;
    if (plots[plots.length - 1] <= upTo) low = middle + 1;
    else high = middle;
  }
  return low;
}

// Each column at least as wide as its widest cell, in the table's
// monospace characters, so that rows built as the box scrolls do not move
// the columns; -1 for a list of pixels, which wraps in what is left.
function columnWidths(table) {
  const widths = table.header.map(() => 0);
  for (const row of table.rows)
    row.cells.forEach((cell, i) => { widths[i] = Array.isArray(cell) ? -1 : widths[i] < 0 ? -1 : Math.max(widths[i], cell.length); });
  return widths;
}

export function createDecisionTable({ copied, codeLine = () => null, pending = null }) {
  const section = $('decisions');
  const before = $('decisions-before');
  const element = $('decision-table');
  const printCopy = createTablePrint({ holder: $('decision-text'), section, pending, cellElement });
  // The table shown: built for a shape once; then only how many rows show
  // and which is marked change as the timeline moves, so a step costs the
  // same in a table of 4,000 rows as in one of 10.
  let built = null;  // { shape, worksheet, mine, table, rowOf: Map(plot -> row), marked: row index or -1 }
  // The tables of the shape shown, made once: a worksheet ticked and
  // unticked, or a comparison, makes the shape's rows again no more.
  let made = { shape: null };

  function tableFor(shape, worksheet, mine) {
    if (made.shape !== shape) {
      const plain = tableOf(shape, codeLine), rowOf = new Map();
      plain.rows.forEach((row, index) => { for (const plot of row.plots) rowOf.set(plot, index); });
      made = { shape, plain, rowOf };
    }
    if (worksheet) return made.blank || (made.blank = blank(made.plain));
    if (!mine) return made.plain;
    if (made.mine !== mine) Object.assign(made, { mine, withMine: withMine(made.plain, mine) });
    return made.withMine;
  }

  const rowAt = (index) => {
    const row = built.table.rows[index], tr = document.createElement('tr');
    for (const cell of row.cells) tr.append(cellElement(cell));
    if (row.differs) tr.classList.add('differs');
    if (index === built.marked) tr.setAttribute('aria-current', 'true');
    return tr;
  };
  element.replaceChildren(element.createTHead(), element.createTBody());
  const rows = createRowsInView({ box: element.parentElement, table: element, rowAt });

  function build(shape, worksheet, mine) {
    const table = tableFor(shape, worksheet, mine);
    before.textContent = table.before;
    const head = document.createElement('tr');
    head.setAttribute('aria-rowindex', '1');
    const widths = columnWidths(table);
    table.header.forEach((title, i) => {
      const th = Object.assign(document.createElement('th'), { textContent: title, scope: 'col' });
      if (widths[i] < 0) th.className = 'list';
      else th.style.minWidth = `${widths[i]}ch`;
      head.append(th);
    });
    element.tHead.replaceChildren(head);
    built = { shape, worksheet, mine, table, rowOf: made.rowOf, marked: -1 };
    rows.reset(0, table.header.length);
    printCopy.show(table, 0);
  }

  // Only the rows of plots up to upTo show.
  function showRows(upTo) {
    const showing = rowsUpTo(built.table, upTo);
    rows.resize(showing);
    printCopy.showing(showing);
  }

  // The row of plot k marked, and in view inside the table's own box, the page unmoved.
  function mark(k) {
    const index = built.worksheet ? undefined : built.rowOf.get(k);
    const wanted = index === undefined || index >= rows.count ? -1 : index;
    const old = rows.built(built.marked);
    if (old && wanted !== built.marked) old.removeAttribute('aria-current');
    built.marked = wanted;
    const row = wanted < 0 ? null : rows.reveal(wanted);
    if (row) row.setAttribute('aria-current', 'true');
  }

  $('copy-table').addEventListener('click', async () => {
    if (!built) return;
    const table = { ...built.table, rows: built.table.rows.slice(0, rows.count) };
    copied(await copy(tableText(table)) ? 'The decision table is copied, as tab-separated text.'
      : 'The table could not be copied here: select it on the page and copy it.');
  });

  return {
    // The table of shape, with the row of plot k marked; none without a
    // shape. A worksheet's has its answers left empty. upTo: the last plot
    // whose rows may show (a prediction shows none ahead of it).
    show(shape, k, { worksheet = false, upTo = Infinity, mine = null } = {}) {
      section.hidden = !shape;
      if (!shape) {
        built = null;
        made = { shape: null };
        rows.reset(0, 1);
        printCopy.show(null);
        return;
      }
      if (!built || built.shape !== shape || built.worksheet !== worksheet || built.mine !== mine)
        build(shape, worksheet, mine);
      showRows(upTo);
      mark(k);
    },
    // Once the printed copy holds every row; progress(done, of) meanwhile.
    printReady: (progress) => printCopy.ready(progress),
    // The printed copy whole now: the browser is printing.
    printNow: () => printCopy.finish(),
  };
}
