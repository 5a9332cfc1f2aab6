// The descriptor editor. What the user types is theirs: no answer of the
// program ever changes the text, the caret or the selection. The record of
// the plot shown is marked on a layer behind the text, and selected only
// when the user asks. Text the page puts in on the user's behalf (an
// example, a file, the drawing, a link) can be taken back with the
// editor's undo keys: the page keeps what it replaced, since the browser's
// own way to insert undoably costs whole seconds for a few hundred lines.
//
// A text area changes some texts: it turns CR LF and lone CRs into LF. The
// text as given is kept beside it and is what is replayed, until the user
// edits it, so the page draws what quorl-render draws for those bytes.

import { $ } from '../common/dom.js';
import { undoKey } from '../common/keys.js';
import { shownPart } from '../common/large-text.js';

const TYPING_PAUSE_MS = 300;
const PUT_BACK = 16;  // texts the page replaced, kept for the undo keys

const asShown = (text) => text.replace(/\r\n?/g, '\n');

// The line of a text at a line number (from 1), and where it starts.
export function lineOf(text, number) {
  let start = 0;
  for (let n = 1; n < number && start >= 0; ++n) start = text.indexOf('\n', start) + 1 || -1;
  if (start < 0) return null;
  const end = text.indexOf('\n', start);
  return { start, end: end < 0 ? text.length : end, text: text.slice(start, end < 0 ? undefined : end) };
}

// changed: the text changed and typing has paused; pasted: a paste too
// large to show, with the whole text it makes. A pause being waited out is
// pending work.
export function createEditor({ changed, pasted, pending }) {
  const area = $('descriptor');
  const highlight = $('highlight');
  const findings = $('findings');
  let given = { text: '', shown: '' };
  let cancelPause = null;
  let edited = false;  // typed in since the page last put a text in
  // Each text the page put in over another: the editor as it was before,
  // and as it was after.
  const putBack = [], putForward = [];

  function current() { return area.value === given.shown ? given.text : area.value; }

  function schedule() {
    if (cancelPause) cancelPause();
    cancelPause = pending.later(() => {
      cancelPause = null;
      changed();
    }, TYPING_PAUSE_MS);
  }

  const snapshot = () => ({ given, value: area.value, start: area.selectionStart, end: area.selectionEnd, edited });
  function restore(kept) {
    given = kept.given;
    area.value = kept.value;
    area.readOnly = given.shown.length < given.text.length && area.value === given.shown;
    area.setSelectionRange(kept.start, kept.end);
    edited = kept.edited;
    clearHighlight();
    schedule();
  }

  // The undo keys take back a text the page put in, while the editor still
  // shows it as put in; otherwise they are the browser's own.
  area.addEventListener('keydown', (event) => {
    const which = undoKey(event);
    const back = putBack[putBack.length - 1], forward = putForward[putForward.length - 1];
    if (which === 'undo' && back && back.after.value === area.value) {
      event.preventDefault();
      putForward.push(putBack.pop());
      restore(back.before);
    } else if (which === 'redo' && forward && forward.before.value === area.value) {
      event.preventDefault();
      putBack.push(putForward.pop());
      restore(forward.after);
    }
  });

  area.addEventListener('input', () => {
    edited = true;
    area.readOnly = false;
    clearHighlight();
    schedule();
  });
  // A paste larger than the editor shows goes in as an opened file does:
  // the browser never lays out megabytes in the text area.
  area.addEventListener('paste', (event) => {
    const text = event.clipboardData ? event.clipboardData.getData('text/plain') : '';
    if (shownPart(text) >= text.length) return;  // the browser's own paste
    event.preventDefault();
    const large = area.readOnly;
    pasted(large ? text : area.value.slice(0, area.selectionStart) + text + area.value.slice(area.selectionEnd));
  });
  // A text too large to edit is shown read only; deleting all of it empties it.
  const emptyAll = (event) => {
    if (!area.readOnly || area.selectionStart !== 0 || area.selectionEnd !== area.value.length) return;
    event.preventDefault();
    api.load('');
    edited = true;
    schedule();
  };
  area.addEventListener('keydown', (event) => {
    if (event.key === 'Delete' || event.key === 'Backspace') emptyAll(event);
  });
  area.addEventListener('cut', emptyAll);
  area.addEventListener('scroll', () => {
    highlight.scrollTop = area.scrollTop;
    highlight.scrollLeft = area.scrollLeft;
  });

  function clearHighlight() { highlight.replaceChildren(); }

  const api = {
    text: current,
    // Typed in since the page last put a text in or it was saved.
    get edited() { return edited; },
    get large() { return given.shown.length < given.text.length && area.value === given.shown; },

    // The page puts a text in: a fresh page's, an example, a file, the
    // drawing. The caller replays it.
    load(text, { undoable = true } = {}) {
      const before = snapshot();
      const shown = asShown(text.slice(0, shownPart(text)));
      given = { text, shown };
      if (cancelPause) cancelPause();
      cancelPause = null;
      area.value = shown;
      area.readOnly = shown.length < text.length;
      edited = false;
      clearHighlight();
      if (!undoable || before.value === shown) return;
      putBack.push({ before, after: snapshot() });
      if (putBack.length > PUT_BACK) putBack.shift();
      putForward.length = 0;
    },
    saved() { edited = false; },

    // Whether the editor shows the whole of text, as it is.
    shows(text) { return area.value === text; },

    // Marks a record of the text replayed, when the editor shows that text.
    mark(replayed, lineNumber) {
      const record = area.value === replayed ? lineOf(replayed, lineNumber) : null;
      if (!record) { clearHighlight(); return; }
      const mark = document.createElement('mark');
      mark.textContent = replayed.slice(record.start, record.end) || ' ';
      highlight.replaceChildren(replayed.slice(0, record.start), mark, replayed.slice(record.end) + '\n');
      // Scrolled into view only while the user is elsewhere.
      if (document.activeElement !== area &&
          (mark.offsetTop < area.scrollTop || mark.offsetTop > area.scrollTop + area.clientHeight - 20))
        area.scrollTop = Math.max(0, mark.offsetTop - area.clientHeight / 2);
      highlight.scrollTop = area.scrollTop;
      highlight.scrollLeft = area.scrollLeft;
    },
    clearMark: clearHighlight,

    // The user asked for a record: it becomes the selection.
    select(lineNumber) {
      const record = lineOf(area.value, lineNumber);
      if (!record) return;
      area.focus();
      area.setSelectionRange(record.start, record.end);
    },

    showFindings(text) {
      findings.replaceChildren(...text.split('\n').filter((line) => line).map((line) => {
        const item = document.createElement('li');
        item.textContent = line;
        return item;
      }));
    },
  };
  return api;
}
