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

// The sign-in QR step polls its status every 2 s, and the server lets every
// third poll through, whoever polls: on a shared test server the step may turn
// into the success step at the first poll. A test that looks at the QR step
// itself answers the polls "waiting" instead, so a slow machine sees the same.
const kWaitingAnswer = '<wa-spinner></wa-spinner><p class="wa-caption-s" ' +
                       'style="color: var(--wa-color-neutral-500);">Waiting for your phone...</p>';
function holdQRPoll(page) {
  return page.route('**/login/qr-status', (route) => route.fulfill({body: kWaitingAnswer, contentType: 'text/html'}));
}

module.exports = {decodeQR, holdQRPoll};
