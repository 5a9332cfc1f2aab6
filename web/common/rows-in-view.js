// A long table shown as the rows in view: a real table with its header,
// whose body holds only the rows the scrolling box shows and a margin
// around them, with a spacer row above and below standing for the rest.
// A browser lays out and keeps an accessibility tree for every row it
// holds (about half a millisecond a row), so 4,000 rows built at once hold
// the page's thread for seconds; built as the box scrolls, a screenful
// costs what a short table does. Screen readers learn the whole table's
// size from aria-rowcount and each row's place from aria-rowindex.
const MARGIN = 24;        // rows built past each edge of the view, for the next frames of a scroll
const WHOLE_UP_TO = 100;  // a table of about two windows of rows is built whole: it costs no more
const GUESSED_HEIGHT = 20;

// box: the element that scrolls; table: the <table>, its header in tHead;
// rowAt(i): a new <tr> for row i (from 0).
export function createRowsInView({ box, table, rowAt }) {
  const body = table.tBodies[0] || table.appendChild(document.createElement('tbody'));
  const spacer = () => {
    const tr = document.createElement('tr');
    tr.className = 'spacer';
    tr.setAttribute('aria-hidden', 'true');
    tr.append(document.createElement('td'));
    return tr;
  };
  const above = spacer(), below = spacer();
  let count = 0, first = 0, rows = [];  // rows[j] is row first + j
  let height = 0;                        // a row's height as measured, 0 until it is
  let columns = 1;

  const head = () => (table.tHead ? table.tHead.offsetHeight : 0);
  const rowHeight = () => height || GUESSED_HEIGHT;
  const built = (i) => (i >= first && i < first + rows.length ? rows[i - first] : null);

  // The rows a box scrolled to scrollTop shows, with their margin.
  function wanted() {
    if (count <= WHOLE_UP_TO) return [0, count];
    const from = Math.floor(Math.max(0, box.scrollTop - head()) / rowHeight());
    const inView = Math.ceil(Math.max(box.clientHeight, 1) / rowHeight()) + 1;
    return [Math.max(0, Math.min(count, from - MARGIN)), Math.min(count, from + inView + MARGIN)];
  }

  function make(i) {
    const tr = rowAt(i);
    tr.setAttribute('aria-rowindex', String(i + 2));
    return tr;
  }

  function setSpacer(tr, rowsStoodFor, where) {
    if (!rowsStoodFor) {
      tr.remove();
      return;
    }
    tr.firstChild.colSpan = columns;
    tr.firstChild.style.height = `${rowsStoodFor * rowHeight()}px`;
    if (!tr.isConnected) where(tr);
  }

  // Builds rows [from, to), keeping those already built there.
  function buildRange(from, to) {
    const end = first + rows.length;
    if (to <= first || from >= end || !rows.length) {
      rows.forEach((tr) => tr.remove());
      rows = [];
      for (let i = from; i < to; ++i) rows.push(make(i));
      body.append(...rows);
    } else {
      rows.slice(0, Math.max(0, from - first)).forEach((tr) => tr.remove());
      rows.slice(Math.max(0, to - first)).forEach((tr) => tr.remove());
      rows = rows.slice(Math.max(0, from - first), Math.max(0, to - first));
      const front = [], back = [];
      for (let i = from; i < Math.min(first, to); ++i) front.push(make(i));
      for (let i = Math.max(end, from); i < to; ++i) back.push(make(i));
      if (rows.length) rows[0].before(...front);
      else body.append(...front);
      body.append(...back);
      rows = [...front, ...rows, ...back];
    }
    first = from;
    body.prepend(above);
    body.append(below);
    setSpacer(above, first, (tr) => body.prepend(tr));
    setSpacer(below, count - first - rows.length, (tr) => body.append(tr));
  }

  // A row's height, measured once the box is laid out: the spacers stand
  // for rows of it.
  function measure() {
    if (height || rows.length < 2) return;
    const top = rows[0].offsetTop, last = rows[rows.length - 1];
    const measured = (last.offsetTop + last.offsetHeight - top) / rows.length;
    if (measured > 0) height = measured;
  }

  function render() {
    const [from, to] = wanted();
    if (from !== first || to !== first + rows.length) buildRange(from, to);
    if (!height) {
      measure();
      if (height) buildRange(...wanted());
    }
    table.setAttribute('aria-rowcount', String(count + 1));
  }

  let scheduled = false;
  box.addEventListener('scroll', () => {
    if (scheduled) return;
    scheduled = true;
    requestAnimationFrame(() => {
      scheduled = false;
      render();
    });
  });

  return {
    // A new table of n rows in columns columns: none of the old rows is kept.
    reset(n, columnCount) {
      rows.forEach((tr) => tr.remove());
      rows = [];
      first = 0;
      height = 0;
      count = n;
      columns = columnCount;
      render();
    },
    // The same rows, n of them showing.
    resize(n) {
      if (n === count) return;
      count = n;
      render();
    },
    get count() { return count; },
    // Row i built and in view inside the box (the page unmoved), or null
    // past the rows showing.
    reveal(i) {
      if (i < 0 || i >= count) return null;
      const top = () => (built(i) ? built(i).offsetTop : head() + i * rowHeight());
      const outside = () => top() - head() < box.scrollTop || top() + rowHeight() > box.scrollTop + box.clientHeight;
      const centre = () => { box.scrollTop = Math.max(0, top() - head() - (box.clientHeight - head()) / 2); };
      if (outside()) {
        centre();
        render();
        if (outside()) centre();  // where it was guessed, and where it lies once built
      }
      render();
      return built(i);
    },
    // Row i if it is built.
    built,
  };
}
