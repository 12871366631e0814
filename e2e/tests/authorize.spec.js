'use strict';
// The approval page: the kind picks the tab, a tab click re-labels the approve
// button and changes what it posts, and either answer replaces the whole view.
const {test, expect} = require('../fixtures');
const h = require('./ceremony-helpers');

// Everything a pointer can act on here, the keyboard reaches too.
test.use({pointerOnlyCheck: true});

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
  // The swap's transition is over and the view takes input again.
  await h.settleTransition(page);
  await expect.poll(() => h.contentState(page, '#auth-content')).toEqual({opacity: '1', inert: false});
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
      await harness.still();  // the swap's view transition ends before the picture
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

  test('by keyboard: arrow keys change the tab and the button, Enter on it posts',
       async ({page, harness}) => {
         await harness.open('/authorize');
         await page.locator('wa-tab[panel="connect"]').click();
         const steps = [
           // [key, tab, label, icon]
           ['ArrowRight', 'sign', 'Sign', 'pen-nib'],
           ['ArrowRight', 'transaction', 'Confirm', 'paper-plane'],
           ['Home', 'connect', 'Allow', 'link'],
           ['End', 'transaction', 'Confirm', 'paper-plane'],
           ['ArrowLeft', 'sign', 'Sign', 'pen-nib'],
         ];
         for (const [key, tab, label, icon] of steps) {
           await page.keyboard.press(key);
           await expect.poll(() => shown(page)).toEqual({active: tab, visible: [tab]});
           expect(await approveButton(page)).toEqual({text: label, icon, vals: JSON.stringify({type: tab})});
         }
         // Tab on through the sign panel to the approve button.
         await h.tabTo(page, page.locator('#approve-btn'));
         const [request] = await Promise.all([
           page.waitForRequest((r) => r.url().endsWith('/authorize/approve')),
           page.keyboard.press('Enter'),
         ]);
         expect(new URLSearchParams(request.postData()).get('type')).toBe('sign');
         await expectResultOnly(page, 'Signed', 'You can close this window.');
       });

  test('the wallet chevron is a plain button that a pointer and the keyboard reach',
       async ({page, harness, server}) => {
         await harness.open('/authorize');
         const chevron = page.locator('wa-tab-panel[name="connect"] .wallet-selector wa-button');
         await expect(chevron).toBeVisible();
         await expect(chevron.locator('wa-icon')).toHaveAttribute('name', 'chevron-down');
         // Named by its action, as the keyboard finds it.
         await expect(page.locator('wa-tab-panel[name="connect"]').getByRole('button', {name: 'Choose wallet'}))
             .toBeVisible();
         const box = await chevron.boundingBox();
         expect(box.width).toBeGreaterThan(16);
         expect(box.height).toBeGreaterThan(16);
         const seen = h.recordServerRequests(page, server);
         await chevron.click();
         await page.locator('wa-tab[panel="connect"]').click();
         await h.tabTo(page, chevron);
         await page.keyboard.press('Enter');
         await page.waitForTimeout(200);
         // It opens nothing and sends nothing: the view stays as it was.
         expect(seen).toEqual([]);
         expect(await shown(page)).toEqual({active: 'connect', visible: ['connect']});
         await expect(page.locator('#approve-btn')).toHaveCount(1);
       });

  // A slow answer: the first press is sent, and until its answer lands the view is dimmed
  // and takes no second press, neither by pointer nor by key; that answer alone is shown.
  const presses = [
    // [first, the other button, posted path, heading, caption]
    ['#approve-btn', '#deny-btn', '/authorize/approve', 'Signed', 'You can close this window.'],
    ['#deny-btn', '#approve-btn', '/authorize/deny', 'Cancelled', 'No access was granted.'],
  ];
  for (const [first, other, path, heading, caption] of presses) {
    test(`${first} during a slow answer: dimmed, inert, one answer sent and shown`,
         async ({page, harness, server}) => {
           await harness.open('/authorize?type=transaction');
           await page.locator('wa-tab[panel="sign"]').click();
           await expect.poll(() => shown(page)).toEqual({active: 'sign', visible: ['sign']});
           const seen = h.recordServerRequests(page, server);
           const gate = await h.holdBack(page, '**/authorize/*');
           const spinner = page.locator('#htmx-indicator');
           await expect(spinner).toBeHidden();
           const otherBox = await page.locator(other).boundingBox();

           await page.locator(first).click();
           await gate.requested;
           await expect(spinner).toBeVisible();
           await expect.poll(() => h.contentState(page, '#auth-content'))
               .toEqual({opacity: '0.5', inert: true});
           await harness.screenshot('waiting');
           // The other button by pointer, then every key path to both buttons.
           await h.pressAround(page, otherBox);
           expect(seen.map((r) => `${r.method} ${r.path}`)).toEqual([`POST ${path}`]);

           gate.release();
           await expectResultOnly(page, heading, caption);
           await expect(spinner).toBeHidden();
           await expect.poll(() => h.contentState(page, '#auth-content'))
               .toEqual({opacity: '1', inert: false});
           await page.waitForTimeout(500);
           await expect(page.locator('#auth-content .wa-heading-l')).toHaveText(heading);
           expect(seen.map((r) => `${r.method} ${r.path}`)).toEqual([`POST ${path}`]);
         });
  }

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
    // The release's warning icon, in the free set: drawn, not a stand-in.
    await expect(panel.locator('wa-callout[variant="warning"] wa-icon[slot="icon"]'))
        .toHaveAttribute('name', 'triangle-exclamation');
    await expect.poll(() => panel.locator('wa-callout[variant="warning"] wa-icon[slot="icon"]')
                                .evaluate((icon) => Boolean(icon.shadowRoot && icon.shadowRoot.querySelector('svg'))))
        .toBe(true);
    expect(harness.standInIcons.filter((i) => i.includes('triangle'))).toEqual([]);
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
    // The click closes its own page: Playwright may then report the page closed
    // before it reports the click done, which is the outcome this test wants.
    const click = popup.locator('#auth-content wa-button').click().catch((e) => {
      if (!popup.isClosed()) throw e;
    });
    await Promise.all([popup.waitForEvent('close'), click]);
    expect(popup.isClosed()).toBe(true);
  });

  test('in a tab with two history entries the result stays', async ({page, harness}) => {
    await harness.open('/login');
    h.allowSkippedPageTransition(harness);
    await harness.open('/authorize');
    expect(await page.evaluate(() => history.length)).toBeGreaterThanOrEqual(2);
    await post(page, '#approve-btn', '/authorize/approve');
    await expectResultOnly(page, 'Connected', 'You can close this window.');
    harness.expectConsoleWarning(/Scripts may close only the windows that were opened by them/);
    await page.locator('#auth-content wa-button').click();
    await page.waitForTimeout(300);
    expect(page.isClosed()).toBe(false);
    await expect(page.locator('#auth-content .wa-heading-l')).toHaveText('Connected');
  });
});

