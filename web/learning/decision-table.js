// The handout table of the line or circle shown: one row per decision, as
// course books lay them out (k from 0 at the first decision, the decision
// value, then the pixel it chose), the row of the plot shown marked. "Copy
// table" gives the same rows as tab-separated text for a handout.
import { copyText as copy } from '../common/clipboard.js';
import { $ } from '../common/dom.js';
import { at, num } from '../common/words.js';

// A worksheet's table: the same rows, only k filled in.
const blank = (table) => ({ ...table, rows: table.rows.map((row) => ({ ...row, cells: row.cells.map((cell, i) => (i ? '' : cell)) })) });

// Header and rows of a shape's table, as text cells (a list of pixels is a
// cell too).
export function tableOf(shape) {
  if (shape.kind === 'line') {
    return {
      before: `First pixel ${at(shape.from)}`,
      header: ['k', 'd tested', 'step', 'pixel chosen'],
      rows: shape.steps.map((s) => ({ plots: [s.plot], cells: [String(s.k), num(s.d), s.step, at(s.pixel)] })),
    };
  }
  return {
    before: `Centre ${at(shape.centre)}, radius ${shape.r}: d = 2p + 1 throughout`,
    header: ['k', 'pass (x, y)', 'd', 'p', 'y moves', 'chooses', 'the pass\'s eight pixels'],
    rows: shape.passes.map((p) => ({
      plots: p.plots,
      cells: [String(p.k), at([p.x, p.y]), num(p.d), num(p.p), p.moves ? 'yes' : 'no',
              p.chooses ? at(p.chooses) : 'none: x passes y', p.pixels.map(at)],
    })),
  };
}

const cellText = (cell) => (Array.isArray(cell) ? cell.join(' ') : cell);

export function tableText(table) {
  return [table.before, table.header.join('\t'),
          ...table.rows.map((row) => row.cells.map(cellText).join('\t'))].join('\n') + '\n';
}

// A cell; a list of pixels breaks between pixels only.
function cellElement(cell) {
  const td = document.createElement('td');
  if (!Array.isArray(cell)) td.textContent = cell;
  else cell.forEach((item, i) => td.append(...(i ? [' '] : []), Object.assign(document.createElement('span'), { textContent: item })));
  return td;
}

export function createDecisionTable({ copied }) {
  const section = $('decisions');
  const before = $('decisions-before');
  const element = $('decision-table');
  let shown = null;

  $('copy-table').addEventListener('click', async () => {
    if (!shown) return;
    copied(await copy(tableText(shown)) ? 'The decision table is copied, as tab-separated text.'
      : 'The table could not be copied here: select it on the page and copy it.');
  });

  return {
    // The table of shape, with the row of plot k marked; none without a
    // shape. A worksheet's has its answers left empty.
    show(shape, k, worksheet = false) {
      section.hidden = !shape;
      if (!shape) {
        shown = null;
        return;
      }
      shown = worksheet ? blank(tableOf(shape)) : tableOf(shape);
      before.textContent = shown.before;
      const head = document.createElement('tr');
      for (const title of shown.header) head.append(Object.assign(document.createElement('th'), { textContent: title, scope: 'col' }));
      const body = shown.rows.map((row) => {
        const tr = document.createElement('tr');
        for (const cell of row.cells) tr.append(cellElement(cell));
        if (row.plots.includes(k) && !worksheet) tr.setAttribute('aria-current', 'true');
        return tr;
      });
      element.replaceChildren(document.createElement('thead'), document.createElement('tbody'));
      element.tHead.append(head);
      element.tBodies[0].append(...body);
      // The marked row in view inside the table's own box, the page unmoved.
      const current = element.querySelector('[aria-current]'), box = element.parentElement;
      if (current && (current.offsetTop < box.scrollTop ||
                      current.offsetTop + current.offsetHeight > box.scrollTop + box.clientHeight))
        box.scrollTop = Math.max(0, current.offsetTop - box.clientHeight / 2);
    },
  };
}
