'use strict';
// The sign-in flow: passkey and security-key ceremonies through Chromium's
// virtual authenticators, the quick sign-in through autofill (and how Sign In
// and leaving step 1 end it), the QR step's polls and account recovery.
const crypto = require('crypto');
const {test, expect} = require('../fixtures');
const {holdQRPoll} = require('../lib/qr');
const h = require('./ceremony-helpers');

// Everything a pointer can act on here, the keyboard reaches too.
test.use({pointerOnlyCheck: true});

const kHeading = '#step-content h2';
const stepButton = (page, text) => page.locator('#step-content wa-button').filter({hasText: text});
const card = (method) => `#method-${method}`;

// Runs in the page after the credentials spy: logs every credential request
// and its end in order, and can hold explicit (non-conditional) requests back.
function credentialEvents() {
  const creds = navigator.credentials;
  if (!creds || creds.__tarnelEvents) return;
  const events = (window.__tarnelEvents = []);
  const spied = creds.get;
  let hold = null;
  window.__tarnelHoldExplicit = () => {
    let release;
    hold = new Promise((resolve) => {
      release = resolve;
    });
    window.__tarnelReleaseExplicit = () => {
      hold = null;
      release();
    };
  };
  creds.get = function(options) {
    const kind = options && options.mediation === 'conditional' ? 'conditional' : 'explicit';
    events.push(`call ${kind}`);
    const gate = kind === 'explicit' && hold ? hold : Promise.resolve();
    return gate.then(() => spied.call(creds, options)).then(
        (cred) => {
          events.push(`end ${kind} ok`);
          return cred;
        },
        (err) => {
          events.push(`end ${kind} ${err && err.name}`);
          throw err;
        });
  };
  Object.defineProperty(creds, '__tarnelEvents', {value: true});
}

// A browser that offers passkeys in autofill, for a page with no authenticator
// yet: the conditional request then waits, as it does while autofill is offered.
function autofillOffered() {
  if (window.PublicKeyCredential) {
    PublicKeyCredential.isConditionalMediationAvailable = () => Promise.resolve(true);
  }
}

// The step with this heading is in, and its swap's transition over.
async function expectStep(page, heading, options) {
  await expect(page.locator(kHeading)).toHaveText(heading, options);
  await h.settleTransition(page);
}

// A plain navigation out of the flow: the click asks the browser for `path` as a new
// document. The answer is held to "no content", so the browser stays on this page; the
// page it would open belongs to another flow and its own tests.
async function expectLeaveFor(page, path, click) {
  await page.route(`**${path}`, (route) => (route.request().isNavigationRequest()
                                             ? route.fulfill({status: 204})
                                             : route.continue()));
  const [request] = await Promise.all([
    page.waitForRequest((r) => new URL(r.url()).pathname === path), click()]);
  expect(request.isNavigationRequest()).toBe(true);
  expect(request.method()).toBe('GET');
  await page.unroute(`**${path}`);
}

function events(page) {
  return page.evaluate(() => window.__tarnelEvents.slice());
}

// A discoverable credential for this origin's relying party.
function residentCredential() {
  const {privateKey} = crypto.generateKeyPairSync('ec', {namedCurve: 'P-256'});
  return {
    credentialId: crypto.randomBytes(16).toString('base64'),
    isResidentCredential: true,
    rpId: 'localhost',
    privateKey: privateKey.export({type: 'pkcs8', format: 'der'}).toString('base64'),
    userHandle: Buffer.from('user-1').toString('base64'),
    signCount: 0,
  };
}

// Opens /login with the event log installed and waits for step 1's checks.
async function openStep1(page, harness, {conditional = true} = {}) {
  await page.context().addInitScript(credentialEvents);
  await harness.open('/login');
  await expectStep(page, 'Welcome Back');
  if (conditional) await expect.poll(() => events(page)).toContain('call conditional');
}

function getCalls(webauthn, mediation) {
  return webauthn.calls('get').filter((c) => (c.options.mediation || '') === mediation);
}

function selected(page) {
  return page.locator('.auth-method-card.selected').evaluateAll((els) => els.map((el) => el.id));
}

