'use strict';
// The settings page in a real browser: tabs switch without requests, the page
// script opens and closes the dialogs, every row action and dialog submit
// sends its request (which the server answers 405) and leaves the page as it
// was, copy buttons copy, and the dashboard links load whole pages.
const {test, expect} = require('../fixtures');

// Counts finished htmx requests, so a test can wait until htmx has handled an
// answer (and the page script has had its say about the swap).
async function countFinishedRequests(page) {
  await page.addInitScript(() => {
    window.__finishedRequests = 0;
    document.addEventListener('htmx:finally:request', () => {
      window.__finishedRequests++;
    });
  });
}

// Every request the page sends under /api/, in order.
function recordAPI(page) {
  const sent = [];
  page.on('request', (request) => {
    const url = new URL(request.url());
    if (!url.pathname.startsWith('/api/')) return;
    sent.push({method: request.method(), path: url.pathname, body: request.postData() || '',
               hx: request.headers()['hx-request']});
  });
  return sent;
}

async function finished(page) {
  return page.evaluate(() => window.__finishedRequests);
}

async function openSettings(page, harness, tab) {
  await countFinishedRequests(page);
  await harness.open(tab ? `/settings?tab=${tab}` : '/settings');
  await harness.mark();
}

// Opens a row's options menu the way the harness can: the trigger element is
// not defined by the npm package, so the click is dispatched on it.
async function openMenu(row) {
  const dropdown = row.locator('wa-dropdown');
  if (await dropdown.evaluate((el) => el.open)) return dropdown;
  await dropdown.locator('wa-icon-button[slot="trigger"]').dispatchEvent('click');
  await expect(dropdown).toHaveJSProperty('open', true);
  return dropdown;
}

// The page is the one loaded: same document, no "Method Not Allowed" anywhere.
async function expectUnchanged(page, harness) {
  expect(await harness.isMarked()).toBe(true);
  expect(await page.content()).not.toContain('Method Not Allowed');
}

const kPanels = ['profile', 'devices', 'oauth', 'notifications', 'emails', 'phones', 'developer'];

test.describe('settings tabs', () => {
  test('the query names the tab; a click switches with no request; reload returns', async (
      {page, harness}) => {
    const requests = [];
    await openSettings(page, harness, 'developer');
    page.on('request', (r) => requests.push(r.url()));

    const group = page.locator('wa-tab-group.settings-tabs');
    await expect(group).toHaveJSProperty('active', 'developer');
    await expect(page.locator('wa-tab-panel[name="developer"]')).toBeVisible();
    await expect(page.locator('wa-tab-panel[name="profile"]')).toBeHidden();
    await expect(page.locator('wa-tab-panel')).toHaveCount(7);
    await expect(page.locator('wa-dialog')).toHaveCount(5);

    for (const name of kPanels) {
      await page.locator(`wa-tab[panel="${name}"]`).click();
      await expect(page.locator(`wa-tab-panel[name="${name}"]`)).toBeVisible();
      for (const other of kPanels.filter((p) => p !== name)) {
        await expect(page.locator(`wa-tab-panel[name="${other}"]`)).toBeHidden();
      }
    }
    expect(requests).toEqual([]);
    expect(new URL(page.url()).search).toBe('?tab=developer');
    expect(await harness.isMarked()).toBe(true);

    await page.locator('wa-tab[panel="emails"]').click();
    await page.reload();
    await harness.settle();
    await expect(group).toHaveJSProperty('active', 'developer');
    await expect(page.locator('wa-tab-panel[name="developer"]')).toBeVisible();
    await expect(page.locator('wa-tab-panel[name="emails"]')).toBeHidden();
  });

  test('no query shows Profile; the icons the free set lacks are exactly two', async (
      {page, harness}) => {
    await openSettings(page, harness);
    await expect(page.locator('wa-tab-panel[name="profile"]')).toBeVisible();
    await expect(page.locator('wa-tab[panel="profile"]')).toHaveAttribute('active', '');
    // The layout highlights Settings in its navigation.
    await expect(page.locator('a.nav-item.active')).toHaveAttribute('href', '/settings');
    for (const name of kPanels) await page.locator(`wa-tab[panel="${name}"]`).click();
    await expect.poll(() => [...harness.standInIcons].sort())
        .toEqual(['solid/shield-check', 'solid/triangle-alert']);
    expect(await harness.undefinedTagsIn()).toEqual(['wa-icon-button', 'wa-menu', 'wa-menu-item']);
  });
});

