'use strict';
// The settings page in a real browser, driven by real clicks and key presses:
// tabs switch without requests, the page script opens and closes the dialogs,
// every row menu item, button, switch and dialog submit sends its request
// (which the server answers 405) and then says, beside it, that the change was
// not made, as it does when the server cannot be reached; a refused switch
// returns to its state and says so; a successful answer swaps where each
// request names; every road works by keyboard alone; copy buttons copy, the
// dashboard links load whole pages, and every tab and dialog holds together
// in a wide window and on a phone.
const {test, expect} = require('../fixtures');
const {expectNoAxeViolations} = require('../lib/a11y');
const {installContrast} = require('../lib/contrast');
const {animationsDone} = require('../lib/page-checks');

// Every element a pointer can act on here, the keyboard reaches too.
test.use({pointerOnlyCheck: true});

// Counts finished htmx requests, so a test can wait until htmx has handled an
// answer (and the page script has had its say about it).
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

// The page is the one loaded: same document, no "Method Not Allowed" anywhere.
async function expectUnchanged(page, harness) {
  expect(await harness.isMarked()).toBe(true);
  expect(await page.content()).not.toContain('Method Not Allowed');
}

// The refusal a user sees and a screen reader hears: one alert inside `home`
// with `text`.
async function expectRefused(home, text) {
  const alert = home.getByRole('alert');
  await expect(alert).toHaveCount(1);
  await expect(alert).toHaveText(text);
  await expect(alert).toBeVisible();
}

// A row's options menu, opened by a click on its trigger.
async function openMenuByPointer(row) {
  const dropdown = row.locator('wa-dropdown');
  await dropdown.locator('[slot="trigger"]').click();
  await expect(dropdown).toHaveJSProperty('open', true);
  return dropdown;
}

// A row's options menu, opened by Enter on its trigger: the menu opens with
// its first enabled item focused.
async function openMenuByKeyboard(row) {
  const dropdown = row.locator('wa-dropdown');
  await dropdown.locator('[slot="trigger"]').press('Enter');
  await expect(dropdown).toHaveJSProperty('open', true);
  return dropdown;
}

// The labels the arrow keys visit in an open menu, from the focused item on,
// once round; the focus ends where it started.
async function keyboardRound(page, dropdown) {
  const focusedLabel = () => dropdown.evaluate((el) => {
    const item = el.querySelector('wa-dropdown-item:focus');
    return item ? item.textContent.trim() : null;
  });
  const first = await focusedLabel();
  const seen = [first];
  for (;;) {
    await page.keyboard.press('ArrowDown');
    const label = await focusedLabel();
    if (label === first || seen.length > 10) break;
    seen.push(label);
  }
  return seen;
}

// Moves the focus in an open menu to the item labelled `label` with the arrow
// keys and chooses it with Enter.
async function chooseByKeyboard(page, dropdown, label) {
  const item = dropdown.locator('wa-dropdown-item', {hasText: label});
  for (let i = 0; i < 10 && !(await item.evaluate((el) => el.matches(':focus'))); i++) {
    await page.keyboard.press('ArrowDown');
  }
  await expect(item).toBeFocused();
  await page.keyboard.press('Enter');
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

  test('the arrow keys move between tabs', async ({page, harness}) => {
    await openSettings(page, harness);
    await page.locator('wa-tab[panel="profile"]').focus();
    await page.keyboard.press('ArrowRight');
    await page.keyboard.press('Enter');
    await expect(page.locator('wa-tab-panel[name="devices"]')).toBeVisible();
    await expect(page.locator('wa-tab-panel[name="profile"]')).toBeHidden();
  });

  test('no query shows Profile; every element is defined; one icon needs a stand-in', async (
      {page, harness}) => {
    await openSettings(page, harness);
    await expect(page.locator('wa-tab-panel[name="profile"]')).toBeVisible();
    await expect(page.locator('wa-tab[panel="profile"]')).toHaveAttribute('active', '');
    // The layout highlights Settings in its navigation.
    await expect(page.locator('a.nav-item.active')).toHaveAttribute('href', '/settings');
    for (const name of kPanels) await page.locator(`wa-tab[panel="${name}"]`).click();
    // The glyph the free icon set lacks (the warnings use the release's own
    // triangle-exclamation).
    await expect.poll(() => [...harness.standInIcons].sort()).toEqual(['solid/shield-check']);
    // Every Web Awesome element of the page's own content (tabs and dialogs)
    // is one the release defines.
    expect(await page.locator('main').evaluate((main) => [...main.querySelectorAll('*')]
        .filter((el) => el.localName.startsWith('wa-') && !customElements.get(el.localName))
        .map((el) => el.localName))).toEqual([]);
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
      await d.locator('[data-dialog="close"]').click();
      await expect(d).toHaveJSProperty('open', false);
      await expect(d.locator('.wa-stack').first()).toBeHidden();
    }
    expect(await openDialogs(page)).toEqual([]);

    // Presets.
    await expect(page.locator('#add-phone-dialog wa-select[name="country-code"]'))
        .toHaveJSProperty('value', '+1');
    for (const name of ['email', 'phone', 'key-name', 'webhook-url', 'webhook-desc']) {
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
      // A second dialog over the first. No pointer reaches an opener behind a
      // modal dialog, so this one is opened as the page script opens it.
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
    await page.locator('#add-device-dialog [data-dialog="close"]').click();
    await expect(page.locator('#add-device-dialog')).toHaveJSProperty('open', false);
  });

  const kSubmits = [
    {tab: 'emails', opener: 'add-email-btn', dialog: 'add-email-dialog', path: '/api/settings/emails',
     list: '#emails-list', button: 'Send Verification', failure: "Couldn't add this email address",
     fill: [['wa-input[name="email"]', 'robin@example.org']]},
    {tab: 'phones', opener: 'add-phone-btn', dialog: 'add-phone-dialog', path: '/api/settings/phones',
     list: '#phones-list', button: 'Send Code', failure: "Couldn't add this phone number",
     fill: [['wa-input[name="phone"]', '5550100']]},
    {tab: 'developer', opener: 'generate-key-btn', dialog: 'generate-key-dialog',
     path: '/api/settings/api-keys', list: '#api-keys-list', button: 'Generate Key',
     failure: "Couldn't generate the key", fill: [['wa-input[name="key-name"]', 'CI server']]},
    {tab: 'developer', opener: 'add-webhook-btn', dialog: 'add-webhook-dialog',
     path: '/api/settings/webhooks', list: '#webhooks-list', button: 'Create Webhook',
     failure: "Couldn't create the webhook",
     fill: [['wa-input[name="webhook-url"]', 'https://hooks.example.org/in'],
            ['wa-input[name="webhook-desc"]', 'ci']]},
  ];
  for (const s of kSubmits) {
    test(`${s.dialog} submit posts an empty body; refused, the dialog stays open and says so`, async (
        {page, harness}) => {
      harness.expectRequestFailure(s.path, {status: 405});
      await openSettings(page, harness, s.tab);
      const sent = recordAPI(page);
      const list = page.locator(s.list);
      const before = await list.innerHTML();
      await page.locator(`#${s.opener}`).click();
      const dialog = page.locator(`#${s.dialog}`);
      await expect(dialog).toHaveJSProperty('open', true);
      for (const [selector, value] of s.fill) {
        await dialog.locator(selector).click();
        await page.keyboard.type(value);
        await expect(dialog.locator(selector)).toHaveJSProperty('value', value);
      }
      const submit = dialog.locator('wa-button[variant="brand"]', {hasText: s.button});
      await submit.click();
      await expect.poll(() => finished(page)).toBe(1);
      expect(sent).toEqual([{method: 'POST', path: s.path, body: '', hx: 'true'}]);
      // No script closes a dialog after its submit: it stays open, says the
      // address was not added and keeps what was typed; the list is as it was.
      await expectRefused(dialog, s.failure);
      await expect(dialog).toHaveJSProperty('open', true);
      for (const [selector, value] of s.fill) {
        await expect(dialog.locator(selector)).toHaveJSProperty('value', value);
      }
      expect(await list.innerHTML()).toBe(before);
      await harness.screenshot('refused');
      // A second try is refused again: the message is said anew, not twice.
      await submit.click();
      await expect.poll(() => finished(page)).toBe(2);
      await expectRefused(dialog, s.failure);
      await expectUnchanged(page, harness);
      await dialog.locator('[data-dialog="close"]').click();
      await expect(dialog).toHaveJSProperty('open', false);
    });
  }
});