test.describe('sign-in with a passkey', () => {
  test('platform passkey: one selected card, spinner while the call is held, then success',
       async ({page, harness, webauthn, server}) => {
         const auth = await webauthn.addAuthenticator({transport: 'internal'});
         await openStep1(page, harness);
         // The virtual environment answers a conditional request at once, so the credential
         // comes only now, while step 1's conditional request is pending.
         await auth.addCredential(residentCredential());
         const seen = h.recordServerRequests(page, server);
         const alerts = h.recordDialogs(page);
         const logs = h.recordConsole(page, 'log');

         await expect(page.locator('#btn-signin')).toHaveAttribute('disabled', '');
         await expect(page.locator('.auth-method-card.disabled')).toHaveCount(0);
         await page.locator(card('security-key')).click();
         expect(await selected(page)).toEqual(['method-security-key']);
         await page.locator(card('passkey')).click();
         expect(await selected(page)).toEqual(['method-passkey']);
         await expect(page.locator('#btn-signin')).not.toHaveAttribute('disabled', '');

         await page.evaluate(() => window.__tarnelHoldExplicit());
         await page.locator('#btn-signin').click();
         await expect.poll(() => events(page)).toContain('call explicit');
         await expect(page.locator('#passkey-spinner')).toBeVisible();
         await expect(page.locator('#security-key-spinner')).toBeHidden();
         await page.evaluate(() => window.__tarnelReleaseExplicit());

         await expectStep(page, "You're In");
         // With an authenticator but no credential yet, the conditional request ended at once.
         expect(await events(page)).toEqual([
           'call conditional', 'end conditional NotAllowedError', 'call explicit', 'end explicit ok',
         ]);
         const [explicit] = getCalls(webauthn, '');
         expect(explicit.outcome.ok).toBe(true);
         expect(explicit.options.publicKey.rpId).toBe('localhost');
         expect(explicit.options.publicKey.userVerification).toBe('required');
         expect(explicit.options.publicKey.timeout).toBe(60000);
         expect('allowCredentials' in explicit.options.publicKey).toBe(false);
         const [conditional] = getCalls(webauthn, 'conditional');
         expect(conditional.options.publicKey).toMatchObject(
             {rpId: 'localhost', userVerification: 'preferred', timeout: 300000});
         expect(conditional.options.signal).toEqual({$signal: 'open'});
         expect(webauthn.bytes(explicit.options.publicKey.challenge)).toHaveLength(32);
         // Nothing of the ceremony reaches the server: the success step is a plain GET.
         expect(seen.map((r) => `${r.method} ${r.path} ${r.hx}`))
             .toEqual(['GET /login/step/success true']);
         expect(alerts).toEqual([]);
         expect(logs.filter((l) => l.startsWith('Auth successful:'))).toHaveLength(1);
         await harness.screenshot('signed-in');

         await expectLeaveFor(page, '/dashboard', () => page.getByText('Go to Dashboard').click());
       });

  test('every try draws a new 32-byte challenge', async ({page, harness, webauthn}) => {
    const auth = await webauthn.addAuthenticator({transport: 'internal'});
    const alerts = h.recordDialogs(page);
    harness.expectConsoleError(/^Auth failed:/);
    await openStep1(page, harness);
    await auth.addCredential(residentCredential());
    await auth.setUserVerified(false);
    await page.locator(card('passkey')).click();
    await page.locator('#btn-signin').click();
    await expect.poll(() => alerts.length).toBe(1);
    await auth.setUserVerified(true);
    await page.locator('#btn-signin').click();
    await expectStep(page, "You're In");

    const challenges = webauthn.calls('get').map((c) => webauthn.bytes(c.options.publicKey.challenge));
    expect(challenges).toHaveLength(3);
    for (const c of challenges) expect(c).toHaveLength(32);
    expect(new Set(challenges.map((c) => c.toString('hex'))).size).toBe(3);
  });

  test('hardware key only: the passkey card is disabled, the key signs in with an empty list',
       async ({page, harness, webauthn}) => {
         // A key with its own PIN or fingerprint: Chromium asks a roaming key for a
         // discoverable credential only when it can verify the user.
         const key = await webauthn.addAuthenticator({transport: 'usb'});
         await openStep1(page, harness, {conditional: false});
         await expect(page.locator(card('passkey'))).toHaveClass(/\bdisabled\b/);
         await expect(page.locator(card('security-key'))).not.toHaveClass(/\bdisabled\b/);
         // The key needs a discoverable credential: the request names none.
         await key.addCredential(residentCredential());

         // A disabled card is aria-disabled too: the pointer still reaches it.
         await expect(page.locator(card('passkey'))).toHaveAttribute('aria-disabled', 'true');
         await page.locator(card('passkey')).click({force: true});
         expect(await selected(page)).toEqual([]);
         await expect(page.locator('#btn-signin')).toHaveAttribute('disabled', '');
         await page.locator(card('security-key')).click();
         await page.locator(card('passkey')).click({force: true});
         expect(await selected(page)).toEqual(['method-security-key']);

         await page.locator('#btn-signin').click();
         await expectStep(page, "You're In");
         const [explicit] = getCalls(webauthn, '');
         expect(explicit.outcome.ok).toBe(true);
         expect(explicit.options.publicKey.userVerification).toBe('preferred');
         expect(explicit.options.publicKey.allowCredentials).toEqual([]);
         expect(explicit.options.publicKey.rpId).toBe('localhost');
       });

  test('failed verification: the alert, spinner hidden, selection kept; Create Account leaves',
       async ({page, harness, webauthn}) => {
         const auth = await webauthn.addAuthenticator({transport: 'internal'});
         const alerts = h.recordDialogs(page);
         harness.expectConsoleError(/^Auth failed:/);
         await openStep1(page, harness);
         await auth.addCredential(residentCredential());
         await auth.setUserVerified(false);

         await page.locator(card('passkey')).click();
         await page.locator('#btn-signin').click();
         await expect.poll(() => alerts.length).toBe(1);
         const [explicit] = getCalls(webauthn, '');
         expect(explicit.outcome.ok).toBe(false);
         expect(alerts[0]).toBe(`Authentication failed: ${explicit.outcome.message}`);
         expect(explicit.outcome.message.length).toBeGreaterThan(0);
         await expect(page.locator('#passkey-spinner')).toBeHidden();
         await expectStep(page, 'Welcome Back');
         expect(await selected(page)).toEqual(['method-passkey']);
         await expect(page.locator('#btn-signin')).not.toHaveAttribute('disabled', '');
         await harness.screenshot('failed');

         await expectLeaveFor(page, '/register',
                              () => page.locator('footer[slot="footer"]').getByText('Create Account').click());
       });

  test('a second Sign In during a ceremony is ignored', async ({page, harness, webauthn}) => {
    const auth = await webauthn.addAuthenticator({transport: 'internal'});
    await openStep1(page, harness);
    await auth.addCredential(residentCredential());
    await page.locator(card('passkey')).click();
    await page.evaluate(() => window.__tarnelHoldExplicit());
    await page.locator('#btn-signin').click();
    await expect.poll(() => events(page)).toContain('call explicit');
    await page.locator('#btn-signin').click();
    await page.locator('#btn-signin').click();
    await page.evaluate(() => window.__tarnelReleaseExplicit());
    await expectStep(page, "You're In");
    expect((await events(page)).filter((e) => e === 'call explicit')).toHaveLength(1);
  });
});

test.describe('capability checks', () => {
  // A platform authenticator is present each time, so a disabled card is the check's doing.
  const cases = [
    // [what the browser lacks, init script, disabled cards, conditional request made]
    ['no Web Authentication', () => {
      delete window.PublicKeyCredential;
    }, ['method-passkey', 'method-security-key'], false],
    ['a platform check that throws', () => {
      PublicKeyCredential.isUserVerifyingPlatformAuthenticatorAvailable = () => {
        throw new Error('no platform check');
      };
    }, ['method-passkey'], true],
    ['no conditional check', () => {
      delete PublicKeyCredential.isConditionalMediationAvailable;
    }, [], false],
  ];
  for (const [name, lack, disabled, conditional] of cases) {
    test(`${name}: disabled cards stay unselectable, the QR card works`,
         async ({page, harness, webauthn}) => {
           await webauthn.addAuthenticator({transport: 'internal'});
           await page.context().addInitScript(lack);
           await page.context().addInitScript(credentialEvents);
           await harness.open('/login');
           await expect.poll(() => page.locator('.auth-method-card.disabled')
                                       .evaluateAll((els) => els.map((el) => el.id)))
               .toEqual(disabled);
           await page.waitForTimeout(300);
           for (const id of disabled) {
             await expect(page.locator(`#${id}`)).toHaveAttribute('aria-disabled', 'true');
             await page.locator(`#${id}`).click({force: true});
             expect(await selected(page)).toEqual([]);
           }
           await expect(page.locator('#btn-signin')).toHaveAttribute('disabled', '');
           await page.locator(card('qr-code')).click();
           await page.locator('#btn-signin').click();
           await expectStep(page, 'Use Your Phone');
           expect(webauthn.calls('get').map((c) => c.options.mediation))
               .toEqual(conditional ? ['conditional'] : []);
         });
  }
});

