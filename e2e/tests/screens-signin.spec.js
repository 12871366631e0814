'use strict';
// Every sign-in step and approval request as a user sees it (see lib/screens.js).
const {describeStates, heading, panel, clickButton} = require('../lib/screens');

describeStates([
  ['login step 1', '/login', null, heading('Welcome Back')],
  ['login qr', '/login/step/qr', null, heading('Use Your Phone')],
  ['login recovery', '/login', clickButton('Can\'t sign in?'), heading('Recover Your Account')],
  ['login success', '/login/step/success', null, heading('You\'re In')],

  ['authorize connect', '/authorize', null, panel('connect')],
  ['authorize sign', '/authorize?type=sign', null, panel('sign')],
  ['authorize transaction', '/authorize?type=transaction', null, panel('transaction')],
]);
