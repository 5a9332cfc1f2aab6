// Which canvases this browser can hold. The program keeps facts.bytesAPixel
// a pixel and the canvas shown 4 more; the timeline keeps facts.bytesAPlot a
// plot, up to facts.mostPlotBytes, and a fill of the whole canvas plots
// every pixel once. A size that would need more than half of the device's
// memory is refused before anything is allocated, rather than met with a
// frozen or crashed tab.
const CANVAS_BYTES_A_PIXEL = 4;
// Where the browser does not say (only Chromium does), a device of 4 GB.
const ASSUMED_GB = 4;

export const bytesFor = (width, height, facts) =>
  width * height * (facts.bytesAPixel + CANVAS_BYTES_A_PIXEL) +
  Math.min(width * height * facts.bytesAPlot, facts.mostPlotBytes);

// fits(width, height): why a canvas of this size cannot be held here; empty
// when it can.
export function sizeCheck(facts) {
  return (width, height) => {
    const need = bytesFor(width, height, facts);
    const device = (navigator.deviceMemory || ASSUMED_GB) * 2 ** 30;
    if (need <= device / 2) return '';
    const gb = (bytes) => (bytes / 2 ** 30).toFixed(1);
    return `A canvas of ${width}×${height} needs about ${gb(need)} GB; this device has about ${gb(device)} GB, ` +
           'too little to hold it.';
  };
}
