// What the page opens with: the work it had (a reload), the work the tab
// held at this history entry (Back from another page), a link's drawing
// or exercise, or the first example with a line that says what to try.
import { $, element } from '../common/dom.js';
import { clickWord } from '../common/touch.js';
import { checkedWork, rescued } from './kept-work.js';
import { createStorage } from './storage.js';
import { readLink } from './share.js';

const RESUMED = 'Your work is back as you left it. ';
const TRY_LINK = 'Try this: press Play to watch this drawing plot by plot, or To start and Step forward ' +
                 'to see why each pixel was plotted.';
// Followed to the letter, the first suggestion draws what it says and keeps
// the example: the example leaves Fill chosen, so the Line button comes first.
const tryAnswering = () => `Try this: say where each plot goes: ${clickWord()} its grid pixel, as the task below says.`;
const tryFirst = () => `Try this: press Play to watch the house drawn plot by plot, or press the Line button, then ${
  clickWord()} the canvas twice to draw a line.`;

// The modules the page opens into; facts: the program's own (its largest
// window side, the window it opens); exercises: the page's exercises;
// fits(w, h): why a canvas cannot be held here ('' when it can);
// embed(origin): the page shows the exercise alone, telling the page around
// at origin; predict(on): Predict is set.
export function createOpening({ work, layout, editor, history, examples, exercises, predict, embed, fits, facts, idle,
                                kept, say, firstExample, download, resumed, compare }) {
  // A page framed by another takes up no kept work but what was made in an
  // embed of the same exercise: a page that frames it cannot have the
  // learner's work handed over.
  const framed = window.parent !== window;
  const belongs = (link) => (kept) => !framed || (link !== null && link.embed && kept.embedOf === location.hash);
  let storageOpened = false, opened = false;
  let storageNote = '';
  let spoiled = null;  // kept work that could not be brought back: a line that says so
  const blank = { ...facts.window, pixelSize: facts.pixelSizes[0], text: '' };

  function startAfresh() {
    const button = element('button', { type: 'button', textContent: 'Start afresh' });
    button.addEventListener('click', async () => {
      $('try').textContent = tryFirst();
      layout.canvas.focus({ preventScroll: true });
      if (await work.putIn(examples.text(firstExample))) examples.show(firstExample);
    });
    return button;
  }

  // The work this tab had before a reload, or that a closed tab left; said
  // to be back only once the program has drawn it (a program that ends
  // meanwhile has not).
  async function resumeKept(notes, kept, begun) {
    examples.show('');
    $('try').textContent = '';
    const back = work.resume(kept, { undoable: false, note: notes.join(' ') });
    begun();
    await back;
    $('try').replaceChildren(RESUMED, startAfresh());
    resumed(kept);
  }

  // Kept work that fails the checks a link passes is not opened: the page
  // starts afresh, says why, and offers what was kept as a file.
  function spoil(problem, value) {
    const save = element('button', { type: 'button', textContent: 'Save what was kept' });
    save.addEventListener('click', () => download(new Blob([rescued(value)], { type: 'text/plain' }), 'kept-work.desc'));
    spoiled = [`Your kept work could not be brought back: ${problem}. `, save];
    if (opened) $('try').replaceChildren(...spoiled);
  }

  // Storage opened once; true when the page resumed kept work instead.
  async function openStorage(link, notes, begun) {
    storageOpened = true;
    const limits = { maxSide: facts.maxSide, fits };
    const storage = await createStorage({
      adopt: link === null, kept,
      check: (value) => checkedWork(value, limits),
      belongs: belongs(link),
      spoiled: spoil,
      refused: () => {
        storageNote = 'This browser keeps nothing for this page (its storage is refused): your work will not ' +
                      'survive a reload. Save descriptor keeps it as a file.';
        if (opened) say(storageNote);
      },
      unanswered: () => {
        storageNote = 'This browser\'s storage did not answer: the page goes on without keeping your work, which ' +
                      'will not survive a reload. Save descriptor keeps it as a file.';
        if (opened) say(storageNote);
      },
    });
    history.use(storage);
    if (storageNote) notes.push(storageNote);
    const resumable = storage.resumable;
    const how = (performance.getEntriesByType('navigation')[0] || {}).type;
    // A reload brings back the work, whatever link the address still holds.
    if (resumable && (link === null || (how === 'reload' && resumable.entry === history.entry))) {
      await resumeKept(notes, resumable, begun);
      return true;
    }
    // Back to this page from another: the work it held at this entry.
    const here = how === 'back_forward' ? await storage.stashed(history.entry) : null;
    if (here) {
      await resumeKept(notes, here, begun);
      return true;
    }
    // A link opened in this tab over its work: Back to that entry brings it back.
    if (resumable && resumable.entry && resumable.entry !== history.entry) history.stashAside(resumable.entry, resumable);
    return false;
  }

  // A link's drawing, a link's exercise or the first example. over: a link
  // opened over work, which the editor's undo (and Back) bring back. The
  // page is held from the start until the replay is asked for (begun); the
  // program's answer is then pending work of its own.
  async function open({ over = false } = {}) {
    const begun = idle.hold();
    try {
      await openHeld(over, begun);
    } finally {
      begun();
    }
  }
  async function openHeld(over, begun) {
    const notes = [];
    let link;
    try {
      link = await readLink(location.hash.slice(1), facts);
    } catch (error) {
      link = { ...blank };
      notes.push(`The link's drawing cannot be read (${error.message}): the page opens blank.`);
    }
    if (!storageOpened && await openStorage(link, notes, begun)) return;
    const first = link === null;
    if (first) link = { ...blank, text: examples.text(firstExample) };
    notes.push(...(link.notes || []));
    const exercise = exercises.fromLink(link, notes);
    if (exercise) link = { ...link, ...exercise.canvas, text: exercise.text };
    const refused = fits(link.width, link.height);
    if (refused) {
      notes.push(`${refused} The page opens at ${blank.width}×${blank.height} instead.`);
      link = { ...link, width: blank.width, height: blank.height };
    }
    if (link.embed) embed(link.origin);
    work.pixelSize = link.pixelSize;
    layout.setSize(link.width, link.height);
    examples.show(first ? firstExample : '');
    // An exercise, or a drawing to predict, is not to be watched first.
    const asking = exercise || link.predict;
    $('try').textContent = first ? tryFirst() : asking ? tryAnswering() : link.text ? TRY_LINK : '';
    if (spoiled) $('try').replaceChildren(...spoiled);
    editor.load(link.text, { undoable: over });
    predict(Boolean(exercise || link.predict));
    const replayed = work.replayEditor(notes.join(' '));
    begun();
    await replayed;
    if (exercise) await exercises.askFromItsPoint(exercise);
    // A link that carries a learner's pixels opens with them compared.
    if (link.mine) await compare(link.mine);
  }

  return {
    // The work came back from the history: its hint goes.
    hideHint() { $('try').textContent = ''; },
    // The page's first opening.
    async start() {
      await open();
      opened = true;
    },
    // A link pasted into the address bar, opened over the work.
    openOver: () => open({ over: true }),
  };
}
