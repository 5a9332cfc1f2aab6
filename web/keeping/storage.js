// Keeping the user's work in the browser's own storage (IndexedDB): the
// editor's text and the canvas, as the program's recording of it, saved as
// the user works. Each tab keeps its own: a reload brings back the tab's,
// and a tab opened afresh takes the latest work no open tab holds (a tab
// closed and opened again). Work the page replaces (a link, an example) is
// kept under the history entry it was on, so that Back brings it back.
export const DATABASE = 'quorl', STORE = 'work';
const MOST_KEPT = 40;
const TAB = 'quorl.tab';
// The work kept as the page went, in the tab's session storage: the one
// store a page can write to synchronously, before it is gone.
const LAST = 'quorl.last';
const LONG_ADDRESS = 8192;

// FNV-1a of a text, as a short name for it.
function digest(text) {
  let hash = 0x811c9dc5;
  for (let i = 0; i < text.length; ++i) hash = Math.imul(hash ^ text.charCodeAt(i), 0x01000193) >>> 0;
  return hash.toString(16);
}

const newId = () => Array.from(crypto.getRandomValues(new Uint8Array(8)), (b) => b.toString(16).padStart(2, '0')).join('');
const lockOf = (tab) => `quorl.tab.${tab}`;

function openDatabase() {
  return new Promise((resolve, reject) => {
    const request = indexedDB.open(DATABASE, 1);
    request.onupgradeneeded = () => request.result.createObjectStore(STORE);
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
}

// One transaction; what use's request found.
function inStore(db, mode, use) {
  return new Promise((resolve, reject) => {
    const transaction = db.transaction(STORE, mode);
    const request = use(transaction.objectStore(STORE));
    transaction.oncomplete = () => resolve(request ? request.result : undefined);
    transaction.onerror = transaction.onabort = () => reject(transaction.error);
  });
}

// Takes the tab's lock for as long as the page lives; false when another
// tab holds it. Without locks, every tab's own.
function claim(tab) {
  if (!navigator.locks) return Promise.resolve(true);
  return new Promise((resolve) => {
    navigator.locks.request(lockOf(tab), { ifAvailable: true }, (lock) => {
      resolve(lock !== null);
      return lock ? new Promise(() => {}) : undefined;
    }).catch(() => resolve(true));
  });
}

function session(key, value) {
  try {
    if (value === undefined) return sessionStorage.getItem(key);
    if (value === null) sessionStorage.removeItem(key);
    else sessionStorage.setItem(key, value);
  } catch { /* no session storage (or too little): a reload is then a tab opened afresh */ }
  return null;
}

// The work this tab kept as it went, if any: { work, savedAt }.
function lastKept(tab) {
  try {
    const last = JSON.parse(session(LAST));
    return last && last.tab === tab ? last : null;
  } catch {
    return null;
  }
}

// The oldest work goes, beyond what anyone would come back for.
async function forgetTheOldest(db, get) {
  const keys = (await inStore(db, 'readonly', (s) => s.getAllKeys()).catch(() => [])) || [];
  if (keys.length <= MOST_KEPT) return;
  const dated = [];
  for (const key of keys) dated.push([key, ((await get(key)) || {}).savedAt || 0]);
  dated.sort((a, b) => b[1] - a[1]);
  const old = dated.slice(MOST_KEPT).map(([key]) => key);
  inStore(db, 'readwrite', (s) => { for (const key of old) s.delete(key); }).catch(() => {});
}

// A promise's value, or TIMED_OUT when it takes longer than ms: storage
// that never answers must not keep the page from starting.
const TIMED_OUT = Symbol('timed out');
const ANSWERS_WITHIN_MS = 3000;
function answered(promise, ms = ANSWERS_WITHIN_MS) {
  let timer;
  const late = new Promise((resolve) => { timer = setTimeout(() => resolve(TIMED_OUT), ms); });
  return Promise.race([promise, late]).finally(() => clearTimeout(timer));
}

// refused: storage cannot be had, said once. unanswered: storage did not
// answer in time, and the page goes on without it. adopt: a tab opened
// afresh may take the work a closed tab left (not when it opens a link).
// kept: the pending writes, held until each is done. check(value): stored
// work as the page can use it, { work } or { problem }. spoiled(problem,
// value): stored work failed the check, and is forgotten. belongs(work):
// whether this page may take the work up (a frame takes only its own).
export async function createStorage({ refused, unanswered, adopt, kept, check, spoiled, belongs = () => true }) {
  let db = null, saidRefused = false;
  const refuse = () => {
    if (!saidRefused) refused();
    saidRefused = true;
  };
  const opening = openDatabase();
  const opened = await answered(opening).catch(() => null);
  if (opened === TIMED_OUT) {
    opening.then((late) => late.close(), () => {});
    unanswered();
  } else if (opened) {
    db = opened;
  } else {
    refuse();
  }
  const get = (key) => (db ? inStore(db, 'readonly', (s) => s.get(key)).catch(() => undefined) : undefined);
  const put = (key, value) => (db ? inStore(db, 'readwrite', (s) => s.put(value, key)).catch(refuse) : undefined);
  const forget = (key) => (db ? inStore(db, 'readwrite', (s) => s.delete(key)).catch(() => {}) : undefined);
  // Kept work as the page can use it; what fails the check is forgotten.
  const usable = (key, value) => {
    if (value === undefined) return undefined;
    const { work, problem } = check(value);
    if (work) return belongs(work) ? work : undefined;
    forget(key);
    spoiled(problem, value);
    return undefined;
  };
  // The tab's lock, or none when locks do not answer: then nothing is kept.
  const claimed = async (id) => {
    const got = await answered(claim(id));
    if (got !== TIMED_OUT) return got;
    if (db) unanswered();
    db = null;
    return true;
  };

  let tab = session(TAB);
  let stored = tab ? await get(`tab:${tab}`) : undefined;
  // Kept as the page went, later than the database's copy: that one is the work.
  const last = tab ? lastKept(tab) : null;
  if (last && !(stored && stored.savedAt >= last.savedAt)) {
    stored = { ...last.work, savedAt: last.savedAt };
    put(`tab:${tab}`, stored);
  }
  session(LAST, null);
  let resumable = tab ? usable(`tab:${tab}`, stored) : undefined;
  // The same tab id in another open tab: this one is a duplicate, and starts from a copy.
  if (tab && !(await claimed(tab))) tab = null;
  if (!tab && !resumable && adopt && db) {
    const keys = (await inStore(db, 'readonly', (s) => s.getAllKeys()).catch(() => [])) || [];
    const left = [];
    for (const key of keys.filter((k) => String(k).startsWith('tab:'))) left.push([key, await get(key)]);
    left.sort((a, b) => ((b[1] && b[1].savedAt) || 0) - ((a[1] && a[1].savedAt) || 0));
    for (const [key, value] of left) {
      const work = usable(key, value);
      if (work && await claimed(key.slice(4))) {
        tab = key.slice(4);
        resumable = work;
        break;
      }
    }
  }
  if (db) forgetTheOldest(db, get);
  if (!tab) {
    tab = newId();
    await claimed(tab);
  }
  session(TAB, tab);

  let waiting = null, writing = null;
  async function flush() {
    while (waiting) {
      const work = waiting;
      waiting = null;
      await put(`tab:${tab}`, { ...work, savedAt: Date.now() });
    }
    writing();
    writing = null;
  }

  return {
    // The work this tab had before a reload, or a closed tab's; undefined when none.
    resumable,
    // Whether the page keeps anything.
    get keeping() { return db !== null; },
    // Saves the latest work; writes are never queued up.
    keep(work) {
      waiting = work;
      if (!writing) {
        writing = kept.hold();
        flush();
      }
    },
    // Saves the work now, as the page goes: in the tab's session storage,
    // which is written before this returns, and in the database, as far as
    // the browser lets a going page write there.
    keepNow(work) {
      if (!db) return;
      waiting = null;
      const savedAt = Date.now();
      session(LAST, JSON.stringify({ tab, work, savedAt }));
      put(`tab:${tab}`, { ...work, savedAt });
    },
    // This history entry's name, given one if it has none. An entry whose
    // address is a long link is named by the link itself: naming it in the
    // history costs the browser a tenth of a second for each 700 KB.
    entry() {
      const named = history.state && history.state.quorlEntry;
      if (named) return named;
      if (location.href.length > LONG_ADDRESS) return `link-${digest(location.href)}`;
      const id = newId();
      history.replaceState({ ...(history.state || {}), quorlEntry: id }, '');
      return id;
    },
    // A new history entry for what the page puts in next; its name.
    newEntry() {
      const id = newId();
      history.pushState({ quorlEntry: id }, '');
      return id;
    },
    stash: (entry, work) => put(`entry:${entry}`, { ...work, savedAt: Date.now() }),
    stashed: async (entry) => usable(`entry:${entry}`, await get(`entry:${entry}`)),
  };
}
