'use strict';
// The approval page: the kind picks the tab, a tab click re-labels the approve
// button and changes what it posts, and either answer replaces the whole view.
const {test, expect} = require('../fixtures');
const h = require('./ceremony-helpers');

const kPanels = ['connect', 'sign', 'transaction'];

// What the page shows: the tab the group holds active and the visible panel.
async function shown(page) {
  return page.evaluate(() => {
    const group = document.getElementById('auth-tabs');
    const visible = [...group.querySelectorAll('wa-tab-panel')]
                        .filter((p) => p.checkVisibility())
                        .map((p) => p.getAttribute('name'));
    return {active: group.active, visible};
  });
}

async function approveButton(page) {
  return page.locator('#approve-btn').evaluate((b) => ({
    text: b.textContent,
    icon: b.querySelector('wa-icon[slot="start"]').getAttribute('name'),
    vals: b.getAttribute('hx-vals'),
  }));
}

// Clicks `button` and returns the form body the server received.
async function post(page, button, path) {
  const [request] = await Promise.all([
    page.waitForRequest((r) => r.url().endsWith(path) && r.method() === 'POST'),
    page.locator(button).click(),
  ]);
  return new URLSearchParams(request.postData() || '');
}

async function expectResultOnly(page, heading, caption) {
  const content = page.locator('#auth-content');
  await expect(content.locator('.wa-heading-l')).toHaveText(heading);
  await expect(content.locator('.wa-caption-m')).toHaveText(caption);
  // The answer replaced everything inside auth-content, its footer and buttons included.
  await expect(content.locator('#approve-btn, #deny-btn, footer, wa-tab-group')).toHaveCount(0);
  await expect(content.locator('wa-button')).toHaveText(['Close']);
  await expect(page.locator('#approve-btn, #deny-btn')).toHaveCount(0);
}

