// The undo keys, as every engine reports them: Ctrl+Z takes back (Cmd on a
// Mac), Ctrl+Shift+Z or Ctrl+Y does again. 'undo', 'redo' or null.
export function undoKey(event) {
  if (!(event.ctrlKey || event.metaKey) || event.altKey) return null;
  const key = event.key.toLowerCase();
  if (key === 'z') return event.shiftKey ? 'redo' : 'undo';
  if (key === 'y') return 'redo';
  return null;
}
