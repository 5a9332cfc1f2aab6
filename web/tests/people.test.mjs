// The page as people use it: typing in bursts, sharing what they drew, a
// phone with a finger, the keyboard alone, odd bytes in what they open, and
// the page's own lock-down. Everything drawn must still equal quorl-render.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { canvasPixels, clickCanvas, expectCanvasIs, openPage, paste, scratch, settled, startBrowser, touchDrag,
         typeInBursts, needs, whenEnabled } from './harness.mjs';

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session.close(); });

const editorState = (page) => page.$eval('::-p-aria([name="Descriptor"][role="textbox"])', (e) =>
  ({ value: e.value, start: e.selectionStart, end: e.selectionEnd, focused: document.activeElement === e }));
const statusText = (page) => page.$eval('[role=status]', (s) => s.textContent);
const focusedName = (page) => page.evaluate(() => {
  const e = document.activeElement;
  return e.getAttribute('aria-label') || e.textContent.trim() || e.tagName;
});
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

describe('what you type is yours', () => {
  test('bursts of typing with pauses keep every character, in the middle of a line too', async () => {
    const page = await openPage(session);
    await page.click('::-p-aria([name="Descriptor"][role="textbox"])');
    await typeInBursts(page, ['L 10 10 100 60\n', 'C 50 50 10\n']);
    assert.deepEqual(await editorState(page), { value: 'L 10 10 100 60\nC 50 50 10\n', start: 26, end: 26, focused: true });
    // Back into the first line's second number, and on, while replays answer.
    await typeInBursts(page, [async () => {
      await page.keyboard.down('Control');
      await page.keyboard.press('Home');
      await page.keyboard.up('Control');
      for (let i = 0; i < 4; ++i) await page.keyboard.press('ArrowRight');
    }, '5', ' 3', () => page.keyboard.press('End'), ' ', 'COLOR 2']);
    const state = await editorState(page);
    assert.equal(state.value, 'L 105 3 10 100 60 COLOR 2\nC 50 50 10\n');
    assert.equal(state.start, 'L 105 3 10 100 60 COLOR 2'.length);
    assert.equal(state.end, state.start);
    await settled(page);
    await expectCanvasIs(page, state.value);
    await page.close();
  });

  // Text put in on the user's behalf goes back with the editor's own undo.
  for (const [name, act] of [
    ['Drawing to descriptor', (page) => page.click('::-p-aria(Drawing to descriptor)')],
    ['an example', (page) => page.select('::-p-aria([name="Example"][role="combobox"])', 'face.desc')],
  ]) {
    test(`${name} replacing the text is undone by the editor's undo`, async () => {
      const page = await openPage(session);
      await page.click('::-p-aria([name="Descriptor"][role="textbox"])');
      await page.keyboard.type('L 0 0 30 10\n');
      await settled(page);
      await page.focus('::-p-aria(Canvas)');
      await page.keyboard.press('p');  // a point drawn by hand: the drawing is not the text
      await clickCanvas(page, 100, 100);
      await settled(page);
      await act(page);
      await settled(page);
      assert.notEqual((await editorState(page)).value, 'L 0 0 30 10\n');
      await page.focus('::-p-aria([name="Descriptor"][role="textbox"])');
      await page.keyboard.down('Control');
      await page.keyboard.press('z');
      await page.keyboard.up('Control');
      await settled(page);
      assert.equal((await editorState(page)).value, 'L 0 0 30 10\n');
      await expectCanvasIs(page, 'L 0 0 30 10\n');
      await page.close();
    });
  }
});

