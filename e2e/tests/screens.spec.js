'use strict';
// Every page, step, tab, drawer and dialog as a user sees it, at a desktop and
// a phone viewport: a screenshot each in e2e/output/screens/ (the picture the
// harness takes at the end of every test), reached by real
// clicks where a user would click, with what must show on it and what the
// layout must keep (no sideways scrolling, every design token defined).
const {test, expect} = require('../fixtures');

const kViewports = [
  ['desktop', {width: 1400, height: 1000}],
  ['phone', {width: 390, height: 844}],
];

const heading = (text) => (page) => page.getByRole('heading', {name: text, exact: true}).first();
const tabContent = (text) => (page) => page.locator('#dashboard-content').getByText(text, {exact: true}).first();
const panel = (name) => (page) => page.locator(`wa-tab-panel[name="${name}"]`);
const dialogBox = (id) => (page) => page.locator(`#${id} [part~="dialog"]`);

// The navigation of the application frame: in the page's side bar, or, on a
// narrow screen, in the drawer its menu button opens.
async function navLink(page, href) {
  const link = page.locator(`a.nav-item[href="${href}"]`).first();
  if (!(await link.isVisible())) {
    await page.locator('[data-toggle-nav]').first().click();
    await expect(link).toBeVisible();
  }
  await link.click();
}

async function dashboardTab(page, tab) {
  await navLink(page, `/dashboard?tab=${tab}`);
  await expect(page).toHaveURL(new RegExp(`tab=${tab}$`));
}

async function settingsTab(page, name) {
  await page.locator(`wa-tab[panel="${name}"]`).click();
  await expect(page.locator(`wa-tab[panel="${name}"]`)).toHaveAttribute('active', '');
}

const click = (selector) => (page) => page.locator(selector).first().click();
const clickButton = (name) => (page) => page.getByRole('button', {name, exact: true}).click();
const steps = (...actions) => async (page) => {
  for (const act of actions) await act(page);
};

// [shot name, address opened, what a user does then (or null), what must show]
const kShots = [
  ['welcome step 1', '/welcome', null, heading('Welcome to Teyo')],
  ['welcome step 2', '/welcome', clickButton('Learn More'), heading('How Ovel Works')],
  ['welcome step 3', '/welcome', steps(clickButton('Learn More'), clickButton('Get Started')), heading('Ready to Begin?')],

  ['register step 1', '/register', null, heading('Create Your Account')],
  ['register step 2 passkey', '/register/step/2?method=passkey', null, heading('Set Up Face or Fingerprint')],
  ['register step 2 security key', '/register/step/2?method=security-key', null, heading('Set Up Hardware Key')],
  ['register step 2 phone', '/register/step/2?method=qr-code', null, heading('Use Your Phone')],
  ['register step 3', '/register/step/3', null, heading('You\'re All Set')],

  ['login step 1', '/login', null, heading('Welcome Back')],
  ['login qr', '/login/step/qr', null, heading('Use Your Phone')],
  ['login recovery', '/login', clickButton('Can\'t sign in?'), heading('Recover Your Account')],
  ['login success', '/login/step/success', null, heading('You\'re In')],

  ['authorize connect', '/authorize', null, panel('connect')],
  ['authorize sign', '/authorize?type=sign', null, panel('sign')],
  ['authorize transaction', '/authorize?type=transaction', null, panel('transaction')],

  ['dashboard overview', '/dashboard', null, tabContent('Overview')],
  ...['transactions', 'tokens', 'nfts', 'activity'].map((tab) => [
    `dashboard ${tab}`, '/dashboard', (page) => dashboardTab(page, tab),
    tabContent({transactions: 'Transactions', tokens: 'Tokens', nfts: 'NFTs', activity: 'Activity'}[tab]),
  ]),
  ...['receive', 'send', 'swap'].map((drawer) => [
    `dashboard ${drawer} drawer`, '/dashboard', click(`[data-drawer-open="${drawer}"]`),
    dialogBox(`${drawer}-drawer`),
  ]),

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
];

// The design tokens the page's own styles and style attributes name without a
// fallback that the document does not define.
function undefinedTokens() {
  const names = new Set();
  const scan = (text) => {
    for (const m of text.matchAll(/var\(\s*(--wa-[a-z0-9-]+)\s*\)/g)) names.add(m[1]);
  };
  for (const sheet of document.styleSheets) {
    let rules = null;
    try {
      rules = sheet.cssRules;  // the library's own sheets come from elsewhere and stay closed
    } catch {
      continue;
    }
    for (const rule of rules) scan(rule.cssText);
  }
  for (const el of document.querySelectorAll('[style]')) scan(el.getAttribute('style'));
  const root = getComputedStyle(document.documentElement);
  return [...names].filter((n) => root.getPropertyValue(n).trim() === '').sort();
}

for (const [viewportName, viewport] of kViewports) {
  test.describe(`${viewportName} ${viewport.width}x${viewport.height}`, () => {
    test.use({viewport});
    for (const [name, address, action, shows] of kShots) {
      test(name, async ({page, harness}) => {
        await harness.open(address);
        if (action) await action(page);
        const shown = shows(page);
        await expect(shown).toBeVisible();
        // Let a swap or an opening drawer finish before the picture the
        // harness takes at the end (e2e/output/screens/<viewport>--<shot>.png).
        await page.waitForTimeout(350);
        expect(await page.evaluate(undefinedTokens)).toEqual([]);
        const width = await page.evaluate(() => ({
          page: document.documentElement.scrollWidth, view: document.documentElement.clientWidth,
        }));
        expect(width.page, 'the page scrolls sideways').toBeLessThanOrEqual(width.view);
      });
    }
  });
}
