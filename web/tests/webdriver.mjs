// A browser driven over classic WebDriver, as the tests drive puppeteer's:
// WebKitGTK's MiniBrowser through WebKitWebDriver, which speaks no BiDi.
// Only what the tests use of a page is here. The driver holds one session
// (one MiniBrowser) at a time: a page is a window of it, and a browser
// context is a set of windows whose first finds the site's storage
// emptied. Elements are found in the page by the same accessible names
// puppeteer's ::-p-aria() finds (accessible-name.mjs).
import { spawn } from 'node:child_process';
import { SELECTED } from './accessible-name.mjs';

const ELEMENT = 'element-6066-11e4-a52e-4f735466cecf';
const MINIBROWSER = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
const CAPABILITIES = { capabilities: { alwaysMatch: {
  'webkitgtk:browserOptions': { binary: MINIBROWSER, args: ['--automation'] } } } };
const KEYS = {
  Control: '\uE009', Shift: '\uE008', Alt: '\uE00A', Meta: '\uE03D', Enter: '\uE007', '\n': '\uE007', Tab: '\uE004',
  Backspace: '\uE003', Delete: '\uE017', Escape: '\uE00C', Home: '\uE011', End: '\uE010', ArrowLeft: '\uE012',
  ArrowUp: '\uE013', ArrowRight: '\uE014', ArrowDown: '\uE015', PageUp: '\uE00E', PageDown: '\uE00F', ' ': ' ',
};

// Runs in the page: the element(s) a selector names (see selected()).
const FINDER = `((selector, all) => {
  const found = ${SELECTED}(document, selector);
  return all ? found : found[0] || null;
})`;

class Driver {
  constructor(port, hang) { Object.assign(this, { port, hang }); }
  async call(method, path, body) {
    const response = await fetch(`http://127.0.0.1:${this.port}${path}`, {
      method, headers: { 'Content-Type': 'application/json' }, body: body === undefined ? undefined : JSON.stringify(body),
      signal: AbortSignal.timeout(this.hang),
    });
    const answer = await response.json();
    if (answer.value && answer.value.error) throw new Error(`${answer.value.error}: ${answer.value.message}`);
    return answer.value;
  }
}

// The one MiniBrowser. Its first window stays open (closing a session's
// last window would end it); pages are the windows opened after it.
class Session {
  constructor(driver, id) {
    Object.assign(this, { driver, id, current: null, queue: Promise.resolve() });
  }
  call(method, path, body) { return this.driver.call(method, `/session/${this.id}${path}`, body); }
  // A page's command, after every command asked before it: the driver
  // serves one window at a time, and a hook set before a click must be
  // there when the click comes.
  run(handle, method, path, body) {
    return this.inTurn(async () => {
      await this.use(handle);
      return this.call(method, path, body);
    });
  }
  // Begun again when the engine ended it (a page of it crashed), so that a
  // crash fails the test it happened in, not every test after it. The first
  // command after a crash may fail with an unknown error; the next is told
  // the session has ended.
  async beginAgainIfEnded() {
    for (let attempt = 1; ; ++attempt) {
      try {
        return await this.call('GET', '/window');
      } catch (error) {
        if (error.message.startsWith('invalid session id')) break;
        if (attempt === 2) throw error;
      }
    }
    this.id = (await this.driver.call('POST', '/session', CAPABILITIES)).sessionId;
    this.home = this.current = await this.call('GET', '/window');
  }
  inTurn(work) {
    const done = this.queue.then(work);
    this.queue = done.catch(() => {});
    return done;
  }
  async use(handle) {
    if (this.current !== handle) await this.call('POST', '/window', { handle });
    this.current = handle;
  }
}

// Runs in the page: how many of a kind of release it has heard, counted
// from the first time this is asked, and whether a frame in it hears the
// release instead (one under the pointer at point, or holding the focus).
function HEARD(release, point) {
  if (!window.quorlHeard) {
    window.quorlHeard = { keyup: 0, pointerup: 0 };
    for (const kind of Object.keys(window.quorlHeard)) addEventListener(kind, () => ++window.quorlHeard[kind], true);
  }
  const target = point ? document.elementFromPoint(...point) : document.activeElement;
  return { heard: window.quorlHeard[release], inFrame: !!target && ['iframe', 'frame'].includes(target.localName) };
}

const source = (fn) => (typeof fn === 'function' ? fn.toString() : `() => (${fn})`);
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

