// The exercise builder: a teacher chooses the kind of shape and its ranges
// (or types the exact shape) and gets a set of links, one an exercise, each
// opening with Predict on. Where the page's exercises can say it, a link is
// a seed (ex=, as short as New exercise's); otherwise it carries the shape
// itself (d=). Either way a link carries everything it needs.
import { copyText } from '../common/clipboard.js';
import { $, element } from '../common/dom.js';
import { slicer } from '../common/steps.js';
import { linkFor } from '../keeping/share.js';
import { ALGORITHMS } from '../learning/algorithms/index.js';
import { exercise, exerciseCanvas, exerciseGrid, newSeed, numbersFrom } from '../learning/exercises.js';

// The tests read a line's octant as the builder does.
export { octantOf } from '../learning/algorithms/line.js';

const SEARCHED = 300000;  // seeds looked at before the shapes are made instead
const EXACT = 'exact';    // the kind that is the shape typed, not an algorithm's

// The algorithms a set can be made of, each with its fields.
const BUILT = ALGORITHMS.filter((algorithm) => algorithm.builder);
const builtOf = (kind) => BUILT.find((algorithm) => algorithm.tool === kind);

// What an exercise's shape is, read from its descriptor by its algorithm.
function measured(ex) {
  const algorithm = BUILT.find((a) => (a.exercises || []).some((made) => made.kind === ex.kind));
  return algorithm ? { kind: algorithm.tool, ...algorithm.builder.measure(ex.text) } : { kind: '' };
}

const matches = (m, asked) => m.kind === asked.kind && builtOf(asked.kind).builder.matches(m, asked);

// A shape the seeds cannot say, made from a seed of its own, inside the grid.
function made(asked, seed, grid) {
  const pick = numbersFrom(seed), colour = pick(1, 4);
  const sign = () => (pick(0, 1) ? 1 : -1);
  const text = builtOf(asked.kind).builder.made(asked, pick, { sign, ...grid });
  return text === null ? null : `COLOR ${colour}\n${text}\n`;
}

// A shape in words, from its descriptor: what a link's label says. The
// record that draws last names it (a fill's outline comes before its seed).
// facts: the program's, whose tool table gives each keyword's tool.
export function inWords(text, facts) {
  const toolOf = new Map(facts.tools.map((tool) => [tool.keyword, tool.name]));
  const records = text.split('\n').map((line) => line.trim().split(/\s+/))
    .filter((w) => BUILT.some((a) => a.inWords && a.tool === toolOf.get(w[0])));
  if (!records.length) return 'a drawing';
  const [keyword, ...numbers] = records[records.length - 1];
  return builtOf(toolOf.get(keyword)).inWords(numbers.map(Number), text);
}

// The links of a set of n exercises of the kind asked, from seed start on, each
// with its shape in words: [{ link, words }]. The search and the links are
// made in slices of a few milliseconds, the page's thread let go between
// them; progress(made) after each link.
const SEEDS_A_LOOK = 256;  // seeds tried between looks at the clock
export async function linksFor(asked, n, start, { graded = false, facts, progress = () => {} }) {
  const base = { ...exerciseCanvas(facts), predict: true, graded };
  const letGo = slicer();
  const labelled = async (text, seed = null) => ({ link: await linkFor({ ...base, text: seed === null ? text : '', seed }),
                                                   words: inWords(text, facts) });
  if (asked.kind === EXACT) return [await labelled(`${asked.shape.trim()}\n`)];
  const seeds = [];
  // An algorithm that New exercise never draws has no seed to find.
  const searched = (builtOf(asked.kind).exercises || []).length ? SEARCHED : 0;
  for (let seed = start, tried = 0; seeds.length < n && tried < searched; ++seed, ++tried) {
    if (matches(measured(exercise(seed >>> 0)), asked)) seeds.push(seed >>> 0);
    if (tried % SEEDS_A_LOOK === 0) await letGo();
  }
  const texts = seeds.length === n ? seeds.map((seed) => [exercise(seed).text, seed]) : [];
  for (let i = 0; seeds.length < n && i < n; ++i) {
    const text = made(asked, start + i, exerciseGrid(facts));
    if (text === null) break;
    texts.push([text, null]);
  }
  const links = [];
  for (const [text, seed] of texts) {
    links.push(await labelled(text, seed));
    progress(links.length);
    await letGo();
  }
  return links;
}

