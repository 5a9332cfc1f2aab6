// "Check my pixels": the pixels a learner's own program plotted, pasted or
// opened, against the program's plotting of the last action (or the
// exercise), compared in the worker by the same code as quorl-render
// --compare. The report names the first plot where they part and why; the
// timeline goes there, so that the Reason panel explains the program's
// decision; the learner's pixels lie over the canvas as a layer, and the
// decision table gains a column of them.
import { $ } from '../common/dom.js';

// request: the program. told(answer): the timeline learns where the
// comparison left the canvas. shown(mine): the learner's pixels to lay over
// the canvas and the table (null for none). ask(go): go() now, or once the
// learner agrees to see plots an exercise holds back ('now', 'asked',
// 'never'), as the report shows the program's pixels.
export function createPixelCheck({ request, timeline, told, shown, ask = (go) => (go(), 'now') }) {
  const panel = $('check'), list = $('mine'), region = $('comparison'), chooser = $('mine-file');
  let mine = null;  // the comparison shown: { generation, pixels, values, matched, plot }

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
    const text = list.value;
    const answer = await request({ type: 'compare', list: text });
    told(answer);
    if (answer.refused) {
      forget();
      say([`Your list is not read: ${answer.line ? `line ${answer.line}: ` : ''}${answer.reason}. Nothing was compared.`], true);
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
    list.value = await chooser.files[0].text();
    chooser.value = '';
    compareWhenAllowed();
  });

  return {
    // A new action's plots are no longer what was compared.
    follow() { if (mine && mine.generation !== timeline.generation) forget(); },
    // A list a link carried: compared as soon as its drawing is shown.
    open(text) {
      list.value = text;
      panel.open = true;
      return compareWhenAllowed();
    },
    // The comparison shown: { at(k), plot, pixels }, or null.
    get current() { return mine; },
    get list() { return mine ? list.value : ''; },
  };
}
