// Work the page has begun and not yet shown: an answer of the program on
// its way, a playback, a pause in typing, a write to storage. While any is
// pending, the document's data-NAME is "false"; the page's tests wait for
// "true". Every piece of work holds the tracker for as long as it runs,
// so that no flag has to be kept true by hand.
export function createPending(name) {
  let count = 0, scheduled = false;
  // Shown once the current task's own continuations have run: an answer
  // released just before the code awaiting it takes hold again is not idle.
  const show = () => {
    if (scheduled) return;
    scheduled = true;
    queueMicrotask(() => {
      scheduled = false;
      document.documentElement.dataset[name] = String(count === 0);
    });
  };

  function hold() {
    ++count;
    show();
    let released = false;
    return () => {
      if (released) return;
      released = true;
      --count;
      show();
    };
  }

  return {
    hold,
    // Held until promise settles; its value.
    async during(promise) {
      const release = hold();
      try {
        return await promise;
      } finally {
        release();
      }
    },
    // fn after ms, held meanwhile; what it returns cancels it.
    later(fn, ms) {
      const release = hold();
      const timer = setTimeout(() => {
        try {
          fn();
        } finally {
          release();
        }
      }, ms);
      return () => {
        clearTimeout(timer);
        release();
      };
    },
    // A hold that is taken while on is true and let go while it is false:
    // for a state, such as a playback, rather than a piece of work.
    switch() {
      let release = null;
      return (on) => {
        if (on && !release) release = hold();
        if (!on && release) {
          release();
          release = null;
        }
      };
    },
  };
}
