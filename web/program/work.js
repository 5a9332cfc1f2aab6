// The work the page holds: the editor's text, the canvas the program drew
// from it and from the user's input, and the program's state (tool,
// colour, pixel size, delay). Every action goes through act; its answer
// becomes the timeline. A trap, running out of memory, or Stop gives a
// fresh program, without the descriptor that may have caused it: it draws
// the canvas as the program last told it (its recording), so that no work
// is lost to what was stopped, and what is kept stays the work.
const REPLAYS = new Set(['start', 'reshape', 'pixelSize']);  // answers that replay onto a cleared canvas
const UNDOES = new Set(['undo', 'redo']);

// program, timeline, layout, editor: the modules it drives; pending: the
// page's pending work. say: the status line. stateShown(state): the
// program's state changed. changed(): the work changed (to be kept).
// answered(answer, message, wasAt): an action's answer is on the timeline.
// replaying(text): a replay of text begins. beforePutIn(): the work is
// about to be replaced by a text the page puts in. facts: the program's.
export function createWork({ program, timeline, layout, editor, pending, say, stateShown, changed, answered, replaying,
                             beforePutIn, facts }) {
  // Until the program's first answer says its tool and colour.
  let state = { mode: '', colour: -1, pixelSize: facts.pixelSizes[0], delay: false };
  let replayed = '';       // the text the program replays at each redisplay
  let sentText = null;     // the text the worker holds, so that it is sent once
  let drawnSince = false;  // the canvas changed since that replay
  let recorded = '';       // the program's recording of the canvas, as its answers tell it

  // A fresh program in a fresh worker, drawing on a fresh canvas.
  function fresh() {
    program.fresh(layout.renew());
    sentText = null;
    recorded = '';
    timeline.restarted();
  }

  // The one start message: the program anew at the canvas's size, its
  // descriptor (when given) replayed.
  const startMessage = (more) => ({ type: 'start', width: layout.size.width, height: layout.size.height,
                                    pixelSize: state.pixelSize, delay: state.delay, ...more });

  function failed(reason) {
    const drawing = recorded;  // the canvas before what failed, as the program last told it
    fresh();
    const again = editor.large ? 'Open it again, or pick an example, to replay it.' : 'Edit the descriptor to replay it.';
    if (drawing) {
      say(`${reason}. A fresh program has taken over, and has drawn your work again as it was before. ` +
          'Edit the descriptor to replay it instead.');
      replayRecording(drawing, '', { quiet: true });
      return;
    }
    say(`${reason}. A fresh program has taken over; the canvas is blank. ${again}`);
    replayed = '';
    act(startMessage({ descriptor: '', quiet: true }), '');
    sentText = '';
  }

  async function act(message, text = null) {
    const answer = await program.request(message);
    // Where the learner was when the answer came (a press's answer may have
    // moved the timeline since this action was sent).
    const wasAt = timeline.target;
    if (answer.recording) recorded = answer.recording.whole ? answer.recording.text : recorded + answer.recording.text;
    showState(answer.state);
    if (answer.nothing) {
      say(message.type === 'undo' ? 'Nothing to undo.' : 'Nothing to redo.');
      return;
    }
    const words = [answer.messages.trimEnd(), message.note].filter(Boolean).join('\n');
    if (!message.quiet && words) say(words);
    if (message.type === 'start') replayed = text;
    if (REPLAYS.has(message.type)) drawnSince = false;
    else if (answer.changed) drawnSince = true;
    if (UNDOES.has(message.type)) {  // the program now replays the recording, not the editor's text
      replayed = null;
      sentText = null;
    }
    if (answer.changed || REPLAYS.has(message.type)) changed();
    document.documentElement.dataset.workMilliseconds = answer.milliseconds.toFixed(1);
    timeline.take(answer, state.pixelSize);
    answered(answer, message, wasAt);
  }

  function showState(now) {
    state = now;
    // The delay switched off while its plots play: the rest at once.
    if (!state.delay) timeline.finishPlayback();
    stateShown(state);
  }

  async function check(pixelSize = state.pixelSize) {
    const answer = await program.request({ type: 'check', width: layout.size.width, height: layout.size.height,
                                           pixelSize });
    editor.showFindings(answer.findings);
  }

  // The editor's text, replayed onto a fresh program's canvas as opening the
  // window on that file would, and checked. The text goes to the worker only
  // when it changed.
  function replayEditor(note = '') {
    const text = editor.text();
    replaying(text);
    const message = startMessage({ note });
    if (text !== sentText) message.descriptor = text;
    sentText = text;
    const done = act(message, text);  // sends the text, which the check then reads
    check();
    return done;
  }

  // The canvas as a recording redraws it; the editor keeps its own text.
  async function replayRecording(drawing, note = '', { quiet = false } = {}) {
    sentText = null;
    editor.showFindings('');
    await act(startMessage({ descriptor: drawing, note, quiet }), null);
    drawnSince = true;
  }

  const recording = async () => recorded;

  // Text put in on the user's behalf; the editor's undo keys, and Back, take
  // it back. The page is not idle until the text is in: keeping the old work
  // for Back waits on the browser's storage, which no answer of the program
  // covers.
  async function putIn(text, note = '') {
    let replayed;
    const release = pending.hold();
    try {
      await beforePutIn();
      editor.load(text);
      if (editor.large)
        note += ` This descriptor is ${(text.length / 1048576).toFixed(1)} MB: the editor shows its start, ` +
                'read only; it is replayed and checked whole.';
      replayed = replayEditor(note.trim());
    } finally {
      release();
    }
    await replayed;
    return true;
  }

  // A key of the window. Q ends the desktop program; here there is nothing
  // to end, and the page says so instead.
  function pressKey(key) {
    if (key.toLowerCase() === 'q') say('Q quits the desktop program; the page has nothing to quit, so it does nothing here.');
    else act({ type: 'key', key });
  }

  return {
    fresh, failed, act, pressKey, check, replayEditor, replayRecording, recording, putIn, startMessage,
    get state() { return state; },
    // The text the program replays at each redisplay (null after an undo).
    get replayed() { return replayed; },
    // Set before a start: the pixel size the next replay draws at.
    set pixelSize(size) { state = { ...state, pixelSize: size }; },
    // Whether the canvas is the replay of the editor's text as it is.
    get isReplay() { return !drawnSince && replayed === editor.text(); },
    // The work as it is: the editor's text and, where the canvas is not its
    // replay, the program's recording of the canvas.
    current() {
      const text = editor.text();
      const drawn = drawnSince || replayed !== text;
      return { text, drawn, recording: drawn ? recorded : '', width: layout.size.width,
               height: layout.size.height, pixelSize: state.pixelSize };
    },
    // Work kept before, back in the editor and on the canvas.
    async resume(work, { undoable, note = '' }) {
      state = { ...state, pixelSize: work.pixelSize };
      stateShown(state);
      layout.setSize(work.width, work.height);
      editor.load(work.text, { undoable });
      if (work.drawn) await replayRecording(work.recording, note);
      else await replayEditor(note);
    },
    // Edited by hand, or drawn on, since the page last put a text in.
    get touched() { return editor.edited || drawnSince; },
  };
}