describe('share what you see', () => {
  // Opens a link in a fresh page and hands back its canvas.
  async function opened(link) {
    const shared = await session.newPage();
    await shared.goto(link);
    await settled(shared);
    const pixels = await canvasPixels(shared);
    await shared.close();
    return pixels;
  }
  async function share(page) {
    await page.$eval('::-p-aria([name="Link"][role="textbox"])', (field) => { field.value = ''; });
    await page.click('::-p-aria(Share link)');
    await page.waitForFunction(() => document.querySelector('[aria-label="Link"]').value !== '');
    return page.$eval('::-p-aria([name="Link"][role="textbox"])', (field) => field.value);
  }

  test('after drawing by hand, and after X, the link opens the canvas as it is', async () => {
    const page = await openPage(session, `#p=8&d=${encodeURIComponent('R 1 1 5 5')}`);
    await page.focus('::-p-aria(Canvas)');
    for (const key of ['2', 'l']) await page.keyboard.press(key);
    await clickCanvas(page, 20, 20);
    await clickCanvas(page, 500, 300);
    for (const key of ['4', 'c']) await page.keyboard.press(key);
    await clickCanvas(page, 320, 240);
    await clickCanvas(page, 400, 240);
    for (const key of ['3', 'f']) await page.keyboard.press(key);
    await clickCanvas(page, 320, 240);
    await settled(page);
    assert.equal(await opened(await share(page)), await canvasPixels(page));
    await page.focus('::-p-aria(Canvas)');
    await page.keyboard.press('x');
    await settled(page);
    const blank = await canvasPixels(page);
    assert.ok(blank.startsWith('640x480:') && blank.slice(8).split(',').every((v) => v === '255'), 'X left a drawing');
    assert.equal(await opened(await share(page)), blank);
    await page.close();
  });

  test('a drawing too long for a plain link travels compressed', async () => {
    const text = Array.from({ length: 1500 }, (_, i) => `P ${i % 320} ${(i * 7) % 240}`).join('\n');
    const page = await openPage(session);
    await paste(page, text);
    const link = await share(page);
    assert.match(link, /#w=640&h=480&p=2&z=/);
    assert.ok(link.length < text.length / 2, `a link of ${link.length} characters`);
    const shared = await session.newPage();
    await shared.goto(link);
    await settled(shared);
    assert.equal(await shared.$eval('::-p-aria([name="Descriptor"][role="textbox"])', (e) => e.value), text);
    await expectCanvasIs(shared, text);
    await shared.close();
    await page.close();
  });

  test('a compressed link that cannot be read opens a blank page that says so', async () => {
    const page = await openPage(session, '#w=640&h=480&p=2&z=bm90LWRlZmxhdGU');
    assert.match(await statusText(page), /The link's drawing cannot be read \(.*\): the page opens blank\./);
    await expectCanvasIs(page, '');
    await page.close();
  });

  test('a link longer than browsers open is not made, and the page says why', async () => {
    // Random numbers barely compress: 400,000 points make a link of about 3 MB.
    let seed = 1;
    const random = () => {  // xorshift32
      seed ^= seed << 13; seed ^= seed >>> 17; seed ^= seed << 5;
      return seed >>> 0;
    };
    const text = Array.from({ length: 400000 }, () => `P ${random() % 100000} ${random() % 100000}`).join('\n');
    const file = path.join(scratch, 'huge.desc');
    fs.writeFileSync(file, text);
    const page = await openPage(session);
    const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('::-p-aria(Open)')]);
    await chooser.accept([file]);
    await page.waitForFunction(() => document.querySelector('[role=status]').textContent.includes('Opened huge.desc'));
    await settled(page, 60000);
    await page.click('::-p-aria(Share link)');
    await page.waitForFunction(() => document.querySelector('[role=status]').textContent.includes('longer than'),
                               { timeout: 60000 });
    const said = await statusText(page);
    assert.match(said, /longer than browsers open .*no link was made\. Save descriptor keeps it as a file/);
    assert.doesNotMatch(said, /copied/);
    assert.equal(await page.$eval('::-p-aria([name="Link"][role="textbox"])', (field) => field.value), '');
    await page.close();
  });
});

