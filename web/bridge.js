// The program in its worker: the page asks, one message at a time, and
// gets an answer for each; the worker also tells, unasked, where a playback
// stands. A trap or Stop ends the worker; a fresh one takes over.
export function createBridge({ failed, changed, told }) {
  let worker = null;
  let nextId = 1;
  let waiting = new Map();  // id -> { message, resolve }, until the worker answers

  // A fresh program, drawing on the offscreen canvas it is handed: the old
  // worker and whatever it was doing are dropped.
  function fresh(canvas) {
    if (worker) worker.terminate();
    waiting = new Map();
    worker = new Worker('worker.js');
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
      changed();
    };
    worker.onerror = (event) => {
      event.preventDefault();
      failed(`the program stopped: ${event.message || 'unknown error'}`);
    };
    request({ type: 'canvas', canvas }, [canvas]);
  }

  function request(message, transfer = []) {
    message.id = nextId++;
    const answer = new Promise((resolve) => waiting.set(message.id, { message, resolve }));
    worker.postMessage(message, transfer);
    changed();
    return answer;
  }

  return {
    fresh,
    request,
    // Work asked for and not yet answered; hovering is not work.
    get busy() { return [...waiting.values()].some((w) => w.message.type !== 'hover'); },
    get waiting() { return waiting.size > 0; },
  };
}
