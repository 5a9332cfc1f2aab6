// The timeline's buttons, slider and speed, and its keys on the canvas. A
// button that disables itself hands the keyboard's focus to its partner,
// never to the page's body.
import { $ } from '../common/dom.js';

const PARTNERS = {
  play: 'pause', pause: 'play', 'to-start': 'step-forward', 'to-end': 'step-back',
  'step-back': 'step-forward', 'step-forward': 'step-back',
};

// mayStep(): whether a step forward may show the next plot now (a
// prediction may be due first). reveal(go): a jump ahead (Play, To end,
// the slider moved on), done when nothing is held back, or once the learner
// agrees.
export function createTimelineControls({ timeline, layout, mayStep, reveal = (go) => go() }) {
  const slider = $('plot');

  const stepTo = (k) => timeline.seek(k);
  const play = () => reveal(() => timeline.play());
  const toEnd = () => reveal(() => stepTo(timeline.count));
  const stepForward = () => {
    if (mayStep()) stepTo(timeline.target + 1);
  };
  $('to-start').addEventListener('click', () => stepTo(0));
  $('step-back').addEventListener('click', () => stepTo(timeline.target - 1));
  $('step-forward').addEventListener('click', stepForward);
  $('to-end').addEventListener('click', toEnd);
  $('play').addEventListener('click', play);
  $('pause').addEventListener('click', () => timeline.pause());
  slider.addEventListener('input', () => {
    const k = Number(slider.value);
    if (k <= timeline.target) {
      stepTo(k);
      return;
    }
    slider.value = String(timeline.position);  // back where it was, unless the learner agrees
    reveal(() => stepTo(k));
  });
  $('speed').addEventListener('change', () => timeline.setSpeed(Number($('speed').value)));
  // Chosen before the page's script ran, or kept by the browser across a
  // reload: the program plays at the speed the control shows.
  timeline.speed = Number($('speed').value) || 1;

  // Focus on a button that has just been disabled goes to its partner, or
  // to the canvas when the partner is disabled too.
  function keepFocus() {
    const focused = document.activeElement;
    if (!focused || !focused.disabled) return;
    const partner = PARTNERS[focused.id] && $(PARTNERS[focused.id]);
    (partner && !partner.disabled ? partner : layout.canvas).focus();
  }

  return {
    keys: {
      ',': () => stepTo(timeline.target - 1), '.': stepForward,
      Home: () => stepTo(0), End: toEnd,
      ' ': () => (timeline.playing ? timeline.pause() : play()),
    },
    show(t) {
      slider.max = String(t.count);
      slider.value = String(t.position);
      $('plot-count').textContent = `plot ${t.position} of ${t.count}`;
      $('play').disabled = t.playing || t.count === 0;
      $('pause').disabled = !t.playing;
      $('step-back').disabled = $('to-start').disabled = t.position === 0;
      $('step-forward').disabled = $('to-end').disabled = t.position === t.count;
      keepFocus();
    },
    keepFocus,
  };
}
