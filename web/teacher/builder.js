// The exercise builder: a teacher chooses the kind of shape and its ranges
// (or types the exact shape) and gets a set of links, one an exercise, each
// opening with Predict on. Where the page's exercises can say it, a link is
// a seed (ex=, as short as New exercise's); otherwise it carries the shape
// itself (d=). Either way a link carries everything it needs.
import { copyText } from '../common/clipboard.js';
import { $ } from '../common/dom.js';
import { linkFor } from '../keeping/share.js';
import { exercise, exerciseCanvas, exerciseGrid, newSeed, numbersFrom } from '../learning/exercises.js';

const SEARCHED = 300000;  // seeds looked at before the shapes are made instead

// The octant of the direction from (x0, y0) to (x1, y1): 1 from +x
// counter-clockwise to 45°, and so on round to 8.
export const octantOf = (dx, dy) => Math.floor(((Math.atan2(dy, dx) * 180 / Math.PI + 360) % 360) / 45) + 1;

// What an exercise's shape is, read from its descriptor.
function measured(ex) {
  const n = (pattern) => (pattern.exec(ex.text) || []).slice(1).map(Number);
  if (ex.kind.endsWith('line') && ex.kind !== 'polyline') {
    const [x0, y0, x1, y1] = n(/L (-?\d+) (-?\d+) (-?\d+) (-?\d+)/);
    return { kind: 'line', dx: x1 - x0, dy: y1 - y0 };
  }
  if (ex.kind === 'circle') return { kind: 'circle', r: n(/C \d+ \d+ (\d+)/)[0] };
  if (ex.kind === 'polyline') return { kind: 'polyline', corners: (/Y ([-\d ]+)/.exec(ex.text)[1].trim().split(' ').length) / 2 };
  if (ex.kind === 'rectangle') {
    const [x0, y0, x1, y1] = n(/R (\d+) (\d+) (\d+) (\d+)/);
    return { kind: 'rectangle', width: x1 - x0 + 1, height: y1 - y0 + 1 };
  }
  const [, y0, , y1] = n(/Y (\d+) (\d+) (\d+) (\d+)/);
  return { kind: 'fill', outline: y0 === y1 ? 'square' : 'diamond' };
}

const within = (v, [low, high]) => v >= low && v <= high;

function matches(m, asked) {
  if (m.kind !== asked.kind) return false;
  switch (asked.kind) {
    case 'line':
      if (asked.lines === 'any') return true;
      if (asked.lines === 'shallow') return Math.abs(m.dy) < Math.abs(m.dx);
      if (asked.lines === 'steep') return Math.abs(m.dy) > Math.abs(m.dx);
      return octantOf(m.dx, m.dy) === Number(asked.lines);
    case 'circle': return within(m.r, asked.radius);
    case 'polyline': return m.corners === asked.corners;
    case 'rectangle': return within(m.width, asked.width) && within(m.height, asked.height);
    case 'fill': return asked.outline === 'any' || m.outline === asked.outline;
    default: return false;
  }
}

// A shape the seeds cannot say, made from a seed of its own, inside the grid.
function made(asked, seed, { cols: COLS, rows: ROWS }) {
  const pick = numbersFrom(seed), colour = pick(1, 4);
  const sign = () => (pick(0, 1) ? 1 : -1);
  let text;
  switch (asked.kind) {
    case 'line': {
      const octant = /^\d$/.test(asked.lines) ? Number(asked.lines) : pick(1, 8);
      const long = pick(6, 12), short = pick(1, long - 1);
      // The octant's direction: which axis is longer, and the signs.
      const steep = octant === 2 || octant === 3 || octant === 6 || octant === 7;
      let [dx, dy] = steep || asked.lines === 'steep' ? [short, long] : [long, short];
      if (asked.lines === 'shallow') [dx, dy] = [long, short];
      if (octant >= 3 && octant <= 6) dx = -dx;
      if (octant >= 5) dy = -dy;
      const x = pick(15, COLS - 15), y = pick(15, ROWS - 15);
      text = `L ${x} ${y} ${x + dx} ${y + dy}`;
      break;
    }
    case 'circle': {
      const r = pick(asked.radius[0], asked.radius[1]);
      text = `C ${pick(Math.min(r, COLS / 2), Math.max(COLS - 1 - r, COLS / 2))} ${pick(Math.min(r, ROWS / 2), Math.max(ROWS - 1 - r, ROWS / 2))} ${r}`;
      break;
    }
    case 'polyline': {
      const corners = [[pick(30, 50), pick(20, 40)]];
      while (corners.length < asked.corners) {
        const [x, y] = corners[corners.length - 1];
        corners.push([Math.min(COLS - 2, Math.max(1, x + sign() * pick(2, 8))),
                      Math.min(ROWS - 2, Math.max(1, y + sign() * pick(2, 8)))]);
      }
      text = `Y ${corners.flat().join(' ')}`;
      break;
    }
    case 'rectangle': {
      const w = pick(asked.width[0], asked.width[1]), h = pick(asked.height[0], asked.height[1]);
      const x = pick(1, Math.max(1, COLS - 1 - w)), y = pick(1, Math.max(1, ROWS - 1 - h));
      text = `R ${x} ${y} ${x + w - 1} ${y + h - 1}`;
      break;
    }
    default: return null;
  }
  return `COLOR ${colour}\n${text}\n`;
}

