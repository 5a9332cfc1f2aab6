// Stop, and the line that says the program is working: Stop is there
// whenever anything is being computed or played. A playback is stopped by
// showing the rest; a computation only when it has run long (a quick
// answer still on its way is not one to end), by a fresh program.
import { $ } from '../common/dom.js';
import { say, sayWorking } from './status.js';

const BUSY_AFTER_MS = 1000;

// restart(reason): a fresh program takes over. keepFocus(): the focus
// leaves a control that was disabled.
export function createStop({ program, timeline, restart, keepFocus }) {
  const stop = $('stop');
  let timer = null;
  let said = false;  // the program has been busy long enough to say so

  function showBusy() {
    timer = null;
    said = program.busy;
    if (program.busy) sayWorking('Working... (Stop ends it and starts the program afresh)');
  }

  stop.addEventListener('click', () => {
    if (program.busy && (said || !timeline.playing)) {
      restart('Stopped');
    } else if (timeline.playing) {
      timeline.finish();
      say('Stopped: the rest of the plots are shown.');
    }
  });

  return {
    // The program or the timeline changed.
    changed() {
      stop.disabled = !program.busy && !timeline.playing;
      if (stop.disabled) keepFocus();
      if (program.busy && !timer) timer = setTimeout(showBusy, BUSY_AFTER_MS);
      if (!program.busy) {
        clearTimeout(timer);
        timer = null;
        said = false;
        sayWorking('');
      }
    },
  };
}