test.describe('quick sign-in through autofill', () => {
  test('with the credential present, /login reaches the success step without a click',
       async ({page, harness, webauthn}) => {
         const auth = await webauthn.addAuthenticator({transport: 'internal'});
         await auth.addCredential(residentCredential());
         const logs = h.recordConsole(page, 'log');
         await page.context().addInitScript(credentialEvents);
         await page.goto('/login');
         await expectStep(page, "You're In");
         expect(await events(page)).toEqual(['call conditional', 'end conditional ok']);
         const [conditional] = getCalls(webauthn, 'conditional');
         expect(conditional.options.publicKey).toMatchObject(
             {rpId: 'localhost', userVerification: 'preferred', timeout: 300000});
         expect(webauthn.bytes(conditional.options.publicKey.challenge)).toHaveLength(32);
         expect(logs.some((l) => l.startsWith('Conditional UI auth successful:'))).toBe(true);
       });

  // With no authenticator at all the conditional request stays pending, as it does while a
  // real browser offers autofill; the authenticator for the explicit request is added only
  // once that request is held, after the conditional one has ended.
  test('Sign In ends the pending request first, also on step 1 after Back, with no alert',
       async ({page, harness, webauthn}) => {
         const alerts = h.recordDialogs(page);
         const logs = h.recordConsole(page, 'log');
         await webauthn.session(page);
         await page.context().addInitScript(autofillOffered);
         await openStep1(page, harness);
         await page.waitForTimeout(300);
         expect(await events(page)).toEqual(['call conditional']);

         // Leaving step 1 ends its request.
         await page.getByText("Can't sign in?").click();
         await expectStep(page, 'Recover Your Account');
         await expect.poll(() => events(page))
             .toEqual(['call conditional', 'end conditional AbortError']);
         await page.locator('#step-content wa-button').filter({hasText: 'Back'}).click();
         await expectStep(page, 'Welcome Back');
         await expect.poll(() => events(page)).toHaveLength(3);
         await page.waitForTimeout(300);
         expect(await events(page)).toHaveLength(3);

         await page.locator(card('security-key')).click();
         await page.evaluate(() => window.__tarnelHoldExplicit());
         await page.locator('#btn-signin').click();
         await expect.poll(() => events(page)).toContain('call explicit');
         const key = await webauthn.addAuthenticator({transport: 'usb'});
         await key.addCredential(residentCredential());
         await page.evaluate(() => window.__tarnelReleaseExplicit());
         await expectStep(page, "You're In");
         expect(await events(page)).toEqual([
           'call conditional', 'end conditional AbortError',
           'call conditional', 'end conditional AbortError',
           'call explicit', 'end explicit ok',
         ]);
         // The spy saw both conditional requests aborted and the explicit one succeed.
         const conditionals = getCalls(webauthn, 'conditional');
         expect(conditionals.map((c) => c.outcome && c.outcome.name))
             .toEqual(['AbortError', 'AbortError']);
         for (const c of conditionals) expect(c.options.signal).toEqual({$signal: 'open'});
         const [explicit] = getCalls(webauthn, '');
         expect(explicit.outcome.ok).toBe(true);
         expect(alerts).toEqual([]);
         expect(logs.filter((l) => l.startsWith('Conditional UI not used:'))).toHaveLength(2);
       });
});

test.describe('QR sign-in', () => {
  test.use({freshServer: true});

  // Every answer to a QR status poll: when it came and what it said.
  function recordPolls(page) {
    const polls = [];
    page.on('response', async (response) => {
      if (!response.url().endsWith('/login/qr-status')) return;
      const text = await response.text().catch(() => '');
      polls.push({at: Date.now(), connected: text.includes('Phone connected!'),
                  type: response.headers()['content-type']});
    });
    return polls;
  }

  async function openQR(page) {
    await page.locator(card('qr-code')).click();
    await page.locator('#btn-signin').click();
    await expectStep(page, 'Use Your Phone');
  }

  test('waiting, waiting, connected about 2 s apart, then success and no further poll',
       async ({page, harness, webauthn}) => {
         await openStep1(page, harness, {conditional: false});
         const polls = recordPolls(page);
         await openQR(page);
         const status = page.locator('#qr-status');
         await expect(status).toContainText('Waiting for your phone...');
         await expect(page.locator('#qr-status wa-qr-code, #step-content wa-qr-code')).toHaveCount(1);
         await expect(status).toContainText('Phone connected!', {timeout: 10000});
         const connectedAt = Date.now();
         await harness.screenshot('connected');
         await expectStep(page, "You're In");
         const successAt = Date.now();

         expect(polls.map((p) => p.connected)).toEqual([false, false, true]);
         for (const p of polls) expect(p.type).toBe('text/plain; charset=utf-8');
         for (let i = 1; i < polls.length; i++) {
           const gap = polls[i].at - polls[i - 1].at;
           expect(gap).toBeGreaterThan(1500);
           expect(gap).toBeLessThan(3000);
         }
         expect(successAt - polls[2].at).toBeGreaterThan(350);
         expect(successAt - connectedAt).toBeLessThan(2000);
         await page.waitForTimeout(2600);
         expect(polls).toHaveLength(3);
         // No ceremony ran for the QR method.
         expect(getCalls(webauthn, '')).toEqual([]);
       });

  test('the count outlives the step: Back after one poll, reopened, succeeds on the second',
       async ({page, harness}) => {
         await page.context().addInitScript(credentialEvents);
         await harness.open('/login');
         const polls = recordPolls(page);
         await openQR(page);
         await expect.poll(() => polls.length, {timeout: 5000}).toBe(1);
         await page.locator('#step-content wa-button').filter({hasText: 'Back'}).click();
         await expectStep(page, 'Welcome Back');
         await openQR(page);
         await expectStep(page, "You're In", {timeout: 10000});
         expect(polls.map((p) => p.connected)).toEqual([false, false, true]);
       });
});

