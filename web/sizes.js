// Which canvases this browser can hold. The program keeps 3 bytes a pixel
// and the canvas shown 4; a size that would need more than half of the
// device's memory is refused before anything is allocated, rather than met
// with a frozen or crashed tab.
const BYTES_A_PIXEL = 7;

// Why a canvas of this size cannot be held here; empty when it can.
export function fitsInThisBrowser(width, height) {
  const need = width * height * BYTES_A_PIXEL;
  const device = (navigator.deviceMemory || 4) * 2 ** 30;
  if (need <= device / 2) return '';
  const gb = (bytes) => (bytes / 2 ** 30).toFixed(1);
  return `A canvas of ${width}×${height} needs about ${gb(need)} GB; this device has about ${gb(device)} GB, ` +
         'too little to hold it.';
}