// Why a number the builder is given cannot be made, as the field's own
// bounds say, or '' when it can: a whole number from its min to its max.
function refusal(input) {
  const [min, max] = [Number(input.min), Number(input.max)];
  const value = Number(input.value);
  if (input.value.trim() !== '' && Number.isInteger(value) && value >= min && value <= max) return '';
  return `${input.getAttribute('aria-label')}: ${input.value.trim() ? `${input.value.trim()} cannot be made` : 'nothing is given'}; ` +
         `give a whole number from ${min} to ${max}. Nothing was made.`;
}

// A control named for screen readers and tests as its label says.
function named(control, name) {
  control.setAttribute('aria-label', name);
  return control;
}
function labelled(text, control) {
  const label = element('label', { textContent: `${text} ` });
  label.append(control);
  return label;
}

// The row of an algorithm's fields, hidden until its kind is chosen.
function fieldRow(algorithm) {
  const row = element('div', { className: 'row', hidden: true });
  row.dataset.kind = algorithm.tool;
  const number = (id, name, { min, max }, value) => named(element('input', { type: 'number', id, min, max, value }), name);
  for (const field of algorithm.builder.fields) {
    if (field.type === 'choice') {
      const select = named(element('select', { id: field.id }), field.label);
      select.append(...field.choices.map(([value, text]) => new Option(text, value)));
      row.append(labelled(field.label, select));
    } else if (field.type === 'number') {
      row.append(labelled(field.label, number(field.id, field.label, field, field.value)));
    } else {
      field.ids.forEach((id, i) => row.append(labelled(field.labels[i], number(id, field.names[i], field, field.value[i]))));
    }
  }
  return row;
}

export function createBuilder({ say, facts, pending = null }) {
  const kind = $('builder-kind'), list = $('builder-links'), copy = $('builder-copy'), make = $('builder-make');
  let links = [], title = '';
  const number = (id, low, high) => Math.min(high, Math.max(low, Math.round(Number($(id).value)) || low));

  kind.prepend(...BUILT.map((algorithm) => new Option(algorithm.builder.title, algorithm.tool)));
  kind.value = BUILT[0].tool;
  $('builder-exact').before(...BUILT.map(fieldRow));

  function showKind() {
    for (const row of document.querySelectorAll('#builder [data-kind]')) row.hidden = row.dataset.kind !== kind.value;
  }
  kind.addEventListener('change', showKind);
  showKind();

  // What is asked: the kind, and the values of its fields, each within its bounds.
  function asked() {
    const wanted = { kind: kind.value, shape: $('builder-shape').value };
    const algorithm = builtOf(kind.value);
    for (const field of algorithm ? algorithm.builder.fields : []) {
      if (field.type === 'choice') wanted[field.name] = $(field.id).value;
      else if (field.type === 'number') wanted[field.name] = number(field.id, field.min, field.max);
      else {
        const [a, b] = field.ids.map((id) => number(id, field.min, field.max));
        wanted[field.name] = [Math.min(a, b), Math.max(a, b)];
      }
    }
    return wanted;
  }

  // The numbers given, the set's size and the kind's own, each within what can be made.
  const refused = () => [$('builder-count'), ...document.querySelectorAll(`#builder [data-kind="${kind.value}"] input[type=number]`)]
    .map(refusal).find(Boolean) || '';

  make.addEventListener('click', async () => {
    const wanted = asked();
    if (wanted.kind === EXACT && !wanted.shape.trim()) {
      say('Type the shape first, as a descriptor record (for example C 40 30 6).');
      return;
    }
    const why = refused();
    if (why) {
      say(why);
      return;
    }
    const start = newSeed() >>> 1, count = number('builder-count', 1, 50);
    make.disabled = true;
    say(`Making the set of ${count}…`);
    const release = pending ? pending.hold() : () => {};
    try {
      links = await linksFor(wanted, count, start, { graded: $('builder-graded').checked, facts,
                                                    progress: (n) => { if (n < count) say(`Making the set: ${n} of ${count}…`); } });
    } finally {
      make.disabled = false;
      release();
    }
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
    const short = wanted.kind !== EXACT && links.length < count ? ` (of ${count} asked: no more of these can be made)` : '';
    say(`${links.length} exercise link${links.length === 1 ? '' : 's'} made${short}: each opens its exercise with Predict on.`);
  });
  // The set's title, then one exercise a line: its shape in words and its link.
  copy.addEventListener('click', async () => {
    const text = [title, ...links.map(({ link, words }, i) => `${i + 1}. ${words}: ${link}`)].join('\n');
    say(await copyText(`${text}\n`) ? `The ${links.length} links are copied under the set's title, one a line.`
      : 'The links could not be copied here: select them in the list and copy them.');
  });
}
