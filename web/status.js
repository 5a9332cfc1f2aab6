// The status line: the console's last lines (a long replay prints many) and
// the page's own notes, then where the keyboard cursor is, which a late
// message must not hide.
const line = document.getElementById('status');
let said = '', cursor = '';

function render() { line.textContent = [said, cursor].filter(Boolean).join('\n'); }

export function say(text) {
  said = text.split('\n').slice(-4).join('\n');
  render();
}

export function sayCursor(text) {
  cursor = text;
  render();
}
