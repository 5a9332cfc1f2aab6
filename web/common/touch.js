// Whether the learner uses a touch screen: the page's texts then speak of
// taps. A touch felt on the canvas settles it, whatever the screen said.
let touching = matchMedia('(pointer: coarse)').matches || navigator.maxTouchPoints > 0;

export const touchScreen = () => touching;
export const clickWord = () => (touching ? 'tap' : 'click');
export function touched() { touching = true; }
