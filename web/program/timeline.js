// The plots of the last action as a timeline, as this thread sees it: the
// worker keeps the plots and paints the canvas after any number of them;
// here are only where the timeline stands and the requests that move it.
// A move waits for the one before to be answered, and only the latest
// wanted is asked for, so dragging the slider never piles up work. A
// playback is pending work until it ends.
export function createTimeline({ request, shown, pending }) {
  const t = {
    action: '',        // what made the plots, for those no record made
    count: 0,
    position: 0,       // plots shown
    target: 0,         // plots to be shown once the worker has answered
    playing: false,
    plot: null,        // the last shown: [x, y, r, g, b]
    nextTool: '',      // the tool that makes the next plot ('' past the last)
    cause: 'action',   // what moved it last: 'action' (the program's answer), 'move' or 'play'
    pixelSize: 2,
    speed: 1,          // of a playback, against the window's pace
    reason: null,      // the worker's answer for one plot: { k, words, record }
    generation: 0,     // counts the actions whose plots became the timeline
  };
  let moving = false, wanted = null;
  const playing = pending.switch();

  function update(answer, cause) {
    t.cause = cause;
    t.count = answer.count;
    t.position = answer.shown;
    t.playing = answer.playing;
    playing(t.playing);
    t.plot = answer.plot;
    t.nextTool = answer.nextTool || '';
    if (!wanted) t.target = t.position;
    shown(t);
  }

  async function move(message) {
    if (moving) {
      wanted = message;
      return;
    }
    moving = true;
    const answer = await request(message);
    moving = false;
    update(answer, 'move');
    if (wanted) {
      const next = wanted;
      wanted = null;
      move(next);
    }
  }

  return Object.assign(t, {
    // A new action's answer: its plots become the timeline, unless it made
    // none and cleared nothing (a mode key, a first click).
    take(answer, pixelSize) {
      if (answer.fresh) {
        t.action = answer.action;
        t.reason = null;
        t.generation += 1;
      }
      t.pixelSize = pixelSize;
      update(answer, 'action');
    },
    // Told by the worker while it plays, or of a plot it showed on asking.
    told: (answer) => update(answer, answer.type === 'position' ? 'play' : 'move'),
    // The reason of the plot shown, found out.
    explained(answer) {
      t.reason = answer;
      shown(t);
    },
    seek(k) {
      t.target = Math.max(0, Math.min(t.count, k));
      move({ type: 'seek', k: t.target });
    },
    play() { if (t.count > 0) move({ type: 'play' }); },
    pause() { move({ type: 'pause' }); },
    finish() { if (t.playing || t.position !== t.count) t.seek(t.count); },
    // A playback under way shows the rest at once (the delay switched off).
    finishPlayback() { if (t.playing) t.finish(); },
    // The reason of plot k, asked of the program, unless the timeline is on
    // its way elsewhere: that reason would move the canvas.
    async explain(k) {
      if (t.target !== k) return;
      const answer = await request({ type: 'reason', k });
      document.documentElement.dataset.reasonMilliseconds = answer.milliseconds.toFixed(1);
      if (t.position === k) t.explained(answer);
    },
    setSpeed(speed) {
      t.speed = speed;
      request({ type: 'speed', speed });
    },
    // A fresh program plays at the speed chosen, as the one before did.
    restarted() {
      t.playing = false;
      playing(false);
      if (t.speed !== 1) request({ type: 'speed', speed: t.speed });
    },
  });
}