// The row menu items that send a request, each chosen by pointer and by
// keyboard. Each answer is a 405: the row stays and says what was not done.
const kMenuRequests = [
  {tab: 'devices', row: '#device-dev-2', item: 'Remove', method: 'DELETE',
   path: '/api/devices/dev-2', confirm: 'Remove this device?', failure: "Couldn't remove this device"},
  {tab: 'emails', row: '#email-email-2', item: 'Resend Verification', method: 'POST',
   path: '/api/settings/emails/email-2/resend', failure: "Couldn't resend the verification email"},
  {tab: 'emails', row: '#email-email-2', item: 'Remove', method: 'DELETE',
   path: '/api/settings/emails/email-2', failure: "Couldn't remove this email address"},
  {tab: 'phones', row: '#phone-phone-2', item: 'Send Test SMS', method: 'POST',
   path: '/api/settings/phones/phone-2/test', failure: "Couldn't send the test SMS"},
  {tab: 'phones', row: '#phone-phone-2', item: 'Remove', method: 'DELETE',
   path: '/api/settings/phones/phone-2', failure: "Couldn't remove this phone number"},
  {tab: 'developer', row: '#webhooks-list .webhook-item >> nth=0', item: 'Send Test',
   method: 'POST', path: '/api/webhooks/wh-1/test', failure: "Couldn't send the test event"},
  {tab: 'developer', row: '#webhooks-list .webhook-item >> nth=1', item: 'Delete',
   method: 'DELETE', path: '/api/webhooks/wh-2', failure: "Couldn't delete this webhook"},
];

// Each tab's rows with how many there are, to see that none was removed.
const kRows = {
  devices: ['#devices-list .device-item', 4],
  emails: ['#emails-list .contact-item', 3],
  phones: ['#phones-list .contact-item', 2],
  developer: ['#webhooks-list .webhook-item', 2],
};

// How a menu item is chosen. The dropdown fires no click for a keyboard
// choice; the document shell makes it send what a click sends.
const kWays = ['pointer', 'keyboard'];

test.describe('settings row menus', () => {
  for (const c of kMenuRequests) {
    for (const how of kWays) {
      test(`${c.item} of ${c.row} by ${how}: ${c.method} ${c.path}`, async ({page, harness}) => {
        harness.expectRequestFailure(c.path, {status: 405});
        await openSettings(page, harness, c.tab);
        const sent = recordAPI(page);
        const asked = [];
        page.on('dialog', (d) => {
          asked.push(d.message());
          d.accept();
        });
        const row = page.locator(c.row);
        if (how === 'pointer') {
          const dropdown = await openMenuByPointer(row);
          await dropdown.locator('wa-dropdown-item', {hasText: c.item}).click();
        } else {
          await chooseByKeyboard(page, await openMenuByKeyboard(row), c.item);
        }
        await expect.poll(() => finished(page)).toBe(1);
        expect(sent).toEqual([{method: c.method, path: c.path, body: '', hx: 'true'}]);
        expect(asked).toEqual(c.confirm ? [c.confirm] : []);
        await expect(row.locator('wa-dropdown')).toHaveJSProperty('open', false);
        await expect(row).toBeAttached();
        await expectRefused(row, c.failure);
        await expect(page.locator(kRows[c.tab][0])).toHaveCount(kRows[c.tab][1]);
        await expectUnchanged(page, harness);
      });
    }
  }

  test('a dismissed device Remove sends nothing', async ({page, harness}) => {
    await openSettings(page, harness, 'devices');
    const sent = recordAPI(page);
    const asked = [];
    page.on('dialog', (d) => {
      asked.push(d.message());
      d.dismiss();
    });
    const row = page.locator('#device-dev-3');
    for (const how of kWays) {
      if (how === 'pointer') {
        const dropdown = await openMenuByPointer(row);
        await dropdown.locator('wa-dropdown-item', {hasText: 'Remove'}).click();
      } else {
        await chooseByKeyboard(page, await openMenuByKeyboard(row), 'Remove');
      }
    }
    await expect.poll(() => asked).toEqual(kWays.map(() => 'Remove this device?'));
    // A dismissed confirmation ends the request before it is sent.
    await expect.poll(() => finished(page)).toBe(kWays.length);
    expect(sent).toEqual([]);
    await expect(page.locator('#devices-list .device-item')).toHaveCount(4);
    // Nothing was asked of the server, so nothing was refused.
    await expect(row.getByRole('alert')).toHaveCount(0);
    await expectUnchanged(page, harness);
  });

  // Items with no request, and the items of primary rows, which are disabled:
  // the arrow keys pass the disabled ones by, and neither a click nor a key
  // sends anything.
  const kQuiet = [
    {tab: 'devices', row: '#device-dev-1', keys: ['Rename', 'Remove'], quiet: ['Rename'],
     disabled: []},
    {tab: 'emails', row: '#email-email-1', keys: ['Resend Verification'],
     quiet: [], disabled: ['Set as Primary', 'Remove']},
    {tab: 'emails', row: '#email-email-3', keys: ['Set as Primary', 'Resend Verification', 'Remove'],
     quiet: ['Set as Primary'], disabled: []},
    {tab: 'phones', row: '#phone-phone-1', keys: ['Send Test SMS'], quiet: [],
     disabled: ['Set as Primary', 'Remove']},
    {tab: 'developer', row: '#webhooks-list .webhook-item >> nth=0',
     keys: ['Edit', 'Send Test', 'View Logs', 'Delete'], quiet: ['Edit', 'View Logs'], disabled: []},
  ];
  for (const c of kQuiet) {
    test(`${c.row}: the keys reach ${c.keys.join(', ')}; nothing sends for the rest`, async (
        {page, harness}) => {
      await openSettings(page, harness, c.tab);
      const sent = recordAPI(page);
      const row = page.locator(c.row);
      const dropdown = await openMenuByKeyboard(row);
      expect(await keyboardRound(page, dropdown)).toEqual(c.keys);
      await page.keyboard.press('Escape');
      await expect(dropdown).toHaveJSProperty('open', false);
      for (const label of c.disabled) {
        await expect(row.locator('wa-dropdown-item', {hasText: label})).toHaveAttribute('disabled', '');
      }
      for (const label of [...c.quiet, ...c.disabled]) {
        await openMenuByPointer(row);
        // A disabled item is drawn and under the pointer all the same.
        await row.locator('wa-dropdown-item', {hasText: label}).click({force: true});
        if (await dropdown.evaluate((el) => el.open)) await page.keyboard.press('Escape');
        await expect(dropdown).toHaveJSProperty('open', false);
      }
      for (const label of c.quiet) {
        await chooseByKeyboard(page, await openMenuByKeyboard(row), label);
        await expect(dropdown).toHaveJSProperty('open', false);
      }
      await page.waitForTimeout(300);
      expect(sent).toEqual([]);
      expect(await finished(page)).toBe(0);
      await expect(page.locator(kRows[c.tab][0])).toHaveCount(kRows[c.tab][1]);
      await expectUnchanged(page, harness);
    });
  }
});

