// The shape a plot belongs to (a line's walk, a circle's passes), read from
// the program's own reasons for the plots of its record by the algorithm
// that made it (algorithms/). Nothing here decides a pixel: every value is
// the program's, or the exact geometry it approximates.
import { algorithmOf } from './algorithms/index.js';

// The shape plot k (from 1) belongs to, or null for the tools that make none.
export function shapeAround(rows, k) {
  const index = rows.findIndex((row) => row.i === k - 1);
  if (index < 0) return null;
  const algorithm = algorithmOf(rows[index].words.tool);
  return algorithm && algorithm.shape ? algorithm.shape(rows, index) : null;
}

// Whether plots of the tool make a shape.
export const makesShape = (tool) => Boolean(algorithmOf(tool) && algorithmOf(tool).shape);

// How far plot k lies from the exact shape.
export const distanceOf = (shape, k) => algorithmOf(shape.kind).distanceOf(shape, k);

// How that distance is measured.
export const distanceUnit = (shape) => algorithmOf(shape.kind).distanceUnit;

// The exact shape, as an SVG element's { tag, attributes } through the
// centres of grid pixels: centre(pixel) gives one's, pixelSize their edge.
export const idealShape = (shape, centre, pixelSize) => algorithmOf(shape.kind).ideal(shape, centre, pixelSize);
