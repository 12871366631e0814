'use strict';
// Every settings tab and dialog as a user sees it (see lib/screens.js).
const {expect} = require('../fixtures');
const {describeStates, panel, dialogBox, click, steps} = require('../lib/screens');

async function settingsTab(page, name) {
  await page.locator(`wa-tab[panel="${name}"]`).click();
  await expect(page.locator(`wa-tab[panel="${name}"]`)).toHaveAttribute('active', '');
}

describeStates([
  ['settings profile', '/settings', null, panel('profile')],
  ...['devices', 'oauth', 'notifications', 'emails', 'phones', 'developer'].map((name) => [
    `settings ${name}`, '/settings', (page) => settingsTab(page, name), panel(name),
  ]),
  ...[
    ['devices', 'add-device-btn', 'add-device-dialog'],
    ['emails', 'add-email-btn', 'add-email-dialog'],
    ['phones', 'add-phone-btn', 'add-phone-dialog'],
    ['developer', 'generate-key-btn', 'generate-key-dialog'],
    ['developer', 'add-webhook-btn', 'add-webhook-dialog'],
  ].map(([tab, button, dialog]) => [
    `settings ${dialog.replace(/-/g, ' ')}`, '/settings',
    steps((page) => settingsTab(page, tab), click(`#${button}`)), dialogBox(dialog),
  ]),
]);
