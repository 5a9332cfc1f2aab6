// The example chooser. It names an example only while the editor holds it,
// so that choosing it again puts it in again.
import texts from './example-texts.js';
import { $ } from '../common/dom.js';

export const FIRST_EXAMPLE = 'house.desc';

export function createExamples({ putIn }) {
  for (const name of Object.keys(texts).sort()) $('example').append(new Option(name, name));
  // Heard on the document: the chooser is made afresh (show).
  document.addEventListener('change', (event) => {
    if (event.target.id === 'example' && event.target.value) putIn(texts[event.target.value]);
  });

  // Shows name ('' for none). One a script clears is made afresh: WebKit
  // fires no change when the option it had is chosen again after that, so
  // the example would not be put in again.
  function show(name) {
    const chooser = $('example');
    if (name || !chooser.value) {
      chooser.value = name;
      return;
    }
    const fresh = chooser.cloneNode(true);
    fresh.value = '';
    const focused = document.activeElement === chooser;
    chooser.replaceWith(fresh);
    if (focused) fresh.focus();
  }

  return {
    show,
    text: (name) => texts[name] || '',
    // The editor's text is about to be replayed: the chooser still names it?
    replaying(text) {
      const chosen = $('example').value;
      if (chosen && text !== texts[chosen]) show('');
    },
  };
}
