// Skip links move the focus, not the address: the address is the drawing's.
import { $ } from '../common/dom.js';

export function createSkipLinks({ layout }) {
  for (const link of document.querySelectorAll('.skip a')) {
    link.addEventListener('click', (event) => {
      event.preventDefault();
      (link.hash === '#canvas' ? layout.canvas : $(link.hash.slice(1))).focus();
    });
  }
}
