'use strict';
// Reads a QR code the page drew, as a phone's scanner would: from a
// screenshot of the element (what the user sees, colours and quiet zone
// included), not from the library's own data.
const jsQR = require('jsqr');
const {PNG} = require('./png');

// The text the QR code in `locator` holds, or null when no scanner could read
// it. jsQR is told not to try the inverted image: many phone scanners don't.
async function decodeQR(locator) {
  const png = PNG.decode(await locator.screenshot());
  const code = jsQR(png.data, png.width, png.height, {inversionAttempts: 'dontInvert'});
  return code ? code.data : null;
}

module.exports = {decodeQR};
