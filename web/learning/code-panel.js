// The Code panel: the program's own C++ function that made the plot shown,
// as src/ held it when the page was built, with the line that plotted and
// the decision that chose it highlighted and the variables at that plot
// beside it. Code that only serves the window is folded under its comment.
import { $, element } from '../common/dom.js';
import { algorithmOf } from './algorithms/index.js';
import { decisionAt, functionAt, placeOf, readSource } from './code-reading.js';
import { variablesOf } from './code-variables.js';
import SOURCES from './tool-sources.js';

// A line of code, its comment apart so that it reads quieter.
function codeLine(n, text) {
  const li = element('li', { className: 'code-line' });
  li.dataset.line = String(n);
  const cut = text.indexOf('//');
  const quoted = cut >= 0 && (text.slice(0, cut).split('"').length - 1) % 2 === 1;
  const [statement, comment] = cut < 0 || quoted ? [text, ''] : [text.slice(0, cut), text.slice(cut)];
  li.append(element('span', { className: 'number', textContent: String(n) }),
            element('code', { textContent: statement }));
  if (comment) li.lastChild.append(element('span', { className: 'comment', textContent: comment }));
  return li;
}

// What made a plot drawn through another tool's walk, as its algorithm says.
function through(words) {
  const algorithm = algorithmOf(words.tool);
  return algorithm && algorithm.through ? algorithm.through(words) : '';
}

// The decision in a sentence: its test, and the branch it took. A test
// below the plot (the circle's) is taken after it, for the next pass.
function decided(source, decision, plotted) {
  if (!decision) return 'No decision chooses this plot.';
  const [line] = decision.test, test = source.lines[line].trim().replace(/\s*\{.*$/, '');
  if (/^while\b/.test(test)) return `Line ${line} chose it: ${test}, still true.`;
  if (!decision.branch.length) return `Line ${line} decides: ${test}.`;
  const [when, verb] = line > plotted ? ['After this plot, l', 'decides'] : ['L', 'decided'];
  if (decision.header === line) return `${when}ine ${line} ${verb}: ${test}, true, so its branch.`;
  return `${when}ine ${line} ${verb}: ${test}, false, so the else branch (line ${decision.header}).`;
}

export function createCodePanel() {
  const where = $('code-where'), variables = $('code-variables'), box = $('code-box'), list = $('code-lines');
  const sources = new Map();  // file -> the source read, once
  let shown = null;           // { file, fn, items: Map(line -> li) }
  let marked = [];

  function sourceOf(file) {
    if (!sources.has(file)) sources.set(file, SOURCES[file] === undefined ? null : readSource(SOURCES[file]));
    return sources.get(file);
  }

  // The function's lines, each fold a details element of its own.
  function build(file, source, fn) {
    const items = new Map(), root = [];
    for (let n = fn.first; n <= fn.last; ++n) {
      const fold = source.folds.find((f) => f.first === n);
      if (!fold) {
        items.set(n, codeLine(n, source.lines[n]));
        root.push(items.get(n));
        continue;
      }
      const inner = element('ol', { className: 'code-lines' });
      for (let m = fold.first; m <= fold.last; ++m) inner.append(items.set(m, codeLine(m, source.lines[m])).get(m));
      const details = element('details', { className: 'fold' });
      details.append(element('summary', { textContent: `${fold.summary} (lines ${fold.first}–${fold.last})` }), inner);
      const li = element('li', { className: 'code-fold' });
      li.append(details);
      root.push(li);
      n = fold.last;
    }
    list.replaceChildren(...root);
    shown = { file, fn, items };
  }

  function unmark() {
    for (const li of marked) {
      li.classList.remove('plotted', 'decided');
      li.removeAttribute('aria-current');
    }
    marked = [];
  }

  function mark(lines, kind) {
    for (const n of lines) {
      const li = shown.items.get(n);
      if (!li) continue;
      li.classList.add(kind);
      li.setAttribute('aria-current', 'true');
      const fold = li.closest('details');
      if (fold) fold.open = true;
      marked.push(li);
    }
  }

  // The line that plotted in view inside the code's own box, the page unmoved.
  function keepInView(n) {
    const li = shown.items.get(n);
    if (!li) return;
    const top = li.getBoundingClientRect().top - box.getBoundingClientRect().top + box.scrollTop;
    if (top < box.scrollTop || top + li.offsetHeight > box.scrollTop + box.clientHeight)
      box.scrollTop = Math.max(0, top - box.clientHeight / 2);
  }

  function showVariables(pairs) {
    variables.replaceChildren(...pairs.flatMap(([name, value]) => [
      element('dt', { textContent: name }), element('dd', { textContent: String(value) })]));
  }

  return {
    // The plot shown (t.position of t.count) and its words, once the program
    // has given them: with Predict on that is a plot already answered.
    show(t) {
      unmark();
      const words = t.position > 0 && t.reason && t.reason.k === t.position ? t.reason.words : null;
      const place = words && placeOf(words);
      const source = place && sourceOf(place.file);
      const fn = source && functionAt(source, place.line);
      if (!fn) {
        showVariables([]);
        where.textContent = t.position > 0 ? `Plot ${t.position}: its code shows once the plot's reason is known.`
          : 'No plot shown yet: the code of the tool shows with its first plot.';
        return;
      }
      if (!shown || shown.file !== place.file || shown.fn.first !== fn.first) build(place.file, source, fn);
      const decision = decisionAt(source, place.line, words);
      if (decision) mark([...decision.test, ...decision.branch].filter((n) => n !== place.line), 'decided');
      mark([place.line], 'plotted');
      keepInView(place.line);
      showVariables(variablesOf(words));
      where.textContent = [
        through(words),
        `Plot ${t.position}: ${fn.name}() in ${place.file}, line ${place.line}.`,
        decided(source, decision, place.line),
      ].filter(Boolean).join(' ');
    },
    // The line of code a decision table's row refers to: the branch its
    // decision took (or its test), else the line that plotted.
    lineOf(words) {
      const place = placeOf(words);
      const source = place && sourceOf(place.file);
      if (!source) return null;
      const decision = decisionAt(source, place.line, words);
      return decision ? decision.header : place.line;
    },
  };
}
