'use strict';
// Every dashboard tab and drawer as a user sees it (see lib/screens.js).
const {expect} = require('../fixtures');
const {describeStates, dialogBox, click} = require('../lib/screens');

const tabContent = (text) => (page) => page.locator('#dashboard-content').getByText(text, {exact: true}).first();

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

describeStates([
  ['dashboard overview', '/dashboard', null, tabContent('Overview')],
  ...['transactions', 'tokens', 'nfts', 'activity'].map((tab) => [
    `dashboard ${tab}`, '/dashboard', (page) => dashboardTab(page, tab),
    tabContent({transactions: 'Transactions', tokens: 'Tokens', nfts: 'NFTs', activity: 'Activity'}[tab]),
  ]),
  ...['receive', 'send', 'swap'].map((drawer) => [
    `dashboard ${drawer} drawer`, '/dashboard', click(`[data-drawer-open="${drawer}"]`),
    dialogBox(`${drawer}-drawer`),
  ]),
]);

