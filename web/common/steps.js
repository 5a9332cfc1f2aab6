// Work that grows with a shape or a list, done in slices of a few
// milliseconds with the page's thread free between them, so that a frame,
// a key or the program's answer is never kept waiting by it.
const SLICE_MS = 8;

const pause = () => new Promise((resolve) => setTimeout(resolve, 0));

// Runs step() until it returns false, as many calls a slice as fit in
// SLICE_MS, from the task after this one (the caller's own task ends
// first), holding pending (the page's tracker of work) throughout.
// Returns { done: a promise of whether it ran to its end, cancel(),
// finish(): the rest at once, for a caller that cannot wait (printing) }.
export function inSteps(pending, step) {
  let cancelled = false, more = true;
  const release = pending ? pending.hold() : () => {};
  const done = (async () => {
    try {
      while (more && !cancelled) {
        await pause();
        const until = performance.now() + SLICE_MS;
        while (more && !cancelled && performance.now() < until) more = step();
      }
      return !cancelled;
    } finally {
      release();
    }
  })();
  return {
    done,
    cancel() { cancelled = true; },
    finish() { while (more && !cancelled) more = step(); },
  };
}

// The thread let go once every SLICE_MS: for a loop of awaited work (each
// turn a promise) that would otherwise hold it for all its turns.
export function slicer() {
  let until = performance.now() + SLICE_MS;
  return async () => {
    if (performance.now() < until) return;
    await pause();
    until = performance.now() + SLICE_MS;
  };
}