test.describe('settings buttons and switches', () => {
  const kPosts = [
    {name: 'Revoke', tab: 'oauth', button: '.oauth-client-card >> nth=0 >> wa-button',
     path: '/api/oauth/clients/client-1/revoke', home: '.oauth-client-card >> nth=0',
     failure: "Couldn't revoke access"},
    {name: 'Save Preferences', tab: 'notifications',
     button: 'wa-button:has-text("Save Preferences")', path: '/api/settings/notifications',
     home: '.wa-cluster:has(> wa-button:has-text("Save Preferences"))',
     failure: "Couldn't save your preferences"},
  ];
  for (const c of kPosts) {
    for (const how of ['click', 'Enter']) {
      test(`${c.name} by ${how} posts to ${c.path}; refused, it says so beside it`, async (
          {page, harness}) => {
        harness.expectRequestFailure(c.path, {status: 405});
        await openSettings(page, harness, c.tab);
        const sent = recordAPI(page);
        const panel = page.locator(`wa-tab-panel[name="${c.tab}"]`);
        const before = await panel.innerHTML();
        const button = page.locator(`wa-tab-panel[name="${c.tab}"] ${c.button}`);
        if (how === 'click') await button.click();
        else await button.press('Enter');
        await expect.poll(() => finished(page)).toBe(1);
        expect(sent).toEqual([{method: 'POST', path: c.path, body: '', hx: 'true'}]);
        const home = page.locator(`wa-tab-panel[name="${c.tab}"] ${c.home}`);
        await expectRefused(home, c.failure);
        // Besides the message, the panel is as it was.
        await home.getByRole('alert').evaluate((el) => el.remove());
        expect(await panel.innerHTML()).toBe(before);
        await expectUnchanged(page, harness);
      });
    }
  }

  for (const how of ['click', 'Space']) {
    test(`tx.incoming switch by ${how}: one POST with its key; refused, it returns`, async (
        {page, harness}) => {
      harness.expectRequestFailure('/api/settings/notifications', {status: 405});
      await openSettings(page, harness, 'notifications');
      const sent = recordAPI(page);
      const switches = page.locator('wa-tab-panel[name="notifications"] wa-switch');
      const states = () => switches.evaluateAll((els) => els.map((el) => el.checked));
      const before = await states();
      expect(before).toHaveLength(12);
      const target = page.locator('wa-switch[hx-vals*="tx.incoming"]');
      await expect(target).toHaveJSProperty('checked', true);
      const toggle = () => how === 'click' ? target.click() : target.press('Space');

      await toggle();
      await expect.poll(() => finished(page)).toBe(1);
      expect(sent).toEqual([{method: 'POST', path: '/api/settings/notifications',
                             body: 'key=tx.incoming', hx: 'true'}]);
      // The server refused: the switch shows its old state again and says
      // so in its row, and no other switch moved.
      await expect(target).toHaveJSProperty('checked', true);
      const row = page.locator('.notification-row', {has: target});
      await expectRefused(row, "Couldn't change this notification: it is still on");
      expect(await states()).toEqual(before);

      // A second try sends again and ends the same way.
      await toggle();
      await expect.poll(() => finished(page)).toBe(2);
      expect(sent).toHaveLength(2);
      await expect(target).toHaveJSProperty('checked', true);
      await expectRefused(row, "Couldn't change this notification: it is still on");
      await page.waitForTimeout(300);
      expect(sent).toHaveLength(2);
      expect(await states()).toEqual(before);
      await expectUnchanged(page, harness);
    });
  }

  test('an unchecked switch refused stays unchecked', async ({page, harness}) => {
    harness.expectRequestFailure('/api/settings/notifications', {status: 405});
    await openSettings(page, harness, 'notifications');
    const sent = recordAPI(page);
    const target = page.locator('wa-switch[hx-vals*="marketing.newsletter"]');
    await expect(target).toHaveJSProperty('checked', false);
    await target.click();
    await expect.poll(() => finished(page)).toBe(1);
    expect(sent.map((s) => s.body)).toEqual(['key=marketing.newsletter']);
    await expect(target).toHaveJSProperty('checked', false);
    await expectRefused(page.locator('.notification-row', {has: target}),
                        "Couldn't change this notification: it is still off");
  });

  test('Save Changes posts the eight profile fields; refused, it says so and keeps them', async (
      {page, harness}) => {
    harness.expectRequestFailure('/api/settings/profile', {status: 405});
    await openSettings(page, harness);
    const sent = recordAPI(page);
    const panel = page.locator('wa-tab-panel[name="profile"]');
    const save = panel.locator('wa-button', {hasText: 'Save Changes'});
    const name = panel.locator('wa-input[name="profile-display-name"]');
    await name.click();
    await page.keyboard.press('ControlOrMeta+A');
    await page.keyboard.type('Robin Q.');
    await panel.locator('wa-input[name="profile-github"]').click();
    await page.keyboard.type('robinq');
    await panel.locator('wa-radio[value="private"]').click();
    await expect(panel.locator('wa-radio-group')).toHaveJSProperty('value', 'private');
    await save.click();
    await expect.poll(() => finished(page)).toBe(1);
    expect(sent).toHaveLength(1);
    expect(sent[0]).toMatchObject({method: 'POST', path: '/api/settings/profile', hx: 'true'});
    const fields = [...new URLSearchParams(sent[0].body)];
    expect(fields.sort()).toEqual([
      ['profile-bio', 'Web3 enthusiast and DeFi explorer. Building on Teyo.'],
      ['profile-discord', ''],
      ['profile-display-name', 'Robin Q.'],
      ['profile-github', 'robinq'],
      ['profile-twitter', ''],
      ['profile-username', 'robinquade'],
      ['profile-visibility', 'private'],
      ['profile-website', 'https://robinquade.example.com'],
    ]);
    await expect(save).toHaveText('Save Changes');
    // Nothing looks saved: the row of buttons says the changes were not
    // saved, and what the user typed and chose stays for another try.
    await expectRefused(save.locator('xpath=..'), "Couldn't save your changes");
    await expect(name).toHaveJSProperty('value', 'Robin Q.');
    await expect(panel.locator('wa-radio-group')).toHaveJSProperty('value', 'private');
    await harness.screenshot('refused');
    await expectUnchanged(page, harness);
  });
});

// Answers every request to `path` (a glob) with `status` and `body`, or
// fails it as an unreachable server would when `status` is 'unreachable'.
async function answer(page, path, status, body = '') {
  await page.unroute(path);
  await page.route(path, (route) => status === 'unreachable'
      ? route.abort('connectionrefused')
      : route.fulfill({status, contentType: 'text/html; charset=utf-8', body}));
}

// One settings action of each kind, as a user starts it with the pointer.
const kKinds = {
  'a form save': {
    tab: 'profile', path: '/api/settings/profile', failure: "Couldn't save your changes",
    home: (page) => page.locator('wa-tab-panel[name="profile"] .wa-cluster:has(> wa-button[hx-post])'),
    act: (page) => page.locator('wa-tab-panel[name="profile"] wa-button', {hasText: 'Save Changes'})
        .click(),
  },
  'a row action': {
    tab: 'oauth', path: '/api/oauth/clients/client-1/revoke', failure: "Couldn't revoke access",
    home: (page) => page.locator('.oauth-client-card').first(),
    act: (page) => page.locator('.oauth-client-card').first().locator('wa-button').click(),
  },
  'a switch': {
    tab: 'notifications', path: '/api/settings/notifications',
    failure: "Couldn't change this notification: it is still on",
    home: (page) => page.locator('.notification-row:has(wa-switch[hx-vals*="tx.incoming"])'),
    act: (page) => page.locator('wa-switch[hx-vals*="tx.incoming"]').click(),
  },
  'a dialog': {
    tab: 'emails', path: '/api/settings/emails', failure: "Couldn't add this email address",
    home: (page) => page.locator('#add-email-dialog'),
    act: async (page) => {
      await page.locator('#add-email-btn').click();
      await expect(page.locator('#add-email-dialog')).toHaveJSProperty('open', true);
      await page.locator('#add-email-dialog wa-button', {hasText: 'Send Verification'}).click();
    },
  },
};