describe('the same text, the same picture', () => {
  const ODD = [
    ['a NUL byte in a record', 'P 1 1\nP 2\u00002\nL 0 0 9 9\n'],
    ['a byte-order mark at the start', '\uFEFFL 0 0 30 30\nP 5 5\n'],
    ['a lone carriage return in a polyline', 'Y 1 1 20 1\r20 20\nP 3 3\n'],
  ];
  for (const [name, text] of ODD) {
    test(`${name}, in a share link, draws what quorl-render draws`, async () => {
      const page = await openPage(session, `#${new URLSearchParams({ d: text })}`);
      await expectCanvasIs(page, text);
      await page.close();
    });
    test(`${name}, in an opened file, draws what quorl-render draws`, async () => {
      const file = path.join(scratch, 'odd.desc');
      fs.writeFileSync(file, text);
      const page = await openPage(session);
      const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('::-p-aria(Open)')]);
      await chooser.accept([file]);
      await page.waitForFunction(() => document.querySelector('[role=status]').textContent.includes('Opened odd.desc'));
      await settled(page);
      await expectCanvasIs(page, text);
      await page.close();
    });
  }
});

describe('any screen', () => {
  async function phone(fragment = '#d=') {
    const page = await session.newPage();
    await page.setViewport({ width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 2 });
    await page.goto(`${session.base}index.html${fragment}`);
    await settled(page);
    return page;
  }
  // The canvas scrolled to the top of the screen, by whole CSS pixels, and
  // where it lies once the scroll has settled.
  const canvasInView = (page) => page.$eval('#canvas', async (c) => {
    scrollTo({ top: Math.round(scrollY + c.getBoundingClientRect().top), behavior: 'instant' });
    await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
    const r = c.getBoundingClientRect();
    return { x: r.left + c.clientLeft, y: r.top + c.clientTop, scale: c.width / c.clientWidth, scrollY };
  });

  test('on a phone a finger drag lays airbrush discs along it and does not scroll', { skip: needs('touches') }, async () => {
    const page = await phone();
    await page.tap('::-p-aria(Airbrush)');
    await settled(page);
    const box = await canvasInView(page);
    const path = Array.from({ length: 8 }, (_, i) => [box.x + 40 + i * 20, box.y + 60 + i * 8]);
    await touchDrag(page, path);
    await settled(page);
    assert.equal(await page.evaluate(() => scrollY), box.scrollY, 'the drag scrolled the page');
    await page.click('::-p-aria(Drawing to descriptor)');
    await settled(page);
    const discs = (await page.$eval('::-p-aria([name="Descriptor"][role="textbox"])', (e) => e.value)).split('\n')
      .filter((line) => line.startsWith('A ')).map((line) => line.split(' ').slice(1).map(Number));
    assert.ok(discs.length >= path.length, `${discs.length} discs for ${path.length} touch positions`);
    // Every disc lies on the finger's path, in grid pixels (size 2).
    for (const [gx, gy] of discs) {
      const near = path.some(([x, y]) => Math.abs(Math.floor((x - box.x) * box.scale / 2) - gx) <= 1 &&
                                         Math.abs(Math.floor((479 - (y - box.y) * box.scale) / 2) - gy) <= 1);
      assert.ok(near, `a disc at (${gx}, ${gy}) is off the finger's path`);
    }
    await page.close();
  });

  test('on a phone a tap is a click', { skip: needs('touches') }, async () => {
    const page = await phone('#p=8&d=');
    const box = await canvasInView(page);
    // The middle of grid pixel (20, 40): a finger is never that precise.
    await page.touchscreen.tap(box.x + (20 * 8 + 4) / box.scale, box.y + (479 - (40 * 8 + 4)) / box.scale);
    await settled(page);
    await expectCanvasIs(page, 'P 20 40', ['--pixel-size=8']);
    await page.close();
  });

  // Everything but the canvas lies within the screen's width.
  for (const [width, height] of [[360, 740], [390, 844], [768, 1024], [1280, 720], [1920, 1080]]) {
    test(`at ${width}x${height} CSS pixels nothing is cut off`, async () => {
      const page = await session.newPage();
      await page.setViewport({ width, height });
      await page.goto(`${session.base}index.html`);
      await settled(page);
      const cut = await page.evaluate(() => {
        const found = [];
        if (document.documentElement.scrollWidth > innerWidth) found.push(`page ${document.documentElement.scrollWidth} wide`);
        for (const e of document.querySelectorAll('button, select, input, label, textarea, p, h1, h2, dl, output, legend')) {
          const r = e.getBoundingClientRect();
          if (r.width === 0 || e.closest('[hidden]')) continue;
          if (r.left < 0 || r.right > innerWidth + 0.5) found.push(`${e.tagName} "${(e.textContent || e.id).trim().slice(0, 30)}" spans ${r.left}..${r.right}`);
        }
        return found;
      });
      assert.deepEqual(cut, []);
      await page.close();
    });
  }

  test('from 1280 CSS pixels wide, the canvas and the Reason panel are seen together', async () => {
    const page = await session.newPage();
    await page.setViewport({ width: 1280, height: 650 });
    await page.goto(`${session.base}index.html`);
    await settled(page);
    const seen = await page.evaluate(() => {
      const within = (id) => {
        const r = document.getElementById(id).getBoundingClientRect();
        return r.top >= 0 && r.bottom <= innerHeight && r.left >= 0 && r.right <= innerWidth;
      };
      const canvas = document.getElementById('canvas').getBoundingClientRect();
      const reason = document.getElementById('reason').getBoundingClientRect();
      return { canvas: within('canvas'), timeline: within('play'), reason: reason.top < innerHeight,
               status: within('status'), keys: within('keys'), beside: reason.left >= canvas.right, try: within('try') };
    });
    assert.deepEqual(seen, { canvas: true, timeline: true, reason: true, status: true, keys: true, beside: true,
                             try: true });
    await page.close();
  });
});

