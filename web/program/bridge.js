// The program in its worker: the page asks, one message at a time, and
// gets an answer for each; the worker also tells, unasked, where a playback
// stands. A trap or Stop ends the worker; a fresh one takes over. Every
// question holds the page's pending work until it is answered.
const QUICK = new Set(['hover', 'canvas', 'facts']);

export function createBridge({ pending, failed, changed, told }) {
  let worker = null, drawing = false;  // drawing: the worker has a canvas
  let nextId = 1;
  let waiting = new Map();  // id -> { message, resolve, release }, until the worker answers

  function drop() {
    for (const { release } of waiting.values()) release();
    waiting = new Map();
  }

  function start() {
    worker = new Worker(new URL('./worker.js', import.meta.url));
    drawing = false;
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
  }

  function request(message, transfer = []) {
    message.id = nextId++;
    const release = pending.hold();
    const answer = new Promise((resolve) => waiting.set(message.id, { message, resolve, release }));
    worker.postMessage(message, transfer);
    changed();
    return answer;
  }

  // The first program is started at once, for what it says of itself: the
  // page is made from those facts before it draws.
  start();
  const facts = request({ type: 'facts' }).then((answer) => answer.facts);

  return {
    // A fresh program, drawing on the offscreen canvas it is handed: the
    // first takes it, a later one replaces the old worker and whatever it
    // was doing.
    fresh(canvas) {
      if (drawing) {
        worker.terminate();
        drop();
        start();
      }
      drawing = true;
      request({ type: 'canvas', canvas }, [canvas]);
    },
    request,
    // What the program says of itself (its window, pixel sizes, delays,
    // palette, tools), from its first worker.
    facts: () => facts,
    // Work asked for and not yet answered: not a question about the pixel
    // hovered, nor a program starting up, which no Stop would help.
    get busy() { return [...waiting.values()].some((w) => !QUICK.has(w.message.type)); },
  };
}
