// Keeping the user's work in the browser's own storage (IndexedDB): the
// editor's text and the canvas, as the program's recording of it, saved as
// the user works. Each tab keeps its own: a reload brings back the tab's,
// and a tab opened afresh takes the latest work no open tab holds (a tab
// closed and opened again). Work the page replaces (a link, an example) is
// kept under the history entry it was on, so that Back brings it back.
export const DATABASE = 'quorl', STORE = 'work';
const MOST_KEPT = 40;
const TAB = 'quorl.tab';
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
    sessionStorage.setItem(key, value);
  } catch { /* no session storage: a reload is then a tab opened afresh */ }
  return null;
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

// refused: storage cannot be had, said once. adopt: a tab opened afresh may
// take the work a closed tab left (not when it opens a link). kept: the
// pending writes, held until each is done.
export async function createStorage({ refused, adopt, kept }) {
  let db = null, saidRefused = false;
  const refuse = () => {
    if (!saidRefused) refused();
    saidRefused = true;
  };
  try {
    db = await openDatabase();
  } catch {
    refuse();
  }
  const get = (key) => (db ? inStore(db, 'readonly', (s) => s.get(key)).catch(() => undefined) : undefined);
  const put = (key, value) => (db ? inStore(db, 'readwrite', (s) => s.put(value, key)).catch(refuse) : undefined);

  let tab = session(TAB);
  let resumable = tab ? await get(`tab:${tab}`) : undefined;
  // The same tab id in another open tab: this one is a duplicate, and starts from a copy.
  if (tab && !(await claim(tab))) tab = null;
  if (!tab && !resumable && adopt && db) {
    const kept = (await inStore(db, 'readonly', (s) => s.getAllKeys()).catch(() => [])) || [];
    const left = [];
    for (const key of kept.filter((k) => String(k).startsWith('tab:'))) left.push([key, await get(key)]);
    left.sort((a, b) => ((b[1] && b[1].savedAt) || 0) - ((a[1] && a[1].savedAt) || 0));
    for (const [key, work] of left) {
      if (work && await claim(key.slice(4))) {
        tab = key.slice(4);
        resumable = work;
        break;
      }
    }
  }
  if (db) forgetTheOldest(db, get);
  if (!tab) {
    tab = newId();
    await claim(tab);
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
    // Saves the latest work; writes are never queued up.
    keep(work) {
      waiting = work;
      if (!writing) {
        writing = kept.hold();
        flush();
      }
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
    stashed: (entry) => get(`entry:${entry}`),
  };
}
