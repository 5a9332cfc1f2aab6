// An exercise on the page: drawn on the exercise's own canvas at the large
// pixel size, with Predict on, and asked from its first plot; an exercise
// whose kind is asked from its last record (a fill's) gives what comes
// before it and is asked from that record's first plot.
import { $ } from '../common/dom.js';
import { exercise, exerciseCanvas, exerciseKind, newSeed } from './exercises.js';

// work, layout, timeline, request: the page's program and canvas.
// learning: Predict and the asking. examples: the example chooser. facts:
// the program's.
export function createExercises({ work, layout, timeline, request, learning, examples, facts }) {
  const EXERCISE_CANVAS = exerciseCanvas(facts);
  let shown = null;  // { seed, kind, text } of the exercise put in last
  const grade = (on) => { learning.predict.graded = on; };

  const onItsCanvas = () => layout.size.width === EXERCISE_CANVAS.width &&
                            layout.size.height === EXERCISE_CANVAS.height;

  async function askFromItsPoint(ex) {
    if (!exerciseKind(ex.kind).askedFromLastRecord || !timeline.count) return;
    const answer = await request({ type: 'shape', k: timeline.count });
    if (answer.rows.length) learning.beginAsking(answer.rows[0].i);
  }

  async function start(seed) {
    const ex = exercise(seed);
    grade(false);
    work.pixelSize = EXERCISE_CANVAS.pixelSize;
    let note = `A new exercise: ${ex.kind}. Say where each plot goes.`;
    if (!onItsCanvas()) {
      layout.setSize(EXERCISE_CANVAS.width, EXERCISE_CANVAS.height);
      note += ` The canvas is set to ${EXERCISE_CANVAS.width}×${EXERCISE_CANVAS.height}, the exercise's size.`;
    }
    learning.predict.on = true;
    if (!(await work.putIn(ex.text, note))) return;
    shown = ex;
    examples.show('');
    await askFromItsPoint(ex);
    layout.canvas.scrollIntoView({ block: 'nearest' });
  }
  $('new-exercise').addEventListener('click', () => start(newSeed()));

  return {
    start,
    askFromItsPoint,
    get shown() { return shown; },
    get graded() { return learning.predict.graded; },
    // The exercise the work holds, kept with it, and back again.
    kept: () => (shown ? { seed: shown.seed, graded: learning.predict.graded } : null),
    restore(kept) {
      const seed = kept && Number.isInteger(kept.seed) && kept.seed >= 0 && kept.seed < 2 ** 32 ? kept.seed : null;
      shown = seed === null ? null : exercise(seed);
      grade(Boolean(shown && kept.graded === true));
    },
    // The exercise a link asks for, on its own canvas, or null; notes says
    // what of the link it does not use.
    fromLink(link, notes) {
      shown = link.seed !== null && link.seed !== undefined ? exercise(link.seed) : null;
      grade(Boolean(link.graded && (shown || link.predict)));
      if (!shown) return null;
      if (link.width !== EXERCISE_CANVAS.width || link.height !== EXERCISE_CANVAS.height)
        notes.push(`An exercise is drawn on a ${EXERCISE_CANVAS.width}×${EXERCISE_CANVAS.height} canvas: the link's ` +
                   `${link.width}×${link.height} is not used.`);
      return { ...shown, canvas: EXERCISE_CANVAS };
    },
  };
}
