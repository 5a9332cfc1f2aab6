// Layers above the canvas (the plot marker, the keyboard cursor): outlines
// of grid pixels, never a change of the canvas's own pixels.
export function outline(element, canvas, x, y, pixelSize) {
  const scale = canvas.clientWidth / canvas.width, size = pixelSize * scale;
  Object.assign(element.style, {
    left: `${canvas.offsetLeft + canvas.clientLeft + x * pixelSize * scale}px`,
    top: `${canvas.offsetTop + canvas.clientTop + (canvas.height - (y + 1) * pixelSize) * scale}px`,
    width: `${size}px`, height: `${size}px`,
  });
  element.hidden = false;
}
