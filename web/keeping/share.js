// Links that carry a drawing in their fragment: nothing is kept on a
// server.
//
// A link is #w=W&h=H&p=P&d=TEXT, or, when that would be long, &z= and the
// text compressed (deflate, base64url): far larger drawings then fit in
// what a browser opens.

// Browsers abort the navigation to a longer link (measured: about 2 MB).
export const LONGEST_LINK = 2000000;
const PLAIN_UP_TO = 4000;
// The most a compressed link may unpack to: a link of a few kilobytes must
// not be able to fill the page's memory.
const LARGEST_TEXT = 64 * 1024 * 1024;

const toBase64Url = (bytes) => {
  let binary = '';
  for (let i = 0; i < bytes.length; i += 0x8000) binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
};

async function deflate(text) {
  const stream = new Blob([new TextEncoder().encode(text)]).stream().pipeThrough(new CompressionStream('deflate-raw'));
  return new Uint8Array(await new Response(stream).arrayBuffer());
}

// A compressed drawing is unpacked in a worker of its own, which gives up
// as soon as it passes the limit: a small link that unpacks to gigabytes
// never holds the page.
function inflate(packed) {
  return new Promise((resolve, reject) => {
    const worker = new Worker(new URL('./inflate-worker.js', import.meta.url));
    worker.onmessage = ({ data }) => {
      worker.terminate();
      if (data.error) reject(new Error(data.error));
      else resolve(new TextDecoder('utf-8', { ignoreBOM: true }).decode(data.bytes));
    };
    worker.onerror = (event) => {
      event.preventDefault();
      worker.terminate();
      reject(new Error(event.message || 'it cannot be unpacked'));
    };
    worker.postMessage({ packed, largest: LARGEST_TEXT });
  });
}

// The link for a canvas and a descriptor that redraws it, or for an
// exercise by its seed; predict: the link opens with Predict on; graded:
// as an exercise that shows no answer before it is given; mine: a learner's
// pixels, compared with the drawing as the link opens.
export async function linkFor({ width, height, pixelSize, text, seed = null, predict = false, graded = false, mine = '' }) {
  const base = `${location.origin}${location.pathname}#`;
  const size = `w=${width}&h=${height}&p=${pixelSize}${predict ? '&predict=1' : ''}${graded ? '&graded=1' : ''}`;
  const carried = async (key, value, packedKey, always = false) => {
    if (!value && !always) return '';
    const plain = `&${new URLSearchParams({ [key]: value })}`;
    if (plain.length <= PLAIN_UP_TO) return plain;
    const packed = `&${packedKey}=${toBase64Url(await deflate(value))}`;
    return packed.length < plain.length ? packed : plain;
  };
  const list = await carried('mine', mine, 'minez');
  if (seed !== null) return `${base}${size}&ex=${seed}${list}`;
  return `${base}${size}${await carried('d', text, 'z', true)}${list}`;
}

// What a link may say; anything else in it is named and ignored.
const KEYS = new Set(['w', 'h', 'p', 'd', 'z', 'ex', 'predict', 'graded', 'embed', 'origin', 'mine', 'minez']);
const shown = (value) => (value.length > 40 ? `${value.slice(0, 40)}...` : value);

// The origin an embed tells of its answers (origin=https://courses.example.org),
// as given ('' when none is); one that is not an origin alone is named,
// and the embed then tells no page (teacher/embed.js).
function originField(text, notes) {
  if (text === null) return '';
  let origin = '';
  try { origin = new URL(text).origin; } catch { /* named below */ }
  if (!/^https?:\/\//.test(text) || origin !== text)
    notes.push(`The link's origin=${shown(text)} is not the origin of a web page (such as ` +
               'https://courses.example.org): the page around is told nothing.');
  return text;
}

// Reads a link's fields, naming every value it cannot take and what it
// uses instead. facts: the program's (its largest window side, the window
// it opens, its pixel sizes).
function linkFields(fragment, { maxSide, window, pixelSizes }) {
  const fields = new URLSearchParams(fragment);
  const notes = [];
  for (const key of new Set(fields.keys()))
    if (!KEYS.has(key)) notes.push(`The link's ${shown(key)}=${shown(fields.get(key))} means nothing here: it is ignored.`);
  const value = (key) => {
    const all = fields.getAll(key);
    if (all.length > 1)
      notes.push(`The link gives ${key} ${all.length} times (${all.map((v) => `${key}=${shown(v)}`).join(', ')}): ` +
                 `the first, ${key}=${shown(all[0])}, is used.`);
    return all.length ? all[0] : null;
  };
  // Plain decimal digits only: no sign, no exponent, no hexadecimal. Any
  // number of them is a whole number, however far out of range.
  const integer = (key, low, high, fallback, instead) => {
    const text = value(key);
    if (text === null) return fallback;
    const digits = text.replace(/^0+(?=[0-9])/, '');
    const n = /^[0-9]+$/.test(digits) ? (digits.length > 16 ? Infinity : Number(digits)) : NaN;
    if (Number.isInteger(n) && n >= low && n <= high) return n;
    notes.push(`The link's ${key}=${shown(text)} is ${Number.isNaN(n) ? 'not a whole number' : 'out of range'} ` +
               `(${low} to ${high}): ${instead}.`);
    return fallback;
  };
  const choice = (key, allowed, fallback, instead) => {
    const text = value(key);
    if (text === null || allowed.includes(text)) return text === null ? fallback : text;
    notes.push(`The link's ${key}=${shown(text)} is not ${allowed.join(' or ')}: ${instead}.`);
    return fallback;
  };
  const [small] = pixelSizes;
  return {
    width: integer('w', 1, maxSide, window.width, `the width is ${window.width}`),
    height: integer('h', 1, maxSide, window.height, `the height is ${window.height}`),
    pixelSize: Number(choice('p', pixelSizes.map(String), String(small), `the pixel size is ${small}`)),
    seed: integer('ex', 0, 2 ** 32 - 1, null, 'no exercise is opened'),
    predict: choice('predict', ['0', '1'], '0', 'Predict is off') === '1',
    graded: choice('graded', ['0', '1'], '0', 'the exercise is not graded') === '1',
    embed: choice('embed', ['0', '1'], '0', 'the whole page is shown') === '1',
    origin: originField(value('origin'), notes),
    text: value('d') || '',
    packed: value('z'),
    mine: value('mine') || '',
    minePacked: value('minez'),
    notes,
  };
}

// What a link's fragment asks for; null when it asks for nothing (no
// fragment, or only a place in the page). notes names what it could not
// take. Throws when its drawing cannot be read. facts: the program's.
export async function readLink(fragment, facts) {
  if (!fragment.includes('=')) return null;
  const { packed, minePacked, ...link } = linkFields(fragment, facts);
  if (packed !== null) link.text = await inflate(packed);
  // A learner's list that cannot be read costs the drawing nothing.
  if (minePacked !== null) {
    try {
      link.mine = await inflate(minePacked);
    } catch (error) {
      link.mine = '';
      link.notes.push(`The link's list of pixels (minez=) cannot be read: ${error.message}; nothing is compared.`);
    }
  }
  return link;
}
