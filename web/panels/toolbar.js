// The tools, colours, pixel size, delay, Clear, Undo and Redo: each presses
// the window's key or asks the program, and shows the program's state. The
// buttons, the choices and their labels are made from the program's facts.
import { $, element } from '../common/dom.js';
import { undoKey } from '../common/keys.js';

const title = (name) => name.charAt(0).toUpperCase() + name.slice(1);

// The palette's colours, each once under the first digit that selects it,
// in the keyboard's order (1 to 9, then 0).
function colourButtons(palette) {
  const seen = new Set(), buttons = [];
  for (const { digit, name } of [...palette.slice(1), palette[0]]) {
    if (seen.has(name)) continue;
    seen.add(name);
    buttons.push(element('button', { type: 'button', className: `swatch ${name}`, textContent: title(name) }));
    buttons[buttons.length - 1].dataset.key = String(digit);
  }
  return buttons;
}

// The controls as the program's facts say: its tools, colours, pixel sizes
// and delays, and the keys' hint.
function makeControls(facts) {
  $('tools').replaceChildren(...facts.tools.map((tool) => {
    const button = element('button', { type: 'button', textContent: tool.title });
    Object.assign(button.dataset, { key: tool.key, mode: tool.name });
    return button;
  }));
  $('colours').replaceChildren(...colourButtons(facts.palette));
  $('pixel-size').replaceChildren(...facts.pixelSizes.map((size) => new Option(String(size), String(size))));
  const [, big] = facts.pixelSizes, [wait, longer] = facts.delayMs;
  $('delay-label').textContent = ` Delay (${wait} ms a plot, ${longer} ms at size ${big})`;
  $('tool-keys').replaceChildren(...facts.tools.flatMap((tool, i) => [
    ...(i ? [', '] : []), element('kbd', { textContent: tool.key.toUpperCase() }), ` ${tool.listed}`]));
}

// pressKey(key): a key of the window. act(message): an action for the
// program; check(pixelSize): the descriptor checked at a pixel size.
// state(): the program's state. size: the canvas's. delayOff(): the delay
// is being switched off. facts: the program's.
export function createToolbar({ pressKey, act, check, state, size, delayOff, facts }) {
  makeControls(facts);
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
