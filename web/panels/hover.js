// The hover line: when the last action plotted the grid pixel pointed at
// (by the mouse or the keyboard cursor). One question at a time, about the
// latest pixel.
import { $ } from '../common/dom.js';
import { at } from '../common/words.js';

// upTo(): the plots the line may name are those before it (null for all).
// toolTitle(name): the tool's name as its button says it.
export function createHover({ request, upTo = () => null, toolTitle }) {
  const line = $('hover');
  let pointedAt = null, asking = false;

  // The words for the worker's answer about a grid pixel; limited: only
  // the plots shown so far were asked about.
  function text(h, limited) {
    if (h.i < 0) return `${at(h.gx, h.gy)}: ${limited ? 'not plotted so far' : 'not plotted by the last action'}`;
    const by = h.line > 0 ? `record at line ${h.line}, column ${h.column}` : h.action;
    return `${at(h.gx, h.gy)}: last plotted at plot ${h.i + 1} of ${h.count}, by ${by} (${toolTitle(h.mode)})`;
  }

  async function ask() {
    if (!pointedAt) {
      line.textContent = '';
      return;
    }
    if (asking) return;
    asking = true;
    const asked = pointedAt;
    const limit = upTo();
    const answer = await request({ type: 'hover', gx: asked.gx, gy: asked.gy, ...(limit === null ? {} : { upTo: limit }) });
    asking = false;
    line.textContent = text(answer, limit !== null);
    if (pointedAt && (pointedAt.gx !== asked.gx || pointedAt.gy !== asked.gy)) ask();
  }

  return {
    // The grid pixel pointed at now, or null.
    point(pixel) {
      pointedAt = pixel;
      ask();
    },
    // The timeline changed: the answer may have too.
    ask,
  };
}
