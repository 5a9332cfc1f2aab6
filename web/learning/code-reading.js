// Reading the program's own C++ as a learner reads it: its functions, the
// block each line sits in, the decision that chose a plot, and the code that
// only serves the window, which opens with a "// Window:" comment and runs
// to the next blank line. Lines count from 1, as the trace's src=FILE:LINE.

import { variablesOf } from './code-variables.js';

const code = (line) => line.replace(/\/\/.*$/, '');
const WINDOW = /^\s*\/\/ Window: ?/;

// The blocks of braces: { open, close, depth } with the lines that open and
// close them; and each line's depth at its start.
function blocksOf(lines) {
  const blocks = [], stack = [], depthAt = [0];
  for (let n = 1; n < lines.length; ++n) {
    depthAt[n] = stack.length;
    for (const c of code(lines[n])) {
      if (c === '{') stack.push({ open: n, depth: stack.length });
      else if (c === '}' && stack.length) blocks.push({ ...stack.pop(), close: n });
    }
  }
  return { blocks, depthAt };
}

// The functions at the file's top level (or in its unnamed namespace): the
// comment that leads each, its signature (which may run over several
// lines) and its body.
function functionsOf(lines, blocks) {
  const opens = (b, word) => new RegExp(`^${word}\\b`).test(lines[b.open].trim());
  const namespaces = blocks.filter((b) => b.depth === 0 && opens(b, 'namespace'));
  const topLevel = (b) => b.depth === 0 || (b.depth === 1 && namespaces.some((n) => n.open < b.open && b.close < n.close));
  return blocks.filter((b) => topLevel(b) && !['namespace', 'struct', 'class', 'enum'].some((word) => opens(b, word)))
    .map((b) => {
      let signature = b.open;
      while (signature > 1 && !/^[A-Za-z]/.test(lines[signature])) --signature;
      const name = (/([A-Za-z_]\w*)\s*\(/.exec(lines[signature]) || [])[1];
      let first = signature;
      while (first > 1 && /^\/\//.test(lines[first - 1])) --first;
      return { name, first, signature, last: b.close };
    })
    .filter((f) => f.name)
    .sort((a, b) => a.first - b.first);
}

// The folds of a function: a "// Window:" comment and the code after it, to
// the next blank line or the end of its block.
function foldsOf(lines, from, to) {
  const folds = [];
  for (let n = from; n <= to; ++n) {
    if (!WINDOW.test(lines[n])) continue;
    const indent = lines[n].search(/\S/);
    const summary = [lines[n].replace(WINDOW, '')];
    let last = n;
    while (last + 1 <= to && /^\s*\/\/ /.test(lines[last + 1]) && lines[last + 1].search(/\S/) === indent)
      summary.push(lines[++last].replace(/^\s*\/\/ /, ''));
    while (last + 1 <= to && lines[last + 1].trim() !== '' && lines[last + 1].search(/\S/) >= indent) ++last;
    folds.push({ first: n, last, summary: summary.join(' ') });
    n = last;
  }
  return folds;
}

export function readSource(text) {
  const lines = ['', ...text.split('\n')];
  const { blocks, depthAt } = blocksOf(lines);
  const functions = functionsOf(lines, blocks);
  return { lines, blocks, depthAt, functions,
           folds: functions.flatMap((f) => foldsOf(lines, f.signature, f.last)) };
}

// The function a line lies in, or null.
export function functionAt(source, line) {
  return source.functions.find((f) => f.first <= line && line <= f.last) || null;
}

const header = (source, block) => source.lines[block.open].trim();
// Found once a line: a decision table asks it for each of thousands of rows.
function innermost(source, line) {
  if (!source.innermost) source.innermost = new Map();
  if (!source.innermost.has(line))
    source.innermost.set(line, source.blocks.filter((b) => b.open < line && line < b.close)
      .reduce((inner, b) => (!inner || b.open > inner.open ? b : inner), null));
  return source.innermost.get(line);
}
const body = (block) => Array.from({ length: block.close - block.open - 1 }, (_, i) => block.open + 1 + i);

// The if that a "} else {" continues: the block closed on its line, back to
// the line that tests.
function testOf(source, elseBlock) {
  let block = elseBlock;
  while (/^\}?\s*else\b/.test(header(source, block))) {
    const before = source.blocks.find((b) => b.close === block.open && b.depth === block.depth);
    if (!before) return null;
    block = before;
  }
  return block.open;
}

// A simple test, as the tools write their decisions, worked out from the
// plot's words: one variable against a number ("if (d < 0) {"), or a
// variable the Code panel shows as true or false ("if (keepsY) {").
function holds(test, words) {
  const named = /\bif \((!?)([A-Za-z_]\w*)\)/.exec(test);
  if (named) {
    const shown = variablesOf(words).find(([name]) => name === named[2]);
    if (!shown || (shown[1] !== 'true' && shown[1] !== 'false')) return null;
    return (shown[1] === 'true') !== (named[1] === '!');
  }
  const m = /\bif \((\w+) (<|<=|>|>=|==|!=) (-?\d+)\)/.exec(test);
  if (!m || words[m[1]] === undefined) return null;
  const [a, b] = [Number(words[m[1]]), Number(m[3])];
  return { '<': a < b, '<=': a <= b, '>': a > b, '>=': a >= b, '==': a === b, '!=': a !== b }[m[2]];
}

// The decision that chose the plot made at line: the lines of its test and
// of the branch taken ({ test: [..], branch: [..], header: the line of the
// branch taken, or of the test }), or null where no decision chooses it (a
// line's first pixel, a point). A plot made inside an if, an else or a while
// was chosen by it; a plot made in a for loop's body before the if that ends
// the pass (a circle's) is followed by that decision, whose outcome the
// plot's words give.
export function decisionAt(source, line, words = {}) {
  const block = innermost(source, line);
  if (!block) return null;
  const top = header(source, block);
  if (/^\}?\s*else\b/.test(top)) {
    const test = testOf(source, block);
    return test === null ? null : { test: [test, block.open], branch: body(block), header: block.open };
  }
  if (/^if\s*\(/.test(top)) return { test: [block.open], branch: body(block), header: block.open };
  // A loop's test chose it; its body is the loop's, not a branch.
  if (/^while\s*\(/.test(top)) return { test: [block.open], branch: [], header: block.open };
  if (!/^for\s*\(/.test(top)) return null;
  const depth = source.depthAt[line];
  for (let n = line + 1; n < block.close; ++n) {
    if (source.depthAt[n] !== depth || !/^if\s*\(.*\{$/.test(source.lines[n].trim())) continue;
    const then = source.blocks.find((b) => b.open === n && b.depth === depth);
    const otherwise = then && source.blocks.find((b) => b.open === then.close && b.depth === depth);
    const taken = holds(source.lines[n], words);
    if (taken === true) return { test: [n], branch: body(then), header: n };
    if (taken === false && otherwise) return { test: [n, otherwise.open], branch: body(otherwise), header: otherwise.open };
    return { test: [n], branch: [], header: n };
  }
  return null;
}

// FILE and LINE of a plot's src=FILE:LINE word, or null.
export function placeOf(words) {
  const m = /^(.+):(\d+)$/.exec(words.src || '');
  return m ? { file: m[1], line: Number(m[2]) } : null;
}