test.describe('account recovery', () => {
  async function openRecovery(page) {
    if (!(await page.locator('#btn-recover').count())) {
      await page.goto('/login/step/recovery');
    }
    await expectStep(page, 'Recover Your Account');
    await page.waitForFunction(() => customElements.get('wa-radio-group'));
  }

  async function choose(page, label) {
    await page.locator('#recovery-method-group wa-radio').filter({hasText: label}).click();
  }

  test('backup codes: only the rk_ prefix passes', async ({page, harness, server}) => {
    const alerts = h.recordDialogs(page);
    const logs = h.recordConsole(page, 'log');
    const seen = h.recordServerRequests(page, server);
    await harness.open('/login');
    await page.getByText("Can't sign in?").click();
    await openRecovery(page);
    await expect(page.locator('#recovery-key-form')).toBeVisible();
    await expect(page.locator('#recovery-qr-form')).toBeHidden();

    for (const refused of ['RK_x', ' rk_x', '', 'r k_']) {
      await h.fillInput(page, 'recovery-key', refused);
      await page.locator('#btn-recover').click();
      await expect.poll(() => alerts.length).toBe(1);
      expect(alerts.pop()).toBe('Please enter a valid recovery key (starts with rk_)');
      await expectStep(page, 'Recover Your Account');
    }
    for (const accepted of ['rk_', 'rk_sec_4f9a']) {
      await openRecovery(page);
      await h.fillInput(page, 'recovery-key', accepted);
      await page.locator('#btn-recover').click();
      await expectStep(page, "You're In");
      expect(alerts).toEqual([]);
    }
    expect(logs.filter((l) => l === 'Recovery key validated')).toHaveLength(2);
    // What was typed never left the page.
    for (const r of seen) expect(r.path).not.toContain('rk_');
    expect(seen.filter((r) => r.method !== 'GET')).toEqual([]);
  });

  test('phone codes: exactly six characters, at most six typed', async ({page, harness, server}) => {
    const alerts = h.recordDialogs(page);
    const logs = h.recordConsole(page, 'log');
    const seen = h.recordServerRequests(page, server);
    await harness.open('/login/step/recovery');
    await openRecovery(page);
    await choose(page, 'Phone');
    await expect(page.locator('#recovery-qr-form')).toBeVisible();
    await expect(page.locator('#recovery-key-form')).toBeHidden();
    await harness.screenshot('phone-form');

    const codeInput = page.locator('wa-input#recovery-code input');
    await codeInput.fill('');
    await codeInput.pressSequentially('1234567');
    await expect(codeInput).toHaveValue('123456');

    for (const refused of ['12345', '']) {
      await h.fillInput(page, 'recovery-code', refused);
      await page.locator('#btn-recover').click();
      await expect.poll(() => alerts.length).toBe(1);
      expect(alerts.pop()).toBe('Please enter a valid 6-digit code');
    }
    await h.fillInput(page, 'recovery-code', 'abcdef');
    await page.locator('#btn-recover').click();
    await expectStep(page, "You're In");
    expect(alerts).toEqual([]);
    expect(logs).toContain('Recovery code verified');
    for (const r of seen) expect(r.path).not.toContain('abcdef');
  });

  test('back on Backup Code, Recover checks the backup code', async ({page, harness}) => {
    const alerts = h.recordDialogs(page);
    await harness.open('/login/step/recovery');
    await openRecovery(page);
    await choose(page, 'Phone');
    await h.fillInput(page, 'recovery-code', 'abcdef');
    await choose(page, 'Backup Code');
    await expect(page.locator('#recovery-key-form')).toBeVisible();
    await expect(page.locator('#recovery-qr-form')).toBeHidden();
    await page.locator('#btn-recover').click();
    await expect.poll(() => alerts.length).toBe(1);
    expect(alerts[0]).toBe('Please enter a valid recovery key (starts with rk_)');
    await expectStep(page, 'Recover Your Account');
  });
});

test.describe('a step move on its way', () => {
  // Until the answer lands the step is dimmed and takes no second press, by pointer or key.
  test('the step dims, ignores clicks and keys, and one answer lands',
       async ({page, harness, server}) => {
         await harness.open('/login');
         const seen = h.recordServerRequests(page, server);
         const spinner = page.locator('#htmx-indicator');
         const cardBox = await page.locator(card('qr-code')).boundingBox();
         const gate = await h.holdBack(page, '**/login/step/recovery');
         await page.getByText("Can't sign in?").click();
         await gate.requested;
         await expect(spinner).toBeVisible();
         await expect.poll(() => h.contentState(page, '#step-content'))
             .toEqual({opacity: '0.5', inert: true});
         await harness.screenshot('waiting');
         // Keys that stay in the step: the footer beside it is no part of the request.
         await h.pressAround(page, cardBox, ['Enter', 'Shift+Tab', 'Enter']);
         expect(await selected(page)).toEqual([]);
         expect(seen.map((r) => r.path)).toEqual(['/login/step/recovery']);

         gate.release();
         await expectStep(page, 'Recover Your Account');
         await expect(spinner).toBeHidden();
         await expect.poll(() => h.contentState(page, '#step-content'))
             .toEqual({opacity: '1', inert: false});

         // Back the same way: Recover, pressed meanwhile, checks nothing.
         const alerts = h.recordDialogs(page);
         const recoverBox = await page.locator('#btn-recover').boundingBox();
         const back = await h.holdBack(page, '**/login/step/1');
         await page.locator('#step-content wa-button').filter({hasText: 'Back'}).click();
         await back.requested;
         await h.pressAround(page, recoverBox, ['Enter', 'Space']);
         expect(alerts).toEqual([]);
         back.release();
         await expectStep(page, 'Welcome Back');
         expect(seen.map((r) => r.path)).toEqual(['/login/step/recovery', '/login/step/1']);
       });
});

