// A text area of millions of lines holds the browser for many seconds each
// time it lays it out: of a larger text, only the start is shown, read
// only, and the whole kept beside it.
export const SHOWS_BYTES = 64 * 1024, SHOWS_LINES = 2000;

// Where the part a text area shows of a text ends.
export function shownPart(text) {
  let end = 0;
  for (let line = 0; line < SHOWS_LINES && end >= 0 && end < SHOWS_BYTES; ++line) end = text.indexOf('\n', end + 1);
  return Math.min(end < 0 ? text.length : end + 1, SHOWS_BYTES);
}

// A text's size in words: "3.2 MB".
export const megabytes = (text) => `${(text.length / 1048576).toFixed(1)} MB`;
