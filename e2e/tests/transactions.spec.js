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

// Whether two boxes overlap.
function intersect(a, b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

test.describe('history layout at every width', () => {
  for (const width of [390, 768, 1024, 1400]) {
    test(`at ${width}px no row's texts overprint and every address shows whole`, async ({page, harness}) => {
      await page.setViewportSize({width, height: 900});
      await harness.open(kTab);
      const rows = await page.locator('#dashboard-content .tx-row').evaluateAll((els) => els.map((row) => {
        const box = (sel) => {
          const el = row.querySelector(sel);
          return el && el.checkVisibility() ? el.getBoundingClientRect().toJSON() : null;
        };
        const address = row.querySelector('.tx-address');
        const label = row.querySelector('.tx-type-label');
        return {
          title: box('.tx-type-label'), address: box('.tx-address'), amount: box('.tx-amount'),
          icon: box('.tx-icon'), actions: box('.tx-actions'), time: box('.tx-time'), asset: box('.tx-asset'),
          addressCut: address.scrollWidth > address.clientWidth, titleCut: label.scrollWidth > label.clientWidth,
          addressText: address.textContent,
        };
      }));
      expect(rows).toHaveLength(9);
      for (const row of rows) {
        expect(row.title.width, 'the title has a width').toBeGreaterThan(40);
        expect(row.addressCut, `"${row.addressText}" is cut`).toBe(false);
        expect(row.titleCut).toBe(false);
        const shown = ['title', 'address', 'amount', 'icon', 'actions', 'time', 'asset'].filter((k) => row[k]);
        for (const [i, a] of shown.entries()) {
          for (const b of shown.slice(i + 1)) {
            if (a === 'title' && b === 'address') continue;  // one column, one under the other
            expect(intersect(row[a], row[b]), `${a} and ${b} overlap in "${row.addressText}"`).toBe(false);
          }
        }
        expect(intersect(row.title, row.address)).toBe(false);
        // The actions stand beside or under the amount, never under the icon.
        expect(row.actions.left).toBeGreaterThan(row.icon.right);
      }
      expect(await page.evaluate(() => document.documentElement.scrollWidth)).toBeLessThanOrEqual(width);
      await harness.screenshot(`rows-${width}`);
    });
  }

  test('every select and field shows its whole value and placeholder', async ({page, harness}) => {
    for (const width of [390, 1400]) {
      await page.setViewportSize({width, height: 900});
      await harness.open(kTab);
      // Each option of the page-size select, and of the type filter, chosen in turn.
      const limit = page.locator('wa-select[name="limit"]');
      for (const value of ['10', '25', '50', '100']) {
        await limit.evaluate((el, v) => { el.value = v; }, value);
        await expect(limit.locator('[part~="display-input"]')).toHaveValue(`${value} / page`);
        expect(await textFits(limit.locator('[part~="display-input"]'))).toBe(true);
      }
      const fields = page.locator('.filter-bar :is(wa-select, wa-input)');
      for (let i = 0; i < await fields.count(); i++) {
        const inner = fields.nth(i).locator('input:not([aria-hidden="true"]):not([type="hidden"])').first();
        expect(await textFits(inner), `field ${i} at ${width}`).toBe(true);
      }
    }
  });
});

// Whether an input's value, or else its placeholder, fits its box (measured
// in its own font) and a date field's date parts show whole.
function textFits(input) {
  return input.evaluate((el) => {
    if (el.type === 'date') return el.scrollWidth <= el.clientWidth;
    const style = getComputedStyle(el);
    const ctx = document.createElement('canvas').getContext('2d');
    ctx.font = `${style.fontWeight} ${style.fontSize} ${style.fontFamily}`;
    const text = el.value || el.placeholder;
    const room = el.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
    return ctx.measureText(text).width <= room + 0.5;
  });
}

test.describe('filters that can be cleared', () => {
  for (const name of ['filter-type', 'filter-asset', 'filter-account']) {
    test(`${name}: a click on its clear button clears it`, async ({page, harness}) => {
      await harness.open(kTab);
      const select = page.locator(`wa-select[name="${name}"]`);
      await select.click();
      await select.locator('wa-option').nth(1).click();
      const value = () => select.evaluate((el) => el.value || '');
      await expect.poll(value).toBe(await select.locator('wa-option').nth(1).getAttribute('value'));
      const clear = select.locator('[part~="clear-button"]');
      await expect(clear).toBeVisible();
      await harness.screenshot('chosen');
      await clear.click();
      await expect.poll(value).toBe('');
      await expect(select.locator('[part~="display-input"]')).toHaveValue('');
      await expect(clear).toBeHidden();
      const placeholder = await select.getAttribute('placeholder');
      await expect(select.locator('[part~="display-input"]')).toHaveAttribute('placeholder', placeholder);
    });
  }
});
