// What a page opens with: a link opens the canvas it was made from, every
// odd value in it is named, and a fresh page opens with an example and a
// suggestion that works when followed to the letter.
import { after, before, describe } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { canvasPixels, clickCanvas, expectCanvasIs, openPage, paste, root, scratch, settled, startBrowser, test } from '../harness.mjs';

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session.close(); });

const statusText = (page) => page.$eval('[role=status]', (s) => s.textContent);

test('a share link opens the same drawing', async () => {
  const page = await openPage(session);
  await page.select('::-p-aria([name="Pixel size"][role="combobox"])', '8');
  await settled(page);
  const text = 'COLOR 2\nR 1 1 20 10\nCOLOR 4\nC 40 30 12\n';
  await paste(page, text);
  await page.click('::-p-aria(Share link)');
  await page.waitForFunction(() => document.querySelector('[aria-label="Link"]').value !== '');
  const link = await page.$eval('::-p-aria([name="Link"][role="textbox"])', (field) => field.value);
  assert.match(link, /#w=640&h=480&p=8&d=/);
  const shared = await session.newPage();
  await shared.goto(link);
  await settled(shared);
  assert.equal(await shared.$eval('::-p-aria([name="Descriptor"][role="textbox"])', (editor) => editor.value), text);
  assert.equal(await shared.$eval('::-p-aria([name="Pixel size"][role="combobox"])', (control) => control.value), '8');
  await expectCanvasIs(shared, text, ['--pixel-size=8']);
  await shared.close();
  await page.close();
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

  test('a compressed link that cannot be read opens a blank page that says why, in the page\'s words', async () => {
    for (const [z, why] of [['bm90LWRlZmxhdGU', 'it is not deflate data, as the page packs a link'],
                            ['%25%25%25', 'it is not base64url text (letters, digits, - and _)']]) {
      const page = await openPage(session, `#w=640&h=480&p=2&z=${z}`);
      assert.ok((await statusText(page)).includes(`The link's drawing cannot be read (${why}): the page opens blank.`),
                await statusText(page));
      await expectCanvasIs(page, '');
      await page.close();
    }
  });

  test('a list of pixels that unpacks to too much is named, and the link\'s drawing kept', async () => {
    const bomb = zlib.deflateRawSync(Buffer.alloc(80 * 1024 * 1024, '0 0\n'), { level: 9 }).toString('base64url');
    const page = await openPage(session, `#w=640&h=480&p=8&d=${encodeURIComponent('L 0 0 10 4')}&minez=${bomb}`);
    assert.match(await statusText(page), /The link's list of pixels \(minez=\) cannot be read: it unpacks to more than 64 MB; nothing is compared\./);
    await expectCanvasIs(page, 'L 0 0 10 4', ['--pixel-size=8']);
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
    await settled(page);
    await page.click('::-p-aria(Share link)');
    await page.waitForFunction(() => document.querySelector('[role=status]').textContent.includes('longer than'));
    const said = await statusText(page);
    assert.match(said, /longer than browsers open .*no link was made\. Save descriptor keeps it as a file/);
    assert.doesNotMatch(said, /copied/);
    assert.equal(await page.$eval('::-p-aria([name="Link"][role="textbox"])', (field) => field.value), '');
    await page.close();
  });
});

describe('every odd link value is named', () => {
  const ODD = [
    ['w=16385&h=100', /w=16385 is out of range \(1 to 16384\): the width is 640/, 640, 100],
    ['w=0x10', /w=0x10 is not a whole number \(1 to 16384\): the width is 640/, 640, 480],
    ['h=1e3', /h=1e3 is not a whole number \(1 to 16384\): the height is 480/, 640, 480],
    ['w=100&w=200', /gives w 2 times \(w=100, w=200\): the first, w=100, is used/, 100, 480],
    ['p=4', /p=4 is not 2 or 8: the pixel size is 2/, 640, 480],
    ['ex=abc', /ex=abc is not a whole number \(0 to 4294967295\): no exercise is opened/, 640, 480],
    ['ex=-1', /ex=-1 is not a whole number \(0 to 4294967295\): no exercise is opened/, 640, 480],
    ['ex=1.5', /ex=1\.5 is not a whole number/, 640, 480],
    ['ex=4294967296', /ex=4294967296 is out of range \(0 to 4294967295\): no exercise is opened/, 640, 480],
    ['w=99999999999999999', /w=99999999999999999 is out of range \(1 to 16384\): the width is 640/, 640, 480],
    ['predict=yes', /predict=yes is not 0 or 1: Predict is off/, 640, 480],
    ['colour=red', /colour=red means nothing here: it is ignored/, 640, 480],
  ];
  for (const [fragment, words, width, height] of ODD) {
    test(`#${fragment}`, async () => {
      const page = await openPage(session, `#${fragment}&d=${encodeURIComponent('P 1 1')}`);
      assert.match(await statusText(page), words);
      assert.equal(await page.evaluate(async () => {
        const canvas = await window.quorlPixels();
        return `${canvas.width}x${canvas.height}`;
      }), `${width}x${height}`);
      await page.close();
    });
  }
});

describe('a first look that teaches', () => {
  test('a fresh page opens with an example drawn, ready to play, and says what to try', async () => {
    const page = await openPage(session, '');
    const house = fs.readFileSync(new URL('../../../examples/house.desc', import.meta.url), 'utf8');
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

test('the first look\'s suggestion, followed to the letter, draws a line and keeps the example', async () => {
  const page = await openPage(session, '');
  const suggestion = await page.$eval('#try', (p) => p.textContent);
  assert.match(suggestion, /press the Line button, then click the canvas twice to draw a line/);
  await page.click('::-p-aria(Line)');
  await clickCanvas(page, 100, 100);
  await clickCanvas(page, 300, 200);
  await settled(page);
  const house = fs.readFileSync(path.join(root, 'examples', 'house.desc'), 'utf8');
  await expectCanvasIs(page, `${house}L 50 189 150 139\n`);
  await page.close();
});