for (const [screen, viewport] of h.viewports) {
  test.describe(`sign-in layout, ${screen}`, () => {
    test.use({viewport});

    test('focus rings where the keyboard is: a card, then the new step\'s heading', async ({page, harness}) => {
      await harness.open('/login');
      await h.tabTo(page, page.locator('#auth-methods'));
      await page.keyboard.press('ArrowDown');
      const focused = page.locator('.auth-method-card:focus-visible');
      await expect(focused).toHaveCount(1);
      expect(await focused.evaluate((el) => getComputedStyle(el).outlineStyle)).toBe('solid');
      await harness.screenshot('card-focused');
      await h.tabTo(page, page.locator('#step-content wa-button').filter({hasText: "Can't sign in?"}));
      await page.keyboard.press('Enter');
      await expect(page.locator(kHeading)).toBeFocused();
      await h.settleTransition(page);
      expect(await page.locator(kHeading).evaluate((el) => getComputedStyle(el).outlineStyle)).toBe('solid');
      await harness.screenshot('heading-focused');
    });

    test('step 1: the cards, and the two buttons at the ends of their row',
         async ({page, harness}) => {
           await harness.open('/login');
           await page.locator(card('security-key')).click();
           await harness.screenshot('step-1');
           expect(await h.scrollsSideways(page)).toBe(false);
           const row = await page.locator('#btn-signin').evaluate((button) => {
             const box = button.parentElement.getBoundingClientRect();
             const first = button.parentElement.firstElementChild.getBoundingClientRect();
             const last = button.getBoundingClientRect();
             return {left: Math.round(first.left - box.left), right: Math.round(box.right - last.right),
                     sameLine: Math.abs((first.top + first.bottom) - (last.top + last.bottom)) < 2};
           });
           expect(row).toEqual({left: 0, right: 0, sameLine: true});
           // A card's title reads as a title beside its caption, smaller than the step heading.
           const sizes = await page.evaluate(() => ['#step-content h2', '.auth-method-info h4',
                                                    '.auth-method-info p']
               .map((s) => parseFloat(getComputedStyle(document.querySelector(s)).fontSize)));
           expect(sizes[0]).toBeGreaterThan(sizes[1]);
           expect(sizes[1]).toBeGreaterThan(sizes[2]);
           for (const method of ['passkey', 'security-key', 'qr-code']) {
             const [c, icon] = [await page.locator(card(method)).boundingBox(),
                                await page.locator(`${card(method)} > wa-icon`).boundingBox()];
             expect(icon.width).toBeGreaterThan(16);
             expect(icon.y).toBeGreaterThan(c.y);
             expect(icon.y + icon.height).toBeLessThan(c.y + c.height);
           }
           const footer = await page.locator('footer[slot="footer"] wa-button').boundingBox();
           expect(footer.width).toBeGreaterThan(40);
         });

    test('the QR, recovery and success steps', async ({page, harness}) => {
      await harness.open('/login/step/qr');
      await expect(page.locator('#qr-status')).toContainText('Waiting for your phone...');
      await harness.screenshot('qr');
      expect(await h.scrollsSideways(page)).toBe(false);
      const [stack, back, link] = await Promise.all([
        page.locator('#qr-status').boundingBox(),
        page.locator('#step-content wa-button').filter({hasText: 'Back'}).boundingBox(),
        page.locator('#step-content wa-input').boundingBox(),
      ]);
      expect(Math.round(back.width)).toBe(Math.round(stack.width));
      expect(Math.round(link.width)).toBe(Math.round(stack.width));

      await harness.open('/login/step/recovery');
      await harness.screenshot('recovery-key');
      expect(await h.scrollsSideways(page)).toBe(false);
      await page.locator('#recovery-method-group wa-radio').filter({hasText: 'Phone'}).click();
      await expect(page.locator('#recovery-qr-form')).toBeVisible();
      await page.locator('wa-input#recovery-code input').fill('123456');
      await harness.screenshot('recovery-phone');
      expect(await h.scrollsSideways(page)).toBe(false);
      // The code stands centred and spaced in its field.
      const code = await page.locator('wa-input#recovery-code input').evaluate((el) => {
        const style = getComputedStyle(el);
        return {align: style.textAlign, spacing: parseFloat(style.letterSpacing) > 0};
      });
      expect(code).toEqual({align: 'center', spacing: true});

      await harness.open('/login/step/success');
      await harness.screenshot('success');
      expect(await h.scrollsSideways(page)).toBe(false);
      const [step, go] = [await page.locator('#step-content > .wa-stack').boundingBox(),
                          await page.locator('#step-content wa-button').boundingBox()];
      expect(Math.round(go.width)).toBe(Math.round(step.width));
    });
  });
}

