// The handout table of the shape shown: one row per decision, as course
// books lay them out (k from 0 at the first decision, the decision value,
// then the pixel it chose), the row of the plot shown marked. "Copy
// table" gives the same rows as tab-separated text for a handout.
import { copyText as copy } from '../common/clipboard.js';
import { $ } from '../common/dom.js';
import { at, num } from '../common/words.js';
import { algorithmOf } from './algorithms/index.js';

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
  if (!mine) return table;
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

const cellText = (cell) => (Array.isArray(cell) ? cell.join(' ') : cell);

// A long table prints as lines of text in blocks, each under its own
// header, rather than as a table: a printed table costs the browser's
// thread half a millisecond a row to lay out, text a tenth of that.
const PRINTS_AS_TEXT_AFTER = 300, ROWS_A_BLOCK = 45;

// The rows as columns of text, each padded to its widest cell.
function alignedLines(table) {
  const lines = [table.header, ...table.rows.map((row) => row.cells.map(cellText))];
  const widths = table.header.map((_, i) => Math.max(...lines.map((cells) => cells[i].length)));
  return lines.map((cells) => cells.map((cell, i) => (i < cells.length - 1 ? cell.padEnd(widths[i]) : cell)).join('  '));
}

function printedBlocks(table) {
  const [header, ...rows] = alignedLines(table);
  const blocks = [];
  for (let i = 0; i < rows.length; i += ROWS_A_BLOCK)
    blocks.push(Object.assign(document.createElement('pre'), { textContent: [header, ...rows.slice(i, i + ROWS_A_BLOCK)].join('\n') }));
  return blocks;
}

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

export function createDecisionTable({ copied, codeLine = () => null }) {
  const section = $('decisions');
  const before = $('decisions-before');
  const element = $('decision-table'), printed = $('decision-text');
  // The table built for a shape: built once, then only its marked row and
  // how many rows show change as the timeline moves, so a step costs the
  // same in a table of 4,000 rows as in one of 10.
  let built = null;  // { shape, worksheet, table, rows: [tr], rowOf: Map(plot -> row), showing, marked }

  function build(shape, worksheet, mine) {
    const table = worksheet ? blank(tableOf(shape, codeLine)) : tableOf(shape, codeLine, mine);
    before.textContent = table.before;
    const head = document.createElement('tr');
    for (const title of table.header) head.append(Object.assign(document.createElement('th'), { textContent: title, scope: 'col' }));
    const rowOf = new Map();
    const rows = table.rows.map((row, index) => {
      const tr = document.createElement('tr');
      for (const cell of row.cells) tr.append(cellElement(cell));
      if (row.differs) tr.classList.add('differs');
      for (const plot of row.plots) rowOf.set(plot, index);
      return tr;
    });
    element.replaceChildren(document.createElement('thead'), document.createElement('tbody'));
    element.tHead.append(head);
    element.tBodies[0].append(...rows);
    const asText = table.rows.length > PRINTS_AS_TEXT_AFTER;
    section.classList.toggle('long', asText);
    printed.replaceChildren(...(asText ? printedBlocks(table) : []));
    built = { shape, worksheet, mine, table, rows, rowOf, showing: rows.length, marked: null, asText };
  }

  // Only the rows of plots up to upTo show.
  function showRows(upTo) {
    const showing = rowsUpTo(built.table, upTo);
    // Text printed for a long table holds every row: never while some are held back.
    if (built.asText) printed.hidden = showing < built.rows.length;
    for (let i = Math.min(showing, built.showing); i < Math.max(showing, built.showing); ++i)
      built.rows[i].hidden = i >= showing;
    built.showing = showing;
  }

  // The row of plot k marked, and in view inside the table's own box, the page unmoved.
  function mark(k) {
    const index = built.worksheet ? undefined : built.rowOf.get(k);
    const row = index === undefined || index >= built.showing ? null : built.rows[index];
    if (built.marked === row) return;
    if (built.marked) built.marked.removeAttribute('aria-current');
    built.marked = row;
    if (!row) return;
    row.setAttribute('aria-current', 'true');
    // In view below the header, which stays over the rows scrolled under it.
    const box = element.parentElement, head = element.tHead.offsetHeight;
    if (row.offsetTop - head < box.scrollTop || row.offsetTop + row.offsetHeight > box.scrollTop + box.clientHeight)
      box.scrollTop = Math.max(0, row.offsetTop - head - (box.clientHeight - head) / 2);
  }

  $('copy-table').addEventListener('click', async () => {
    if (!built) return;
    const table = { ...built.table, rows: built.table.rows.slice(0, built.showing) };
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
        return;
      }
      if (!built || built.shape !== shape || built.worksheet !== worksheet || built.mine !== mine)
        build(shape, worksheet, mine);
      showRows(upTo);
      mark(k);
    },
  };
}
