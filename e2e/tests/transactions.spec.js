'use strict';
// The dashboard's Transactions tab: the history shows its day groups, totals
// and pagination, and a row's copy button copies that row's hash.
const {test, expect} = require('../fixtures');

const kTab = '/dashboard?tab=transactions';

// The text a Web Awesome element shows inside its shadow root.
function shadowText(locator) {
  return locator.evaluate((el) => (el.shadowRoot ? el.shadowRoot.textContent : el.textContent).trim());
}

test.describe('transactions tab', () => {
  test('shows three day groups, the totals and the pagination', async ({page, harness}) => {
    await harness.open(kTab);
    const content = page.locator('#dashboard-content');

    const groups = content.locator('.date-group');
    await expect(groups).toHaveCount(3);
    await expect(content.locator('.date-group-header h3'))
        .toHaveText(['Today', 'Yesterday', 'January 1, 2026']);
    await expect(content.locator('.date-group-header .tx-count'))
        .toHaveText(['3 transactions', '2 transactions', '4 transactions']);
    for (const [i, rows] of [[0, 3], [1, 2], [2, 4]]) {
      await expect(groups.nth(i).locator('.tx-row')).toHaveCount(rows);
    }

    // The history style block lays a row out in six columns on a wide screen.
    const columns = await groups.first().locator('.tx-row').first()
        .evaluate((el) => getComputedStyle(el).gridTemplateColumns.split(' ').length);
    expect(columns).toBe(6);

    const cards = content.locator('.stats-grid wa-card.stat-card');
    await expect(cards).toHaveCount(4);
    await expect(cards.locator('.wa-caption-xs:first-child'))
        .toHaveText(['Total Received', 'Total Sent', 'Swaps', 'Gas Spent']);
    // The number element formats the plain decimal totals as dollars.
    await expect.poll(() => shadowText(cards.nth(0).locator('wa-format-number'))).toBe('$15,420.50');
    await expect.poll(() => shadowText(cards.nth(3).locator('wa-format-number'))).toBe('$127.45');

    const pagination = content.locator('.pagination');
    await expect(pagination.locator('.pagination-info')).toHaveText('Showing 1-10 of 82 transactions');
    const buttons = pagination.locator('.page-numbers button');
    await expect(buttons).toHaveCount(6);  // previous, 1, 2, 3, 9, next
    await expect(pagination.locator('.page-numbers button.active')).toHaveText('1');
    await expect(buttons.first()).toBeDisabled();
    await expect(buttons.last()).toBeEnabled();
    await expect(pagination.locator('wa-select[name="limit"]')).toHaveJSProperty('value', '10');

    await harness.screenshot('history');
  });

  test('arrives by a tab switch with its own styles', async ({page, harness}) => {
    await harness.open('/dashboard');
    await harness.mark();
    await page.locator('a.nav-item[href="/dashboard?tab=transactions"]:visible').first().click();
    const content = page.locator('#dashboard-content');
    await expect(content.locator('.date-group')).toHaveCount(3);
    expect(await harness.isMarked()).toBe(true);
    await expect(content.locator('style').first()).toBeAttached();
    const columns = await content.locator('.tx-row').first()
        .evaluate((el) => getComputedStyle(el).gridTemplateColumns.split(' ').length);
    expect(columns).toBe(6);
    await expect(content.locator('.pagination-info')).toHaveText('Showing 1-10 of 82 transactions');
  });

  test('hides the asset column on narrower screens', async ({page, harness}) => {
    await page.setViewportSize({width: 1000, height: 800});
    await harness.open(kTab);
    const row = page.locator('#dashboard-content .tx-row').first();
    await expect(row.locator('.tx-asset')).toBeHidden();
    await expect(row.locator('.tx-time')).toBeVisible();
    await page.setViewportSize({width: 800, height: 800});
    await expect(row.locator('.tx-time')).toBeHidden();
    await expect(row.locator('.tx-amount')).toBeVisible();
  });

  test("a row's copy button copies its hash", async ({page, context, baseURL, harness}) => {
    await context.grantPermissions(['clipboard-read', 'clipboard-write'], {origin: baseURL});
    await harness.open(kTab);
    const row = page.locator('#dashboard-content .date-group').nth(1).locator('.tx-row').first();
    const button = row.locator('wa-copy-button');
    await expect(button).toHaveAttribute('value', '0x9f8e7d6c...');
    await button.click();
    await expect.poll(() => page.evaluate(() => navigator.clipboard.readText())).toBe('0x9f8e7d6c...');
  });
});
