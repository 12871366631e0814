'use strict';
// The welcome flow: step moves swap only the step area while the stepper
// follows out of band, the spinner shows while an answer is on its way, the
// QR button takes the catch-all answer, the cards leave the flow, and the
// footer's outside sites open without a way back to this tab.
const {test, expect} = require('../fixtures');
const h = require('./ceremony-helpers');
const {expectNoAxeViolations} = require('../lib/a11y');

const kStep = (n) => `#step-content [hx-get="/welcome/step/${n}"]`;
const kHeading = '#step-content h1, #step-content h2';

test.describe('welcome flow', () => {
  test('step buttons swap only the step area and refresh the stepper', async ({page, harness, server}) => {
    await harness.open('/');
    await harness.mark();
    const url = page.url();
    const historyLength = await page.evaluate(() => history.length);
    const seen = h.recordServerRequests(page, server);

    await expect(page.locator(kHeading)).toHaveText('Welcome to Teyo');
    expect(await h.stepperState(page)).toEqual(h.stepperAt(1));

    const moves = [
      // [button, heading after the move, stepper step]
      [page.locator(kStep(2)).filter({hasText: 'Learn More'}), 'How Ovel Works', 2],
      [page.locator(kStep(3)).filter({hasText: 'Get Started'}), 'Ready to Begin?', 3],
      [page.locator(kStep(2)).filter({hasText: 'Back to How It Works'}), 'How Ovel Works', 2],
      [page.locator(kStep(1)).filter({hasText: 'Back'}), 'Welcome to Teyo', 1],
    ];
    for (const [button, heading, step] of moves) {
      await button.click();
      await expect(page.locator(kHeading)).toHaveText(heading);
      // A pointer's move lands the focus on the new heading too.
      await expect.poll(() => h.focusedIn(page, page.locator(kHeading))).toBe(true);
      await expect.poll(() => h.stepperState(page)).toEqual(h.stepperAt(step));
      await h.settleRequests(page);
      expect(await harness.isMarked()).toBe(true);
      expect(page.url()).toBe(url);
      expect(await page.evaluate(() => history.length)).toBe(historyLength);
      // One frame: the stepper stays in the card header, the step area holds only the step.
      await expect(page.locator('#stepper-container')).toHaveCount(1);
      await expect(page.locator('#step-content')).toHaveCount(1);
      await expect(page.locator('wa-card > #stepper-container[slot="header"]')).toHaveCount(1);
      await expect(page.locator('#step-content #stepper-container, #step-content footer')).toHaveCount(0);
      await expect(page.locator('footer[slot="footer"] .network-status')).toHaveCount(1);
    }
    expect(seen.map((r) => `${r.method} ${r.path} ${r.hx}`)).toEqual([
      'GET /welcome/step/2 true',
      'GET /welcome/step/3 true',
      'GET /welcome/step/2 true',
      'GET /welcome/step/1 true',
    ]);
    await harness.screenshot('back-at-step-1');
  });

  test('while an answer is on its way the spinner shows and the step takes no second move', async ({page, harness, server}) => {
    await harness.open('/welcome/step/2');
    const seen = h.recordServerRequests(page, server);
    const gate = await h.holdBack(page, '**/welcome/step/3');
    const spinner = page.locator('#htmx-indicator');
    await expect(spinner).toBeHidden();
    expect(await h.contentState(page, '#step-content')).toEqual({opacity: '1', inert: false});

    await page.locator(kStep(3)).click();
    await gate.requested;
    await expect(spinner).toBeVisible();
    await expect(page.locator('#htmx-indicator wa-spinner')).toBeVisible();
    await expect.poll(() => h.contentState(page, '#step-content')).toEqual({opacity: '0.5', inert: true});
    await harness.screenshot('waiting');

    // Back, by pointer and by keyboard, while Get Started is still answering.
    const back = page.locator(kStep(1));
    const box = await back.boundingBox();
    await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
    await back.press('Enter');

    gate.release();
    await expect(page.locator(kHeading)).toHaveText('Ready to Begin?');
    await expect(spinner).toBeHidden();
    await h.settleRequests(page);
    expect(await h.contentState(page, '#step-content')).toEqual({opacity: '1', inert: false});
    expect(seen.map((r) => `${r.method} ${r.path}`)).toEqual(['GET /welcome/step/3']);
    await expect.poll(() => h.stepperState(page)).toEqual(h.stepperAt(3));
  });

  test('Scan QR Code takes the catch-all answer without an error', async ({page, harness}) => {
    await harness.open('/welcome/step/3');
    await harness.mark();
    expect(await h.stepperState(page)).toEqual(h.stepperAt(3));

    const answer = page.waitForResponse((r) => new URL(r.url()).pathname === '/welcome/qr-scanner');
    await page.locator('#step-content wa-button[hx-get="/welcome/qr-scanner"]').click();
    const response = await answer;
    expect(response.status()).toBe(200);
    expect(response.request().headers()['hx-request']).toBe('true');
    expect(await response.text()).toMatch(/^<!DOCTYPE html>/);
    // The welcome document at step 1 lands in the step area; the page stays.
    await expect(page.locator('#step-content h1').first()).toHaveText('Welcome to Teyo');
    await h.settleRequests(page);
    expect(await harness.isMarked()).toBe(true);
  });

  for (const [title, href, heading] of [['Create Wallet', '/register', 'Create Your Account'],
                                        ['Sign In', '/login', null]]) {
    test(`the "${title}" card loads ${href} as a whole page`, async ({page, harness}) => {
      await harness.open('/welcome/step/3');
      await harness.mark();
      h.allowSkippedPageTransition(harness);
      await Promise.all([
        page.waitForURL((u) => u.pathname === href),
        page.locator(`a.action-card[href="${href}"]`).click(),
      ]);
      await harness.settle();
      expect(await harness.isMarked()).toBe(false);
      await expect(page.locator('#step-content')).toHaveCount(1);
      if (heading) await expect(page.locator('#step-content h2')).toHaveText(heading);
    });
  }

  for (const label of ['Learn about Teyo', 'Documentation']) {
    test(`the footer's "${label}" opens its site without an opener`, async ({page, context, harness}) => {
      await harness.open('/');
      await harness.mark();
      const button = page.locator('footer wa-button').filter({hasText: label});
      // The address is a deployment setting, written into the handler as a JSON string.
      const onclick = await button.getAttribute('onclick');
      const [, json] = /^window\.open\(("(?:[^"\\]|\\.)*"), '_blank', 'noopener'\)$/.exec(onclick);
      const address = JSON.parse(json);
      expect(address).toMatch(/^https:\/\//);
      const popupEvent = context.waitForEvent('page');
      await button.click();
      const popup = await popupEvent;
      await popup.waitForLoadState();
      expect(new URL(popup.url()).href).toBe(new URL(address).href);
      expect(await popup.evaluate(() => window.opener)).toBeNull();
      const outside = await harness.waitForOutsidePage((url) => url === new URL(address).href);
      expect(outside.popup).toBe(true);
      // The wallet tab stays where it was.
      expect(await harness.isMarked()).toBe(true);
      expect(new URL(page.url()).pathname).toBe('/');
    });
  }

  for (const [, {width, height}] of h.viewports) {
    for (const step of [1, 2, 3]) {
      test(`step ${step} lays out at ${width}x${height}`, async ({page, harness}) => {
        await page.setViewportSize({width, height});
        await harness.open(`/welcome/step/${step}`);
        // Below 480px the stepper shows only its circles, on one line either way.
        const labels = page.locator('#stepper-container .stepper-label');
        if (width < 480) await expect(labels.first()).toBeHidden();
        else await expect(labels).toHaveText(['Welcome', 'Learn', 'Get Started']);
        expect(await h.oneLine(page.locator('#stepper-container .stepper-item'))).toBe(true);
        await expect(page.locator('.stepper-item.active .stepper-number')).toHaveText(String(step));
        // The footer's two outside links stand on one line beside their separator.
        expect(await h.oneLine(page.locator('.network-status + .wa-cluster > *'))).toBe(true);
        // Nothing sticks out of the card.
        expect(await h.overflowsCard(page)).toEqual([]);
        await harness.screenshot(`step-${step}-${width}`);
        // Scrolled to its end by the wheel, as a phone user reaches the last controls,
        // every control still answers a pointer and the keyboard.
        await page.mouse.move(width / 2, height / 2);
        await page.mouse.wheel(0, 5000);
        await expect.poll(() => page.evaluate(() => innerHeight + scrollY >= document.documentElement.scrollHeight - 1))
            .toBe(true);
        await harness.checkControls(page);
      });
    }
  }
});

test.describe('welcome by keyboard alone', () => {
  // Presses Tab until the control has the focus, then the key.
  async function pressOn(page, locator, key = 'Enter') {
    await h.tabTo(page, locator);
    await page.keyboard.press(key);
  }

  for (const [name, viewport] of h.viewports) {
    test(`every step and the way out, with focus and word of each new step, at ${name}`, async ({page, harness, server}) => {
      await page.setViewportSize(viewport);
      await harness.open('/');
      await harness.mark();
      const seen = h.recordServerRequests(page, server);
      const heading = page.locator(kHeading);
      const moves = [
        // [control, key, request, heading of the new step, stepper step]
        [page.locator(kStep(2)).filter({hasText: 'Learn More'}), 'Enter', '/welcome/step/2', 'How Ovel Works', 2],
        [page.locator(kStep(3)).filter({hasText: 'Get Started'}), 'Space', '/welcome/step/3', 'Ready to Begin?', 3],
        [page.locator(kStep(2)).filter({hasText: 'Back to How It Works'}), 'Enter', '/welcome/step/2', 'How Ovel Works', 2],
        [page.locator(kStep(1)).filter({hasText: 'Back'}), 'Enter', '/welcome/step/1', 'Welcome to Teyo', 1],
        [page.locator(kStep(2)).filter({hasText: 'Learn More'}), 'Space', '/welcome/step/2', 'How Ovel Works', 2],
        [page.locator(kStep(3)).filter({hasText: 'Get Started'}), 'Enter', '/welcome/step/3', 'Ready to Begin?', 3],
      ];
      for (const [control, key, path, title, step] of moves) {
        const before = seen.length;
        await pressOn(page, control, key);
        await expect(heading).toHaveText(title);
        await expect.poll(() => h.stepperState(page)).toEqual(h.stepperAt(step));
        await h.settleRequests(page);
        expect(seen.slice(before).map((r) => `${r.method} ${r.path} ${r.hx}`)).toEqual([`GET ${path} true`]);
        // The focus is on the new step's heading, and the new step is named.
        await expect.poll(() => h.focusedIn(page, heading)).toBe(true);
        await expect(page.locator('#step-status')).toHaveText(title);
        expect(await harness.isMarked()).toBe(true);
      }
      await harness.screenshot('step-3-by-keyboard');

      // Tab order of step 3 follows the page: the two cards, Scan QR Code, then back.
      const order = [];
      // From the heading the last move focused.
      for (let i = 0; i < 4; i++) {
        await page.keyboard.press('Tab');
        order.push(await page.evaluate(() => {
          const el = document.activeElement;
          return el.getAttribute('href') || el.getAttribute('hx-get');
        }));
      }
      expect(order).toEqual(['/register', '/login', '/welcome/qr-scanner', '/welcome/step/2']);
      // Back up to the first card: it shows its ring.
      for (let i = 0; i < 3; i++) await page.keyboard.press('Shift+Tab');
      expect(await page.evaluate(() => document.activeElement.getAttribute('href'))).toBe('/register');
      await harness.screenshot('card-focused');

      h.allowSkippedPageTransition(harness);
      await Promise.all([page.waitForURL((u) => u.pathname === '/register'), page.keyboard.press('Enter')]);
      await harness.settle();
      expect(await harness.isMarked()).toBe(false);
      await expect(page.locator('#step-content h2')).toHaveText('Create Your Account');
    });
  }

  const refusals = [
    // [how the answer fails, what the route does]
    ['is refused', (route) => route.fulfill({status: 502, body: 'Bad Gateway'})],
    ['never comes', (route) => route.abort('internetdisconnected')],
  ];
  for (const [how, answer] of refusals) {
    test(`a move whose answer ${how} keeps the step, says so and gives the focus back`, async ({page, harness}) => {
      await harness.open('/');
      await page.route('**/welcome/step/2', answer);
      harness.expectRequestFailure(/\/welcome\/step\/2$/);
      harness.expectConsoleError(/htmx:error/, {optional: true});
      const learnMore = page.locator(kStep(2)).filter({hasText: 'Learn More'});
      await h.tabTo(page, learnMore);
      await page.keyboard.press('Enter');
      await expect(page.locator('#step-alert[role="alert"] wa-callout')).toContainText("Couldn't");
      await expect(page.locator(kHeading)).toHaveText('Welcome to Teyo');
      await expect(page.locator('#step-content')).not.toContainText('Bad Gateway');
      expect(await h.stepperState(page)).toEqual(h.stepperAt(1));
      await expect.poll(() => h.focusedIn(page, learnMore)).toBe(true);
      await harness.screenshot('refused');
    });
  }

  test('a focused action card looks as a hovered one does', async ({page, harness}) => {
    await harness.open('/welcome/step/3');
    const card = page.locator('a.action-card[href="/login"]');
    const look = () => card.evaluate((el) => {
      const s = getComputedStyle(el);
      return {border: s.borderColor, background: s.backgroundColor, outline: s.outlineStyle};
    });
    const plain = await look();
    await h.tabTo(page, card);
    // Once its transition has run.
    await expect.poll(async () => {
      const focused = await look();
      return [focused.border !== plain.border, focused.background !== plain.background,
              focused.outline !== 'none'];
    }).toEqual([true, true, true]);
    await page.mouse.move(1, 1);
    await harness.screenshot('focused');
  });
});

test.describe('the light scheme', () => {
  // The family's steps with the release's light scheme in place of the page's dark
  // one: axe-core's rules, contrast among them, on the computed colours.
  const states = [
    // [address, what must show]
    ['/welcome/step/1', 'Welcome to Teyo'],
    ['/welcome/step/2', 'How Ovel Works'],
    ['/welcome/step/3', 'Ready to Begin?'],
    ['/register', 'Create Your Account'],
    ['/register/step/2?method=passkey', 'Set Up Face or Fingerprint'],
    ['/register/step/2?method=security-key', 'Set Up Hardware Key'],
    ['/register/step/2?method=qr-code', 'Use Your Phone'],
    ['/register/step/3', "You're All Set"],
  ];
  for (const [name, viewport] of h.viewports) {
    for (const [path, title] of states) {
      test(`${path} reads at ${name}`, async ({page, harness}) => {
        await page.setViewportSize(viewport);
        await harness.open(path);
        await expect(page.locator(kHeading)).toHaveText(title);
        if (path === '/register') await expect(page.locator('#btn-continue')).not.toHaveAttribute('disabled');
        await h.inScheme(page, 'wa-light');
        await expectNoAxeViolations(page, `${path} in the light scheme at ${name}`);
        await harness.screenshot('light');
      });
    }
  }
});
