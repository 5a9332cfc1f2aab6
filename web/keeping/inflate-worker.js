// Unpacks a link's compressed drawing (base64url of deflate) off the page's
// thread, and gives up as soon as it passes the most a link may unpack to.
const fromBase64Url = (text) => {
  const binary = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
  return bytes;
};

onmessage = async ({ data: { packed, largest } }) => {
  try {
    const reader = new Blob([fromBase64Url(packed)]).stream()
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
  } catch (error) {
    postMessage({ error: String((error && error.message) || error) });
  }
};