describe('the keyboard alone', () => {
  // From the top of the page: the skip link, then keys on the canvas.
  async function canvasByKeyboard(page) {
    await page.keyboard.press('Tab');
    assert.equal(await focusedName(page), 'Skip to the canvas');
    await page.keyboard.press('Enter');
    assert.equal(await focusedName(page), 'Canvas');
  }
  async function keys(page, list) {
    for (const key of list) {
      if (key.startsWith('Shift+')) {
        await page.keyboard.down('Shift');
        await page.keyboard.press(key.slice(6));
        await page.keyboard.up('Shift');
      } else {
        await page.keyboard.press(key);
      }
    }
  }

  test('a line and a fill drawn with the keyboard cursor are quorl-render\'s pictures', async () => {
    const page = await openPage(session);
    await canvasByKeyboard(page);
    // The cursor starts at (columns / 2, rows / 2): (160, 120).
    await keys(page, ['l', 'Enter', 'Shift+ArrowRight', 'Shift+ArrowRight', 'ArrowUp', 'ArrowUp', 'ArrowUp', 'Enter']);
    assert.match(await statusText(page), /Cursor at grid pixel \(180, 123\)/);
    await keys(page, ['y', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'Enter', 'Shift+ArrowRight', 'Enter',
                      'Shift+ArrowUp', 'Enter', 'Shift+ArrowLeft', 'Enter', 'Shift+ArrowDown', 'Enter',
                      '2', 'f', 'ArrowRight', 'ArrowUp', 'Enter']);
    await settled(page);
    await expectCanvasIs(page, 'L 160 120 180 123\nY 180 120 190 120 190 130 180 130 180 120\nCOLOR 2\nF 181 121\n');
    await page.close();
  });

  test('the cursor stays on the canvas and shows where it is', async () => {
    const page = await openPage(session, '#w=40&h=30&p=8&d=');
    await canvasByKeyboard(page);
    await keys(page, ['Shift+ArrowLeft', 'Shift+ArrowDown', 'ArrowLeft']);
    assert.match(await statusText(page), /Cursor at grid pixel \(0, 0\)/);
    const cursor = await page.$eval('#cursor', (c) => ({ hidden: c.hidden, width: c.style.width }));
    assert.deepEqual(cursor, { hidden: false, width: '8px' });
    await keys(page, ['Enter']);
    await settled(page);
    await expectCanvasIs(page, 'P 0 0', ['--size=40x30', '--pixel-size=8']);
    await page.close();
  });

  test('a control that disables itself hands focus to its partner', async () => {
    const page = await openPage(session, `#d=${encodeURIComponent('L 0 0 300 0')}`);
    // The focus moves once the worker has answered: wait for it, as a
    // person's next key press would come a moment later.
    const focusGoesTo = (name) => page.waitForFunction((name) => {
      const e = document.activeElement;
      return (e.getAttribute('aria-label') || e.textContent.trim()) === name;
    }, { timeout: 5000 }, name);
    const press = async (name) => { await page.focus(`::-p-aria(${name})`); await page.keyboard.press('Enter'); };
    await press('Play');
    await focusGoesTo('Pause');
    await page.keyboard.press('Enter');
    await focusGoesTo('Play');
    await page.keyboard.press('Enter');
    await settled(page);  // played to the end: Pause disabled itself
    assert.equal(await focusedName(page), 'Play');
    await press('To start');
    await focusGoesTo('Step forward');
    await press('To end');
    await focusGoesTo('Step back');
    await page.close();
  });

  test('skip links reach the canvas, the timeline and the descriptor', async () => {
    const page = await openPage(session);
    const reached = [];
    for (let i = 1; i <= 3; ++i) {
      await page.reload();
      await settled(page);
      for (let k = 0; k < i; ++k) await page.keyboard.press('Tab');
      await page.keyboard.press('Enter');
      reached.push(await focusedName(page));
    }
    assert.deepEqual(reached, ['Canvas', 'Timeline', 'Descriptor']);
    await page.close();
  });
});