class Page {
  constructor(session, handle) {
    Object.assign(this, { session, handle, errors: [] });
    this.keyboard = {
      down: (key) => this.keys([{ type: 'keyDown', value: KEYS[key] || key }]),
      up: (key) => this.keys([{ type: 'keyUp', value: KEYS[key] || key }]),
      press: (key) => this.keys([{ type: 'keyDown', value: KEYS[key] || key }, { type: 'keyUp', value: KEYS[key] || key }]),
      type: async (text, { delay = 0 } = {}) => {
        for (const c of text) {
          await this.keyboard.press(c);
          if (delay) await pause(delay);
        }
      },
    };
    this.mouse = {
      move: (x, y) => this.pointer([{ type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport' }]),
      down: () => this.pointer([{ type: 'pointerDown', button: 0 }]),
      up: () => this.pointer([{ type: 'pointerUp', button: 0 }]),
      click: (x, y) => this.pointer([{ type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport' },
                                     { type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 }]),
    };
  }
  run(method, path, body) { return this.session.run(this.handle, method, path, body); }
  keys(actions) { return this.perform({ type: 'key', id: 'keyboard', actions }, 'keyup', null); }
  pointer(actions) {
    for (const a of actions) if (a.type === 'pointerMove') this.session.pointerAt = [a.x, a.y];
    return this.perform({ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions }, 'pointerup',
                        this.session.pointerAt || [0, 0]);
  }
  // WebKit's driver answers before its page has handled the input it sent:
  // the releases the page has heard are counted, and waited for, so that
  // what a test reads next comes after them. A release a frame hears is the
  // frame's to answer (the test waits for that); a document that no longer
  // counts them is a new one: the input took the page elsewhere.
  async perform(source, release, point) {
    const releases = source.actions.filter((a) => a.type === 'keyUp' || a.type === 'pointerUp').length;
    const before = releases ? await this.evaluate(HEARD, release, point) : null;
    await this.run('POST', '/actions', { actions: [source] });
    if (!releases || before.inFrame) return;
    await this.waitForFunction((release, count) => !window.quorlHeard || window.quorlHeard[release] >= count,
                               { polling: 10 }, release, before.heard + releases);
  }
  // fn run in the page with args; what it returns, promises awaited.
  evaluate(fn, ...args) {
    return this.run('POST', '/execute/sync', { script: `return (${source(fn)}).apply(null, arguments);`,
                                               args: args.map((a) => (a instanceof Handle ? a.ref : a)) });
  }
  // fn run on the element(s) selector names.
  async $eval(selector, fn, ...args) {
    return this.run('POST', '/execute/sync', {
      script: `const find = ${FINDER}; const e = find(arguments[0], false);
               if (!e) throw new Error('nothing matches ' + arguments[0]);
               return (${source(fn)}).apply(null, [e, ...Array.from(arguments).slice(1)]);`,
      args: [selector, ...args],
    });
  }
  async $$eval(selector, fn, ...args) {
    return this.run('POST', '/execute/sync', {
      script: `const find = ${FINDER};
               return (${source(fn)}).apply(null, [find(arguments[0], true), ...Array.from(arguments).slice(1)]);`,
      args: [selector, ...args],
    });
  }
  async $(selector) {
    const ref = await this.run('POST', '/execute/sync', {
      script: `const find = ${FINDER}; return find(arguments[0], false);`, args: [selector] });
    return ref ? new Handle(this, ref) : null;
  }
  async waitForFunction(fn, { polling = 100, timeout = this.session.driver.hang } = {}, ...args) {
    const until = Date.now() + timeout;
    for (;;) {
      const value = await this.evaluate(fn, ...args);
      if (value) return value;
      if (Date.now() > until) throw new Error(`waiting failed: ${timeout} ms exceeded`);
      await pause(typeof polling === 'number' ? polling : 100);
    }
  }
  async waitForSelector(selector, options = {}) {
    return new Handle(this, await this.waitForFunction(`${FINDER}(${JSON.stringify(selector)}, false)`, options));
  }
  async click(selector) { return (await this.waitForSelector(selector)).click(); }
  async focus(selector) { return (await this.waitForSelector(selector)).focus(); }
  async type(selector, text, options) { return (await this.waitForSelector(selector)).type(text, options); }
  // An option chosen as a person chooses it: WebDriver clicks the option
  // itself, with no menu opened.
  async select(selector, value) {
    const option = await this.$eval(selector, (e, v) => [...e.options].find((o) => o.value === v) || null, value);
    if (!option) throw new Error(`no option ${value} in ${selector}`);
    await this.run('POST', `/element/${option[ELEMENT]}/click`, {});
  }
  // The next file chooser the page opens, as puppeteer gives it: the page's
  // click on its file field opens no dialog, and the field is given the
  // files by their paths, as WebDriver gives files.
  async waitForFileChooser() {
    await this.evaluate(() => {
      window.chosen = null;
      const open = HTMLInputElement.prototype.click;
      HTMLInputElement.prototype.click = function click() {
        if (this.type === 'file') window.chosen = this;
        else open.call(this);
      };
    });
    const field = await this.waitForFunction(() => window.chosen);
    return { accept: (files) => this.run('POST', `/element/${field[ELEMENT]}/value`, { text: files.join('\n') }) };
  }
  async goto(url) {
    await this.run('POST', '/url', { url });
  }
  reload() { return this.run('POST', '/refresh', {}); }
  goBack() { return this.run('POST', '/back', {}); }
  goForward() { return this.run('POST', '/forward', {}); }
  // The viewport's size: the window is made that much larger than its
  // page as the browser's own frame needs.
  async setViewport({ width, height }) {
    const [inner, outer] = await Promise.all([this.evaluate(() => [innerWidth, innerHeight]),
                                              this.run('GET', '/window/rect')]);
    await this.run('POST', '/window/rect', { width: width + outer.width - inner[0], height: height + outer.height - inner[1] });
  }
  async screenshot({ path: file }) {
    const fs = await import('node:fs');
    fs.writeFileSync(file, Buffer.from(await this.run('GET', '/screenshot'), 'base64'));
  }
  on() {}
  // Back to the first window after: WebDriver answers nothing without one.
  async close() {
    const session = this.session;
    await session.inTurn(async () => {
      await session.use(this.handle);
      await session.call('DELETE', '/window');
      session.current = null;
      await session.use(session.home);
    });
    if (this.context) this.context.pages.delete(this);
  }
}

// An element found once, used again without finding it again.
class Handle {
  constructor(page, ref) { Object.assign(this, { page, ref }); }
  evaluate(fn, ...args) { return this.page.evaluate(fn, this, ...args); }
  // A click where a person's mouse would give it: the element's middle.
  async click() {
    const at = await this.evaluate((e) => {
      e.scrollIntoView({ block: 'center', inline: 'center' });
      const r = e.getBoundingClientRect();
      return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
    });
    await this.page.mouse.click(at.x, at.y);
  }
  focus() { return this.evaluate((e) => e.focus()); }
  // The page inside a frame element, as puppeteer's frame: the same
  // commands, each asked with the driver switched into the frame.
  async contentFrame() {
    const { page, ref } = this, { session } = page;
    const frame = Object.create(page);
    frame.run = (method, path, body) => session.inTurn(async () => {
      await session.use(page.handle);
      await session.call('POST', '/frame', { id: ref });
      try {
        return await session.call(method, path, body);
      } finally {
        await session.call('POST', '/frame', { id: null });
      }
    });
    return frame;
  }
  async type(text, options) {
    await this.focus();
    await this.page.keyboard.type(text, options);
  }
}

class Context {
  constructor(session, emptied) { Object.assign(this, { session, emptied, pages: new Set(), fresh: true }); }
  async newPage() {
    // No key or button an earlier page left down is down for this one.
    const { handle } = await this.session.inTurn(async () => {
      await this.session.beginAgainIfEnded();
      await this.session.call('DELETE', '/actions');
      return this.session.call('POST', '/window/new', { type: 'window' });
    });
    const page = new Page(this.session, handle);
    page.context = this;
    this.pages.add(page);
    if (this.fresh) await this.emptied(page);
    this.fresh = false;
    return page;
  }
  async close() {
    for (const page of [...this.pages]) await page.close().catch(() => {});
  }
}

// WebKitWebDriver on a port of this machine, in a process group of its
// own. emptied(page): what a new context's first page does first, to find
// no storage of the contexts before it; hang: how long, in ms, any wait on
// the driver or a page may take before it is a hang.
export async function launchWebKit({ port, emptied, hang }) {
  // Painted by the CPU: on this machine's software OpenGL, WebKitGTK's GPU
  // painting now and then ends the page (a trap in the engine, or a fault in
  // the GL driver), which no page can prevent and no Mac or iPad shares.
  const env = { ...process.env, WEBKIT_SKIA_ENABLE_CPU_RENDERING: '1' };
  const driver = spawn('WebKitWebDriver', [`--port=${port}`], { detached: true, stdio: 'ignore', env });
  const client = new Driver(port, hang);
  for (const until = Date.now() + hang; ;) {
    try {
      await client.call('GET', '/status');
      break;
    } catch (error) {
      if (Date.now() > until) throw error;
      await pause(100);
    }
  }
  const answer = await client.call('POST', '/session', CAPABILITIES);
  const session = new Session(client, answer.sessionId);
  session.home = session.current = await session.call('GET', '/window');
  const contexts = new Set();
  return {
    async createBrowserContext() {
      const context = new Context(session, emptied);
      contexts.add(context);
      return context;
    },
    async newPage() { return (await this.createBrowserContext()).newPage(); },
    async close() {
      await session.call('DELETE', '').catch(() => {});
      try { process.kill(-driver.pid); } catch { /* gone already */ }
    },
  };
}
