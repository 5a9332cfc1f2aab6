// Numbers and places as the page writes and reads them: one minus sign (−,
// as course books print it) everywhere, grid pixels as (x, y), and a
// learner's whole number however its minus was typed.

// A whole number as shown: −6, 0, 14.
export const num = (v) => (Number(v) < 0 ? `−${-Number(v)}` : String(Number(v)));

// A change: +14, −6, 0.
export const change = (v) => (Number(v) > 0 ? `+${Number(v)}` : num(v));

// A grid pixel: (3, −2). Given as x and y, as [x, y], or as the program's
// word "x,y".
export function at(x, y) {
  if (typeof x === 'string') [x, y] = x.split(',');
  else if (Array.isArray(x)) [x, y] = x;
  return `(${x}, ${y})`;
}

// What a learner typed as a whole number: either minus sign, a plus, spaces
// around; null for anything else (a fraction, an exponent, words).
export function wholeNumber(text) {
  const match = /^([+\-−–]?)\s*([0-9]{1,15})$/.exec(text.trim());
  if (!match) return null;
  const n = Number(match[2]);
  return match[1] && match[1] !== '+' ? -n : n;
}