// Where the last item of a wa-flank row stands: its gap to the row's right edge, its width,
// and whether it shares a line with the first item.
function flankEnd(row) {
  return row.evaluate((el) => {
    const box = el.getBoundingClientRect();
    const first = el.firstElementChild.getBoundingClientRect();
    const last = el.lastElementChild.getBoundingClientRect();
    return {gap: Math.round(box.right - last.right), width: Math.round(last.width),
            sameLine: last.top < first.bottom && first.top < last.bottom};
  });
}

for (const [screen, viewport] of h.viewports) {
  test.describe(`approval layout, ${screen}`, () => {
    test.use({viewport});

    test('every tab: badges, the chevron and the amounts stand at the row ends',
         async ({page, harness}) => {
           for (const kind of kPanels) {
             await harness.open(`/authorize?type=${kind}`);
             await expect.poll(() => shown(page)).toEqual({active: kind, visible: [kind]});
             const panel = page.locator(`wa-tab-panel[name="${kind}"]`);
             if (kind !== 'connect') {
               await panel.locator('wa-details').click();
               await expect(panel.locator('wa-details')).toHaveAttribute('open', '');
               await harness.still();
             }
             expect(await h.scrollsSideways(page)).toBe(false);
             const selector = await flankEnd(panel.locator('.wallet-selector > .wa-flank'));
             expect(selector.sameLine).toBe(true);
             expect(selector.gap).toBeLessThanOrEqual(1);
             expect(selector.width).toBeLessThan(kind === 'transaction' ? 160 : 100);
             const avatar = await panel.locator('.wallet-selector wa-avatar').boundingBox();
             expect(Math.round(avatar.width)).toBe(Math.round(avatar.height));
             // The tabs and both footer buttons share one line each.
             const tabs = await page.locator('wa-tab').evaluateAll((els) => els.map((e) => e.getBoundingClientRect().top));
             expect(new Set(tabs.map(Math.round)).size).toBe(1);
             for (const tab of await page.locator('wa-tab .wa-cluster').all()) {
               expect(await flankEnd(tab).then((t) => t.sameLine)).toBe(true);
             }
             // No scroll buttons: every tab is in view.
             await expect.poll(() => page.locator('#auth-tabs').evaluate(
                 (group) => group.shadowRoot.querySelectorAll('.scroll-button').length), kind).toBe(0);
             const [deny, approve] = [await page.locator('#deny-btn').boundingBox(),
                                      await page.locator('#approve-btn').boundingBox()];
             expect(Math.round(deny.y)).toBe(Math.round(approve.y));
             expect(Math.abs(deny.width - approve.width)).toBeLessThan(2);
             // Last: a full-page picture resizes the view, after which the tab group keeps
             // scroll buttons it no longer needs.
             await harness.screenshot(kind);
           }
           const tx = page.locator('wa-tab-panel[name="transaction"] wa-card');
           const rows = tx.locator('.wa-flank');
           await expect(rows).toHaveCount(3);
           for (let i = 0; i < 3; i++) {
             const row = await flankEnd(rows.nth(i));
             expect(row.sameLine).toBe(true);
             expect(row.gap).toBeLessThanOrEqual(1);
             expect(row.width).toBeLessThan(140);
           }
           // The avatar stays beside its amount and symbol.
           for (const cluster of await tx.locator('.wa-flank > .wa-cluster').all()) {
             expect((await flankEnd(cluster)).sameLine).toBe(true);
           }
           for (const avatar of await tx.locator('wa-avatar').all()) {
             const box = await avatar.boundingBox();
             expect(Math.round(box.width)).toBe(32);
             expect(Math.round(box.height)).toBe(32);
           }
         });

    test('focus rings where the keyboard is: the approve button, then the result', async ({page, harness}) => {
      await harness.open('/authorize?type=sign');
      await h.tabTo(page, page.locator('#approve-btn'));
      await harness.screenshot('approve-focused');
      await page.keyboard.press('Enter');
      const heading = page.locator('#auth-content .wa-heading-l');
      await expect(heading).toBeFocused();
      await h.settleTransition(page);
      expect(await heading.evaluate((el) => getComputedStyle(el).outlineStyle)).toBe('solid');
      await harness.screenshot('result-focused');
    });

    test('every result', async ({page, harness}) => {
      const results = [
        // [kind, button, heading]
        ['connect', '#approve-btn', 'Connected'],
        ['sign', '#approve-btn', 'Signed'],
        ['transaction', '#approve-btn', 'Sent'],
        ['sign', '#deny-btn', 'Cancelled'],
      ];
      for (const [kind, button, heading] of results) {
        await harness.open(`/authorize?type=${kind}`);
        await page.locator(button).click();
        await expect(page.locator('#auth-content .wa-heading-l')).toHaveText(heading);
        await harness.still();
        expect(await h.scrollsSideways(page)).toBe(false);
        const close = await page.locator('#auth-content wa-button').boundingBox();
        expect(close.width).toBeGreaterThan(40);
        // The icon, the heading and the caption share one centre line.
        const centres = await page.locator('#auth-content > .wa-stack > :not(wa-button)').evaluateAll(
            (els) => els.map((el) => {
              const box = el.getBoundingClientRect();
              const range = document.createRange();
              range.selectNodeContents(el);
              const ink = el.localName === 'wa-icon' ? box : range.getBoundingClientRect();
              return Math.round(ink.left + ink.width / 2);
            }));
        expect(centres).toHaveLength(3);
        for (const c of centres) expect(Math.abs(c - centres[1])).toBeLessThanOrEqual(2);
        await harness.screenshot(heading);
      }
    });
  });
}

