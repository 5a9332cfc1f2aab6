// Exercises: a small drawing made at random from a seed, to be predicted
// plot by plot at pixel size 8. The same seed always makes the same
// exercise, so a link that carries it gives a class the same one.
const KINDS = ['shallow line', 'steep line', 'circle', 'polyline', 'rectangle', 'fill'];
// The canvas every exercise is drawn on, whatever canvas it is opened over:
// the window the program opens, at its large pixel size (a grid of 80 by 60
// grid pixels, which the shapes below are made to fit).
export const exerciseCanvas = (facts) => ({ ...facts.window, pixelSize: facts.pixelSizes[facts.pixelSizes.length - 1] });
export function exerciseGrid(facts) {
  const canvas = exerciseCanvas(facts);
  return { cols: canvas.width / canvas.pixelSize, rows: canvas.height / canvas.pixelSize };
}

// A small generator of numbers from a seed (mulberry32).
export function numbersFrom(seed) {
  let a = seed >>> 0;
  return (low, high) => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    const unit = ((t ^ (t >>> 14)) >>> 0) / 4294967296;
    return low + Math.floor(unit * (high - low + 1));
  };
}

// The exercise of a seed: its kind and the descriptor that draws it on the
// exercise's grid.
export function exercise(seed) {
  const pick = numbersFrom(seed);
  const kind = KINDS[pick(0, KINDS.length - 1)];
  const cx = pick(25, 55), cy = pick(20, 40), colour = pick(1, 4);
  const sign = () => (pick(0, 1) ? 1 : -1);
  let text;
  switch (kind) {
    case 'shallow line': case 'steep line': {
      // Any of the eight octants: long along one axis, shorter along the other.
      const long = pick(6, 12), short = pick(1, long - 1);
      const [dx, dy] = kind === 'shallow line' ? [long, short] : [short, long];
      text = `L ${cx} ${cy} ${cx + sign() * dx} ${cy + sign() * dy}`;
      break;
    }
    case 'circle': text = `C ${cx} ${cy} ${pick(3, 8)}`; break;
    case 'polyline': {
      const corners = [[cx, cy]];
      for (let i = 0; i < 2; ++i) {
        const [x, y] = corners[corners.length - 1];
        corners.push([x + sign() * pick(2, 8), y + sign() * pick(2, 8)]);
      }
      text = `Y ${corners.flat().join(' ')}`;
      break;
    }
    case 'rectangle': text = `R ${cx} ${cy} ${cx + pick(2, 5)} ${cy + pick(1, 4)}`; break;
    default: {
      // A closed outline to fill: a square, or a diamond whose diagonal
      // steps the fill, 4-connected, does not pass.
      const r = pick(3, 5);
      const outline = pick(0, 1) ? `Y ${cx - r} ${cy - r} ${cx + r} ${cy - r} ${cx + r} ${cy + r} ${cx - r} ${cy + r} ${cx - r} ${cy - r}`
        : `Y ${cx} ${cy - r} ${cx + r} ${cy} ${cx} ${cy + r} ${cx - r} ${cy} ${cx} ${cy - r}`;
      // Filled in another colour than its outline's, so that the fill shows.
      text = `${outline}\nCOLOR ${(colour % 4) + 1}\nF ${cx} ${cy}`;
    }
  }
  return { seed: seed >>> 0, kind, text: `COLOR ${colour}\n${text}\n` };
}

// A seed no one chose.
export const newSeed = () => (crypto.getRandomValues(new Uint32Array(1))[0]);
