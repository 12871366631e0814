'use strict';
// Every dashboard tab, drawer and open menu as a user sees it (see lib/screens.js).
const {expect} = require('../fixtures');
const {describeStates, dialogBox, click, steps} = require('../lib/screens');
const {animationsDone} = require('../lib/page-checks');

const tabContent = (text) => (page) => page.locator('#dashboard-content').getByText(text, {exact: true}).first();

// The navigation of the application frame: in the page's side bar, or, on a
// narrow screen, in the drawer its menu button opens.
async function navLink(page, href) {
  const link = page.locator(`a.nav-item[href="${href}"]`).first();
  if (await link.isVisible()) return link.click();
  await page.locator('[data-toggle-nav]').first().click();
  await expect(link).toBeVisible();
  await link.click();
  // The menu closes once a link is chosen: the state is the page after it has.
  await expect(page.locator('wa-page')).not.toHaveAttribute('nav-open', '');
  await expect(link).toBeHidden();
}

async function dashboardTab(page, tab) {
  await navLink(page, `/dashboard?tab=${tab}`);
  await expect(page).toHaveURL(new RegExp(`tab=${tab}$`));
}

const kTabTitles = {transactions: 'Transactions', tokens: 'Tokens', nfts: 'NFTs', activity: 'Activity'};

// An open menu: its trigger clicked where it stands (the pointer moved onto it,
// no scrolling first), the menu's items shown.
const openMenu = (dropdown) => async (page) => {
  await page.locator(`${dropdown} > [slot="trigger"]`).first().hover();
  await page.mouse.down();
  await page.mouse.up();
};
const menuItems = (dropdown) => (page) => page.locator(`${dropdown}[open] > wa-dropdown-item`).first();

const kMenus = [
  ['an Overview token row menu', '/dashboard', '#dashboard-content .token-row wa-dropdown'],
  ['a Tokens row menu', '/dashboard?tab=tokens', '#dashboard-content .tokens-table wa-dropdown'],
  ['an Activity app row menu', '/dashboard?tab=activity', '#dashboard-content .content-grid article wa-dropdown'],
];

// An opened drawer, once it has slid in.
const drawerOpened = (id) => async (page) => {
  await expect(dialogBox(id)(page)).toBeVisible();
  await animationsDone(page);
};

// The history with "Swap" chosen in its type filter.
async function chooseSwap(page) {
  const select = page.locator('wa-select[name="filter-type"]');
  await select.click();
  await page.locator('wa-select[name="filter-type"] wa-option[value="swap"]').click();
  await expect(select).toHaveJSProperty('value', 'swap');
}

describeStates([
  ['dashboard overview', '/dashboard', null, tabContent('Overview')],
  ...Object.entries(kTabTitles).map(([tab, title]) => [
    `dashboard ${tab}`, '/dashboard', (page) => dashboardTab(page, tab), tabContent(title),
  ]),
  ['dashboard transactions with a type filter chosen', '/dashboard?tab=transactions', chooseSwap,
    (page) => page.locator('wa-select[name="filter-type"] [part~="display-input"]')],
  ['dashboard nfts with a card action focused', '/dashboard?tab=nfts',
    (page) => page.locator('.nft-actions wa-button').first().focus(),
    (page) => page.locator('.nft-actions').first()],
  ...['receive', 'send', 'swap'].map((drawer) => [
    `dashboard ${drawer} drawer`, '/dashboard', click(`[data-drawer-open="${drawer}"]`),
    dialogBox(`${drawer}-drawer`),
  ]),
  ...[['send', 'Gas Settings'], ['swap', 'Swap Settings']].map(([drawer, summary]) => [
    `dashboard ${drawer} drawer with its ${summary} open`, '/dashboard',
    steps(click(`[data-drawer-open="${drawer}"]`), drawerOpened(`${drawer}-drawer`),
        click(`#${drawer}-drawer wa-details[summary="${summary}"] [part~="header"]`)),
    (page) => page.locator(`#${drawer}-drawer wa-details[summary="${summary}"] wa-radio-group`),
  ]),
  ...kMenus.map(([name, address, dropdown]) => [name, address, openMenu(dropdown), menuItems(dropdown)]),
  ...[['pay', ':first-child'], ['receive', '.swap-arrow + *']].map(([side, box]) => {
    const dropdown = `#swap-drawer .swap-token-box:is(${box}) wa-dropdown`;
    return [`the swap drawer's ${side} token menu`, '/dashboard',
      steps(click('[data-drawer-open="swap"]'), drawerOpened('swap-drawer'), openMenu(dropdown)),
      menuItems(dropdown)];
  }),
], {viewports: ['phone', 'tablet', 'laptop', 'desktop'], axe: ['phone', 'desktop']});
