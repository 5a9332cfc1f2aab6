// Layers above the canvas (the plot marker, the keyboard cursor): outlines
// of grid pixels, never a change of the canvas's own pixels.
export function outline(element, layout, x, y, pixelSize) {
  place(element, layout, x, y, pixelSize);
  element.hidden = false;
}

// Marks of grid pixels in a layer: one element each, as the layer's children.
export function markAll(layer, layout, points, pixelSize) {
  layer.replaceChildren(...points.map(([x, y]) => {
    const mark = document.createElement('div');
    place(mark, layout, x, y, pixelSize);
    return mark;
  }));
  layer.hidden = points.length === 0;
}

function place(element, layout, x, y, pixelSize) {
  const canvas = layout.canvas, size = layout.size;
  const scale = canvas.clientWidth / size.width, edge = pixelSize * scale;
  Object.assign(element.style, {
    left: `${canvas.offsetLeft + canvas.clientLeft + x * pixelSize * scale}px`,
    top: `${canvas.offsetTop + canvas.clientTop + (size.height - (y + 1) * pixelSize) * scale}px`,
    width: `${edge}px`, height: `${edge}px`,
  });
  element.hidden = false;
}