test.describe('focus after a step move', () => {
  // Where the focus is, and what the live region said: the new step's heading, named.
  async function expectFocusOnHeading(page, heading) {
    await expectStep(page, heading);
    await expect(page.locator(kHeading)).toBeFocused();
    await expect(page.locator('#step-status')).toHaveText(heading);
  }

  // Tab to `target`, press Enter, and find the focus on the new step's heading.
  async function moveBy(page, target, heading) {
    await h.tabTo(page, target);
    await page.keyboard.press('Enter');
    await expectFocusOnHeading(page, heading);
  }

  test('button moves and script moves by keyboard each focus the new heading', async ({page, harness}) => {
    await harness.open('/login');
    // Button moves (hx-get with the spinner): "Can't sign in?" and Back.
    await moveBy(page, stepButton(page, "Can't sign in?"), 'Recover Your Account');
    await harness.screenshot('recovery-focused');
    await moveBy(page, stepButton(page, 'Back'), 'Welcome Back');
    // A script move (htmx.ajax, no spinner): Sign In on the QR card.
    await h.tabTo(page, page.locator('#auth-methods'));
    await page.keyboard.press('End');
    await expect(page.locator(card('qr-code'))).toBeFocused();
    await moveBy(page, page.locator('#btn-signin'), 'Use Your Phone');
    await harness.screenshot('qr-focused');
    // Back, then recovery's check moves by script too.
    await moveBy(page, stepButton(page, 'Back'), 'Welcome Back');
    await moveBy(page, stepButton(page, "Can't sign in?"), 'Recover Your Account');
    await h.tabTo(page, page.locator('#recovery-key-input'));
    await page.keyboard.type('rk_sec_4f9a');
    await moveBy(page, page.locator('#btn-recover'), "You're In");
  });

  test('a move that fails keeps the step, says so and gives the focus back',
       async ({page, harness}) => {
         await harness.open('/login');
         await page.route('**/login/step/recovery', (route) => route.abort('connectionrefused'));
         harness.expectRequestFailure(/\/login\/step\/recovery$/);
         harness.expectConsoleError(/Failed to fetch/);
         await h.tabTo(page, stepButton(page, "Can't sign in?"));
         await page.keyboard.press('Enter');
         const alert = page.getByRole('alert');
         await expect(alert).toHaveText("Couldn't load the next step. Check your connection and try again.");
         await expectStep(page, 'Welcome Back');
         await expect(stepButton(page, "Can't sign in?")).toBeFocused();
         await harness.screenshot('failed-move');
         // The next move that lands clears the message.
         await page.unroute('**/login/step/recovery');
         await page.keyboard.press('Enter');
         await expectFocusOnHeading(page, 'Recover Your Account');
         await expect(alert).toBeEmpty();
       });

  test('a script move that fails says so, and Sign In tries it again', async ({page, harness, server}) => {
    await harness.open('/login');
    const seen = h.recordServerRequests(page, server);
    await page.route('**/login/step/qr', (route) => route.abort('connectionrefused'));
    harness.expectRequestFailure(/\/login\/step\/qr$/);
    harness.expectConsoleError(/Failed to fetch/);
    await h.tabTo(page, page.locator('#auth-methods'));
    await page.keyboard.press('End');
    await h.tabTo(page, page.locator('#btn-signin'));
    await page.keyboard.press('Enter');
    await expect(page.getByRole('alert')).toHaveText("Couldn't load the next step. Check your connection and try again.");
    await expect(page.locator('#btn-signin')).toBeFocused();
    await page.unroute('**/login/step/qr');
    await page.keyboard.press('Enter');
    await expectFocusOnHeading(page, 'Use Your Phone');
    expect(seen.filter((r) => r.path === '/login/step/qr')).toHaveLength(2);
  });

  test('an error answer is not swapped in as a step', async ({page, harness}) => {
    await harness.open('/login');
    await page.route('**/login/step/recovery', (route) => route.fulfill({status: 500, body: 'oops'}));
    harness.expectRequestFailure(/\/login\/step\/recovery$/, {status: 500});
    await page.getByRole('button', {name: "Can't sign in?"}).click();
    await expect(page.getByRole('alert')).toContainText("Couldn't load the next step.");
    await expectStep(page, 'Welcome Back');
    await expect(page.locator('#step-content')).not.toContainText('oops');
  });
});

test.describe('QR codes a phone can scan', () => {
  const jsQR = require('jsqr');
  const {PNG} = require('../lib/png');
  const {decodeQR} = require('../lib/qr');
  test.beforeEach(({page}) => holdQRPoll(page));

  // How the code stands in what the user sees: its quiet zone in modules, and
  // how many dark pixels lie outside the code itself (none on a light margin).
  async function margin(locator) {
    const png = PNG.decode(await locator.screenshot());
    const code = jsQR(png.data, png.width, png.height, {inversionAttempts: 'dontInvert'});
    if (!code) return null;
    const {topLeftCorner: tl, topRightCorner: tr, bottomLeftCorner: bl} = code.location;
    const moduleSize = (tr.x - tl.x) / (17 + 4 * code.version);
    let darkOutside = 0;
    for (let y = 0; y < png.height; y++) {
      for (let x = 0; x < png.width; x++) {
        if (x > tl.x - 2 && x < tr.x + 2 && y > tl.y - 2 && y < bl.y + 2) continue;
        // The element's own edge blends into the page around it.
        if (x < 2 || y < 2 || x >= png.width - 2 || y >= png.height - 2) continue;
        const i = (y * png.width + x) * 4;
        const luma = 0.2126 * png.data[i] + 0.7152 * png.data[i + 1] + 0.0722 * png.data[i + 2];
        if (luma < 128) darkOutside++;
      }
    }
    const modules = Math.min(tl.x, tl.y, png.width - tr.x, png.height - bl.y) / moduleSize;
    return {modules: Math.floor(modules), darkOutside};
  }

  async function useScheme(page, scheme) {
    await page.evaluate((cls) => {
      document.documentElement.classList.remove('wa-dark', 'wa-theme-dark', 'wa-light');
      document.documentElement.classList.add(cls);
    }, scheme);
  }

  // [step, how a user shows the code (null: it shows at once), the code, the link it holds]
  const codes = [
    ['/login/step/qr', null, '#step-content wa-qr-code', /^https:\/\/[a-z0-9.-]+\/auth\?session=hfu362lqv904$/],
    ['/login/step/recovery', async (page) => {
      await h.tabTo(page, page.locator('#recovery-method-group'));
      await page.keyboard.press('ArrowRight');
    }, '#recovery-qr-form wa-qr-code', /^https:\/\/[a-z0-9.-]+\/recover\?token=wob580kej$/],
  ];
  for (const scheme of ['wa-dark', 'wa-light']) {
    test(`each code reads back its link, dark on light inside a quiet zone (${scheme})`,
         async ({page, harness}) => {
           for (const [path, show, selector, pattern] of codes) {
             await harness.open(path);
             await useScheme(page, scheme);
             if (show) await show(page);
             const code = page.locator(selector);
             await expect(code).toBeVisible();
             const link = await code.getAttribute('value');
             expect(link).toMatch(pattern);
             expect(await decodeQR(code), path).toBe(link);
             const quiet = await margin(code);
             expect(quiet.modules, path).toBeGreaterThanOrEqual(4);
             expect(quiet.darkOutside, path).toBe(0);
             await harness.screenshot(`${path}-${scheme}`);
           }
         });
  }
});