describe('controls that do what they say', () => {
  test('an example chosen again after its text was edited is put in again', async () => {
    const page = await openPage(session);
    const house = fs.readFileSync(new URL('../../examples/house.desc', import.meta.url), 'utf8');
    const chooseHouse = async () => {
      await page.focus('::-p-aria([name="Example"][role="combobox"])');
      await page.keyboard.press('h');  // the keyboard chooses as a hand does
      await settled(page);
    };
    await chooseHouse();
    assert.equal((await editorState(page)).value, house);
    await page.focus('::-p-aria([name="Descriptor"][role="textbox"])');
    await page.keyboard.down('Control');
    await page.keyboard.press('a');
    await page.keyboard.up('Control');
    await page.keyboard.type('P 1 1\n');
    await settled(page);
    assert.equal(await page.$eval('::-p-aria([name="Example"][role="combobox"])', (s) => s.value), '');
    await chooseHouse();
    assert.equal((await editorState(page)).value, house);
    await expectCanvasIs(page, house);
    await page.close();
  });

  test('Pixel size redraws the descriptor at the new size', async () => {
    const page = await openPage(session, `#d=${encodeURIComponent('COLOR 2\nL 0 0 30 20\nC 40 30 9')}`);
    await page.select('::-p-aria([name="Pixel size"][role="combobox"])', '8');
    await settled(page);
    await expectCanvasIs(page, 'COLOR 2\nL 0 0 30 20\nC 40 30 9', ['--pixel-size=8']);
    await page.select('::-p-aria([name="Pixel size"][role="combobox"])', '2');
    await settled(page);
    await expectCanvasIs(page, 'COLOR 2\nL 0 0 30 20\nC 40 30 9');
    await page.close();
  });

  test('turning the delay off during a delayed fill shows the rest at once; Stop is there meanwhile', async () => {
    const page = await openPage(session);
    await page.click('::-p-aria([name="Delay (5 ms a plot, 50 ms at size 8)"][role="checkbox"])');
    await settled(page);
    await page.focus('::-p-aria(Canvas)');
    await page.keyboard.press('f');
    const pause = await page.$('::-p-aria(Pause)');
    await clickCanvas(page, 300, 200);  // 76,800 plots: over six minutes at the window's pace
    await whenEnabled(page, pause);
    assert.equal(await page.$eval('::-p-aria(Stop)', (b) => b.disabled), false);
    await page.click('::-p-aria([name="Delay (5 ms a plot, 50 ms at size 8)"][role="checkbox"])');
    await settled(page, 5000);
    await expectCanvasIs(page, 'F 150 139');
    assert.equal(await page.$eval('::-p-aria(Stop)', (b) => b.disabled), true);
    await page.close();
  });

  test('Stop during a playback shows the rest', async () => {
    const page = await openPage(session);
    await page.click('::-p-aria([name="Delay (5 ms a plot, 50 ms at size 8)"][role="checkbox"])');
    await settled(page);
    await page.focus('::-p-aria(Canvas)');
    await page.keyboard.press('f');
    const pause = await page.$('::-p-aria(Pause)');
    await clickCanvas(page, 300, 200);
    await whenEnabled(page, pause);  // computed, now played
    await page.click('::-p-aria(Stop)');
    await settled(page, 5000);
    await expectCanvasIs(page, 'F 150 139');
    assert.match(await statusText(page), /Stopped: the rest of the plots are shown/);
    await page.close();
  });

  test('the hover line is right the moment an action ends', async () => {
    const page = await openPage(session);
    await page.focus('::-p-aria(Canvas)');
    await clickCanvas(page, 21, 21);  // the mouse stays where it clicked
    await settled(page);
    assert.equal(await page.$eval('#hover', (p) => p.textContent),
                 '(10, 229): last plotted at plot 1 of 1, by a click at grid (10, 229) (Point)');
    await page.close();
  });
});

