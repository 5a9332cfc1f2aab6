// "Check my pixels": the pixels a learner's own program plotted, pasted or
// opened, against the program's plotting of the last action (or the
// exercise), compared in the worker by the same code as quorl-render
// --compare. The report names the first plot where they part and why; the
// timeline goes there, so that the Reason panel explains the program's
// decision; the learner's pixels lie over the canvas as a layer, and the
// decision table gains a column of them. A list too large to show (a paste,
// a file, a link's) is kept beside the text area, which shows its start,
// read only: the whole is read in the worker, never laid out in the page.
// A long comparison says where it stands, and Stop ends it.
import { $ } from '../common/dom.js';
import { megabytes, shownPart } from '../common/large-text.js';

const STAGES = ['reading your list', 'running the action again', 'comparing'];

// request: the program. told(answer): the timeline learns where the
// comparison left the canvas. shown(mine): the learner's pixels to lay over
// the canvas and the table (null for none). ask(go): go() now, or once the
// learner agrees to see plots an exercise holds back ('now', 'asked',
// 'never'), as the report shows the program's pixels.
export function createPixelCheck({ request, timeline, told, shown, ask = (go) => (go(), 'now') }) {
  const panel = $('check'), list = $('mine'), region = $('comparison'), chooser = $('mine-file');
  let mine = null;  // the comparison shown: { generation, pixels, values, matched, plot }
  let whole = null;  // a list too large to show, whole; the text area shows its start
  let comparing = false;

  // The list: as typed, or put in whole (a paste, a file, a link's). A file
  // stays a file, read by the worker; a text goes as a blob, never copied
  // again on the page's thread.
  let file = null;
  const text = () => (whole !== null && list.readOnly ? whole : list.value);
  const listBlob = () => (file && list.readOnly ? file : new Blob([text()]));
  function load(value, from = null) {
    const shown = shownPart(value);
    whole = shown < value.length ? value : null;
    file = from;
    list.value = value.slice(0, shown);
    list.readOnly = whole !== null;
    if (whole !== null)
      say([`Your list is ${megabytes(whole)}: its start is shown, read only; it is compared whole.`]);
  }
  list.addEventListener('input', () => {
    whole = file = null;
    list.readOnly = false;
  });
  // A paste larger than the text area shows goes in as an opened file does.
  list.addEventListener('paste', (event) => {
    const pasted = event.clipboardData ? event.clipboardData.getData('text/plain') : '';
    if (shownPart(pasted) >= pasted.length && !list.readOnly) return;  // the browser's own paste
    event.preventDefault();
    load(list.readOnly ? pasted : list.value.slice(0, list.selectionStart) + pasted + list.value.slice(list.selectionEnd));
  });
  // A list too large to edit: deleting all of it empties it.
  const emptyAll = (event) => {
    if (!list.readOnly || list.selectionStart !== 0 || list.selectionEnd !== list.value.length) return;
    event.preventDefault();
    load('');
  };
  list.addEventListener('keydown', (event) => {
    if (event.key === 'Delete' || event.key === 'Backspace') emptyAll(event);
  });
  list.addEventListener('cut', emptyAll);

  function say(lines, refused = false) {
    region.replaceChildren(...lines.map((line) => Object.assign(document.createElement('p'), {
      textContent: line, className: refused ? 'refused' : '' })));
  }

  // The learner's pixel matched with plot k (from 1), with its value:
  // { x, y, value } or null; past the last match, the learner's pixels in
  // their order.
  function mineAt(k) {
    if (!mine || k < 1) return null;
    let entry = mine.matched[k - 1];
    if (entry === undefined || entry < 0)
      entry = mine.lastMatched < 0 ? k - 1 : mine.matched[mine.lastMatched] + (k - 1 - mine.lastMatched);
    if (entry < 0 || entry * 2 >= mine.pixels.length) return null;
    const value = mine.values[entry];
    return { x: mine.pixels[entry * 2], y: mine.pixels[entry * 2 + 1], value: Number.isNaN(value) ? null : value };
  }

  function forget() {
    if (!mine) return;
    mine = null;
    shown(null);
  }

  async function compare() {
    comparing = true;
    say(['Comparing...']);
    let answer;
    try {
      answer = await request({ type: 'compare', list: listBlob() });
    } finally {
      comparing = false;
    }
    told(answer);
    if (answer.refused) {
      forget();
      say([answer.memory ? `Your pixels are not compared: ${answer.reason}. Your work is as it was.`
        : `Your list is not read: ${answer.line ? `line ${answer.line}: ` : ''}${answer.reason}. Nothing was compared.`],
      true);
      return;
    }
    let lastMatched = answer.matched.length - 1;
    while (lastMatched >= 0 && answer.matched[lastMatched] < 0) --lastMatched;
    mine = { generation: timeline.generation, pixels: answer.pixels, values: answer.values, matched: answer.matched,
             lastMatched, plot: answer.same ? 0 : answer.differsAt };
    mine.at = (k) => mineAt(k);
    say(answer.lines);
    shown(mine);
    // To the first plot that differs: the Reason panel explains it there.
    if (!answer.same) timeline.seek(Math.min(answer.differsAt, timeline.count));
  }
  // While an exercise is answered, the report would give its answers away.
  function compareWhenAllowed() {
    let comparing = null;
    const allowed = ask(() => { comparing = compare(); });
    if (allowed === 'asked')
      say(['Comparing shows the plots not answered yet: choose "Show the rest" above the timeline to compare now, or "Keep answering".']);
    else if (allowed === 'never')
      say(['Your pixels are compared once every plot of this exercise is answered: the comparison would show its answers.']);
    return comparing;
  }
  $('compare').addEventListener('click', compareWhenAllowed);
  $('mine-open').addEventListener('click', () => chooser.click());
  chooser.addEventListener('change', async () => {
    if (!chooser.files[0]) return;
    const opened = chooser.files[0];
    load(await opened.text(), opened);
    chooser.value = '';
    compareWhenAllowed();
  });

  return {
    // A new action's plots are no longer what was compared.
    follow() { if (mine && mine.generation !== timeline.generation) forget(); },
    // A list a link carried: compared as soon as its drawing is shown.
    open(value) {
      load(value);
      panel.open = true;
      return compareWhenAllowed();
    },
    // The program was stopped, or ended: a comparison on its way is no more.
    stopped() {
      if (!comparing) return;
      comparing = false;
      say(['The comparison was stopped before it ended: nothing was compared.']);
    },
    // Where a comparison stands, as the worker tells it.
    progress({ stage, done, total }) {
      if (!comparing) return;
      const share = total > 0 ? ` (${Math.min(100, Math.floor((100 * done) / total))}%)` : '';
      say([`Comparing: ${STAGES[stage] || 'comparing'}${stage < 2 ? share : ''}... Stop ends it; your work stays.`]);
    },
    // The comparison shown: { at(k), plot, pixels }, or null.
    get current() { return mine; },
    get list() { return mine ? text() : ''; },
  };
}