test.describe('the short link of the QR step', () => {
  test.beforeEach(({page}) => holdQRPoll(page));
  for (const [name, viewport] of [['360', {width: 360, height: 780}], ['390', {width: 390, height: 844}]]) {
    test(`shows whole, read-only and selectable, with its copy button, at ${name}`, async ({page, harness}) => {
      await page.setViewportSize(viewport);
      await harness.open('/login/step/qr');
      const field = page.locator('#step-content wa-input');
      const input = field.locator('input');
      const shown = await input.evaluate((el) => ({
        value: el.value, whole: el.scrollWidth <= el.clientWidth, readOnly: el.readOnly, disabled: el.disabled,
      }));
      expect(shown).toEqual({value: expect.stringMatching(/\/a\/hfu362lqv904$/), whole: true, readOnly: true,
                             disabled: false});
      await expect(page.getByRole('textbox', {name: 'Sign-in link'})).toHaveValue(shown.value);
      await expect(page.getByRole('button', {name: 'Copy link'})).toBeVisible();
      // The keyboard reaches the field and selects the whole link.
      await h.tabTo(page, field);
      await page.keyboard.press('ControlOrMeta+a');
      expect(await input.evaluate((el) => el.value.slice(el.selectionStart, el.selectionEnd))).toBe(shown.value);
      await harness.screenshot('short-link');
    });
  }
});

