// The tools, colours, pixel size, delay, Clear, Undo and Redo: each presses
// the window's key or asks the program, and shows the program's state.
import { $ } from '../common/dom.js';
import { undoKey } from '../common/keys.js';

// pressKey(key): a key of the window. act(message): an action for the
// program; check(pixelSize): the descriptor checked at a pixel size.
// state(): the program's state. size: the canvas's. delayOff(): the delay
// is being switched off.
export function createToolbar({ pressKey, act, check, state, size, delayOff }) {
  const pixelSize = $('pixel-size'), delay = $('delay');

  for (const button of document.querySelectorAll('#tools button, #colours button'))
    button.addEventListener('click', () => pressKey(button.dataset.key));
  // Unlike the key B, which clears, the control redraws the descriptor at
  // the new size, as a resize would.
  pixelSize.addEventListener('change', () => {
    const chosen = Number(pixelSize.value);
    if (chosen === state().pixelSize) return;
    act({ type: 'pixelSize', pixelSize: chosen });
    check(chosen);
  });
  delay.addEventListener('change', () => {
    if (!delay.checked) delayOff();
    if (delay.checked !== state().delay) pressKey('d');
  });
  $('clear').addEventListener('click', () => pressKey('x'));

  const undo = () => act({ type: 'undo', width: size.width, height: size.height });
  const redo = () => act({ type: 'redo', width: size.width, height: size.height });
  $('undo').addEventListener('click', undo);
  $('redo').addEventListener('click', redo);
  // Anywhere but in a text field, which has its own.
  addEventListener('keydown', (event) => {
    const which = undoKey(event);
    if (!which || (event.target.closest && event.target.closest('input, textarea, select'))) return;
    event.preventDefault();
    if (which === 'undo') undo();
    else redo();
  });

  return {
    // The program's state: the tool and colour pressed, the size and delay set.
    show(state) {
      for (const button of $('tools').children)
        button.setAttribute('aria-pressed', String(button.dataset.mode === state.mode));
      for (const button of $('colours').children)
        button.setAttribute('aria-pressed', String(Number(button.dataset.key) === state.colour));
      pixelSize.value = String(state.pixelSize);
      delay.checked = state.delay;
    },
  };
}