describe('a first look that teaches', () => {
  test('a fresh page opens with an example drawn, ready to play, and says what to try', async () => {
    const page = await openPage(session, '');
    const house = fs.readFileSync(new URL('../../examples/house.desc', import.meta.url), 'utf8');
    await expectCanvasIs(page, house);
    assert.equal(await page.$eval('::-p-aria([name="Descriptor"][role="textbox"])', (e) => e.value), house);
    assert.equal(await page.$eval('::-p-aria([name="Descriptor"][role="textbox"])', (e) => e.placeholder), '');
    assert.equal(await page.$eval('::-p-aria(Play)', (b) => b.disabled), false);
    assert.match(await page.$eval('#try', (p) => p.textContent), /^Try this: press Play/);
    await page.click('::-p-aria(Play)');
    await page.waitForFunction(() => Number(document.querySelector('[aria-label="Plot"]').value) > 0);
    await page.close();
  });
});

describe('a locked-down page', () => {
  test('the page works under its own Content-Security-Policy, fetching only from its origin', { skip: needs('preload') }, async () => {
    const page = await session.newPage();
    await page.evaluateOnNewDocument(() => {
      window.violations = [];
      document.addEventListener('securitypolicyviolation', (e) => window.violations.push(`${e.violatedDirective} ${e.blockedURI}`));
    });
    const requests = [], failures = [], errors = [];
    page.on('pageerror', (error) => errors.push(String(error)));
    page.on('request', (request) => requests.push(request.url()));
    page.on('response', (response) => { if (response.status() >= 400) failures.push(`${response.status()} ${response.url()}`); });
    await page.setViewport({ width: 1400, height: 1000 });
    await page.goto(`${session.base}index.html`);
    await settled(page);
    await page.focus('::-p-aria(Canvas)');
    for (const key of ['c']) await page.keyboard.press(key);
    await clickCanvas(page, 100, 100);
    await clickCanvas(page, 140, 100);
    await page.click('::-p-aria(Share link)');
    await page.click('::-p-aria(Play)');
    await sleep(300);
    await page.click('::-p-aria(To end)');
    await settled(page);
    assert.deepEqual(await page.evaluate(() => window.violations), []);
    assert.deepEqual(failures, []);
    // The program itself comes inside its script, as a data: address.
    const elsewhere = requests.filter((url) => !url.startsWith(session.base) && !/^(blob|data):/.test(url));
    assert.deepEqual(elsewhere.map((url) => url.slice(0, 100)), []);
    // Script put into the page by a mistake does not run.
    const ran = await page.evaluate(() => {
      const script = document.createElement('script');
      script.textContent = 'window.injected = true';
      document.head.append(script);
      return window.injected === true;
    });
    assert.equal(ran, false);
    assert.deepEqual(errors, []);
    await page.close();
  });
});