test.describe('keyboard only', () => {
  // Tab into the method group, choose with `keys`, Tab on to Sign In and press Enter.
  async function chooseAndSignIn(page, keys, method) {
    await h.tabTo(page, page.locator('#auth-methods'));
    for (const key of keys) await page.keyboard.press(key);
    await expect(page.locator(card(method))).toBeFocused();
    await expect(page.locator(card(method))).toHaveAttribute('aria-checked', 'true');
    expect(await selected(page)).toEqual([`method-${method}`]);
    await h.tabTo(page, page.locator('#btn-signin'));
    await page.keyboard.press('Enter');
  }

  test('the method cards are one radio group: arrows move and choose, Home and End, Space',
       async ({page, harness, webauthn}) => {
         await webauthn.addAuthenticator({transport: 'internal'});
         await openStep1(page, harness);
         const group = page.getByRole('radiogroup', {name: 'How would you like to sign in?'});
         await expect(group.getByRole('radio')).toHaveCount(3);
         for (const name of ['Face or Fingerprint', 'Hardware Key', 'Use Another Device']) {
           await expect(group.getByRole('radio', {name, exact: true})).toHaveAttribute('aria-checked', 'false');
         }
         // One Tab stop for the group: in from the field, out to "Can't sign in?".
         await h.tabTo(page, page.locator('#login-username'));
         await page.keyboard.press('Tab');
         await expect(page.locator(card('passkey'))).toBeFocused();
         expect(await selected(page)).toEqual([]);
         await harness.screenshot('first-card-focused');
         const steps = [
           ['ArrowDown', 'security-key'], ['ArrowDown', 'qr-code'], ['ArrowDown', 'passkey'],
           ['ArrowUp', 'qr-code'], ['ArrowLeft', 'security-key'], ['ArrowRight', 'qr-code'],
           ['Home', 'passkey'], ['End', 'qr-code'],
         ];
         for (const [key, method] of steps) {
           await page.keyboard.press(key);
           await expect(page.locator(card(method)), key).toBeFocused();
           expect(await selected(page), key).toEqual([`method-${method}`]);
         }
         await expect(page.locator('#btn-signin')).not.toHaveAttribute('disabled', '');
         await page.keyboard.press('Tab');
         await expect(stepButton(page, "Can't sign in?")).toBeFocused();
         // Back into the group: the chosen card holds the stop.
         await page.keyboard.press('Shift+Tab');
         await expect(page.locator(card('qr-code'))).toBeFocused();
         await harness.screenshot('chosen-card-focused');
       });

  test('a disabled card is skipped by the arrows and holds no stop', async ({page, harness}) => {
    // No authenticator for the platform: the passkey card is disabled.
    await page.context().addInitScript(() => {
      PublicKeyCredential.isUserVerifyingPlatformAuthenticatorAvailable = () => Promise.resolve(false);
    });
    await harness.open('/login');
    await expect(page.locator(card('passkey'))).toHaveAttribute('aria-disabled', 'true');
    await h.tabTo(page, page.locator('#auth-methods'));
    await expect(page.locator(card('security-key'))).toBeFocused();
    await page.keyboard.press('Space');
    for (const [key, method] of [['ArrowDown', 'qr-code'], ['ArrowDown', 'security-key'],
                                 ['ArrowUp', 'qr-code'], ['Home', 'security-key']]) {
      await page.keyboard.press(key);
      await expect(page.locator(card(method)), key).toBeFocused();
    }
    expect(await selected(page)).toEqual(['method-security-key']);
  });

  test('sign in with a passkey', async ({page, harness, webauthn, server}) => {
    const auth = await webauthn.addAuthenticator({transport: 'internal'});
    await openStep1(page, harness);
    await auth.addCredential(residentCredential());
    const seen = h.recordServerRequests(page, server);
    await chooseAndSignIn(page, ['Space'], 'passkey');
    await expectStep(page, "You're In");
    await expect(page.locator(kHeading)).toBeFocused();
    await expect(page.locator('#step-content')).toContainText('Signed in successfully.');
    const [explicit] = getCalls(webauthn, '');
    expect(explicit.outcome.ok).toBe(true);
    expect(explicit.options.publicKey).toMatchObject({rpId: 'localhost', userVerification: 'required'});
    expect(seen.map((r) => `${r.method} ${r.path} ${r.hx}`)).toEqual(['GET /login/step/success true']);
    await harness.screenshot('signed-in');
    // On to the dashboard by keyboard: a plain navigation.
    await page.keyboard.press('Tab');
    await expectLeaveFor(page, '/dashboard', () => page.keyboard.press('Enter'));
  });

  test('sign in with a hardware key', async ({page, harness, webauthn, server}) => {
    const key = await webauthn.addAuthenticator({transport: 'usb'});
    await openStep1(page, harness, {conditional: false});
    await expect(page.locator(card('passkey'))).toHaveAttribute('aria-disabled', 'true');
    await key.addCredential(residentCredential());
    const seen = h.recordServerRequests(page, server);
    await chooseAndSignIn(page, ['Space'], 'security-key');
    await expectStep(page, "You're In");
    await expect(page.locator(kHeading)).toBeFocused();
    const [explicit] = getCalls(webauthn, '');
    expect(explicit.outcome.ok).toBe(true);
    expect(explicit.options.publicKey).toMatchObject({userVerification: 'preferred', allowCredentials: []});
    expect(seen.map((r) => `${r.method} ${r.path}`)).toEqual(['GET /login/step/success']);
  });

  test.describe('by QR', () => {
    test.use({freshServer: true});

    test('sign in by QR: the step, its announced status, then success', async ({page, harness, server}) => {
      await harness.open('/login');
      const seen = h.recordServerRequests(page, server);
      await chooseAndSignIn(page, ['End'], 'qr-code');
      await expectStep(page, 'Use Your Phone');
      await expect(page.locator(kHeading)).toBeFocused();
      const status = page.locator('#qr-status');
      await expect(status).toContainText('Waiting for your phone...');
      // What the live region says from now on.
      await expect(page.locator('#step-status')).toHaveText('Use Your Phone');
      await page.evaluate(() => {
        const region = document.getElementById('step-status');
        window.__tarnelSaid = [];
        new MutationObserver(() => {
          if (region.textContent) window.__tarnelSaid.push(region.textContent);
        }).observe(region, {childList: true, characterData: true, subtree: true});
      });
      // The link's field and its copy button are on the way through the step.
      await h.tabTo(page, page.locator('#step-content wa-input'));
      await expect(page.getByRole('textbox', {name: 'Sign-in link'})).toBeFocused();
      await page.keyboard.press('Tab');
      await expect(page.getByRole('button', {name: 'Copy link'})).toBeFocused();
      await harness.screenshot('copy-focused');
      await expect(status).toContainText('Phone connected!', {timeout: 10000});
      await expectStep(page, "You're In");
      await expect(page.locator(kHeading)).toBeFocused();
      // The two waiting polls said nothing; the connection and the new step were said once each.
      await expect.poll(() => page.evaluate(() => window.__tarnelSaid)).toEqual(['Phone connected!', "You're In"]);
      expect(seen.filter((r) => r.path.startsWith('/login/step/')).map((r) => r.path))
          .toEqual(['/login/step/qr', '/login/step/success']);
      expect(seen.filter((r) => r.path === '/login/qr-status')).toHaveLength(3);
    });

    test('a poll that fails says so by the step, and the next answer clears it', async ({page, harness}) => {
      harness.expectRequestFailure(/\/login\/qr-status$/);
      harness.expectConsoleError(/Failed to fetch/);
      await page.route('**/login/qr-status', (route) => route.abort('connectionrefused'));
      await harness.open('/login/step/qr');
      const alert = page.getByRole('alert');
      await expect(alert).toHaveText("Couldn't check for your phone. Trying again...");
      await expect(page.locator('#qr-status')).toContainText('Waiting for your phone...');
      await harness.screenshot('poll-failed');
      await page.unroute('**/login/qr-status');
      await expect(alert).toBeEmpty({timeout: 5000});
      await expect(page.locator('#qr-status')).toContainText('Waiting for your phone...');
    });

    test('a second Sign In during the move to the QR step loads it once', async ({page, harness, server}) => {
      await harness.open('/login');
      const seen = h.recordServerRequests(page, server);
      await page.locator(card('qr-code')).click();
      const gate = await h.holdBack(page, '**/login/step/qr');
      await page.locator('#btn-signin').click();
      await gate.requested;
      await page.locator('#btn-signin').click();
      await page.keyboard.press('Enter');
      await page.keyboard.press('Space');
      gate.release();
      await expectStep(page, 'Use Your Phone');
      await expect(page.locator('#qr-status')).toContainText('Waiting for your phone...');
      await expect.poll(() => seen.filter((r) => r.path === '/login/qr-status').length, {timeout: 5000}).toBe(1);
      expect(seen.filter((r) => r.path === '/login/step/qr')).toHaveLength(1);
    });
  });

  test('a second Recover while the success step is on its way moves once', async ({page, harness, server}) => {
    await harness.open('/login/step/recovery');
    const seen = h.recordServerRequests(page, server);
    await h.fillInput(page, 'recovery-key', 'rk_sec_4f9a');
    const gate = await h.holdBack(page, '**/login/step/success');
    await page.locator('#btn-recover').click();
    await gate.requested;
    await page.locator('#btn-recover').click();
    await page.keyboard.press('Enter');
    gate.release();
    await expectStep(page, "You're In");
    expect(seen.map((r) => r.path)).toEqual(['/login/step/success']);
  });

  test('recovery with a backup code, and with a phone code', async ({page, harness, server}) => {
    await harness.open('/login');
    const seen = h.recordServerRequests(page, server);
    await h.tabTo(page, stepButton(page, "Can't sign in?"));
    await page.keyboard.press('Enter');
    await expectStep(page, 'Recover Your Account');
    await expect(page.locator(kHeading)).toBeFocused();
    await h.tabTo(page, page.locator('#recovery-key-input'));
    await page.keyboard.type('rk_sec_4f9a');
    await h.tabTo(page, page.locator('#btn-recover'));
    await page.keyboard.press('Enter');
    await expectStep(page, "You're In");
    await expect(page.locator(kHeading)).toBeFocused();
    expect(seen.map((r) => r.path)).toEqual(['/login/step/recovery', '/login/step/success']);

    // The phone: the radios by arrow, the code typed, Recover by Space.
    await harness.open('/login/step/recovery');
    seen.length = 0;
    await h.tabTo(page, page.locator('#recovery-method-group'));
    await page.keyboard.press('ArrowRight');
    await expect(page.locator('#recovery-qr-form')).toBeVisible();
    await h.tabTo(page, page.locator('#recovery-code'));
    await expect(page.getByRole('textbox', {name: 'Code shown on your phone'})).toBeFocused();
    await page.keyboard.type('123456');
    await h.tabTo(page, page.locator('#btn-recover'));
    await page.keyboard.press('Space');
    await expectStep(page, "You're In");
    expect(seen.map((r) => r.path)).toEqual(['/login/step/success']);
    for (const r of seen) expect(r.path).not.toContain('123456');
  });
});
