// A few sentences on what each algorithm decides at each step, with the
// numbers of the shape shown: where it starts, where its decision value
// starts and why it changes by those amounts. Each algorithm words its own
// (algorithms/), true to the program's own order of plots (the tests hold
// them against its trace).
import { algorithmOf } from './algorithms/index.js';

// The paragraphs for a shape, or for a tool whose plots make none.
export function explanation(shape, tool) {
  const algorithm = algorithmOf(shape ? shape.kind : tool);
  return algorithm && algorithm.how ? algorithm.how(shape) : [];
}
