// The algorithms the page teaches, one module each (its task, how it works,
// its decision table, its verdict words, its Code panel variables, its
// exercises and builder fields, its ideal shape), in the order of the
// program's tool table. The page's shared modules find an algorithm here by
// the program's name for its tool; adding one is its module and its line here.
import airbrush from './airbrush.js';
import circle from './circle.js';
import ddaLine from './dda-line.js';
import ellipse from './ellipse.js';
import fill from './fill.js';
import line from './line.js';
import point from './point.js';
import polyline from './polyline.js';
import rectangle from './rectangle.js';

export const ALGORITHMS = [point, line, circle, polyline, rectangle, fill, airbrush, ellipse, ddaLine];

// The algorithm of a tool's name (the program's tool= word), or null.
export const algorithmOf = (tool) => ALGORITHMS.find((algorithm) => algorithm.tool === tool) || null;