test.describe('settings refusals and answers', () => {
  for (const [kind, k] of Object.entries(kKinds)) {
    test(`${kind}: with the server unreachable it says so as for a refusal`, async (
        {page, harness}) => {
      harness.expectRequestFailure(k.path);
      harness.expectConsoleError(/htmx:error/);
      await openSettings(page, harness, k.tab);
      await answer(page, `**${k.path}`, 'unreachable');
      await k.act(page);
      await expect.poll(() => finished(page)).toBe(1);
      await expectRefused(k.home(page), k.failure);
      await expectUnchanged(page, harness);
    });
  }

  test('a switch accepted stays; refused later it returns to the accepted state', async (
      {page, harness}) => {
    harness.expectRequestFailure('/api/settings/notifications', {status: 503});
    await openSettings(page, harness, 'notifications');
    const target = page.locator('wa-switch[hx-vals*="tx.incoming"]');
    const row = page.locator('.notification-row', {has: target});
    await answer(page, '**/api/settings/notifications', 200);
    await target.click();
    await expect.poll(() => finished(page)).toBe(1);
    await expect(target).toHaveJSProperty('checked', false);
    await expect(row.getByRole('alert')).toHaveCount(0);
    await answer(page, '**/api/settings/notifications', 503, 'busy');
    await target.click();
    await expect.poll(() => finished(page)).toBe(2);
    await expect(target).toHaveJSProperty('checked', false);
    await expectRefused(row, "Couldn't change this notification: it is still off");
    // Accepted once more: the message goes.
    await answer(page, '**/api/settings/notifications', 200);
    await target.click();
    await expect.poll(() => finished(page)).toBe(3);
    await expect(target).toHaveJSProperty('checked', true);
    await expect(row.getByRole('alert')).toHaveCount(0);
  });

  // Refused first, then accepted: the message goes and the answer lands
  // where the request names.
  const kAccepted = [
    {name: 'device Remove drops its row; focus goes to the next row', tab: 'devices',
     path: '/api/devices/dev-2', row: '#device-dev-2', item: 'Remove',
     failure: "Couldn't remove this device",
     after: async (page) => {
       await expect(page.locator('#device-dev-2')).toHaveCount(0);
       await expect(page.locator('#devices-list .device-item')).toHaveCount(3);
       await expect.poll(() => page.evaluate(
           () => document.activeElement?.closest('.device-item')?.id)).toBe('device-dev-3');
     }},
    {name: 'webhook Delete drops its card', tab: 'developer', path: '/api/webhooks/wh-2',
     row: '#webhooks-list .webhook-item >> nth=1', item: 'Delete',
     failure: "Couldn't delete this webhook",
     after: async (page) => {
       await expect(page.locator('#webhooks-list .webhook-item')).toHaveCount(1);
       await expect(page.locator('#webhooks-list')).not.toContainText('hooks.slack');
     }},
    {name: 'Resend Verification swaps nothing', tab: 'emails',
     path: '/api/settings/emails/email-2/resend', row: '#email-email-2',
     item: 'Resend Verification', failure: "Couldn't resend the verification email",
     after: async (page) => {
       await expect(page.locator('#emails-list .contact-item')).toHaveCount(3);
       await expect(page.locator('#email-email-2')).not.toContainText('answer');
     }},
  ];
  for (const c of kAccepted) {
    test(`${c.name}, once the server accepts`, async ({page, harness}) => {
      harness.expectRequestFailure(c.path, {status: 405});
      await openSettings(page, harness, c.tab);
      page.on('dialog', (d) => d.accept());
      const row = page.locator(c.row);
      const choose = async () => {
        await chooseByKeyboard(page, await openMenuByKeyboard(row), c.item);
      };
      await choose();
      await expect.poll(() => finished(page)).toBe(1);
      await expectRefused(row, c.failure);
      await answer(page, `**${c.path}`, 200, '<p>answer</p>');
      await choose();
      await expect.poll(() => finished(page)).toBe(2);
      await expect(page.getByRole('alert')).toHaveCount(0);
      await c.after(page);
      expect(await harness.isMarked()).toBe(true);
    });
  }

  test('a dialog accepted appends its answer to its list and stays open', async (
      {page, harness}) => {
    harness.expectRequestFailure('/api/settings/api-keys', {status: 405});
    await openSettings(page, harness, 'developer');
    await page.locator('#generate-key-btn').click();
    const dialog = page.locator('#generate-key-dialog');
    const submit = dialog.locator('wa-button', {hasText: 'Generate Key'});
    await submit.click();
    await expect.poll(() => finished(page)).toBe(1);
    await expectRefused(dialog, "Couldn't generate the key");
    await answer(page, '**/api/settings/api-keys', 200,
                 '<div class="wa-stack wa-gap-s" id="new-key">CI key</div>');
    await submit.click();
    await expect.poll(() => finished(page)).toBe(2);
    await expect(dialog.getByRole('alert')).toHaveCount(0);
    await expect(page.locator('#api-keys-list > :last-child')).toHaveAttribute('id', 'new-key');
    await expect(page.locator('#api-keys-list > *')).toHaveCount(3);
    await expect(dialog).toHaveJSProperty('open', true);
  });
});

// Keyboard only: no pointer, no focus() from the test. Presses `key` until
// `target` holds the focus; fails after `limit` presses.
async function pressUntilFocused(page, target, key = 'Tab', limit = 200) {
  for (let i = 0; i < limit; i++) {
    if (await target.evaluate((el) => document.activeElement === el)) return;
    await page.keyboard.press(key);
  }
  throw new Error(`${key} never reached ${target}`);
}

// From the page's start, Tab to the shown tab, then the arrow keys to `name`.
async function tabByKeyboard(page, name) {
  await pressUntilFocused(page, page.locator('wa-tab[active]'));
  await pressUntilFocused(page, page.locator(`wa-tab[panel="${name}"]`), 'ArrowRight', 8);
  await expect(page.locator(`wa-tab-panel[name="${name}"]`)).toBeVisible();
}

const focusInside = (locator) => locator.evaluate(
    (el) => el === document.activeElement || el.contains(document.activeElement));