test.describe('approval view', () => {
  const kinds = [
    // [query, tab shown, approve label, posted type, result heading, caption]
    ['', 'connect', 'Allow', 'connect', 'Connected', 'You can close this window.'],
    ['?type=sign', 'sign', 'Sign', 'sign', 'Signed', 'You can close this window.'],
    ['?type=transaction', 'transaction', 'Confirm', 'transaction', 'Sent',
     'Transaction ID: 0x8f4a2b1c...'],
    // No tab matches: the group shows its first panel, the kind is posted as it came.
    ['?type=Sign', 'connect', 'Allow', 'Sign', 'Connected', 'You can close this window.'],
  ];
  for (const [query, tab, label, type, heading, caption] of kinds) {
    test(`kind "${query}": tab, panels, label and the approve answer`, async ({page, harness}) => {
      await harness.open(`/authorize${query}`);
      await expect(page).toHaveTitle(/^Authorize - Teyo/);
      expect(await shown(page)).toEqual({active: tab, visible: [tab]});
      await expect(page.locator('#auth-tabs wa-tab-panel')).toHaveCount(3);
      for (const name of kPanels) {
        await expect(page.locator(`wa-tab-panel[name="${name}"]`)).toHaveCount(1);
      }
      const button = await approveButton(page);
      expect(button.text.trim()).toBe(label);
      expect(button.icon).toBe('check');
      expect(JSON.parse(button.vals)).toEqual({type});
      await harness.screenshot('request');

      const form = await post(page, '#approve-btn', '/authorize/approve');
      expect(form.get('type')).toBe(type);
      await expectResultOnly(page, heading, caption);
      await expect(page.locator('#auth-content wa-icon[name="circle-check"]')).toHaveCount(1);
      await page.waitForTimeout(400);  // let the swap's view transition finish for the picture
      await harness.screenshot('result');
    });
  }

  test('a tab click changes the label, the icon and the posted kind', async ({page, harness}) => {
    await harness.open('/authorize');
    const steps = [
      // [tab, label, icon]
      ['sign', 'Sign', 'pen-nib'],
      ['transaction', 'Confirm', 'paper-plane'],
      ['connect', 'Allow', 'link'],
      ['sign', 'Sign', 'pen-nib'],
    ];
    for (const [tab, label, icon] of steps) {
      await page.locator(`wa-tab[panel="${tab}"]`).click();
      await expect.poll(() => shown(page)).toEqual({active: tab, visible: [tab]});
      // Icon and label follow each other directly, with no space between them.
      expect(await approveButton(page)).toEqual({text: label, icon, vals: JSON.stringify({type: tab})});
    }
    const form = await post(page, '#approve-btn', '/authorize/approve');
    expect(form.get('type')).toBe('sign');
    await expectResultOnly(page, 'Signed', 'You can close this window.');
  });

  test('the spinner shows while an answer is on its way', async ({page, harness}) => {
    await harness.open('/authorize?type=transaction');
    await page.locator('wa-tab[panel="sign"]').click();
    await expect.poll(() => shown(page)).toEqual({active: 'sign', visible: ['sign']});
    const gate = await h.holdBack(page, '**/authorize/approve');
    const spinner = page.locator('#htmx-indicator');
    await expect(spinner).toBeHidden();
    await page.locator('#approve-btn').click();
    await gate.requested;
    await expect(spinner).toBeVisible();
    await harness.screenshot('waiting');
    gate.release();
    await expectResultOnly(page, 'Signed', 'You can close this window.');
    await expect(spinner).toBeHidden();
  });

  test('Cancel gives "Cancelled" whatever tab is shown', async ({page, harness}) => {
    await harness.open('/authorize?type=sign');
    await page.locator('wa-tab[panel="transaction"]').click();
    await expect.poll(() => shown(page)).toEqual({active: 'transaction', visible: ['transaction']});
    await post(page, '#deny-btn', '/authorize/deny');
    await expectResultOnly(page, 'Cancelled', 'No access was granted.');
    await expect(page.locator('#auth-content wa-icon[name="circle-x"]')).toHaveCount(1);
    await expect.poll(() => harness.standInIcons.some((i) => i.endsWith('/circle-x'))).toBe(true);
  });

  test('the sign and transaction panels show the request as text', async ({page, harness}) => {
    await harness.open('/authorize?type=sign');
    const preview = page.locator('wa-tab-panel[name="sign"] .tx-preview');
    await expect(preview).toContainText('Welcome to Uniswap!');
    // Its line breaks stay visible: five paragraphs take several lines.
    const lines = await preview.evaluate((el) => {
      const style = getComputedStyle(el);
      return el.scrollHeight / parseFloat(style.lineHeight);
    });
    expect(lines).toBeGreaterThan(5);
    await page.locator('wa-tab[panel="transaction"]').click();
    const panel = page.locator('wa-tab-panel[name="transaction"]');
    await expect(panel.locator('wa-badge')).toHaveText('Waiting');
    await expect(panel.locator('wa-callout[variant="warning"]')).toContainText('Large amount');
    await expect.poll(() => harness.standInIcons.some((i) => i.endsWith('/badge-check'))).toBe(true);
    await expect.poll(() => harness.standInIcons.some((i) => i.endsWith('/triangle-alert')))
        .toBe(true);
    await harness.screenshot('transaction');
  });
});

test.describe('closing the result', () => {
  test('Close shuts a window that a script opened', async ({page, harness}) => {
    await harness.open('/login');
    const [popup] = await Promise.all([
      page.waitForEvent('popup'),
      page.evaluate(() => window.open('/authorize?type=sign', 'approval', 'popup,width=480,height=800')),
    ]);
    await harness.settle(popup);
    await post(popup, '#approve-btn', '/authorize/approve');
    await expectResultOnly(popup, 'Signed', 'You can close this window.');
    await Promise.all([popup.waitForEvent('close'), popup.locator('#auth-content wa-button').click()]);
    expect(popup.isClosed()).toBe(true);
  });

  test('in a tab with two history entries the result stays', async ({page, harness}) => {
    await harness.open('/login');
    h.allowSkippedPageTransition(harness);
    await harness.open('/authorize');
    expect(await page.evaluate(() => history.length)).toBeGreaterThanOrEqual(2);
    await post(page, '#approve-btn', '/authorize/approve');
    await expectResultOnly(page, 'Connected', 'You can close this window.');
    await page.locator('#auth-content wa-button').click();
    await page.waitForTimeout(300);
    expect(page.isClosed()).toBe(false);
    await expect(page.locator('#auth-content .wa-heading-l')).toHaveText('Connected');
  });
});
