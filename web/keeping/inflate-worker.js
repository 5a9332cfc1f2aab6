// Unpacks a link's compressed drawing (base64url of deflate) off the page's
// thread, and gives up as soon as it passes the most a link may unpack to.
const fromBase64Url = (text) => {
  const binary = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
  return bytes;
};

// What went wrong, in the page's words: not base64url text, not deflate
// data, or more than the most a link may unpack to.
onmessage = async ({ data: { packed, largest } }) => {
  let bytes;
  try {
    bytes = fromBase64Url(packed);
  } catch {
    postMessage({ error: 'it is not base64url text (letters, digits, - and _)' });
    return;
  }
  try {
    const reader = new Blob([bytes]).stream()
      .pipeThrough(new DecompressionStream('deflate-raw')).getReader();
    const parts = [];
    let size = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      size += value.length;
      if (size > largest) {
        reader.cancel();
        postMessage({ error: `it unpacks to more than ${largest / 1048576} MB` });
        return;
      }
      parts.push(value);
    }
    const whole = new Uint8Array(size);
    let at = 0;
    for (const part of parts) {
      whole.set(part, at);
      at += part.length;
    }
    postMessage({ bytes: whole.buffer }, [whole.buffer]);
  } catch {
    postMessage({ error: 'it is not deflate data, as the page packs a link' });
  }
};