test.describe('settings by keyboard alone', () => {
  for (const vp of [{name: 'phone', width: 390, height: 844},
                    {name: 'desktop', width: 1400, height: 1000}]) {
    test(`${vp.name}: Tab reaches the shown tab; the arrows show each panel, the focus on its tab`,
         async ({page, harness}) => {
           await page.setViewportSize(vp);
           await openSettings(page, harness);
           const requests = [];
           page.on('request', (r) => requests.push(r.url()));
           await pressUntilFocused(page, page.locator('wa-tab[panel="profile"]'));
           const order = [...kPanels.slice(1), kPanels[0]];
           for (const name of order) {
             await page.keyboard.press('ArrowRight');
             const tab = page.locator(`wa-tab[panel="${name}"]`);
             await expect.poll(() => tab.evaluate((el) => document.activeElement === el)).toBe(true);
             await expect(tab).toHaveAttribute('active', '');
             await expect(page.locator(`wa-tab-panel[name="${name}"]`)).toBeVisible();
           }
           await page.keyboard.press('End');
           await expect(page.locator('wa-tab-panel[name="developer"]')).toBeVisible();
           await page.keyboard.press('ArrowLeft');
           await expect(page.locator('wa-tab-panel[name="phones"]')).toBeVisible();
           await harness.screenshot('tab-focus');
           // Tab moves on into the panel shown.
           await page.keyboard.press('Tab');
           expect(await focusInside(page.locator('wa-tab-panel[name="phones"]'))).toBe(true);
           expect(requests).toEqual([]);
           await harness.screenshot('panel-focus');
         });
  }

  // The role and name a screen reader announces for the focused element,
  // from Chromium's accessibility tree.
  async function focusedName(cdp) {
    const {nodes} = await cdp.send('Accessibility.getFullAXTree');
    // The document itself counts as focused too: the element is the other one.
    const node = nodes.filter((n) => n.role?.value !== 'RootWebArea' && (n.properties || []).some(
        (p) => p.name === 'focused' && p.value.value === true)).pop();
    return node ? {role: node.role?.value, name: (node.name?.value || '').trim()} : null;
  }

  test('every focus stop Tab finds in each panel and dialog has a name', async (
      {page, harness}) => {
    // Tabs through every stop of seven panels and five dialogs: long on a small machine.
    test.slow();
    await openSettings(page, harness);
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Accessibility.enable');
    const unnamed = [];
    const named = [];
    // Tab from the panel's tab through its content until the focus leaves it.
    for (const name of kPanels) {
      await tabByKeyboard(page, name);
      const panel = page.locator(`wa-tab-panel[name="${name}"]`);
      for (let i = 0; i < 80; i++) {
        await page.keyboard.press('Tab');
        if (!(await focusInside(panel))) break;
        const stop = await focusedName(cdp);
        if (!stop || !stop.name) unnamed.push(`${name}: ${JSON.stringify(stop)}`);
        else named.push(`${stop.role} ${stop.name}`);
      }
      await pressUntilFocused(page, page.locator(`wa-tab[panel="${name}"]`), 'Shift+Tab');
    }
    // Each dialog, once round its focus stops.
    for (const {opener, dialog, tab} of kDialogs) {
      await pressUntilFocused(page, page.locator('wa-tab[active]'), 'Shift+Tab');
      await pressUntilFocused(page, page.locator(`wa-tab[panel="${tab}"]`), 'ArrowRight', 8);
      await pressUntilFocused(page, page.locator(`#${opener}`));
      await page.keyboard.press('Enter');
      const d = page.locator(`#${dialog}`);
      await settled(d);
      for (let i = 0; i < 12; i++) {
        await page.keyboard.press('Tab');
        // A modal dialog of the browser's own lets Tab leave the page after its
        // last control (to the browser's own bar), and come back round.
        if (await page.evaluate(() => document.activeElement === document.body)) continue;
        const stop = await focusedName(cdp);
        if (!stop || !stop.name) unnamed.push(`${dialog}: ${JSON.stringify(stop)}`);
        else named.push(`${stop.role} ${stop.name}`);
      }
      await page.keyboard.press('Escape');
      await expect(d).toHaveJSProperty('open', false);
    }
    expect(unnamed).toEqual([]);
    // The names the switches, selects and copy buttons take from the page.
    for (const want of ['switch Incoming transfers', 'switch Enable SMS 2FA', 'switch Test mode',
                        'combobox Session Duration', 'combobox Country code',
                        'button Copy API key', 'button Copy client ID', 'button Options']) {
      expect(named, want + ' in ' + JSON.stringify(named)).toContain(want);
    }
  });

  const kDialogRoads = [
    {tab: 'emails', opener: 'add-email-btn', dialog: 'add-email-dialog',
     fields: [['wa-input[name="email"]', 'robin@example.org']], submit: 'Send Verification',
     path: '/api/settings/emails', failure: "Couldn't add this email address"},
    {tab: 'phones', opener: 'add-phone-btn', dialog: 'add-phone-dialog',
     fields: [['wa-input[name="phone"]', '5550100']], submit: 'Send Code',
     path: '/api/settings/phones', failure: "Couldn't add this phone number"},
    {tab: 'developer', opener: 'generate-key-btn', dialog: 'generate-key-dialog',
     fields: [['wa-input[name="key-name"]', 'CI server']], submit: 'Generate Key',
     path: '/api/settings/api-keys', failure: "Couldn't generate the key"},
    {tab: 'developer', opener: 'add-webhook-btn', dialog: 'add-webhook-dialog',
     fields: [['wa-input[name="webhook-url"]', 'https://hooks.example.org/in'],
              ['wa-input[name="webhook-desc"]', 'ci']],
     submit: 'Create Webhook', path: '/api/settings/webhooks',
     failure: "Couldn't create the webhook"},
    {tab: 'devices', opener: 'add-device-btn', dialog: 'add-device-dialog', fields: [],
     submit: 'Register Device'},
  ];
  for (const d of kDialogRoads) {
    test(`${d.dialog}: open, fill, submit, Escape; the focus returns to its opener`, async (
        {page, harness}) => {
      if (d.path) harness.expectRequestFailure(d.path, {status: 405});
      await openSettings(page, harness);
      const sent = recordAPI(page);
      await tabByKeyboard(page, d.tab);
      const opener = page.locator(`#${d.opener}`);
      await pressUntilFocused(page, opener);
      await page.keyboard.press('Enter');
      const dialog = page.locator(`#${d.dialog}`);
      await settled(dialog);
      expect(await focusInside(dialog)).toBe(true);
      for (const [selector, text] of d.fields) {
        await pressUntilFocused(page, dialog.locator(selector));
        await page.keyboard.type(text);
        await expect(dialog.locator(selector)).toHaveJSProperty('value', text);
      }
      await pressUntilFocused(page, dialog.locator('wa-button', {hasText: d.submit}));
      await harness.screenshot('submit-focused');
      await page.keyboard.press('Enter');
      if (d.path) {
        await expect.poll(() => finished(page)).toBe(1);
        expect(sent).toEqual([{method: 'POST', path: d.path, body: '', hx: 'true'}]);
        await expectRefused(dialog, d.failure);
        for (const [selector, text] of d.fields) {
          await expect(dialog.locator(selector)).toHaveJSProperty('value', text);
        }
        await harness.screenshot('refused');
      } else {
        await page.waitForTimeout(300);
        expect(sent).toEqual([]);
      }
      await expect(dialog).toHaveJSProperty('open', true);
      await page.keyboard.press('Escape');
      await expect(dialog).toHaveJSProperty('open', false);
      await expect.poll(() => opener.evaluate((el) => document.activeElement === el)).toBe(true);
    });
  }

  const kSwitchRoads = [
    {tab: 'notifications', target: 'wa-switch[hx-vals*="tx.incoming"]', from: true,
     path: '/api/settings/notifications', body: 'key=tx.incoming',
     failure: "Couldn't change this notification: it is still on"},
    {tab: 'notifications', target: 'wa-switch[hx-vals*="marketing.newsletter"]', from: false,
     path: '/api/settings/notifications', body: 'key=marketing.newsletter',
     failure: "Couldn't change this notification: it is still off"},
    {tab: 'phones', target: '.notification-row:has-text("Enable SMS 2FA") wa-switch', from: true},
    {tab: 'developer', target: '.notification-row:has-text("Test mode") wa-switch', from: true},
  ];
  for (const s of kSwitchRoads) {
    test(`Space on ${s.target}: ${s.path ? 'one POST, refused, back and said' : 'no request'}`, async (
        {page, harness}) => {
      if (s.path) harness.expectRequestFailure(s.path, {status: 405});
      await openSettings(page, harness);
      const sent = recordAPI(page);
      await tabByKeyboard(page, s.tab);
      const target = page.locator(s.target);
      await pressUntilFocused(page, target);
      await expect(target).toHaveJSProperty('checked', s.from);
      await page.keyboard.press('Space');
      if (s.path) {
        await expect.poll(() => finished(page)).toBe(1);
        expect(sent).toEqual([{method: 'POST', path: s.path, body: s.body, hx: 'true'}]);
        await expect(target).toHaveJSProperty('checked', s.from);
        await expectRefused(page.locator('.notification-row', {has: target}), s.failure);
      } else {
        await expect(target).toHaveJSProperty('checked', !s.from);
        await page.waitForTimeout(300);
        expect(sent).toEqual([]);
      }
      expect(await target.evaluate((el) => document.activeElement === el)).toBe(true);
    });
  }

  for (const c of kMenuRequests) {
    test(`${c.item} of ${c.row}: Tab to its menu, arrows, Enter; said beside the row`, async (
        {page, harness}) => {
      harness.expectRequestFailure(c.path, {status: 405});
      await openSettings(page, harness);
      const sent = recordAPI(page);
      page.on('dialog', (d) => d.accept());
      await tabByKeyboard(page, c.tab);
      const row = page.locator(c.row);
      const trigger = row.locator('wa-dropdown > [slot="trigger"]');
      await pressUntilFocused(page, trigger);
      await page.keyboard.press('Enter');
      const dropdown = row.locator('wa-dropdown');
      await expect(dropdown).toHaveJSProperty('open', true);
      await harness.screenshot('menu-open');
      await chooseByKeyboard(page, dropdown, c.item);
      await expect.poll(() => finished(page)).toBe(1);
      expect(sent).toEqual([{method: c.method, path: c.path, body: '', hx: 'true'}]);
      await expectRefused(row, c.failure);
      await expect(dropdown).toHaveJSProperty('open', false);
      // The menu closed on its trigger, so the next try is one Enter away.
      await expect.poll(() => trigger.evaluate((el) => document.activeElement === el)).toBe(true);
    });
  }

  const kButtonRoads = [
    {tab: 'oauth', button: '.oauth-client-card >> nth=0 >> wa-button', key: 'Enter',
     path: '/api/oauth/clients/client-1/revoke', home: '.oauth-client-card >> nth=0',
     failure: "Couldn't revoke access"},
    {tab: 'notifications', button: 'wa-button:has-text("Save Preferences")', key: 'Space',
     path: '/api/settings/notifications',
     home: '.wa-cluster:has(> wa-button:has-text("Save Preferences"))',
     failure: "Couldn't save your preferences"},
  ];
  for (const b of kButtonRoads) {
    test(`${b.key} on ${b.button}: POST ${b.path}, said beside it`, async ({page, harness}) => {
      harness.expectRequestFailure(b.path, {status: 405});
      await openSettings(page, harness);
      const sent = recordAPI(page);
      await tabByKeyboard(page, b.tab);
      const button = page.locator(`wa-tab-panel[name="${b.tab}"] ${b.button}`);
      await pressUntilFocused(page, button);
      await page.keyboard.press(b.key);
      await expect.poll(() => finished(page)).toBe(1);
      expect(sent).toEqual([{method: 'POST', path: b.path, body: '', hx: 'true'}]);
      await expectRefused(page.locator(`wa-tab-panel[name="${b.tab}"] ${b.home}`), b.failure);
    });
  }

  test('the profile by keys: type a name, choose Private with the arrows, Save; refused, kept', async (
      {page, harness}) => {
    harness.expectRequestFailure('/api/settings/profile', {status: 405});
    await openSettings(page, harness);
    const sent = recordAPI(page);
    const panel = page.locator('wa-tab-panel[name="profile"]');
    await tabByKeyboard(page, 'profile');
    const name = panel.locator('wa-input[name="profile-display-name"]');
    await pressUntilFocused(page, name);
    await page.keyboard.press('ControlOrMeta+A');
    await page.keyboard.type('Robin Q.');
    await pressUntilFocused(page, panel.locator('wa-radio[value="public"]'));
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('ArrowDown');
    await expect(panel.locator('wa-radio-group')).toHaveJSProperty('value', 'private');
    const save = panel.locator('wa-button', {hasText: 'Save Changes'});
    await pressUntilFocused(page, save);
    await page.keyboard.press('Enter');
    await expect.poll(() => finished(page)).toBe(1);
    const fields = new URLSearchParams(sent[0].body);
    expect(fields.get('profile-display-name')).toBe('Robin Q.');
    expect(fields.get('profile-visibility')).toBe('private');
    await expectRefused(save.locator('xpath=..'), "Couldn't save your changes");
    await expect(name).toHaveJSProperty('value', 'Robin Q.');
    await expect(panel.locator('wa-radio-group')).toHaveJSProperty('value', 'private');
    await harness.screenshot('refused');
  });

  for (const vp of [{name: 'phone', width: 390, height: 844},
                    {name: 'desktop', width: 1400, height: 1000}]) {
    test(`${vp.name}: a Remove accepted by keyboard: the row goes, the focus to the next row`, async (
        {page, harness}) => {
      await page.setViewportSize(vp);
      await openSettings(page, harness);
      page.on('dialog', (d) => d.accept());
      await answer(page, '**/api/settings/emails/email-2', 200);
      await tabByKeyboard(page, 'emails');
      const row = page.locator('#email-email-2');
      await pressUntilFocused(page, row.locator('[slot="trigger"]'));
      await page.keyboard.press('Enter');
      await chooseByKeyboard(page, row.locator('wa-dropdown'), 'Remove');
      await expect(row).toHaveCount(0);
      await expect.poll(() => page.evaluate(
          () => document.activeElement?.closest('.contact-item')?.id)).toBe('email-email-3');
      await harness.screenshot('focus-after-remove');
    });
  }
});

