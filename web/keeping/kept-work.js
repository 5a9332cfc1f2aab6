// Work read back from the browser's storage is checked as a link is: what
// an older page, a full disk or a hand in the browser's tools left there
// must never open the page into a canvas it cannot hold or a text that is
// not one. Pure: tested without a page.
const LARGEST_TEXT = 64 * 1024 * 1024;  // characters, as a link may unpack to

const isRecord = (value) => typeof value === 'object' && value !== null && !Array.isArray(value) &&
                            Object.getPrototypeOf(value) === Object.prototype;

function textProblem(value, what) {
  if (typeof value !== 'string') return `its ${what} is not text`;
  if (value.length > LARGEST_TEXT) return `its ${what} is longer than ${LARGEST_TEXT / 1048576} MB`;
  return '';
}

// A size that is not a whole number, named as it is: a text, a fraction,
// nothing at all.
function wholeNumberProblem(value, what) {
  if (typeof value === 'string') return `its ${what} is the text "${value.slice(0, 20)}", not a number`;
  if (typeof value !== 'number') return `its ${what} is ${value === null ? 'null' : `of type ${typeof value}`}, not a number`;
  if (!Number.isInteger(value)) return `its ${what} ${String(value).slice(0, 20)} is not a whole number`;
  return '';
}

// { work } with the fields the page uses, or { problem } in words. maxSide:
// the program's largest side; fits(width, height): why this browser cannot
// hold such a canvas ('' when it can).
export function checkedWork(value, { maxSide, fits }) {
  if (!isRecord(value)) return { problem: 'it is not a record of work' };
  const { text, drawn, recording, width, height, pixelSize, entry } = value;
  const problem = textProblem(text, 'text') ||
    (typeof drawn !== 'boolean' ? 'it does not say whether the canvas was drawn on' : '') ||
    (drawn ? textProblem(recording, 'drawing') : '') ||
    wholeNumberProblem(width, 'width') || wholeNumberProblem(height, 'height') ||
    (width < 1 || height < 1 || width > maxSide || height > maxSide
      ? `its canvas of ${width}×${height} is not one the program draws (1 to ${maxSide} a side)` : '') ||
    (pixelSize !== 2 && pixelSize !== 8 ? `its pixel size ${String(pixelSize).slice(0, 20)} is neither 2 nor 8` : '') ||
    fits(width, height);
  if (problem) return { problem };
  // Predict's place and the exercise go as they are: their own readers check them.
  return { work: { text, drawn, recording: drawn ? recording : '', width, height, pixelSize,
                   entry: typeof entry === 'string' ? entry : null, predict: value.predict ?? null,
                   exercise: value.exercise ?? null,
                   embedOf: typeof value.embedOf === 'string' ? value.embedOf : null } };
}

// What of stored work can be saved as a file: its drawing, or its text, or
// whatever it holds written out.
export function rescued(value) {
  if (isRecord(value) && typeof value.recording === 'string' && value.recording) return value.recording;
  if (isRecord(value) && typeof value.text === 'string') return value.text;
  try {
    return JSON.stringify(value, null, 1) ?? String(value);
  } catch {
    return String(value);
  }
}