const kDialogs = [
  {opener: 'add-email-btn', dialog: 'add-email-dialog', tab: 'emails'},
  {opener: 'add-phone-btn', dialog: 'add-phone-dialog', tab: 'phones'},
  {opener: 'add-device-btn', dialog: 'add-device-dialog', tab: 'devices'},
  {opener: 'generate-key-btn', dialog: 'generate-key-dialog', tab: 'developer'},
  {opener: 'add-webhook-btn', dialog: 'add-webhook-dialog', tab: 'developer'},
];

async function openDialogs(page) {
  return page.evaluate(() => [...document.querySelectorAll('wa-dialog')]
                                 .filter((d) => d.open).map((d) => d.id));
}

test.describe('settings dialogs', () => {
  test('each opener opens only its dialog, at its presets', async ({page, harness}) => {
    await openSettings(page, harness);
    for (const {opener, dialog, tab} of kDialogs) {
      await page.locator(`wa-tab[panel="${tab}"]`).click();
      await page.locator(`#${opener}`).click();
      const d = page.locator(`#${dialog}`);
      await expect(d).toHaveJSProperty('open', true);
      expect(await openDialogs(page)).toEqual([dialog]);
      await expect(d.locator('.wa-stack').first()).toBeVisible();
      await harness.screenshot(dialog);
      await d.locator('[data-dialog="close"]').click();
      await expect(d).toHaveJSProperty('open', false);
      await expect(d.locator('.wa-stack').first()).toBeHidden();
    }
    expect(await openDialogs(page)).toEqual([]);

    // Presets.
    await expect(page.locator('#add-email-dialog wa-input[name="email"] input')).toHaveValue('');
    await expect(page.locator('#add-phone-dialog wa-select[name="country-code"]'))
        .toHaveJSProperty('value', '+1');
    await expect(page.locator('#add-phone-dialog wa-input[name="phone"] input')).toHaveValue('');
    for (const name of ['key-name', 'webhook-url', 'webhook-desc']) {
      await expect(page.locator(`wa-dialog wa-input[name="${name}"] input`)).toHaveValue('');
    }
    await expect(page.locator('#generate-key-dialog wa-select[name="key-env"]'))
        .toHaveJSProperty('value', 'test');
    await expect(page.locator('#generate-key-dialog wa-select[name="key-perms"]'))
        .toHaveJSProperty('value', 'full');
    for (const [name, checked] of [['webhook-event-tx', true], ['webhook-event-conn', true],
                                   ['webhook-event-sig', false], ['webhook-event-acct', false]]) {
      await expect(page.locator(`#add-webhook-dialog wa-checkbox[name="${name}"]`))
          .toHaveJSProperty('checked', checked);
    }
    await expectUnchanged(page, harness);
  });

  test("a dialog's Cancel closes that dialog only", async ({page, harness}) => {
    await openSettings(page, harness);
    for (let i = 0; i < kDialogs.length; i++) {
      const under = kDialogs[i];
      const top = kDialogs[(i + 1) % kDialogs.length];
      await page.locator(`wa-tab[panel="${under.tab}"]`).click();
      await page.locator(`#${under.opener}`).click();
      await expect(page.locator(`#${under.dialog}`)).toHaveJSProperty('open', true);
      // A second dialog over the first; its Cancel leaves the first open.
      await page.evaluate((id) => {
        document.getElementById(id).open = true;
      }, top.dialog);
      await expect(page.locator(`#${top.dialog}`)).toHaveJSProperty('open', true);
      await page.locator(`#${top.dialog} [data-dialog="close"]`).click();
      await expect(page.locator(`#${top.dialog}`)).toHaveJSProperty('open', false);
      expect(await openDialogs(page)).toEqual([under.dialog]);
      await page.locator(`#${under.dialog} [data-dialog="close"]`).click();
      await expect(page.locator(`#${under.dialog}`)).toHaveJSProperty('open', false);
    }
  });

  test('Register Device and Use Security Key send nothing', async ({page, harness}) => {
    await openSettings(page, harness, 'devices');
    const requests = [];
    page.on('request', (r) => requests.push(r.url()));
    await page.locator('#add-device-btn').click();
    await expect(page.locator('#add-device-dialog')).toHaveJSProperty('open', true);
    await page.locator('#register-passkey-btn').click();
    await page.locator('#register-security-key-btn').click();
    await page.waitForTimeout(300);
    expect(requests).toEqual([]);
    await expect(page.locator('#add-device-dialog')).toHaveJSProperty('open', true);
    await expectUnchanged(page, harness);
  });

  const kSubmits = [
    {tab: 'emails', opener: 'add-email-btn', dialog: 'add-email-dialog', path: '/api/settings/emails',
     list: '#emails-list', button: 'Send Verification',
     fill: [['wa-input[name="email"]', 'robin@example.org']]},
    {tab: 'phones', opener: 'add-phone-btn', dialog: 'add-phone-dialog', path: '/api/settings/phones',
     list: '#phones-list', button: 'Send Code', fill: [['wa-input[name="phone"]', '5550100']]},
    {tab: 'developer', opener: 'generate-key-btn', dialog: 'generate-key-dialog',
     path: '/api/settings/api-keys', list: '#api-keys-list', button: 'Generate Key',
     fill: [['wa-input[name="key-name"]', 'CI server']]},
    {tab: 'developer', opener: 'add-webhook-btn', dialog: 'add-webhook-dialog',
     path: '/api/settings/webhooks', list: '#webhooks-list', button: 'Create Webhook',
     fill: [['wa-input[name="webhook-url"]', 'https://hooks.example.org/in'],
            ['wa-input[name="webhook-desc"]', 'ci']]},
  ];
  for (const s of kSubmits) {
    test(`${s.dialog} submit posts an empty body and changes nothing`, async ({page, harness}) => {
      harness.expectRequestFailure(s.path, {status: 405});
      await openSettings(page, harness, s.tab);
      const sent = recordAPI(page);
      const list = page.locator(s.list);
      const before = await list.innerHTML();
      await page.locator(`#${s.opener}`).click();
      const dialog = page.locator(`#${s.dialog}`);
      await expect(dialog).toHaveJSProperty('open', true);
      for (const [selector, value] of s.fill) {
        await dialog.locator(`${selector} input`).fill(value);
        await expect(dialog.locator(selector)).toHaveJSProperty('value', value);
      }
      await dialog.locator('wa-button[variant="brand"]', {hasText: s.button}).click();
      await expect.poll(() => finished(page)).toBe(1);
      expect(sent).toEqual([{method: 'POST', path: s.path, body: '', hx: 'true'}]);
      expect(await list.innerHTML()).toBe(before);
      await expect(dialog).toHaveJSProperty('open', true);
      await expectUnchanged(page, harness);
    });
  }
});

