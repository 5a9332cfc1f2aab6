// Sharing: links that carry a drawing in their fragment (nothing is kept on
// a server), descriptor files opened and saved, and downloads.
//
// A link is #w=W&h=H&p=P&d=TEXT, or, when that would be long, &z= and the
// text compressed (deflate, base64url): far larger drawings then fit in
// what a browser opens.

export const MAX_SIDE = 16384;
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
const fromBase64Url = (text) => {
  const binary = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
  return Uint8Array.from(binary, (c) => c.charCodeAt(0));
};

async function deflate(text) {
  const stream = new Blob([new TextEncoder().encode(text)]).stream().pipeThrough(new CompressionStream('deflate-raw'));
  return new Uint8Array(await new Response(stream).arrayBuffer());
}

async function inflate(bytes) {
  const reader = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('deflate-raw')).getReader();
  const parts = [];
  let size = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    size += value.length;
    if (size > LARGEST_TEXT) {
      reader.cancel();
      throw new Error(`it unpacks to more than ${LARGEST_TEXT / 1048576} MB`);
    }
    parts.push(value);
  }
  return new TextDecoder('utf-8', { ignoreBOM: true }).decode(await new Blob(parts).arrayBuffer());
}

// The link for a canvas and a descriptor that redraws it, or for an
// exercise by its seed; predict: the link opens with Predict on.
export async function linkFor({ width, height, pixelSize, text, seed = null, predict = false }) {
  const base = `${location.origin}${location.pathname}#`;
  const size = `w=${width}&h=${height}&p=${pixelSize}${predict ? '&predict=1' : ''}`;
  if (seed !== null) return `${base}${size}&ex=${seed}`;
  const plain = `${base}${size}&${new URLSearchParams({ d: text })}`;
  if (plain.length <= PLAIN_UP_TO) return plain;
  const packed = `${base}${size}&z=${toBase64Url(await deflate(text))}`;
  return packed.length < plain.length ? packed : plain;
}

function sideFrom(text, fallback) {
  const n = Number(text);
  return text !== null && Number.isInteger(n) && n >= 1 && n <= MAX_SIDE ? n : fallback;
}

// What a link's fragment asks for; null when it asks for nothing (no
// fragment, or only a place in the page). Throws when its drawing cannot be
// read.
export async function readLink(fragment) {
  if (!fragment.includes('=')) return null;
  const fields = new URLSearchParams(fragment);
  let text = fields.get('d') || '';
  if (fields.has('z')) text = await inflate(fromBase64Url(fields.get('z')));
  const seed = Number(fields.get('ex'));
  return {
    width: sideFrom(fields.get('w'), 640),
    height: sideFrom(fields.get('h'), 480),
    pixelSize: fields.get('p') === '8' ? 8 : 2,
    text,
    seed: fields.has('ex') && Number.isInteger(seed) && seed >= 0 && seed < 2 ** 32 ? seed : null,
    predict: fields.get('predict') === '1',
  };
}

// A descriptor file's text, as quorl reads the file: a byte-order mark and
// NUL bytes are kept. Null for a file that is not UTF-8 text.
export async function readDescriptorFile(file) {
  const bytes = new Uint8Array(await file.arrayBuffer());
  try {
    return new TextDecoder('utf-8', { fatal: true, ignoreBOM: true }).decode(bytes);
  } catch {
    return null;
  }
}

export function download(blob, name) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(blob);
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 1000);
}
