// The program in its worker: the page sends one action at a time and gets
// back what it did. A trap or Stop ends the worker; a fresh one takes over.
export function createBridge({ answered, failed, changed }) {
  let worker = null;
  let nextId = 1;
  let waiting = new Map();  // id -> what was asked, until the worker answers

  // A fresh program: the old worker and whatever it was doing are dropped.
  function fresh() {
    if (worker) worker.terminate();
    waiting = new Map();
    worker = new Worker('worker.js');
    worker.onmessage = (event) => {
      const asked = waiting.get(event.data.id);
      waiting.delete(event.data.id);
      if (event.data.type === 'failed') failed(`the program stopped: ${event.data.error}`);
      else answered(event.data, asked);
      changed();
    };
    worker.onerror = (event) => {
      event.preventDefault();
      failed(`the program stopped: ${event.message || 'unknown error'}`);
    };
    changed();
  }

  function send(message) {
    message.id = nextId++;
    waiting.set(message.id, message);
    worker.postMessage(message);
    changed();
  }

  return {
    fresh,
    send,
    get busy() { return waiting.size > 0; },
  };
}