test.describe('settings row actions', () => {
  test('device Remove asks first; accepted it sends DELETE and the row stays', async (
      {page, harness}) => {
    harness.expectRequestFailure('/api/devices/dev-2', {status: 405});
    await openSettings(page, harness, 'devices');
    const sent = recordAPI(page);
    const row = page.locator('#device-dev-2');
    const remove = row.locator('wa-dropdown-item', {hasText: 'Remove'});

    const asked = [];
    page.once('dialog', (d) => {
      asked.push(d.message());
      d.dismiss();
    });
    await openMenu(row);
    await remove.click();
    await expect.poll(() => asked).toEqual(['Remove this device?']);
    // A dismissed confirmation ends the request before it is sent.
    await expect.poll(() => finished(page)).toBe(1);
    expect(sent).toEqual([]);

    page.once('dialog', (d) => {
      asked.push(d.message());
      d.accept();
    });
    await openMenu(row);
    await remove.click();
    await expect.poll(() => finished(page)).toBe(2);
    expect(asked).toEqual(['Remove this device?', 'Remove this device?']);
    expect(sent).toEqual([{method: 'DELETE', path: '/api/devices/dev-2', body: '', hx: 'true'}]);
    await expect(row).toBeAttached();
    await expect(page.locator('#devices-list .device-item')).toHaveCount(4);
    await expectUnchanged(page, harness);
  });

  const kDeletes = [
    {tab: 'emails', row: '#email-email-2', item: 'Remove', path: '/api/settings/emails/email-2',
     rows: '#emails-list .contact-item', count: 3},
    {tab: 'phones', row: '#phone-phone-2', item: 'Remove', path: '/api/settings/phones/phone-2',
     rows: '#phones-list .contact-item', count: 2},
    {tab: 'developer', row: '#webhooks-list .webhook-item >> nth=0', item: 'Delete',
     path: '/api/webhooks/wh-1', rows: '#webhooks-list .webhook-item', count: 2},
  ];
  for (const c of kDeletes) {
    test(`${c.path}: DELETE without asking, the row stays`, async ({page, harness}) => {
      harness.expectRequestFailure(c.path, {status: 405});
      await openSettings(page, harness, c.tab);
      const sent = recordAPI(page);
      const asked = [];
      page.on('dialog', (d) => asked.push(d.message()));
      const row = page.locator(c.row);
      await openMenu(row);
      await row.locator('wa-dropdown-item', {hasText: c.item}).click();
      await expect.poll(() => finished(page)).toBe(1);
      expect(asked).toEqual([]);
      expect(sent).toEqual([{method: 'DELETE', path: c.path, body: '', hx: 'true'}]);
      await expect(page.locator(c.rows)).toHaveCount(c.count);
      await expectUnchanged(page, harness);
    });
  }

  test('primary rows: Remove and Set as Primary send nothing, even forced', async (
      {page, harness}) => {
    await openSettings(page, harness, 'emails');
    const sent = recordAPI(page);
    for (const [tab, rowId] of [['emails', '#email-email-1'], ['phones', '#phone-phone-1']]) {
      await page.locator(`wa-tab[panel="${tab}"]`).click();
      const row = page.locator(rowId);
      for (const label of ['Remove', 'Set as Primary']) {
        const item = row.locator('wa-dropdown-item', {hasText: label});
        await expect(item).toHaveAttribute('disabled', '');
        await openMenu(row);
        await item.click({force: true});
        await item.dispatchEvent('click');
      }
    }
    await page.waitForTimeout(300);
    expect(sent).toEqual([]);
    expect(await finished(page)).toBe(0);
    await expect(page.locator('#emails-list .contact-item')).toHaveCount(3);
    await expect(page.locator('#phones-list .contact-item')).toHaveCount(2);
    await expectUnchanged(page, harness);
  });

  const kPosts = [
    {name: 'Resend Verification', tab: 'emails', row: '#email-email-2', item: 'Resend Verification',
     path: '/api/settings/emails/email-2/resend'},
    {name: 'Send Test SMS', tab: 'phones', row: '#phone-phone-2', item: 'Send Test SMS',
     path: '/api/settings/phones/phone-2/test'},
    {name: 'Send Test', tab: 'developer', row: '#webhooks-list .webhook-item >> nth=1',
     item: 'Send Test', path: '/api/webhooks/wh-2/test'},
    {name: 'Revoke', tab: 'oauth', button: '.oauth-client-card >> nth=0 >> wa-button',
     path: '/api/oauth/clients/client-1/revoke'},
    {name: 'Save Preferences', tab: 'notifications',
     button: 'wa-button:has-text("Save Preferences")', path: '/api/settings/notifications'},
  ];
  for (const c of kPosts) {
    test(`${c.name} posts to ${c.path} and changes nothing`, async ({page, harness}) => {
      harness.expectRequestFailure(c.path, {status: 405});
      await openSettings(page, harness, c.tab);
      const sent = recordAPI(page);
      const panel = page.locator(`wa-tab-panel[name="${c.tab}"]`);
      const before = await panel.innerHTML();
      if (c.button) {
        await page.locator(`wa-tab-panel[name="${c.tab}"] ${c.button}`).click();
      } else {
        const row = page.locator(c.row);
        await openMenu(row);
        await row.locator('wa-dropdown-item', {hasText: c.item}).click();
      }
      await expect.poll(() => finished(page)).toBe(1);
      expect(sent).toEqual([{method: 'POST', path: c.path, body: '', hx: 'true'}]);
      // Nothing swapped in: the panel holds what it held (menus may have
      // opened and closed, which changes no element).
      expect(await panel.evaluate((el) => el.querySelectorAll('*').length))
          .toBe(await page.evaluate((html) => {
            const t = document.createElement('template');
            t.innerHTML = html;
            return t.content.querySelectorAll('*').length;
          }, before));
      await expectUnchanged(page, harness);
    });
  }

  for (const how of ['click', 'Space']) {
    test(`tx.incoming switch by ${how}: one POST with its key, only it flips`, async (
        {page, harness}) => {
      harness.expectRequestFailure('/api/settings/notifications', {status: 405});
      await openSettings(page, harness, 'notifications');
      const sent = recordAPI(page);
      const switches = page.locator('wa-tab-panel[name="notifications"] wa-switch');
      const states = () => switches.evaluateAll((els) => els.map((el) => el.checked));
      const before = await states();
      expect(before).toHaveLength(12);
      const target = page.locator('wa-switch[hx-vals*="tx.incoming"]');
      const index = await switches.evaluateAll(
          (els, t) => els.indexOf(document.querySelector(t)), 'wa-switch[hx-vals*="tx.incoming"]');
      if (how === 'click') {
        await target.click();
      } else {
        await target.focus();
        await page.keyboard.press('Space');
      }
      await expect.poll(() => finished(page)).toBe(1);
      await page.waitForTimeout(300);
      expect(sent).toEqual([{method: 'POST', path: '/api/settings/notifications',
                             body: 'key=tx.incoming', hx: 'true'}]);
      const after = await states();
      expect(after[index]).toBe(!before[index]);
      expect(after.filter((_, i) => i !== index)).toEqual(before.filter((_, i) => i !== index));
      await expectUnchanged(page, harness);
    });
  }

  test('Save Changes posts the profile and keeps its label', async ({page, harness}) => {
    harness.expectRequestFailure('/api/settings/profile', {status: 405});
    await openSettings(page, harness);
    const sent = recordAPI(page);
    const save = page.locator('wa-tab-panel[name="profile"] wa-button', {hasText: 'Save Changes'});
    await page.locator('wa-input[name="profile-display-name"] input').fill('Robin Q.');
    await save.click();
    await expect.poll(() => finished(page)).toBe(1);
    expect(sent).toEqual([{method: 'POST', path: '/api/settings/profile', body: '', hx: 'true'}]);
    await expect(save).toHaveText('Save Changes');
    await expectUnchanged(page, harness);
  });
});

