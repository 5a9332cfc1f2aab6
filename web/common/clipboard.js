// Onto the clipboard, from inside the click that asked: a text, or a
// promise of one (a link still being compressed). The promise goes in a
// ClipboardItem at once, which every engine accepts while the click's
// activation lasts (WebKit refuses a write after an await); where that is
// missing, the text is written once known, or copied as a selection. A
// promise that fails copies nothing. True when copied.
export async function copyText(text) {
  try {
    if (typeof ClipboardItem === 'function' && navigator.clipboard && navigator.clipboard.write) {
      const blob = Promise.resolve(text).then((t) => new Blob([t], { type: 'text/plain' }));
      await navigator.clipboard.write([new ClipboardItem({ 'text/plain': blob })]);
      return true;
    }
    await navigator.clipboard.writeText(await text);
    return true;
  } catch {
    let value;
    try {
      value = await text;
    } catch {
      return false;
    }
    const scratch = Object.assign(document.createElement('textarea'), { value, readOnly: true });
    scratch.className = 'offscreen';
    document.body.append(scratch);
    scratch.select();
    const done = document.execCommand('copy');
    scratch.remove();
    return done;
  }
}
