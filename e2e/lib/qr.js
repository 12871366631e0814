'use strict';
// Reads a QR code the page drew, as a phone's scanner would: from a
// screenshot of the element (what the user sees, colours and quiet zone
// included), not from the library's own data.
const fs = require('fs');
const path = require('path');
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
// The answer is the server's own, as its kept answers hold it (stored with a
// line break before each tag but the first; see tests/tarnel/golden_lines.h).
function keptAnswer(name) {
  const text = fs.readFileSync(path.join(__dirname, '..', '..', 'tests', 'golden', 'routes', `${name}.txt`), 'utf8');
  const [, status] = text.split('\n', 2);
  const body = text.slice(text.indexOf('\n\n') + 2).replace(/\n</g, '<');
  const [code, ...type] = status.split(' ');
  return {status: Number(code), contentType: type.join(' '), body};
}
const kWaitingAnswer = keptAnswer('login-qr-status-1');
function holdQRPoll(page) {
  return page.route('**/login/qr-status', (route) => route.fulfill(kWaitingAnswer));
}

module.exports = {decodeQR, holdQRPoll};
