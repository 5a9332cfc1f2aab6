// Which canvases this browser can hold. The program keeps 3 bytes a pixel
// and the canvas shown 4; the timeline keeps 16 bytes a plot, up to 1 GiB,
// and a fill of the whole canvas plots every pixel once. A size that would
// need more than half of the device's memory is refused before anything is
// allocated, rather than met with a frozen or crashed tab.
const BYTES_A_PIXEL = 7, BYTES_A_PLOT = 16, MOST_TIMELINE = 2 ** 30;
// Where the browser does not say (only Chromium does), a device of 4 GB.
const ASSUMED_GB = 4;

export const bytesFor = (width, height) =>
  width * height * BYTES_A_PIXEL + Math.min(width * height * BYTES_A_PLOT, MOST_TIMELINE);

// Why a canvas of this size cannot be held here; empty when it can.
export function fitsInThisBrowser(width, height) {
  const need = bytesFor(width, height);
  const device = (navigator.deviceMemory || ASSUMED_GB) * 2 ** 30;
  if (need <= device / 2) return '';
  const gb = (bytes) => (bytes / 2 ** 30).toFixed(1);
  return `A canvas of ${width}×${height} needs about ${gb(need)} GB; this device has about ${gb(device)} GB, ` +
         'too little to hold it.';
}