test.describe('settings copy buttons and links', () => {
  test('copy buttons copy the client id and the whole sample key', async (
      {page, context, baseURL, harness}) => {
    await context.grantPermissions(['clipboard-read', 'clipboard-write'], {origin: baseURL});
    await openSettings(page, harness, 'developer');
    const clipboard = () => page.evaluate(() => navigator.clipboard.readText());

    await page.locator('.form-row', {hasText: 'Client ID'}).locator('wa-copy-button').click();
    await expect.poll(clipboard).toBe('teyo_client_a1b2c3d4e5f6');

    const keys = page.locator('#api-keys-list .api-key-display');
    await expect(keys).toHaveCount(2);
    for (let i = 0; i < 2; i++) {
      const copy = keys.nth(i).locator('wa-copy-button');
      const full = await copy.getAttribute('value');
      expect(full).toMatch(/^tk_(live|test)_[a-z0-9]{68}$/);
      // The display shows the preview only: prefix, bullets, last four.
      await expect(keys.nth(i).locator('span').first())
          .toHaveText(full.slice(0, 8) + '\u2022'.repeat(24) + full.slice(-4));
      await copy.click();
      await expect.poll(clipboard).toBe(full);
    }
  });

  test('a dashboard link loads its address as a whole page, without HX-Request', async (
      {page, harness}) => {
    await openSettings(page, harness);
    const link = page.locator('a.nav-item[href="/dashboard?tab=overview"]:visible').first();
    const navigation = page.waitForRequest(
        (r) => r.isNavigationRequest() && r.url().endsWith('/dashboard?tab=overview'));
    await link.click();
    const request = await navigation;
    expect(request.headers()['hx-request']).toBeUndefined();
    await page.waitForURL('**/dashboard?tab=overview');
    await harness.settle();
    expect(await harness.isMarked()).toBe(false);
    await expect(page.locator('#dashboard-content')).toBeAttached();
    expect(await page.evaluate(() => document.title)).toBe('Dashboard - Teyo - Teyo Ovel Wallet');
  });
});
