// The program in its worker: the page asks, one message at a time, and
// gets an answer for each; the worker also tells, unasked, where a playback
// stands. A trap or Stop ends the worker; a fresh one takes over. Every
// question holds the page's pending work until it is answered.
const QUICK = new Set(['hover', 'canvas']);

export function createBridge({ pending, failed, changed, told }) {
  let worker = null;
  let nextId = 1;
  let waiting = new Map();  // id -> { message, resolve, release }, until the worker answers
  let knowFacts;
  const facts = new Promise((resolve) => { knowFacts = resolve; });

  function drop() {
    for (const { release } of waiting.values()) release();
    waiting = new Map();
  }

  // A fresh program, drawing on the offscreen canvas it is handed: the old
  // worker and whatever it was doing are dropped.
  function fresh(canvas) {
    if (worker) worker.terminate();
    drop();
    worker = new Worker(new URL('./worker.js', import.meta.url));
    worker.onmessage = (event) => {
      const answer = event.data;
      if (answer.id === undefined) {
        told(answer);
        return;
      }
      const asked = waiting.get(answer.id);
      waiting.delete(answer.id);
      if (answer.type === 'failed') failed(`the program stopped: ${answer.error}`);
      else if (asked) asked.resolve(answer);
      if (asked) asked.release();
      changed();
    };
    worker.onerror = (event) => {
      event.preventDefault();
      failed(`the program stopped: ${event.message || 'unknown error'}`);
    };
    // Whichever program answers first tells: a Stop may drop the first.
    request({ type: 'canvas', canvas }, [canvas]).then((answer) => knowFacts(answer.facts));
  }

  function request(message, transfer = []) {
    message.id = nextId++;
    const release = pending.hold();
    const answer = new Promise((resolve) => waiting.set(message.id, { message, resolve, release }));
    worker.postMessage(message, transfer);
    changed();
    return answer;
  }

  return {
    fresh,
    request,
    // What the program says of itself (its largest window, its delays),
    // once its first worker has started.
    facts: () => facts,
    // Work asked for and not yet answered: not a question about the pixel
    // hovered, nor a program starting up, which no Stop would help.
    get busy() { return [...waiting.values()].some((w) => !QUICK.has(w.message.type)); },
  };
}
