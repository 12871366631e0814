'use strict';
// Every sign-in step and approval request as a user sees it (see lib/screens.js).
const {test, expect} = require('../fixtures');
const {describeStates, heading, panel, click, clickButton, steps} = require('../lib/screens');
const {expectNoAxeViolations} = require('../lib/a11y');
const h = require('./ceremony-helpers');
const {holdQRPoll} = require('../lib/qr');

// Everything a pointer can act on here, the keyboard reaches too.
test.use({pointerOnlyCheck: true});

// The QR step is looked at as it stands: its polls wait (see holdQRPoll).
test.beforeEach(({page}) => holdQRPoll(page));

// A choice of the recovery radios, as a user makes it.
const recoverBy = (label) => (page) => page.locator('#recovery-method-group wa-radio').filter({hasText: label}).click();
// An approval tab, and the approval's buttons.
const tab = (name) => click(`wa-tab[panel="${name}"]`);
const result = (text) => (page) => page.locator('#auth-content').getByText(text, {exact: true});
// The technical details of a tab, opened by a click: done once the box has finished opening.
const details = (name) => steps(tab(name), async (page) => {
  const box = page.locator(`wa-tab-panel[name="${name}"] wa-details`);
  const opened = box.evaluate((el) => new Promise((resolve) => el.addEventListener('wa-after-show', resolve, {once: true})));
  await box.click();
  await opened;
});

describeStates([
  ['login step 1', '/login', null, heading('Welcome Back')],
  ['login step 1 card chosen', '/login', click('#method-qr-code'), (page) => page.locator('#method-qr-code.selected')],
  ['login qr', '/login/step/qr', null, heading('Use Your Phone')],
  ['login recovery', '/login', clickButton('Can\'t sign in?'), heading('Recover Your Account')],
  ['login recovery phone', '/login/step/recovery', recoverBy('Phone'), (page) => page.locator('#recovery-qr-form wa-qr-code')],
  ['login success', '/login/step/success', null, heading('You\'re In')],

  ['authorize connect', '/authorize', null, panel('connect')],
  ['authorize sign', '/authorize?type=sign', null, panel('sign')],
  ['authorize sign details', '/authorize?type=sign', details('sign'), (page) => page.locator('wa-tab-panel[name="sign"] .raw-data-content')],
  ['authorize transaction', '/authorize?type=transaction', null, panel('transaction')],
  ['authorize transaction details', '/authorize?type=transaction', details('transaction'),
   (page) => page.locator('wa-tab-panel[name="transaction"] .raw-data-content')],
  ['authorize connected', '/authorize', click('#approve-btn'), result('Connected')],
  ['authorize signed', '/authorize?type=sign', click('#approve-btn'), result('Signed')],
  ['authorize sent', '/authorize?type=transaction', click('#approve-btn'), result('Sent')],
  ['authorize cancelled', '/authorize', click('#deny-btn'), result('Cancelled')],
], {viewports: ['phone', 'tablet', 'laptop', 'desktop'], axe: ['phone', 'desktop']});

// One of each kind of page, for the checks beyond the screen states.
const kPages = [
  ['login step 1', '/login', null],
  ['login qr', '/login/step/qr', null],
  ['login recovery phone', '/login/step/recovery', recoverBy('Phone')],
  ['login success', '/login/step/success', null],
  ['authorize connect', '/authorize', null],
  ['authorize sign details', '/authorize?type=sign', details('sign')],
  ['authorize transaction details', '/authorize?type=transaction', details('transaction')],
  ['authorize sent', '/authorize?type=transaction', click('#approve-btn')],
];

// The pages ship in the dark scheme; the light one must read as well.
test.describe('light scheme', () => {
  for (const [name, address, action] of kPages) {
    test(name, async ({page, harness}) => {
      await harness.open(address);
      await page.evaluate(() => {
        document.documentElement.classList.remove('wa-dark', 'wa-theme-dark');
        document.documentElement.classList.add('wa-light');
      });
      if (action) await action(page);
      await harness.still();
      await expectNoAxeViolations(page, `${name} in the light scheme`);
    });
  }
});

// The narrowest and widest screens the pages are made for: nothing wider than
// the view, nothing sticking out of the card.
for (const width of [360, 1920]) {
  test.describe(`at ${width} wide`, () => {
    test.use({viewport: {width, height: 900}});
    for (const [name, address, action] of kPages) {
      test(name, async ({page, harness}) => {
        await harness.open(address);
        if (action) await action(page);
        await harness.still();
        expect(await h.scrollsSideways(page), 'the page scrolls sideways').toBe(false);
        expect(await h.overflowsCard(page), 'sticking out of the card').toEqual([]);
      });
    }
  });
}