test.describe('approval by keyboard only', () => {
  const kinds = [
    // [kind, approve label, approve heading, approve caption, what the panel shows]
    ['connect', 'Allow', 'Connected', 'You can close this window.', 'See your wallet address'],
    ['sign', 'Sign', 'Signed', 'You can close this window.', 'Nonce: 8f4a2b1c'],
    ['transaction', 'Confirm', 'Sent', 'Transaction ID: 0x8f4a2b1c...', 'swapExactTokensForTokens()'],
  ];
  for (const [kind, label, heading, caption, content] of kinds) {
    for (const [answer, button, path, key] of [['approve', '#approve-btn', '/authorize/approve', 'Enter'],
                                               ['reject', '#deny-btn', '/authorize/deny', 'Space']]) {
      test(`${kind}: ${answer} by ${key}`, async ({page, harness, server}) => {
        await harness.open(`/authorize?type=${kind}`);
        const seen = h.recordServerRequests(page, server, {body: true});
        const panel = page.locator(`wa-tab-panel[name="${kind}"]`);
        await expect(panel).toBeVisible();
        await expect(panel).toContainText(content);
        if (kind !== 'connect') {
          // The technical details open by keyboard on the way.
          await h.tabTo(page, panel.locator('wa-details'));
          await page.keyboard.press('Enter');
          await expect(panel.locator('.raw-data-content')).toBeVisible();
        }
        await expect(page.locator('#approve-btn')).toContainText(label);
        await h.tabTo(page, page.locator(button));
        await page.keyboard.press(key);
        const [want, wantCaption] = answer === 'approve' ? [heading, caption] : ['Cancelled', 'No access was granted.'];
        await expectResultOnly(page, want, wantCaption);
        // The result has the focus, and the live region names it.
        await expect(page.locator('#auth-content .wa-heading-l')).toBeFocused();
        await expect(page.locator('#step-status')).toHaveText(want);
        expect(seen.map((r) => `${r.method} ${r.path}`)).toEqual([`POST ${path}`]);
        if (answer === 'approve') expect(new URLSearchParams(seen[0].body).get('type')).toBe(kind);
        await harness.screenshot('result');
      });
    }
  }

  test('an answer that never comes: the view stays, says so, and the button has the focus again',
       async ({page, harness}) => {
         await harness.open('/authorize?type=sign');
         await page.route('**/authorize/approve', (route) => route.abort('connectionrefused'));
         harness.expectRequestFailure(/\/authorize\/approve$/);
         harness.expectConsoleError(/Failed to fetch/);
         await h.tabTo(page, page.locator('#approve-btn'));
         await page.keyboard.press('Enter');
         await expect(page.getByRole('alert'))
             .toHaveText("Couldn't send your answer. Check your connection and try again.");
         await expect(page.locator('#approve-btn')).toBeFocused();
         await expect(page.locator('wa-tab-panel[name="sign"]')).toBeVisible();
         await harness.screenshot('refused');
         // Tried again once the server answers: the result replaces the view.
         await page.unroute('**/authorize/approve');
         await page.keyboard.press('Enter');
         await expectResultOnly(page, 'Signed', 'You can close this window.');
       });

  test('an error answer is not shown as a result', async ({page, harness}) => {
    await harness.open('/authorize');
    await page.route('**/authorize/deny', (route) => route.fulfill({status: 503, body: 'busy'}));
    harness.expectRequestFailure(/\/authorize\/deny$/, {status: 503});
    await page.locator('#deny-btn').click();
    await expect(page.getByRole('alert')).toContainText("Couldn't send your answer.");
    await expect(page.locator('#auth-content')).not.toContainText('busy');
    await expect(page.locator('#approve-btn')).toBeVisible();
  });
});

