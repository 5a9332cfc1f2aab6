// The status line: the console's last lines (a long replay prints many) and
// the page's own notes; then, while the program works, that it does; then
// where the keyboard cursor is. A late message hides neither of the last two.
import { $ } from '../common/dom.js';

const line = $('status');
let said = '', working = '', cursor = '';

function render() { line.textContent = [said, working, cursor].filter(Boolean).join('\n'); }

export function say(text) {
  said = text.split('\n').slice(-4).join('\n');
  render();
}

export function sayWorking(text) {
  working = text;
  render();
}

export function sayCursor(text) {
  cursor = text;
  render();
}
