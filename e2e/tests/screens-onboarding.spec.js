'use strict';
// Every welcome and registration step as a user sees it (see lib/screens.js).
const {describeStates, heading, click, clickButton, steps} = require('../lib/screens');

describeStates([
  ['welcome step 1', '/welcome', null, heading('Welcome to Teyo')],
  ['welcome step 2', '/welcome', clickButton('Learn More'), heading('How Ovel Works')],
  ['welcome step 3', '/welcome', steps(clickButton('Learn More'), clickButton('Get Started')), heading('Ready to Begin?')],
  // No route serves the scanner: the catch-all's welcome page lands in the step area.
  ['welcome scan QR code', '/welcome/step/3', clickButton('Scan QR Code'),
   (page) => page.locator('#step-content #step-content h1')],

  ['register step 1', '/register', null, heading('Create Your Account')],
  ['register step 1 answered', '/register', null,
   (page) => page.locator('#btn-continue:not([disabled])')],
  ['register step 1 another device', '/register', click('#radio-qr'),
   (page) => page.locator('#btn-continue:not([disabled])[hx-get="/register/step/2?method=qr-code"]')],
  ['register step 2 passkey', '/register/step/2?method=passkey', null, heading('Set Up Face or Fingerprint')],
  ['register step 2 security key', '/register/step/2?method=security-key', null, heading('Set Up Hardware Key')],
  ['register step 2 phone', '/register/step/2?method=qr-code', null, heading('Use Your Phone')],
  ['register step 3', '/register/step/3', null, heading('You\'re All Set')],
  ['register step 3 codes saved', '/register/step/3', click('#confirm-saved'),
   (page) => page.locator('#btn-finish:not([disabled])')],
], {viewports: ['phone', 'tablet', 'laptop', 'desktop'], axe: ['phone', 'desktop']});
