'use strict';
// Every settings tab, dialog, open row menu and refusal as a user sees it (see
// lib/screens.js), at the four widths, with axe-core judging the phone and the
// desktop.
const {test, expect} = require('../fixtures');
const {describeStates, kViewports, panel, dialogBox, click, steps, undefinedTokens} =
    require('../lib/screens');
const {expectNoAxeViolations} = require('../lib/a11y');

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
// counts as a failed request unless a test expects it, so these states get a
// runner of their own with the same checks.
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

for (const viewportName of kViewportNames) {
  const viewport = kViewports[viewportName];
  test.describe(`${viewportName} ${viewport.width}x${viewport.height}`, () => {
    test.use({viewport});
    for (const [name, tab, path, act] of kRefusals) {
      test(name, async ({page, harness}) => {
        harness.expectRequestFailure(path, {status: 405});
        await harness.open('/settings');
        await settingsTab(page, tab);
        await act(page);
        await expect(page.getByRole('alert')).toBeVisible();
        await harness.still();
        await page.waitForFunction(() => document.getAnimations().every(
            (a) => a.playState !== 'running' || a.effect?.getComputedTiming().iterations === Infinity));
        expect(await page.evaluate(undefinedTokens)).toEqual([]);
        const width = await page.evaluate(() => ({
          page: document.documentElement.scrollWidth, view: document.documentElement.clientWidth,
        }));
        expect(width.page, 'the page scrolls sideways').toBeLessThanOrEqual(width.view);
        if (kAxe.includes(viewportName)) await expectNoAxeViolations(page, `${name} at ${viewportName}`);
      });
    }
  });
}