// The page in the release's light scheme in place of its dark one: axe-core's
// rules, contrast among them, on the computed colours. At a phone's width,
// where the page's own content is all there is beside the frame's header.
test.describe('settings in the light scheme', () => {
  const inLight = async (page) => {
    await page.evaluate(() => {
      document.documentElement.classList.remove('wa-dark', 'wa-theme-dark');
      document.documentElement.classList.add('wa-light');
    });
    // The colours change with transitions, some of them inside the
    // components' shadow roots: all of them run out first.
    await animationsDone(page);
  };
  const states = [
    ...kPanels.map((name) => [name, null]),
    ['developer', async (page) => {
      await page.locator('#add-webhook-btn').click();
      await settled(page.locator('#add-webhook-dialog'));
    }],
    ['emails', async (page) => {
      await openMenuByPointer(page.locator('#email-email-2'));
    }],
    ['profile', async (page, harness) => {
      harness.expectRequestFailure('/api/settings/profile', {status: 405});
      await page.locator('wa-tab-panel[name="profile"] wa-button', {hasText: 'Save Changes'}).click();
      await expect(page.getByRole('alert')).toBeVisible();
    }],
  ];
  for (const vp of [{name: 'phone', width: 390, height: 844}]) {
    for (const [tab, act] of states) {
      const what = act ? `${tab} with ${act === states.at(-1)[1] ? 'a refusal' : 'a dialog or menu open'}` : tab;
      test(`${what} reads at ${vp.name}`, async ({page, harness}) => {
        await page.setViewportSize(vp);
        await openSettings(page, harness, tab);
        if (act) await act(page, harness);
        await inLight(page);
        await expectNoAxeViolations(page, `${what} in the light scheme at ${vp.name}`);
        await harness.screenshot('light');
      });
    }
  }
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

  test('the Reveal button shows its tooltip to the pointer and the keyboard', async (
      {page, harness}) => {
    await openSettings(page, harness, 'developer');
    const reveal = page.locator('#api-keys-list wa-button:has(wa-icon[name="eye"])').first();
    const tooltip = page.locator(`wa-tooltip[for="${await reveal.getAttribute('id')}"]`);
    await expect(tooltip).toHaveText('Reveal key');
    await reveal.hover();
    await expect(tooltip).toHaveJSProperty('open', true);
    await page.mouse.move(0, 0);
    await expect(tooltip).toHaveJSProperty('open', false);
    await reveal.focus();
    await expect(tooltip).toHaveJSProperty('open', true);
  });

  test('a dashboard link loads its address as a whole page, without HX-Request', async (
      {page, harness}) => {
    await openSettings(page, harness);
    // Neither the press (preload) nor the click sends an htmx request.
    const htmxRequests = [];
    page.on('request', (r) => {
      if (r.headers()['hx-request']) htmxRequests.push(r.url());
    });
    const link = page.locator('a.nav-item[href="/dashboard?tab=overview"]:visible').first();
    const navigation = page.waitForRequest(
        (r) => r.isNavigationRequest() && r.url().endsWith('/dashboard?tab=overview'));
    await link.click();
    const request = await navigation;
    expect(request.headers()['hx-request']).toBeUndefined();
    await page.waitForURL('**/dashboard?tab=overview');
    expect(htmxRequests).toEqual([]);
    await harness.settle();
    expect(await harness.isMarked()).toBe(false);
    await expect(page.locator('#dashboard-content')).toBeAttached();
    expect(await page.evaluate(() => document.title)).toBe('Dashboard - Teyo - Teyo Ovel Wallet');
  });
});

// The visible controls of `root` that a pointer can hit: each with a box, and
// the element under its centre is the control or inside it. Returns the ones
// that fail.
async function unreachableControls(root) {
  return root.evaluate((el) => {
    const kControls = 'wa-button, wa-switch, wa-checkbox, wa-radio, wa-select, wa-input, ' +
                      'wa-textarea, wa-copy-button, wa-input > [slot="start"], ' +
                      'wa-input > [slot="end"]';
    const bad = [];
    for (const control of el.querySelectorAll(kControls)) {
      if (!control.checkVisibility()) continue;
      control.scrollIntoView({block: 'center', inline: 'center'});
      const box = control.getBoundingClientRect();
      const name = control.localName + (control.id ? `#${control.id}` : '') + ' ' +
                   (control.getAttribute('name') || control.textContent.trim().slice(0, 30));
      if (box.width < 1 || box.height < 1) {
        bad.push(`${name}: ${box.width}x${box.height}`);
        continue;
      }
      const hit = document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2);
      if (!hit || !(control === hit || control.contains(hit))) {
        bad.push(`${name}: under its centre lies ${hit ? hit.localName : 'nothing'}`);
      }
    }
    return bad;
  });
}

// Waits until a dialog's opening animation has ended.
async function settled(dialog) {
  await expect(dialog).toHaveJSProperty('open', true);
  await dialog.evaluate((el) => Promise.all(
      el.shadowRoot.getAnimations({subtree: true}).map((a) => a.finished)));
}

