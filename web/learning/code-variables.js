// The variables of the code shown, by the names the code gives them, with
// their values at the plot shown, from the program's words for it: what a
// debugger stopped on the highlighted line would show. Each algorithm
// names its own (algorithms/).
import { algorithmOf } from './algorithms/index.js';

// [name, value] pairs for the plot's words; none for words not known.
export function variablesOf(words) {
  const algorithm = algorithmOf(words.tool);
  return algorithm && algorithm.variables ? algorithm.variables(words).filter(([, value]) => value !== undefined) : [];
}
