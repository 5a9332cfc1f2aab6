// Share link and the embed code: a link to the canvas as it is, put on the
// clipboard from inside the click (some engines refuse it after an await)
// and shown in the Link field to copy by hand.
import { copyText } from '../common/clipboard.js';
import { $ } from '../common/dom.js';
import { linkFor, LONGEST_LINK } from './share.js';

// work, editor, layout: what the canvas holds. exercise(): the exercise the
// editor holds, or null. predict(): whether Predict is on; graded(): the
// exercise is graded. say: the status line.
// mine(): a learner's pixels compared with the canvas, carried too.
export function createSharing({ work, editor, layout, exercise, predict, graded = () => false, mine = () => '', say }) {
  // The link opens the canvas as it is: the editor's own text while the
  // canvas is its replay, otherwise the program's descriptor of the canvas.
  async function link() {
    const replay = work.isReplay;
    const text = replay ? editor.text() : await work.recording();
    const shown = exercise();
    const seed = replay && shown && shown.text === text ? shown.seed : null;
    return linkFor({ width: layout.size.width, height: layout.size.height, pixelSize: work.state.pixelSize, text,
                     seed, predict: predict(), graded: predict() && graded(), mine: mine() });
  }

  async function offer(made, what) {
    const field = $('link');
    const checked = made.then((l) => {
      if (l.length > LONGEST_LINK) throw new Error(`${(l.length / 1e6).toFixed(1)} MB`);
      return l;
    });
    const copied = copyText(checked);
    try {
      field.value = await checked;
    } catch (error) {
      field.value = '';
      say(`This drawing makes a link of ${error.message}, longer than browsers open (about ` +
          `${LONGEST_LINK / 1e6} MB): no link was made. Save descriptor keeps it as a file instead.`);
      return;
    }
    field.select();
    say(await copied ? `The ${what} is copied. It is also in the Link field.`
      : `The ${what} is in the Link field: select it and copy it.`);
  }

  $('share').addEventListener('click', () => offer(link(), 'share link'));
  return { link, offer };
}