const kViewports = [
  {name: 'wide', width: 1400, height: 1000},
  {name: 'phone', width: 390, height: 844},
];

test.describe('settings layout', () => {
  for (const vp of kViewports) {
    test(`every tab and dialog at ${vp.width}x${vp.height}: controls reachable, nothing wider`,
         async ({page, harness}) => {
           await page.setViewportSize({width: vp.width, height: vp.height});
           await openSettings(page, harness);
           const pageWidth = () => page.evaluate(() => document.documentElement.scrollWidth);
           for (const name of kPanels) {
             await page.locator(`wa-tab[panel="${name}"]`).click();
             const panel = page.locator(`wa-tab-panel[name="${name}"]`);
             await expect(panel).toBeVisible();
             expect(await unreachableControls(panel), name).toEqual([]);
             expect(await pageWidth(), name).toBeLessThanOrEqual(vp.width);
             await page.evaluate(() => window.scrollTo(0, 0));
             await harness.screenshot(`${vp.name}-${name}`);
           }
           for (const {opener, dialog, tab} of kDialogs) {
             await page.locator(`wa-tab[panel="${tab}"]`).click();
             await page.locator(`#${opener}`).click();
             const d = page.locator(`#${dialog}`);
             await expect(d).toHaveJSProperty('open', true);
             await expect(d.locator('.wa-stack').first()).toBeVisible();
             await settled(d);
             expect(await unreachableControls(d), dialog).toEqual([]);
             await harness.screenshot(`${vp.name}-${dialog}`);
             await d.locator('[data-dialog="close"]').click();
             await expect(d).toHaveJSProperty('open', false);
           }
         });

    test(`every row menu at ${vp.width}x${vp.height} opens inside its row`, async (
        {page, harness}) => {
      await page.setViewportSize({width: vp.width, height: vp.height});
      await openSettings(page, harness);
      for (const [tab, [rows]] of Object.entries(kRows)) {
        await page.locator(`wa-tab[panel="${tab}"]`).click();
        for (const row of await page.locator(rows).all()) {
          const rowBox = await row.boundingBox();
          const trigger = row.locator('wa-dropdown > [slot="trigger"]');
          const box = await trigger.boundingBox();
          expect(box.width).toBeGreaterThan(16);
          expect(box.x).toBeGreaterThanOrEqual(rowBox.x);
          expect(box.x + box.width).toBeLessThanOrEqual(rowBox.x + rowBox.width + 0.5);
          const dropdown = await openMenuByPointer(row);
          for (const item of await dropdown.locator('wa-dropdown-item').all()) {
            await expect(item).toBeVisible();
            const itemBox = await item.boundingBox();
            expect(itemBox.width * itemBox.height).toBeGreaterThan(0);
            expect(itemBox.x + itemBox.width).toBeLessThanOrEqual(vp.width);
          }
          await page.keyboard.press('Escape');
          await expect(dropdown).toHaveJSProperty('open', false);
        }
      }
      await page.locator('wa-tab[panel="devices"]').click();
      await openMenuByPointer(page.locator('#device-dev-2'));
      await harness.screenshot(`${vp.name}-device-menu`);
    });
  }

  // How a box sits: its right edge against a container's, its width.
  const box = (locator) => locator.evaluate((el) => {
    const r = el.getBoundingClientRect();
    return {left: r.left, right: r.right, top: r.top, bottom: r.bottom, width: r.width};
  });

  test('wide: tabs in one row, header controls at their own width at the far end', async (
      {page, harness}) => {
    await page.setViewportSize({width: 1400, height: 1000});
    await openSettings(page, harness);
    // All seven tabs in one row, and no scroll buttons.
    const tops = await page.locator('wa-tab').evaluateAll(
        (tabs) => tabs.map((t) => Math.round(t.getBoundingClientRect().top)));
    expect(new Set(tops).size).toBe(1);
    await expect(page.locator('wa-tab-group.settings-tabs')).toHaveJSProperty(
        'hasScrollControls', false);
    const heads = [
      ['devices', '#add-device-btn'],
      ['emails', '#add-email-btn'],
      ['phones', '#add-phone-btn'],
      ['oauth', 'wa-button:has-text("View All")'],
      ['developer', '#generate-key-btn'],
      ['developer', '#add-webhook-btn'],
    ];
    for (const [tab, selector] of heads) {
      await page.locator(`wa-tab[panel="${tab}"]`).click();
      const button = page.locator(`wa-tab-panel[name="${tab}"] ${selector}`);
      const flank = button.locator('xpath=..');
      const [b, f] = [await box(button), await box(flank)];
      expect(b.width, selector).toBeLessThan(200);
      expect(Math.abs(b.right - f.right), selector).toBeLessThan(1);
      expect(b.top, selector).toBeLessThan(f.top + 12);
    }
    // A key's badge, a client's badge and Revoke, at the right, natural size.
    await page.locator('wa-tab[panel="developer"]').click();
    for (const badge of await page.locator('#api-keys-list wa-badge').all()) {
      expect((await box(badge)).width).toBeLessThan(120);
    }
    await page.locator('wa-tab[panel="oauth"]').click();
    for (const card of await page.locator('.oauth-client-card').all()) {
      const revoke = await box(card.locator('wa-button', {hasText: 'Revoke'}));
      const avatar = await box(card.locator('wa-avatar'));
      const c = await box(card);
      expect(c.right - revoke.right).toBeLessThan(40);
      expect(revoke.top).toBeLessThan(avatar.bottom);
    }
    // The threshold field shows its whole value beside "USD".
    await page.locator('wa-tab[panel="notifications"]').click();
    const field = page.locator('.notification-row wa-input[type="number"]');
    await expect(field).toHaveJSProperty('value', '1000');
    expect(await field.evaluate((el) => {
      const input = el.shadowRoot.querySelector('input');
      return input.scrollWidth <= input.clientWidth;
    })).toBe(true);
    // A row's icon, text, dates and menu stand on one line.
    await page.locator('wa-tab[panel="devices"]').click();
    const row = page.locator('#device-dev-1');
    const parts = [row.locator('.device-icon'), row.locator('.device-info'),
                   row.locator('.wa-align-items-end'), row.locator('[slot="trigger"]')];
    const boxes = [];
    for (const p of parts) boxes.push(await box(p));
    for (let i = 1; i < boxes.length; i++) {
      expect(boxes[i].left).toBeGreaterThanOrEqual(boxes[i - 1].right);
      expect(boxes[i].top).toBeLessThan(boxes[0].bottom);
    }
  });

  for (const vp of kViewports) {
    test(`dialogs at ${vp.width}: the country code beside the number, the passkey centred`, async (
        {page, harness}) => {
      await page.setViewportSize({width: vp.width, height: vp.height});
      await openSettings(page, harness, 'phones');
      await page.locator('#add-phone-btn').click();
      await settled(page.locator('#add-phone-dialog'));
      const select = await box(page.locator('#add-phone-dialog wa-select'));
      const field = await box(page.locator('#add-phone-dialog wa-input'));
      expect(field.left).toBeGreaterThan(select.right);
      expect(Math.abs(field.bottom - select.bottom)).toBeLessThan(2);
      await page.locator('#add-phone-dialog [data-dialog="close"]').click();

      await page.locator('wa-tab[panel="devices"]').click();
      await page.locator('#add-device-btn').click();
      await settled(page.locator('#add-device-dialog'));
      const icon = await box(page.locator('#add-device-dialog wa-icon[name="fingerprint"]'));
      const button = await box(page.locator('#register-passkey-btn'));
      expect(Math.abs((icon.left + icon.right) / 2 - (button.left + button.right) / 2))
          .toBeLessThan(2);
    });
  }

  for (const scheme of ['dark', 'light']) {
    test(`${scheme} scheme: a key strip is a clear mono strip, never the brightest box`,
         async ({page, harness}) => {
           await openSettings(page, harness, 'developer');
           if (scheme === 'light') {
             await page.evaluate(() => document.documentElement.classList.remove('wa-dark', 'wa-theme-dark'));
           }
           const strips = page.locator('#api-keys-list .api-key-display');
           await expect(strips).toHaveCount(2);
           await installContrast(page);
           for (const strip of await strips.all()) {
             const c = await strip.evaluate((el) => {
               const {parse, luminance, worst} = window.__contrast;
               const style = getComputedStyle(el);
               const card = getComputedStyle(el.closest('wa-card')).getPropertyValue(
                   '--wa-color-surface-default');
               const probe = document.createElement('div');
               probe.style.background = card;
               document.body.append(probe);
               const cardBg = getComputedStyle(probe).backgroundColor;
               probe.remove();
               const [bg, fg] = [luminance(parse(style.backgroundColor)), luminance(parse(style.color))];
               // The copy and reveal glyphs, parts of controls a user must see.
               const glyphs = [el.querySelector('wa-copy-button').shadowRoot.querySelector('[part~="button"]'),
                               el.querySelector('wa-button').shadowRoot.querySelector('[part~="base"]')].map(worst);
               return {bg, fg, cardBg: luminance(parse(cardBg)), ratio: worst(el), glyphs, font: style.fontFamily};
             });
             expect(c.ratio).toBeGreaterThanOrEqual(4.5);
             for (const g of c.glyphs) expect(g).toBeGreaterThanOrEqual(3);
             expect(c.font).toMatch(/mono/i);
             // Never lighter than the card it sits on: in the dark scheme a
             // lowered surface with the page's light text, in the light one
             // the dark strip the page was drawn with.
             expect(c.bg).toBeLessThanOrEqual(c.cardBg);
             expect(c.fg).toBeGreaterThan(c.bg);
           }
           await harness.screenshot(`${scheme}-keys`);
         });
  }

  for (const vp of [{width: 390, height: 844}, {width: 1400, height: 1000}]) {
    test(`at ${vp.width}: every key and client id is shown whole beside its copy button`, async (
        {page, harness}) => {
      await page.setViewportSize(vp);
      await openSettings(page, harness, 'developer');
      const values = [
        ...await page.locator('#api-keys-list .api-key-display').all(),
        ...await page.locator('.form-row:has(code)').all(),
      ];
      expect(values).toHaveLength(4);
      for (const holder of values) {
        const shown = await holder.evaluate((el) => {
          const text = el.querySelector('span, code');
          const copy = el.querySelector('wa-copy-button');
          const t = text.getBoundingClientRect();
          const c = copy.getBoundingClientRect();
          const style = getComputedStyle(text);
          return {
            whole: text.scrollWidth <= text.clientWidth + 0.5 && style.textOverflow !== 'ellipsis',
            inView: t.left >= 0 && t.right <= innerWidth && c.right <= innerWidth,
            apart: c.left >= t.right - 0.5 || c.top >= t.bottom - 0.5,
            copyShown: c.width > 0 && c.height > 0,
            lines: Math.round(t.height / parseFloat(style.lineHeight)),
          };
        });
        expect(shown, await holder.textContent()).toMatchObject(
            {whole: true, inView: true, apart: true, copyShown: true});
      }
      await harness.screenshot('values');
    });

    test(`at ${vp.width}: each select shows its whole value, every option`, async (
        {page, harness}) => {
      await page.setViewportSize(vp);
      await openSettings(page, harness);
      const selects = [
        ['oauth', null, 'wa-tab-panel[name="oauth"] wa-select'],
        ['phones', 'add-phone-btn', 'wa-select[name="country-code"]'],
        ['developer', 'generate-key-btn', 'wa-select[name="key-env"]'],
        ['developer', 'generate-key-btn', 'wa-select[name="key-perms"]'],
      ];
      for (const [tab, opener, selector] of selects) {
        await page.locator(`wa-tab[panel="${tab}"]`).click();
        if (opener) {
          await page.locator(`#${opener}`).click();
          await settled(page.locator(`#${opener.replace(/-btn$/, '-dialog')}`));
        }
        const select = page.locator(selector);
        for (const value of await select.locator('wa-option').evaluateAll((os) => os.map((o) => o.value))) {
          // Which option is chosen is not what is measured: it is set directly.
          const fits = await select.evaluate(async (el, v) => {
            el.value = v;
            await el.updateComplete;
            const input = el.shadowRoot.querySelector('[part~="display-input"]');
            return {shown: input.value, fits: input.scrollWidth <= input.clientWidth};
          }, value);
          expect(fits.fits, `${selector} showing "${fits.shown}"`).toBe(true);
        }
        if (opener) await page.keyboard.press('Escape');
      }
    });
  }

  test('"Last used" and the added date stay on one line each at every width', async (
      {page, harness}) => {
    await openSettings(page, harness, 'devices');
    for (const width of [360, 390, 768, 1024, 1400, 1920]) {
      await page.setViewportSize({width, height: 900});
      // The lines that take more than one line's height, once the new width is laid out.
      await expect.poll(() => page.locator('#devices-list .wa-align-items-end > span').evaluateAll(
          (spans) => spans.filter((s) => s.getBoundingClientRect().height >
                                         1.5 * parseFloat(getComputedStyle(s).lineHeight))
              .map((s) => s.textContent)), `at ${width}`).toEqual([]);
      expect(await page.evaluate(() => document.documentElement.scrollWidth), `${width}`)
          .toBeLessThanOrEqual(width);
    }
  });

  test('phone: rows wrap inside the screen; the menu stays beside the name', async (
      {page, harness}) => {
    await page.setViewportSize({width: 390, height: 844});
    await openSettings(page, harness, 'devices');
    // The tabs wrap onto rows inside the group instead of scrolling out of it.
    const group = await box(page.locator('wa-tab-group.settings-tabs'));
    for (const tab of await page.locator('wa-tab').all()) {
      const t = await box(tab);
      expect(t.left).toBeGreaterThanOrEqual(group.left);
      expect(t.right).toBeLessThanOrEqual(group.right);
    }
    await expect(page.locator('wa-tab-group.settings-tabs')).toHaveJSProperty(
        'hasScrollControls', false);
    for (const row of await page.locator('#devices-list .device-item').all()) {
      const name = await box(row.locator('.device-info'));
      const dates = await box(row.locator('.wa-align-items-end'));
      const trigger = await box(row.locator('[slot="trigger"]'));
      expect(dates.top).toBeGreaterThanOrEqual(name.bottom);
      expect(Math.abs(dates.left - name.left)).toBeLessThan(1);
      expect(trigger.top).toBeLessThan(name.bottom);
      expect(trigger.left).toBeGreaterThanOrEqual(name.right);
    }
    await page.locator('wa-tab[panel="emails"]').click();
    for (const row of await page.locator('#emails-list .contact-item').all()) {
      const r = await box(row);
      const address = await box(row.locator('.wa-heading-s'));
      const trigger = await box(row.locator('[slot="trigger"]'));
      expect(address.right).toBeLessThanOrEqual(trigger.left);
      expect(trigger.right).toBeLessThanOrEqual(r.right);
    }
    await page.locator('wa-tab[panel="developer"]').click();
    for (const row of await page.locator('#webhooks-list .webhook-item').all()) {
      const r = await box(row);
      const url = await box(row.locator('.wa-heading-xs'));
      const trigger = await box(row.locator('[slot="trigger"]'));
      expect(url.right).toBeLessThanOrEqual(trigger.left);
      expect(trigger.right).toBeLessThanOrEqual(r.right);
      expect(trigger.top).toBeLessThan(url.bottom);
    }
    // The OAuth application's rows stack their label above the value.
    const label = await box(page.locator('.form-row span', {hasText: 'Client ID'}));
    const code = await box(page.locator('.form-row code').first());
    expect(code.top).toBeGreaterThanOrEqual(label.bottom);
    expect(code.right).toBeLessThanOrEqual(390);
    // The threshold and its switch stay side by side, inside their row.
    await page.locator('wa-tab[panel="notifications"]').click();
    const large = page.locator('.notification-row:has(wa-input)');
    const field = await box(large.locator('wa-input'));
    const toggle = await box(large.locator('wa-switch'));
    expect(Math.abs((field.top + field.bottom) / 2 - (toggle.top + toggle.bottom) / 2)).toBeLessThan(4);
    expect(toggle.left).toBeGreaterThan(field.right);
    expect(toggle.right).toBeLessThanOrEqual((await box(large)).right + 0.5);
  });
});
