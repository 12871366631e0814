'use strict';
// Every settings tab, dialog, open row menu and refusal as a user sees it (see
// lib/screens.js), at the four widths, with axe-core judging the phone and the
// desktop.
const {test, expect} = require('../fixtures');
const {describeStates, panel, dialogBox, click, steps} = require('../lib/screens');

// Every element a pointer can act on here, the keyboard reaches too.
test.use({pointerOnlyCheck: true});

const kViewportNames = ['phone', 'tablet', 'laptop', 'desktop'];
const kAxe = ['phone', 'desktop'];

async function settingsTab(page, name) {
  await page.locator(`wa-tab[panel="${name}"]`).click();
  await expect(page.locator(`wa-tab[panel="${name}"]`)).toHaveAttribute('active', '');
}

// The row menus: the tab, the row, and an item the open menu shows.
const kMenus = [
  ['devices', '#device-dev-2', 'Remove'],
  ['emails', '#email-email-2', 'Resend Verification'],
  ['phones', '#phone-phone-2', 'Send Test SMS'],
  ['developer', '#webhooks-list .webhook-item:nth-child(2)', 'View Logs'],
];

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
  ...kMenus.map(([tab, row, item]) => [
    `settings ${tab} row menu`, '/settings',
    steps((page) => settingsTab(page, tab), click(`${row} wa-dropdown > [slot="trigger"]`)),
    (page) => page.locator(row).locator('wa-dropdown-item', {hasText: item}),
  ]),
], {viewports: kViewportNames, axe: kAxe});

// A refusal of each kind, shown: the server answers 405, which the harness
// counts as a failed request unless the test expects it.
const kRefusals = [
  ['settings profile save refused', 'profile', '/api/settings/profile',
   (page) => page.locator('wa-tab-panel[name="profile"] wa-button', {hasText: 'Save Changes'}).click()],
  ['settings switch refused', 'notifications', '/api/settings/notifications',
   (page) => page.locator('wa-switch[hx-vals*="tx.incoming"]').click()],
  ['settings row action refused', 'devices', '/api/devices/dev-2', async (page) => {
    page.once('dialog', (d) => d.accept());
    await page.locator('#device-dev-2 wa-dropdown > [slot="trigger"]').click();
    await page.locator('#device-dev-2 wa-dropdown-item', {hasText: 'Remove'}).click();
  }],
  ['settings dialog refused', 'developer', '/api/settings/webhooks', async (page) => {
    await page.locator('#add-webhook-btn').click();
    await page.locator('#add-webhook-dialog wa-button', {hasText: 'Create Webhook'}).click();
  }],
];

describeStates(kRefusals.map(([name, tab, path, act]) => [
  name, '/settings', steps((page) => settingsTab(page, tab), act), (page) => page.getByRole('alert'),
  (harness) => harness.expectRequestFailure(path, {status: 405}),
]), {viewports: kViewportNames, axe: kAxe});
