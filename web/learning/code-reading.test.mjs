// The Code panel's reading of the program's own source, against the lines
// the program's trace names: every plot's line lies in its tool's function,
// and the decision found for it is the branch its words say was taken.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { decisionAt, functionAt, placeOf, readSource } from './code-reading.js';
import { variablesOf } from './code-variables.js';

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
const renderer = process.env.QUORL_RENDER || path.join(root, 'build', 'quorl-render');
const source = (file) => readSource(fs.readFileSync(path.join(root, file), 'utf8'));

// Each plot's words, as the page receives them.
function plotsOf(descriptor) {
  const out = execFileSync(renderer, ['-', '--trace', '--explain'], { input: descriptor }).toString();
  return out.trim().split('\n').map((line) => Object.fromEntries(line.split(' ').slice(5).map((w) => w.split('='))));
}

const text = (src, n) => src.lines[n].trim();

// The straight step's test, as line.cpp writes it.
const STRAIGHT = 'if (d < 0 || (d == 0 && tieStraight)) {';

test('each plot\'s decision is the test its words say, and the branch taken', () => {
  const CASES = [
    // what, descriptor, the function, the decision expected for a plot's words
    ['a shallow line', 'L 0 0 10 4', 'walkLine', (w) => (w.step === undefined ? null
      : w.step === 'straight' ? [STRAIGHT] : [STRAIGHT, '} else {'])],
    ['a steep line walked down', 'L 5 30 0 0', 'walkLine', (w) => (w.step === undefined ? null
      : w.step === 'straight' ? [STRAIGHT] : [STRAIGHT, '} else {'])],
    ['a circle', 'C 40 40 9', 'drawCircle', (w) => (w.moves_y === 'no' ? ['if (keepsY) {'] : ['if (keepsY) {', '} else {'])],
    ['a fill', 'R 0 0 6 6\nCOLOR 2\nF 3 3', 'floodFill', (w) => [w.run ? `while (${w.run} ` : 'while (!stack.empty()) {']],
  ];
  for (const [what, descriptor, name, expected] of CASES) {
    const seen = new Set();
    for (const words of plotsOf(descriptor).filter((w) => w.tool !== 'rectangle')) {
      const place = placeOf(words);
      const src = source(place.file);
      assert.equal(functionAt(src, place.line).name, name, `${what}: ${words.src}`);
      const decision = decisionAt(src, place.line, words);
      const want = expected(words);
      if (want === null) {
        assert.equal(decision, null, `${what}: ${words.src}`);
        continue;
      }
      const tests = decision.test.map((n) => text(src, n));
      want.forEach((start, i) => assert.ok(tests[i] && tests[i].startsWith(start), `${what}: ${words.src} → ${tests}`));
      // The branch taken holds the line that plotted, or (a circle) follows it.
      if (decision.branch.length && name !== 'drawCircle') assert.ok(decision.branch.includes(place.line));
      seen.add(tests.join(' | '));
    }
    assert.ok(seen.size >= (name === 'floodFill' ? 3 : 2), `${what}: both branches met (${[...seen]})`);
  }
});

test('the code that serves the window is folded, and never holds a plot', () => {
  for (const file of ['src/tools/line.cpp', 'src/tools/circle.cpp', 'src/tools/flood_fill.cpp']) {
    const src = source(file);
    assert.ok(src.folds.length > 0, file);
    for (const fold of src.folds) {
      assert.ok(functionAt(src, fold.first), `${file}: a fold outside a function, line ${fold.first}`);
      for (let n = fold.first; n <= fold.last; ++n) assert.doesNotMatch(src.lines[n], /setPixel\(|plot\(|plotOctants\(/);
    }
  }
  const walk = source('src/tools/line.cpp');
  assert.match(walk.folds[0].summary, /^only the steps whose pixel lies in the window are walked/);
});

// The names a function of the source gives the values its plots' words
// carry: in each reasonWord("word", name...) of it, the word and the name.
function namesOfWords(src, fn) {
  const names = new Map();
  for (let n = fn.first; n <= fn.last; ++n)
    for (const [, word, name] of src.lines[n].matchAll(/reasonWord\("(\w+)",\s*(\w+)/g)) names.set(word, name);
  return names;
}

// The names declared in a function: its parameters and its variables.
function declaredIn(src, fn) {
  const text = src.lines.slice(fn.first, fn.last + 1).join('\n');
  return new Set([...text.matchAll(/\b(?:bool|int|long long|auto|double|Color)\s+(\w+)\s*[=,;)]/g)].map((m) => m[1]));
}

test('the variables are the code\'s own names with the plot\'s values', () => {
  // A line of dx = 8, dy = 3, walked along x: each straight step adds
  // 2·dy = 6 to d, each diagonal one 2·dy − 2·dx = −10; d starts at
  // 2·dy − dx = −2, below 0, so step 1 is straight, and d becomes 4.
  const [first, second] = plotsOf('L 0 0 8 3');
  const place = placeOf(second), src = source(place.file), fn = functionAt(src, place.line);
  const name = namesOfWords(src, fn), declared = declaredIn(src, fn);
  assert.deepEqual(variablesOf(first).slice(0, 2), [['i', '0'], ['d', 'not tested yet: the walk\'s first pixel']]);
  assert.deepEqual(variablesOf(second), [['i', '1'], ['d', '−2 tested, 4 after the straight step'],
                                         [name.get('inc_straight'), '6'], [name.get('inc_diagonal'), '−10'],
                                         [name.get('major'), 'true'], ['tieStraight', 'false']]);
  for (const [shown] of variablesOf(second)) assert.ok(declared.has(shown), `${shown} is not a name of ${fn.name}`);
  const [pass] = plotsOf('C 10 10 4');
  const circle = source(placeOf(pass).file), drawCircle = functionAt(circle, placeOf(pass).line);
  assert.deepEqual(variablesOf(pass).slice(0, 3), [['x', '0'], ['y', '4'], ['d', '−5 (p = −3 in handouts)']]);
  for (const [shown] of variablesOf(pass).slice(0, 3))
    assert.ok(declaredIn(circle, drawCircle).has(shown), `${shown} is not a name of ${drawCircle.name}`);
});