test.describe('approval at phone widths', () => {
  // The boxes of two elements overlap.
  const intersects = (a, b) => a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;

  for (const width of [360, 390]) {
    test.describe(`${width} wide`, () => {
      test.use({viewport: {width, height: 800}});

      test('the message to sign shows whole, down to the address and nonce, no word broken',
           async ({page, harness}) => {
             await harness.open('/authorize?type=sign');
             const preview = page.locator('wa-tab-panel[name="sign"] .tx-preview');
             const fit = await preview.evaluate((el) => ({scrolls: el.scrollHeight > el.clientHeight + 1,
                                                           text: el.textContent}));
             expect(fit.scrolls).toBe(false);
             expect(fit.text).toContain('Wallet address:');
             expect(fit.text).toContain('Nonce: 8f4a2b1c');
             // Every word but the address stays on one line.
             const broken = await preview.evaluate((el) => {
               const text = el.firstChild;
               const out = [];
               for (const m of text.data.matchAll(/\S+/g)) {
                 if (m[0].startsWith('teyo1')) continue;
                 const range = document.createRange();
                 range.setStart(text, m.index);
                 range.setEnd(text, m.index + m[0].length);
                 const lines = new Set([...range.getClientRects()].map((r) => Math.round(r.top)));
                 if (lines.size > 1) out.push(m[0]);
               }
               return out;
             });
             expect(broken).toEqual([]);
             // The nonce line, the last one, is inside the box.
             const [box, nonce] = await preview.evaluate((el) => {
               const range = document.createRange();
               range.selectNodeContents(el);
               const rects = [...range.getClientRects()];
               return [el.getBoundingClientRect().toJSON(), rects[rects.length - 1].toJSON()];
             });
             expect(nonce.bottom).toBeLessThanOrEqual(box.bottom);
             expect(await h.scrollsSideways(page)).toBe(false);
             await harness.screenshot('sign');
           });

      test('the balance stays inside the wallet box, the detail rows never touch, the tabs fit',
           async ({page, harness}) => {
             await harness.open('/authorize?type=transaction');
             const panel = page.locator('wa-tab-panel[name="transaction"]');
             const wallet = panel.locator('.wallet-selector');
             const [box, identity, balance] = await Promise.all([
               wallet.boundingBox(), wallet.locator('.wa-flank > .wa-cluster').boundingBox(),
               wallet.locator('.wa-flank > :last-child').boundingBox()]);
             const padding = await wallet.evaluate((el) => parseFloat(getComputedStyle(el).paddingRight));
             expect(balance.x + balance.width).toBeLessThanOrEqual(box.x + box.width - padding + 0.5);
             expect(intersects(identity, balance)).toBe(false);
             await panel.locator('wa-details').click();
             await expect(panel.locator('.raw-data-content')).toBeVisible();
             for (const row of await panel.locator('.tx-detail-row').all()) {
               const [label, value, whole] = [await row.locator('.tx-label').boundingBox(),
                                              await row.locator('.tx-value').boundingBox(), await row.boundingBox()];
               expect(intersects(label, value), await row.textContent()).toBe(false);
               expect(value.x + value.width).toBeLessThanOrEqual(whole.x + whole.width + 0.5);
             }
             for (const tab of await page.locator('wa-tab').all()) {
               const inner = await tab.evaluate((el) => ({scroll: el.scrollWidth, client: el.clientWidth}));
               expect(inner.scroll).toBeLessThanOrEqual(inner.client);
             }
             const group = await page.locator('#auth-tabs').boundingBox();
             const last = await page.locator('wa-tab[panel="transaction"]').boundingBox();
             expect(last.x + last.width).toBeLessThanOrEqual(group.x + group.width + 0.5);
             expect(await h.scrollsSideways(page)).toBe(false);
             await harness.screenshot('transaction');
           });
    });
  }

  test('the raw data strip in the dark scheme: a lowered surface with normal text, mono',
       async ({page, harness}) => {
         await harness.open('/authorize?type=transaction');
         const panel = page.locator('wa-tab-panel[name="transaction"]');
         await panel.locator('wa-details').click();
         const strip = panel.locator('.raw-data-content');
         await expect(strip).toBeVisible();
         const got = await strip.evaluate((el) => {
           const probe = document.createElement('span');
           probe.style.cssText = 'background: var(--wa-color-surface-lowered); color: var(--wa-color-text-normal)';
           el.append(probe);
           const want = getComputedStyle(probe);
           const style = getComputedStyle(el);
           const out = {background: style.backgroundColor === want.backgroundColor, color: style.color === want.color,
                        mono: /mono/.test(style.fontFamily)};
           probe.remove();
           return out;
         });
         expect(got).toEqual({background: true, color: true, mono: true});
       });
});