// A shape in words, from its descriptor: what a link's label says.
export function inWords(text) {
  const record = text.split('\n').map((line) => line.trim().split(/\s+/)).find((w) => /^[LCRYF]$/.test(w[0]));
  if (!record) return 'a drawing';
  const n = record.slice(1).map(Number), pair = (i) => `(${n[i]}, ${n[i + 1]})`;
  switch (record[0]) {
    case 'L': return `a line from ${pair(0)} to ${pair(2)}, octant ${octantOf(n[2] - n[0], n[3] - n[1])}`;
    case 'C': return `a circle of radius ${Math.abs(n[2])} around ${pair(0)}`;
    case 'R': return `a rectangle of ${Math.abs(n[2] - n[0]) + 1} by ${Math.abs(n[3] - n[1]) + 1} from ${pair(0)}`;
    case 'Y': {
      const fill = /\nF (-?\d+) (-?\d+)/.exec(text);
      if (fill) return `a fill from (${fill[1]}, ${fill[2]}) inside a ${n[1] === n[3] ? 'square' : 'diamond'}`;
      return `a polyline of ${n.length / 2} corners from ${pair(0)}`;
    }
    default: return 'a drawing';
  }
}

// The links of a set of n exercises of the kind asked, from seed start on, each
// with its shape in words: [{ link, words }].
export async function linksFor(asked, n, start, { graded = false, facts }) {
  const base = { ...exerciseCanvas(facts), predict: true, graded };
  const labelled = async (text, seed = null) => ({ link: await linkFor({ ...base, text: seed === null ? text : '', seed }),
                                                   words: inWords(text) });
  if (asked.kind === 'exact') return [await labelled(`${asked.shape.trim()}\n`)];
  const seeds = [];
  for (let seed = start, tried = 0; seeds.length < n && tried < SEARCHED; ++seed, ++tried)
    if (matches(measured(exercise(seed >>> 0)), asked)) seeds.push(seed >>> 0);
  if (seeds.length === n) return Promise.all(seeds.map((seed) => labelled(exercise(seed).text, seed)));
  const links = [];
  for (let i = 0; i < n; ++i) {
    const text = made(asked, start + i, exerciseGrid(facts));
    if (text === null) break;
    links.push(await labelled(text));
  }
  return links;
}

export function createBuilder({ say, facts }) {
  const kind = $('builder-kind'), list = $('builder-links'), copy = $('builder-copy');
  let links = [], title = '';
  const number = (id, low, high) => Math.min(high, Math.max(low, Math.round(Number($(id).value)) || low));

  function showKind() {
    for (const row of document.querySelectorAll('#builder [data-kind]')) row.hidden = row.dataset.kind !== kind.value;
  }
  kind.addEventListener('change', showKind);
  showKind();

  function asked() {
    const range = (from, to, low, high) => {
      const [a, b] = [number(from, low, high), number(to, low, high)];
      return [Math.min(a, b), Math.max(a, b)];
    };
    return {
      kind: kind.value, lines: $('builder-lines').value, radius: range('builder-r-from', 'builder-r-to', 1, 29),
      corners: number('builder-corners', 2, 8), width: range('builder-w-from', 'builder-w-to', 1, 40),
      height: range('builder-h-from', 'builder-h-to', 1, 30), outline: $('builder-outline').value,
      shape: $('builder-shape').value,
    };
  }

  $('builder-make').addEventListener('click', async () => {
    const wanted = asked();
    if (wanted.kind === 'exact' && !wanted.shape.trim()) {
      say('Type the shape first, as a descriptor record (for example C 40 30 6).');
      return;
    }
    const start = newSeed() >>> 1;
    links = await linksFor(wanted, number('builder-count', 1, 50), start, { graded: $('builder-graded').checked, facts });
    title = $('builder-title').value.trim() || `Exercises: ${kind.options[kind.selectedIndex].textContent.toLowerCase()}` +
            ($('builder-graded').checked ? ', graded' : '');
    list.setAttribute('aria-label', title);
    list.replaceChildren(...links.map(({ link, words }) => {
      const item = document.createElement('li');
      item.append(`${words}: `, Object.assign(document.createElement('a'), {
        href: link, textContent: link, target: '_blank', rel: 'noopener', title: words }));
      return item;
    }));
    copy.disabled = links.length === 0;
    say(`${links.length} exercise link${links.length === 1 ? '' : 's'} made: each opens its exercise with Predict on.`);
  });
  // The set's title, then one exercise a line: its shape in words and its link.
  copy.addEventListener('click', async () => {
    const text = [title, ...links.map(({ link, words }, i) => `${i + 1}. ${words}: ${link}`)].join('\n');
    say(await copyText(`${text}\n`) ? `The ${links.length} links are copied under the set's title, one a line.`
      : 'The links could not be copied here: select them in the list and copy them.');
  });
}
