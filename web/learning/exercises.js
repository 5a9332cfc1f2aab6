// Exercises: a small drawing made at random from a seed, to be predicted
// plot by plot at the large pixel size. The same seed always makes the same
// exercise, so a link that carries it gives a class the same one.
import { ALGORITHMS } from './algorithms/index.js';

const KINDS = ALGORITHMS.flatMap((algorithm) => algorithm.exercises || []);
// The canvas every exercise is drawn on, whatever canvas it is opened over:
// the window the program opens, at its large pixel size (a grid of 80 by 60
// grid pixels, which the shapes below are made to fit).
export const exerciseCanvas = (facts) => ({ ...facts.window, pixelSize: facts.pixelSizes[facts.pixelSizes.length - 1] });
export function exerciseGrid(facts) {
  const canvas = exerciseCanvas(facts);
  return { cols: canvas.width / canvas.pixelSize, rows: canvas.height / canvas.pixelSize };
}

// A small generator of numbers from a seed (mulberry32).
export function numbersFrom(seed) {
  let a = seed >>> 0;
  return (low, high) => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    const unit = ((t ^ (t >>> 14)) >>> 0) / 4294967296;
    return low + Math.floor(unit * (high - low + 1));
  };
}

// The exercise of a seed: its kind and the descriptor that draws it on the
// exercise's grid. The kinds are the algorithms', in the registry's order:
// a seed makes the same exercise as long as that order and their makers stay.
export function exercise(seed) {
  const pick = numbersFrom(seed);
  const kind = KINDS[pick(0, KINDS.length - 1)];
  const cx = pick(25, 55), cy = pick(20, 40), colour = pick(1, 4);
  const sign = () => (pick(0, 1) ? 1 : -1);
  return { seed: seed >>> 0, kind: kind.kind, text: `COLOR ${colour}\n${kind.make(pick, { cx, cy, colour, sign })}\n` };
}

// The kind of exercise named, as its algorithm makes it: { kind, make,
// askedFromLastRecord }.
export const exerciseKind = (name) => KINDS.find((kind) => kind.kind === name);

// A seed no one chose.
export const newSeed = () => (crypto.getRandomValues(new Uint32Array(1))[0]);
