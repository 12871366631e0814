'use strict';
// The application frame's own states as a user sees them (see lib/screens.js):
// the navigation menu open on a narrow screen (the side bar on a wide one)
// and the user menu open, on both pages that use the frame.
const {expect} = require('../fixtures');
const {describeStates} = require('../lib/screens');

// The navigation: in the drawer the menu button opens on a narrow screen,
// in the side bar on a wide one.
async function openNavigation(page) {
  const button = page.getByRole('button', {name: 'Open menu', exact: true});
  if (await button.isVisible()) {
    await button.click();
    await expect(page.locator('wa-page')).toHaveAttribute('nav-open', '');
  }
}
const navigation = (page) => page.locator('a.nav-item[href="/dashboard?tab=transactions"]');
const userMenu = (page) => page.locator('wa-page > [slot="header"] wa-dropdown');

describeStates(['/dashboard', '/settings'].flatMap((address) => [
  [`${address} navigation open`, address, openNavigation, navigation],
  [`${address} user menu open`, address, (page) => page.getByRole('button', {name: 'Teyo Wallet', exact: true}).click(),
   (page) => userMenu(page).locator('wa-dropdown-item[value="logout"]')],
]), {viewports: ['phone', 'tablet', 'laptop', 'desktop'], axe: ['phone', 'desktop']});
