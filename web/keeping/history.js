// The work kept as the user goes, and the browser's Back and Forward. The
// work is kept a moment after each action's burst, under the tab, and at
// once when the page goes (a reload, a tab closed). Before the page
// puts something over work the user may want back (a link, an example, a
// file), that work is kept under the history entry it was on, and the new
// text gets an entry of its own: Back brings the work back.
const KEEP_AFTER_MS = 150;

// work: the work model. kept, idle: the page's pending writes and work.
// shown(): the work came back from the history (its hint line goes).
// opened(): a link pasted into the address bar, to be opened over the work.
// learning(): what the work holds beside the canvas (Predict's place and
// score), kept with it; resumed(kept): work came back, to give that back too.
export function createHistory({ work, kept, idle, shown, opened, learning = () => ({}), resumed = () => {} }) {
  let storage = null;
  let shownEntry = null;  // the history entry whose work the page shows
  let timer = null, waiting = null;

  const current = () => ({ ...work.current(), ...learning(), entry: shownEntry });

  async function navigated() {
    if (!storage) return;
    const entry = storage.entry();
    if (entry === shownEntry) return;
    let back;
    const release = idle.hold();
    try {
      const left = shownEntry;
      shownEntry = entry;
      storage.stash(left, current());
      back = await storage.stashed(entry);
    } finally {
      release();
    }
    if (back) {
      await work.resume(back, { undoable: true, note: 'This is the work the page held here before.' });
      resumed(back);
      shown();
    } else if (location.hash.includes('=')) {
      await opened();
    }
  }
  // A share link pasted into this tab, or Back and Forward.
  addEventListener('popstate', navigated);
  addEventListener('hashchange', navigated);

  // The page goes: what waits to be kept is kept now, while the page can.
  function keepNow() {
    if (!storage || !waiting) return;
    clearTimeout(timer);
    storage.keepNow(current());
    const release = waiting;
    waiting = null;
    release();
  }
  addEventListener('pagehide', keepNow);
  addEventListener('visibilitychange', () => { if (document.visibilityState === 'hidden') keepNow(); });

  return {
    // Keeping starts once storage is open.
    use(opened) {
      storage = opened;
      shownEntry = storage.entry();
    },
    get entry() { return shownEntry; },
    // The work changed: it is kept a moment later, after the action's burst.
    keepSoon() {
      if (!storage) return;
      clearTimeout(timer);
      if (!waiting) waiting = kept.hold();
      timer = setTimeout(() => {
        const release = waiting;
        waiting = null;
        storage.keep(current());
        release();
      }, KEEP_AFTER_MS);
    },
    // Before the page puts something over the work.
    async keepForBack() {
      if (!storage || !work.touched) return;
      await storage.stash(shownEntry, current());
      shownEntry = storage.newEntry();
    },
    // Kept under another entry than the one shown: the work a link was
    // opened over, which Back to that entry brings back.
    stashAside(entry, kept) { storage.stash(entry, kept); },

  };
}
