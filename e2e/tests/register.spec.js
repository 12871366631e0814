'use strict';
// The registration flow: capability detection and the method choice, the
// step moves, the code check and the completion step, and the passkey and
// security-key ceremonies against Chromium's virtual authenticators.
const {test, expect, bytes} = require('../fixtures');
const h = require('./ceremony-helpers');
const {decodeQR} = require('../lib/qr');
const {PNG} = require('../lib/png');
const {animationsDone} = require('../lib/page-checks');

const kHeading = '#step-content h2';
const kPasskeyStep = '/register/step/2';
const kKeyStep = '/register/step/2?method=security-key';

// The value and the disabled flags of the method choice.
function choiceState(page) {
  return page.evaluate(() => ({
    value: document.getElementById('auth-method-group').value,
    passkey: document.getElementById('radio-passkey').disabled,
    key: document.getElementById('radio-security-key').disabled,
    qr: document.getElementById('radio-qr').disabled,
    continue: document.getElementById('btn-continue').hasAttribute('disabled'),
  }));
}

// Answers the capability request with `edit` applied to the server's answer.
async function rewriteCapabilities(page, edit) {
  await page.route('**/register/capabilities', async (route) => {
    const response = await route.fetch();
    await route.fulfill({response, body: edit(await response.text())});
  });
}

test.describe('registration step 1', () => {
  test('starts loading and enables the choices once the capabilities arrive', async ({page, harness, server}) => {
    const seen = h.recordServerRequests(page, server);
    const gate = await h.holdBack(page, '**/register/capabilities');
    const loaded = Date.now();
    await harness.open('/register');

    const rows = page.locator('#capabilities .capability-item');
    await expect(rows).toHaveCount(3);
    await expect(page.locator('#capabilities .capability-item wa-spinner')).toHaveCount(3);
    await expect(page.locator('#capabilities .capability-item.supported, #capabilities .capability-item.unsupported'))
        .toHaveCount(0);
    expect(await choiceState(page)).toEqual({value: null, passkey: true, key: true, qr: false, continue: true});
    expect(await h.stepperState(page)).toEqual(h.stepperAt(1));
    await harness.screenshot('loading');

    // The rows load themselves about half a second after the step was inserted.
    await gate.requested;
    expect(Date.now() - loaded).toBeGreaterThanOrEqual(450);
    gate.release();

    await expect(page.locator('#capabilities .capability-item.supported')).toHaveCount(3);
    await expect(page.locator('#capabilities wa-icon[name="circle-check"]')).toHaveCount(3);
    await expect(page.locator('#capabilities #caps-data')).toBeHidden();
    await expect.poll(() => choiceState(page))
        .toEqual({value: 'passkey', passkey: false, key: false, qr: false, continue: false});
    const capabilities = seen.filter((r) => r.path === '/register/capabilities');
    expect(capabilities).toEqual([{method: 'GET', path: '/register/capabilities', hx: 'true'}]);
    await harness.screenshot('ready');
  });

  const preselections = [
    // [platform, cross-platform in the answer's data, preselected value, step Continue loads]
    [false, true, 'security-key', 'Set Up Hardware Key'],
    [false, false, 'qr-code', 'Use Your Phone'],
  ];
  for (const [platform, crossPlatform, value, heading] of preselections) {
    const disabled = {passkey: !platform, key: !crossPlatform};
    test(`with platform ${platform} and cross-platform ${crossPlatform} "${value}" is preselected and Continue follows it`, async ({page, harness, server}) => {
      await rewriteCapabilities(page, (body) => body.replace(
          'data-platform="true" data-cross-platform="true"',
          `data-platform="${platform}" data-cross-platform="${crossPlatform}"`));
      // The rewritten answer goes through the test's own fetch: on a busy machine it
      // may come later than a poll's first seconds.
      const answered = page.waitForResponse((r) => new URL(r.url()).pathname === '/register/capabilities');
      await harness.open('/register');
      await answered;
      await expect.poll(() => choiceState(page))
          .toEqual({value, ...disabled, qr: false, continue: false});
      await expect(page.locator(`wa-radio[value="${value}"]`)).toHaveJSProperty('checked', true);
      // The server's rows still say supported: only the script's data changed.
      await expect(page.locator('#capabilities .capability-item.supported')).toHaveCount(3);
      const seen = h.recordServerRequests(page, server);
      await page.locator('#btn-continue').click();
      await expect(page.locator(kHeading)).toHaveText(heading);
      expect(seen.map((r) => r.path))
          .toEqual([`/register/step/2?method=${value}&auth-method=${value}`]);
    });
  }

  test('a capability answer after the visitor chose "Use Another Device" keeps that choice', async ({page, harness, server}) => {
    const gate = await h.holdBack(page, '**/register/capabilities');
    await harness.open('/register');
    await gate.requested;
    await page.locator('#radio-qr').click();
    await expect(page.locator('#btn-continue')).not.toHaveAttribute('disabled');
    gate.release();
    await expect(page.locator('#capabilities .capability-item.supported')).toHaveCount(3);
    await expect.poll(() => choiceState(page))
        .toEqual({value: 'qr-code', passkey: false, key: false, qr: false, continue: false});
    await expect(page.locator('#radio-qr')).toHaveJSProperty('checked', true);
    await expect(page.locator('#radio-passkey')).toHaveJSProperty('checked', false);
    await harness.screenshot('late-answer');

    const seen = h.recordServerRequests(page, server);
    await page.locator('#btn-continue').click();
    await expect(page.locator(kHeading)).toHaveText('Use Your Phone');
    expect(seen.map((r) => r.path)).toEqual(['/register/step/2?method=qr-code&auth-method=qr-code']);
  });

  test('a capability answer after the visitor moved on to the QR step changes nothing', async ({page, harness, server}) => {
    const gate = await h.holdBack(page, '**/register/capabilities');
    await harness.open('/register');
    await gate.requested;
    await page.locator('#radio-qr').click();
    const seen = h.recordServerRequests(page, server);
    await page.locator('#btn-continue').click();
    await expect(page.locator(kHeading)).toHaveText('Use Your Phone');
    const answer = page.waitForResponse((r) => new URL(r.url()).pathname === '/register/capabilities');
    gate.release();
    await answer;
    await h.settleRequests(page);
    await expect(page.locator(kHeading)).toHaveText('Use Your Phone');
    await expect(page.locator('#capabilities, #caps-data')).toHaveCount(0);
    expect(seen.map((r) => r.path)).toEqual(['/register/step/2?method=qr-code&auth-method=qr-code']);
    await expect.poll(() => h.stepperState(page)).toEqual(h.stepperAt(2));
  });

  // Chooses by pointer (a radio's id) or by keyboard (keys pressed with the preselected
  // radio focused); null leaves the preselection.
  const choices = [
    // [how, value Continue names, id of the step's button, heading]
    [null, 'passkey', '#btn-register-passkey', 'Set Up Face or Fingerprint'],
    ['#radio-security-key', 'security-key', '#btn-register-security-key', 'Set Up Hardware Key'],
    ['#radio-qr', 'qr-code', '#btn-verify-code', 'Use Your Phone'],
    [['ArrowDown'], 'security-key', '#btn-register-security-key', 'Set Up Hardware Key'],
    [['ArrowDown', 'ArrowDown'], 'qr-code', '#btn-verify-code', 'Use Your Phone'],
  ];
  for (const [how, value, button, heading] of choices) {
    const name = how === null ? 'no choice' : Array.isArray(how) ? how.join(' ') : how;
    test(`Continue after ${name} sends method and auth-method ${value}`, async ({page, harness, server}) => {
      await harness.open('/register');
      await expect.poll(() => choiceState(page)).toMatchObject({continue: false});
      await harness.mark();
      if (typeof how === 'string') {
        await page.locator(how).click();
      } else if (how) {
        await page.locator('#radio-passkey').click();
        for (const key of how) await page.keyboard.press(key);
      }
      await expect(page.locator(`wa-radio[value="${value}"]`)).toHaveJSProperty('checked', true);
      const request = `/register/step/2?method=${value}&auth-method=${value}`;
      const seen = h.recordServerRequests(page, server, {body: true});
      await page.locator('#btn-continue').click();
      await expect(page.locator(kHeading)).toHaveText(heading);
      await expect(page.locator(button)).toBeVisible();
      expect(seen.filter((r) => r.path.startsWith('/register/step/')))
          .toEqual([{method: 'GET', path: request, hx: 'true', body: null}]);
      await expect.poll(() => h.stepperState(page)).toEqual(h.stepperAt(2));
      expect(await harness.isMarked()).toBe(true);
      expect(new URL(page.url()).pathname).toBe('/register');

      // Back reloads step 1 with its capability check.
      await page.locator('#step-content wa-button[hx-get="/register/step/1"]').click();
      await expect(page.locator(kHeading)).toHaveText('Create Your Account');
      await expect(page.locator('#capabilities .capability-item.supported')).toHaveCount(3);
      await expect.poll(() => choiceState(page)).toMatchObject({value: 'passkey', continue: false});
      expect(seen.filter((r) => r.path === '/register/capabilities')).toHaveLength(1);
      await expect.poll(() => h.stepperState(page)).toEqual(h.stepperAt(1));
      expect(await harness.isMarked()).toBe(true);
    });
  }
});

test.describe('registration by QR code and completion', () => {
  test('Verify with an empty code gives step 3, whose finish waits for the checkbox', async ({page, harness, server}) => {
    await harness.open('/register/step/2?method=qr-code');
    await harness.mark();
    await expect(page.locator('wa-qr-code')).toHaveAttribute('value', /^https:\/\/[^/]+\/register\?token=pqd406mtn815$/);
    const seen = h.recordServerRequests(page, server, {body: true});
    await page.locator('#btn-verify-code').click();
    await expect(page.locator(kHeading)).toHaveText("You're All Set");
    expect(seen).toEqual([{method: 'POST', path: '/register/verify-code', hx: 'true', body: 'code='}]);
    await expect.poll(() => h.stepperState(page)).toEqual(h.stepperAt(3));
    await expect(page.locator('#stepper-container .stepper-item.active .stepper-label')).toHaveText('Complete');
    await expect(page.locator('footer[slot="footer"]')).toContainText('Already have an account?');
    expect(await harness.isMarked()).toBe(true);

    const finish = page.locator('#btn-finish');
    const box = page.locator('#confirm-saved');
    await expect(finish).toHaveAttribute('disabled', '');
    await box.click();
    await expect(finish).not.toHaveAttribute('disabled');
    await box.click();
    await expect(finish).toHaveAttribute('disabled', '');
    // The keyboard ticks it too.
    await page.keyboard.press('Space');
    await expect(box).toHaveJSProperty('checked', true);
    await expect(finish).not.toHaveAttribute('disabled');
    await harness.screenshot('complete');

    h.allowSkippedPageTransition(harness);
    await Promise.all([page.waitForURL((u) => u.pathname === '/dashboard'), finish.click()]);
    await harness.settle();
    expect(await harness.isMarked()).toBe(false);
  });

  test('a typed code travels as the form value code', async ({page, harness, server}) => {
    await harness.open('/register/step/2?method=qr-code');
    await page.locator('#verification-code input').click();
    await page.keyboard.type('123456');
    const seen = h.recordServerRequests(page, server, {body: true});
    await page.locator('#btn-verify-code').click();
    await expect(page.locator(kHeading)).toHaveText("You're All Set");
    expect(seen).toEqual([{method: 'POST', path: '/register/verify-code', hx: 'true', body: 'code=123456'}]);
  });

  test('while Verify is answering the step is dimmed and takes no second action', async ({page, harness, server}) => {
    await harness.open('/register/step/2?method=qr-code');
    await page.locator('#verification-code input').fill('424242');
    const seen = h.recordServerRequests(page, server, {body: true});
    const gate = await h.holdBack(page, '**/register/verify-code');
    await page.locator('#btn-verify-code').click();
    await gate.requested;
    await expect(page.locator('#htmx-indicator')).toBeVisible();
    await expect.poll(() => h.contentState(page, '#step-content')).toEqual({opacity: '0.5', inert: true});
    await harness.screenshot('verifying');

    // Back and Verify again, by pointer and by keyboard.
    for (const target of ['#step-content wa-button[hx-get="/register/step/1"]', '#btn-verify-code']) {
      const button = page.locator(target);
      const box = await button.boundingBox();
      await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
      await button.press('Enter');
    }
    gate.release();
    await expect(page.locator(kHeading)).toHaveText("You're All Set");
    await h.settleRequests(page);
    expect(await h.contentState(page, '#step-content')).toEqual({opacity: '1', inert: false});
    expect(seen).toEqual([{method: 'POST', path: '/register/verify-code', hx: 'true', body: 'code=424242'}]);
  });

  const copies = [
    // [step, [copy button's name, the code it copies]...]
    ['/register/step/3', [['Copy Account ID', 'tk_pub_live_k5m0p3r8t1v6x9z2b4d7'],
                          ['Copy Backup Code', 'rk_sec_e2g5i8k1m4o7q0s3u6w9']]],
    ['/register/step/2?method=qr-code', [['Copy link', /^[^/]+\/r\/pqd406mtn815$/]]],
  ];
  for (const [path, values] of copies) {
    for (const use of ['click', 'Enter']) {
      test(`the copy buttons of ${path} copy their code by ${use}`, async ({page, context, harness, baseURL}) => {
        await context.grantPermissions(['clipboard-read', 'clipboard-write'], {origin: baseURL});
        await harness.open(path);
        const clipboard = () => page.evaluate(() => navigator.clipboard.readText());
        const blocks = page.locator('#step-content .code-block');
        await expect(blocks).toHaveCount(values.length);
        for (const [i, [name, want]] of values.entries()) {
          // Named for what it copies, and copying what the block shows.
          const button = blocks.nth(i).locator('wa-copy-button');
          expect((await h.accessibleNames(page, 'button')).filter((n) => n === name)).toHaveLength(1);
          const shown = await blocks.nth(i).locator('code').textContent();
          await expect(blocks.nth(i).locator('wa-copy-button')).toHaveAttribute('value', shown);
          await page.evaluate(() => navigator.clipboard.writeText(''));
          if (use === 'click') {
            await button.click();
          } else {
            await h.tabTo(page, button);
            await page.keyboard.press(use);
          }
          await expect.poll(clipboard).not.toBe('');
          expect(await clipboard()).toBe(shown);
          if (want instanceof RegExp) expect(shown).toMatch(want);
          else expect(shown).toBe(want);
        }
      });
    }
  }

  test('the footer Sign In loads the sign-in page', async ({page, harness}) => {
    await harness.open('/register');
    await harness.mark();
    h.allowSkippedPageTransition(harness);
    await Promise.all([page.waitForURL((u) => u.pathname === '/login'),
                       page.locator('footer wa-button').filter({hasText: 'Sign In'}).click()]);
    await harness.settle();
    expect(await harness.isMarked()).toBe(false);
  });
});

// The exact options of a recorded create call.
function expectCreateOptions(call, {attachment, userVerification, residentKey, name, displayName}) {
  expect(Object.keys(call.options)).toEqual(['publicKey']);
  const o = call.options.publicKey;
  const selection = {authenticatorAttachment: attachment, userVerification};
  if (residentKey) selection.residentKey = residentKey;
  expect(Object.keys(o).sort()).toEqual(
      ['authenticatorSelection', 'challenge', 'pubKeyCredParams', 'rp', 'timeout', 'user']);
  expect(o.rp).toEqual({name: 'Teyo', id: 'localhost'});
  expect(o.pubKeyCredParams).toEqual([{type: 'public-key', alg: -7}, {type: 'public-key', alg: -257}]);
  expect(o.authenticatorSelection).toEqual(selection);
  expect(o.timeout).toBe(60000);
  expect(Object.keys(o.user).sort()).toEqual(['displayName', 'id', 'name']);
  expect(o.user.name).toBe(name);
  expect(o.user.displayName).toBe(displayName);
  const challenge = bytes(o.challenge);
  const userId = bytes(o.user.id);
  expect(challenge).toHaveLength(32);
  expect(userId).toHaveLength(16);
  // A fresh random handle: never the all-zero one every user would share.
  expect(userId.equals(Buffer.alloc(16))).toBe(false);
  return {challenge, userId};
}

// Clicks a ceremony's Continue and waits for its step 3.
async function registerOnce(page, button, server) {
  const seen = h.recordServerRequests(page, server);
  await page.locator(button).click();
  await expect(page.locator(kHeading)).toHaveText("You're All Set");
  await expect.poll(() => h.stepperState(page)).toEqual(h.stepperAt(3));
  return seen;
}

test.describe('passkey ceremony', () => {
  test('sends the exact options and lands on step 3', async ({page, harness, server, webauthn}) => {
    await harness.open(kPasskeyStep);
    await harness.mark();
    const auth = await webauthn.addAuthenticator({transport: 'internal'});
    const logs = h.recordConsole(page, 'log');
    await h.fillInput(page, 'username', 'alice');
    const seen = await registerOnce(page, '#btn-register-passkey', server);

    const [call] = webauthn.calls('create');
    expectCreateOptions(call, {attachment: 'platform', userVerification: 'required',
                               residentKey: 'required', name: 'alice', displayName: 'alice'});
    expect(call.outcome).toMatchObject({ok: true, type: 'public-key'});
    expect(logs.some((l) => l.startsWith('Passkey created:'))).toBe(true);
    // The credential stays in the browser: the server hears one plain step request.
    expect(seen).toEqual([{method: 'GET', path: '/register/step/3', hx: 'true'}]);
    await expect(page.locator('#stepper-container .stepper-item.active .stepper-label')).toHaveText('Complete');
    expect(await harness.isMarked()).toBe(true);
    const creds = await auth.getCredentials();
    expect(creds).toHaveLength(1);
    expect(creds[0]).toMatchObject({isResidentCredential: true, rpId: 'localhost'});
  });

  test('takes the display name when one is typed', async ({page, harness, server, webauthn}) => {
    await harness.open(kPasskeyStep);
    await webauthn.addAuthenticator({transport: 'internal'});
    await h.fillInput(page, 'username', 'bob');
    await h.fillInput(page, 'display-name', 'Bob <b>Builder</b>');
    await registerOnce(page, '#btn-register-passkey', server);
    expectCreateOptions(webauthn.calls('create')[0], {
      attachment: 'platform', userVerification: 'required', residentKey: 'required',
      name: 'bob', displayName: 'Bob <b>Builder</b>'});
  });

  test('two passkeys leave two resident credentials with their own handles', async ({page, harness, server, webauthn}) => {
    await harness.open(kPasskeyStep);
    const auth = await webauthn.addAuthenticator({transport: 'internal'});
    await h.fillInput(page, 'username', 'first');
    await registerOnce(page, '#btn-register-passkey', server);
    await harness.open(kPasskeyStep);
    await h.fillInput(page, 'username', 'second');
    await registerOnce(page, '#btn-register-passkey', server);

    const calls = webauthn.calls('create');
    expect(calls).toHaveLength(2);
    const opts = {attachment: 'platform', userVerification: 'required', residentKey: 'required'};
    const a = expectCreateOptions(calls[0], {...opts, name: 'first', displayName: 'first'});
    const b = expectCreateOptions(calls[1], {...opts, name: 'second', displayName: 'second'});
    expect(a.challenge.equals(b.challenge)).toBe(false);
    expect(a.userId.equals(b.userId)).toBe(false);

    const creds = await auth.getCredentials();
    expect(creds).toHaveLength(2);
    expect(creds.every((c) => c.isResidentCredential)).toBe(true);
    const handles = creds.map((c) => c.userHandle).sort();
    expect(handles[0]).not.toBe(handles[1]);
    expect(handles).toEqual([a.userId, b.userId].map((id) => id.toString('base64')).sort());
  });

  test('refused user verification reports the failure, and the next good click succeeds', async ({page, harness, server, webauthn}) => {
    await harness.open(kPasskeyStep);
    await harness.mark();
    const auth = await webauthn.addAuthenticator({transport: 'internal'});
    await auth.setUserVerified(false);
    const alerts = h.recordDialogs(page);
    const errors = h.recordConsole(page, 'error');
    harness.expectConsoleError(/^Passkey registration failed:/);
    await h.fillInput(page, 'username', 'carol');
    const seen = h.recordServerRequests(page, server);
    await page.locator('#btn-register-passkey').click();

    await expect.poll(() => alerts.length).toBe(1);
    expect(alerts[0]).toMatch(/^Registration failed: \S/);
    const [failed] = webauthn.calls('create');
    expect(failed.outcome).toMatchObject({ok: false});
    expect(alerts[0]).toBe(`Registration failed: ${failed.outcome.message}`);
    expect(errors.some((e) => e.startsWith('Passkey registration failed:'))).toBe(true);
    await expect(page.locator('#btn-register-passkey')).toBeVisible();
    await expect(page.locator(kHeading)).toHaveText('Set Up Face or Fingerprint');
    expect(seen).toEqual([]);

    await auth.setUserVerified(true);
    await registerOnce(page, '#btn-register-passkey', server);
    const calls = webauthn.calls('create');
    expect(calls).toHaveLength(2);
    expect(calls[1].outcome).toMatchObject({ok: true});
    expect(bytes(calls[0].options.publicKey.challenge)
        .equals(bytes(calls[1].options.publicKey.challenge))).toBe(false);
    expect(await harness.isMarked()).toBe(true);
  });
});

test.describe('security-key ceremony', () => {
  test('sends the exact options and lands on step 3', async ({page, harness, server, webauthn}) => {
    await harness.open(kKeyStep);
    await harness.mark();
    const auth = await webauthn.addAuthenticator({transport: 'usb'});
    const logs = h.recordConsole(page, 'log');
    await h.fillInput(page, 'username', 'dave');
    // Another field named like the passkey step's display name changes nothing here.
    await page.evaluate(() => {
      const field = document.createElement('input');
      field.name = 'display-name';
      field.value = 'Someone Else';
      document.body.append(field);
    });
    const seen = await registerOnce(page, '#btn-register-security-key', server);

    const [call] = webauthn.calls('create');
    expectCreateOptions(call, {attachment: 'cross-platform', userVerification: 'preferred',
                               name: 'dave', displayName: 'dave'});
    expect('residentKey' in call.options.publicKey.authenticatorSelection).toBe(false);
    expect(call.outcome).toMatchObject({ok: true});
    expect(logs.some((l) => l.startsWith('Security key registered:'))).toBe(true);
    expect(seen).toEqual([{method: 'GET', path: '/register/step/3', hx: 'true'}]);
    expect(await harness.isMarked()).toBe(true);
    expect(await auth.getCredentials()).toHaveLength(1);
  });
});

test.describe('an empty username', () => {
  const cases = [
    // [ceremony, step, Continue, authenticator transport]
    ['passkey', kPasskeyStep, '#btn-register-passkey', 'internal'],
    ['security key', kKeyStep, '#btn-register-security-key', 'usb'],
  ];
  for (const [name, path, button, transport] of cases) {
    test(`stops the ${name} ceremony with its alert`, async ({page, harness, server, webauthn}) => {
      await harness.open(path);
      await webauthn.addAuthenticator({transport});
      const alerts = h.recordDialogs(page);
      const seen = h.recordServerRequests(page, server);
      await page.locator(button).click();
      await expect.poll(() => alerts).toEqual(['Please enter a username']);
      expect(webauthn.calls('create')).toHaveLength(0);
      expect(seen).toEqual([]);
      await expect(page.locator(button)).toBeVisible();
    });
  }
});

test.describe('ceremonies served from an IP address', () => {
  const cases = [
    ['passkey', '/register/step/2', '#btn-register-passkey', 'internal', /^Passkey registration failed:/],
    ['security key', '/register/step/2?method=security-key', '#btn-register-security-key', 'usb',
     /^Security key registration failed:/],
  ];
  for (const [name, path, button, transport, consoleLine] of cases) {
    test(`the ${name} fails with the browser's message and keeps the step`, async ({page, context, harness, server, webauthn}) => {
      const base = await h.serveFromLoopbackAddress(context, server);
      await harness.open(base + path);
      await webauthn.addAuthenticator({transport});
      const alerts = h.recordDialogs(page);
      harness.expectConsoleError(consoleLine);
      await h.fillInput(page, 'username', 'erin');
      for (let click = 1; click <= 2; click++) {
        await page.locator(button).click();
        await expect.poll(() => alerts.length).toBe(click);
        const call = webauthn.calls('create')[click - 1];
        // An IP address is no valid relying-party id.
        expect(call.options.publicKey.rp.id).toBe('127.0.0.1');
        expect(call.outcome).toMatchObject({ok: false});
        expect(alerts[click - 1]).toBe(`Registration failed: ${call.outcome.message}`);
        await expect(page.locator(button)).toBeVisible();
      }
      const [first, second] = webauthn.calls('create');
      expect(bytes(first.options.publicKey.challenge)
          .equals(bytes(second.options.publicKey.challenge))).toBe(false);
    });
  }
});

test.describe('registration layout', () => {
  const steps = [
    // [label, address]
    ['detect', '/register'],
    ['passkey', kPasskeyStep],
    ['security-key', kKeyStep],
    ['qr-code', '/register/step/2?method=qr-code'],
    ['complete', '/register/step/3'],
  ];
  for (const [, {width, height}] of h.viewports) {
    for (const [label, path] of steps) {
      test(`${label} lays out at ${width}x${height}`, async ({page, harness}) => {
        await page.setViewportSize({width, height});
        await harness.open(path);
        if (label === 'detect') await expect.poll(() => choiceState(page)).toMatchObject({continue: false});
        expect(await h.oneLine(page.locator('#stepper-container .stepper-item'))).toBe(true);
        expect(await h.oneLine(page.locator('footer[slot="footer"] .wa-cluster > *'))).toBe(true);
        expect(await h.overflowsCard(page)).toEqual([]);
        // Callouts are the release's own element, with their icon beside the text.
        for (const callout of await page.locator('#step-content wa-callout').all()) {
          await expect(callout).toBeVisible();
          const icon = await callout.locator('wa-icon[slot="icon"]').boundingBox();
          const text = await callout.locator('strong').boundingBox();
          expect(icon.x + icon.width).toBeLessThan(text.x);
        }
        // A divider spans its column, also in a centred one.
        for (const divider of await page.locator('#step-content wa-divider').all()) {
          const column = await divider.locator('xpath=..').boundingBox();
          expect((await divider.boundingBox()).width).toBeCloseTo(column.width, 0);
        }
        await harness.screenshot(`${label}-${width}`);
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

test.describe('codes a user must read', () => {
  const codes = [
    // [step, the codes it shows]
    ['/register/step/3', ['tk_pub_live_k5m0p3r8t1v6x9z2b4d7', 'rk_sec_e2g5i8k1m4o7q0s3u6w9']],
    ['/register/step/2?method=qr-code', [/^[^/]+\/r\/pqd406mtn815$/]],
  ];
  for (const width of [360, 390]) {
    for (const [path, want] of codes) {
      test(`${path} shows each code whole and selectable at ${width}`, async ({page, harness}) => {
        await page.setViewportSize({width, height: 844});
        await harness.open(path);
        const values = page.locator('#step-content .code-block-value');
        await expect(values).toHaveCount(want.length);
        for (const [i, code] of want.entries()) {
          const value = values.nth(i);
          const text = await value.textContent();
          if (code instanceof RegExp) expect(text).toMatch(code);
          else expect(text).toBe(code);
          // Every character inside the box, none cut or scrolled away.
          const fit = await value.evaluate((el) => ({scroll: el.scrollWidth, client: el.clientWidth,
                                                      overflow: getComputedStyle(el).overflow}));
          expect(fit.scroll, `${text} is cut`).toBeLessThanOrEqual(fit.client);
          const range = await value.evaluate((el) => {
            const r = document.createRange();
            r.selectNodeContents(el);
            const box = r.getBoundingClientRect();
            const own = el.getBoundingClientRect();
            return {left: box.left, right: box.right, ownLeft: own.left, ownRight: own.right};
          });
          expect(range.left).toBeGreaterThanOrEqual(range.ownLeft - 0.5);
          expect(range.right).toBeLessThanOrEqual(range.ownRight + 0.5);
          // Where it wraps, it wraps between its parts: no part is split over two lines.
          const split = await value.evaluate((el) => {
            const out = [];
            const walker = document.createTreeWalker(el, NodeFilter.SHOW_TEXT);
            for (let node = walker.nextNode(); node; node = walker.nextNode()) {
              const r = document.createRange();
              r.selectNodeContents(node);
              const lines = new Set([...r.getClientRects()].map((b) => Math.round(b.top)));
              if (lines.size > 1) out.push(node.textContent);
            }
            return out;
          });
          expect(split, `parts of ${text} split over lines`).toEqual([]);
          // The copy button stays beside it, clear of the text.
          const copy = await value.locator('xpath=..').locator('wa-copy-button').boundingBox();
          expect(copy.width).toBeGreaterThan(0);
          expect(copy.x).toBeGreaterThanOrEqual(range.right);
          expect(copy.x + copy.width).toBeLessThanOrEqual(width);
          // A user can select it: three clicks take the whole code.
          await value.click({clickCount: 3});
          expect((await page.evaluate(() => getSelection().toString())).trim()).toBe(text);
        }
        expect(await h.scrollsSideways(page)).toBe(false);
        expect(await h.overflowsCard(page)).toEqual([]);
        await harness.screenshot(`codes-${width}`);
      });
    }
  }
});

test.describe('the QR code', () => {
  // The dark pixels' box, and the light margin around it in module widths, read
  // from a screenshot of the element as a phone camera would see it.
  async function quietZone(locator) {
    const png = PNG.decode(await locator.screenshot());
    const dark = (x, y) => {
      const i = (y * png.width + x) * 4;
      return 0.2126 * png.data[i] + 0.7152 * png.data[i + 1] + 0.0722 * png.data[i + 2] < 128;
    };
    // The outermost pixels blend the element's edge with the page behind it.
    const edge = 2;
    let top = -1, left = png.width, right = -1, bottom = -1;
    for (let y = edge; y < png.height - edge; y++) {
      for (let x = edge; x < png.width - edge; x++) {
        if (!dark(x, y)) continue;
        if (top < 0) top = y;
        bottom = y;
        left = Math.min(left, x);
        right = Math.max(right, x);
      }
    }
    // The finder pattern in the corner is seven modules wide.
    let run = 0;
    while (dark(left + run, top + 1)) run++;
    const module = run / 7;
    const margin = Math.min(left, top, png.width - 1 - right, png.height - 1 - bottom);
    return {modules: margin / module, module, size: png.width};
  }

  for (const [name, viewport] of h.viewports) {
    for (const scheme of ['wa-dark', 'wa-light']) {
      test(`scans to its link in ${scheme} at ${name}`, async ({page, harness}) => {
        await page.setViewportSize(viewport);
        await harness.open('/register/step/2?method=qr-code');
        await h.inScheme(page, scheme);
        const qr = page.locator('#step-content wa-qr-code');
        const link = await qr.getAttribute('value');
        expect(link).toMatch(/^https:\/\/[^/]+\/register\?token=pqd406mtn815$/);
        // The library redraws once it sees the new colour.
        await expect.poll(() => decodeQR(qr)).toBe(link);
        const zone = await quietZone(qr);
        expect(zone.module).toBeGreaterThan(1);
        expect(zone.modules, 'the light quiet zone, in modules').toBeGreaterThanOrEqual(4);
        await harness.screenshot(`qr-${scheme}-${name}`);
      });
    }
  }
});

test.describe('the code field', () => {
  for (const [width, size] of [[1400, '24px'], [390, '20px']]) {
    test(`centres and spaces the typed code at ${width}`, async ({page, harness}) => {
      await page.setViewportSize({width, height: 900});
      await harness.open('/register/step/2?method=qr-code');
      await h.tabTo(page, page.locator('#verification-code'));
      await page.keyboard.type('123456');
      const input = page.locator('#verification-code input');
      await expect(input).toHaveValue('123456');
      const style = await input.evaluate((el) => {
        const s = getComputedStyle(el);
        return {align: s.textAlign, spacing: parseFloat(s.letterSpacing), size: s.fontSize};
      });
      expect(style).toEqual({align: 'center', spacing: expect.any(Number), size});
      expect(style.spacing).toBeCloseTo(parseFloat(size) * 0.3, 1);
      // The six digits fit the field without scrolling it.
      expect(await input.evaluate((el) => el.scrollWidth <= el.clientWidth)).toBe(true);
      await harness.screenshot(`code-${width}`);
    });
  }
});

test.describe('one press, one ceremony', () => {
  const cases = [
    // [ceremony, step, Continue, authenticator transport]
    ['passkey', kPasskeyStep, '#btn-register-passkey', 'internal'],
    ['security key', kKeyStep, '#btn-register-security-key', 'usb'],
  ];
  for (const [name, path, button, transport] of cases) {
    test(`a double click on the ${name} Continue makes one credential`, async ({page, harness, server, webauthn}) => {
      await harness.open(path);
      const auth = await webauthn.addAuthenticator({transport});
      await h.fillInput(page, 'username', 'frank');
      const seen = h.recordServerRequests(page, server);
      await page.locator(button).dblclick();
      await expect(page.locator(kHeading)).toHaveText("You're All Set");
      await h.settleTransition(page);
      expect(webauthn.calls('create')).toHaveLength(1);
      expect(await auth.getCredentials()).toHaveLength(1);
      expect(seen).toEqual([{method: 'GET', path: '/register/step/3', hx: 'true'}]);
    });

    test(`presses while the ${name} step 3 is on its way start nothing`, async ({page, harness, server, webauthn}) => {
      await harness.open(path);
      const auth = await webauthn.addAuthenticator({transport});
      await h.fillInput(page, 'username', 'grace');
      const seen = h.recordServerRequests(page, server);
      const gate = await h.holdBack(page, '**/register/step/3');
      await page.locator(button).click();
      await gate.requested;
      // The button shows it is busy, and neither a click nor a key starts a second ceremony.
      await expect(page.locator(button)).toHaveAttribute('loading', '');
      await page.locator(button).click();
      await page.locator(button).press('Enter');
      await page.locator(button).press('Space');
      gate.release();
      await expect(page.locator(kHeading)).toHaveText("You're All Set");
      expect(webauthn.calls('create')).toHaveLength(1);
      expect(await auth.getCredentials()).toHaveLength(1);
      expect(seen).toEqual([{method: 'GET', path: '/register/step/3', hx: 'true'}]);
    });
  }

  test('after a failed ceremony the button takes a new press', async ({page, harness, webauthn}) => {
    await harness.open(kPasskeyStep);
    const auth = await webauthn.addAuthenticator({transport: 'internal'});
    await auth.setUserVerified(false);
    const alerts = h.recordDialogs(page);
    harness.expectConsoleError(/^Passkey registration failed:/);
    await h.fillInput(page, 'username', 'heidi');
    const button = page.locator('#btn-register-passkey');
    await h.tabTo(page, button);
    await page.keyboard.press('Enter');
    await expect.poll(() => alerts.length).toBe(1);
    await expect(button).not.toHaveAttribute('loading');
    // The focus stays on the button for the next try.
    expect(await h.focusedIn(page, button)).toBe(true);
    await auth.setUserVerified(true);
    await page.keyboard.press('Enter');
    await expect(page.locator(kHeading)).toHaveText("You're All Set");
    expect(webauthn.calls('create')).toHaveLength(2);
  });

  test('a made passkey whose step 3 did not arrive is not made again', async ({page, harness, server, webauthn}) => {
    await harness.open(kPasskeyStep);
    const auth = await webauthn.addAuthenticator({transport: 'internal'});
    await h.fillInput(page, 'username', 'ivan');
    const alerts = h.recordDialogs(page);
    let refuse = true;
    await page.route('**/register/step/3', (route) => (refuse ? route.abort('internetdisconnected') : route.continue()));
    harness.expectRequestFailure(/\/register\/step\/3$/);
    harness.expectConsoleError(/htmx:error: Failed to fetch/);
    await page.locator('#btn-register-passkey').click();
    // The frame says so beside the step, and the button takes a new press.
    await expect(page.locator('#step-alert wa-callout')).toContainText("Couldn't");
    await expect(page.locator('#btn-register-passkey')).not.toHaveAttribute('loading');
    await expect(page.locator(kHeading)).toHaveText('Set Up Face or Fingerprint');
    expect(alerts).toEqual([]);
    refuse = false;
    const seen = h.recordServerRequests(page, server);
    await page.locator('#btn-register-passkey').click();
    await expect(page.locator(kHeading)).toHaveText("You're All Set");
    expect(webauthn.calls('create')).toHaveLength(1);
    expect(await auth.getCredentials()).toHaveLength(1);
    expect(seen).toEqual([{method: 'GET', path: '/register/step/3', hx: 'true'}]);
  });
});

test.describe('the stepper reads in both schemes', () => {
  for (const path of ['/register/step/2', '/welcome/step/2']) {
    for (const scheme of ['wa-dark', 'wa-light']) {
      test(`${path} in ${scheme}`, async ({page, harness}) => {
        await harness.open(path);
        await h.inScheme(page, scheme);
        const item = (state) => page.locator(`#stepper-container .stepper-item${state}`).first();
        const ratios = {
          activeNumber: await h.contrast(item('.active').locator('.stepper-number')),
          pendingNumber: await h.contrast(item(':not(.active):not(.completed)').locator('.stepper-number')),
          activeLabel: await h.contrast(item('.active').locator('.stepper-label')),
          pendingLabel: await h.contrast(item(':not(.active):not(.completed)').locator('.stepper-label')),
          doneLabel: await h.contrast(item('.completed').locator('.stepper-label')),
        };
        for (const [part, ratio] of Object.entries(ratios)) expect(ratio, part).toBeGreaterThanOrEqual(4.5);
        // The check of a completed step is a graphic: 3:1.
        expect(await h.contrast(item('.completed').locator('wa-icon'))).toBeGreaterThanOrEqual(3);
        await harness.screenshot(`stepper-${scheme}`);
      });
    }
  }
});

test.describe('registration by keyboard alone', () => {
  async function pressOn(page, locator, key = 'Enter') {
    await h.tabTo(page, locator);
    await page.keyboard.press(key);
  }

  // The new step's heading holds the focus and the live region names it.
  async function expectFocusOnStep(page, title) {
    const heading = page.locator(kHeading);
    await expect(heading).toHaveText(title);
    await expect.poll(() => h.focusedIn(page, heading)).toBe(true);
    await expect(page.locator('#step-status')).toHaveText(title);
    await h.settleTransition(page);
  }

  // Step 1 as a keyboard user meets it: the method chosen with arrows, then Continue.
  async function chooseMethod(page, arrows) {
    await expect(page.locator('#btn-continue')).not.toHaveAttribute('disabled');
    // The checked radio takes the group's one Tab stop.
    await h.tabTo(page, page.locator('#radio-passkey'));
    for (const key of arrows) await page.keyboard.press(key);
    await pressOn(page, page.locator('#btn-continue'));
  }

  // Step 3: the copy buttons, the checkbox by Space, then the way out by `leave`.
  async function finish(page, harness, leave) {
    const finishButton = page.locator('#btn-finish');
    await expect(finishButton).toHaveAttribute('disabled', '');
    await pressOn(page, page.locator('#confirm-saved'), 'Space');
    await expect(page.locator('#confirm-saved')).toHaveJSProperty('checked', true);
    await expect(finishButton).not.toHaveAttribute('disabled');
    await page.keyboard.press('Space');
    await expect(finishButton).toHaveAttribute('disabled', '');
    await page.keyboard.press('Space');
    await expect(finishButton).not.toHaveAttribute('disabled');
    // The tooltips the copy buttons showed while Tab passed them have gone.
    await expect(page.locator('#step-content wa-copy-button').first()).toBeVisible();
    await h.settleTransition(page);
    await animationsDone(page);
    await harness.screenshot('step-3-ticked');
    h.allowSkippedPageTransition(harness);
    const [target, control] = leave === 'dashboard' ?
      ['/dashboard', finishButton] :
      ['/login', page.locator('footer wa-button').filter({hasText: 'Sign In'})];
    await h.tabTo(page, control);
    await Promise.all([page.waitForURL((u) => u.pathname === target), page.keyboard.press('Enter')]);
    await harness.settle();
    expect(await harness.isMarked()).toBe(false);
  }

  const ceremonies = [
    // [method, arrows in the group, the step's heading, its button, key on it, transport,
    //  display name typed, options, way out]
    ['passkey', [], 'Set Up Face or Fingerprint', '#btn-register-passkey', 'Enter', 'internal', 'Kim K',
     {attachment: 'platform', userVerification: 'required', residentKey: 'required'}, 'dashboard'],
    ['security-key', ['ArrowDown'], 'Set Up Hardware Key', '#btn-register-security-key', 'Space', 'usb', null,
     {attachment: 'cross-platform', userVerification: 'preferred'}, 'login'],
  ];
  for (const [name, viewport] of h.viewports) {
    for (const [method, arrows, title, button, key, transport, displayName, options, leave] of ceremonies) {
      test(`by ${method}: choice, ceremony, step 3 and out by ${leave}, at ${name}`, async ({page, harness, server, webauthn}) => {
        await page.setViewportSize(viewport);
        await harness.open('/register');
        await harness.mark();
        const auth = await webauthn.addAuthenticator({transport});
        const seen = h.recordServerRequests(page, server);
        await chooseMethod(page, arrows);
        await expectFocusOnStep(page, title);
        expect(seen.filter((r) => r.path.startsWith('/register/step/')))
            .toEqual([{method: 'GET', path: `/register/step/2?method=${method}&auth-method=${method}`, hx: 'true'}]);

        await h.tabTo(page, page.locator('wa-input[name="username"]'));
        await page.keyboard.type('kim');
        if (displayName) {
          await page.keyboard.press('Tab');
          await page.keyboard.type(displayName);
        }
        await harness.screenshot('step-2-filled');
        const before = seen.length;
        await pressOn(page, page.locator(button), key);
        await expectFocusOnStep(page, "You're All Set");
        expect(seen.slice(before)).toEqual([{method: 'GET', path: '/register/step/3', hx: 'true'}]);
        const calls = webauthn.calls('create');
        expect(calls).toHaveLength(1);
        expectCreateOptions(calls[0], {...options, name: 'kim', displayName: displayName || 'kim'});
        expect(await auth.getCredentials()).toHaveLength(1);
        await expect.poll(() => h.stepperState(page)).toEqual(h.stepperAt(3));
        await expect(page.locator('#step-content .code-block-value'))
            .toHaveText(['tk_pub_live_k5m0p3r8t1v6x9z2b4d7', 'rk_sec_e2g5i8k1m4o7q0s3u6w9']);
        await finish(page, harness, leave);
      });
    }

    test(`by phone: choice, typed code, Verify, step 3 and out by Sign In, at ${name}`, async ({page, harness, server}) => {
      await page.setViewportSize(viewport);
      await harness.open('/register');
      await harness.mark();
      const seen = h.recordServerRequests(page, server, {body: true});
      await chooseMethod(page, ['ArrowDown', 'ArrowDown']);
      await expectFocusOnStep(page, 'Use Your Phone');
      expect(seen.filter((r) => r.path.startsWith('/register/step/'))).toEqual(
          [{method: 'GET', path: '/register/step/2?method=qr-code&auth-method=qr-code', hx: 'true', body: null}]);
      await expect(page.locator('#step-content .code-block-value')).toHaveText(/\/r\/pqd406mtn815$/);

      await h.tabTo(page, page.locator('#verification-code'));
      await page.keyboard.type('654321');
      const before = seen.length;
      await pressOn(page, page.locator('#btn-verify-code'));
      await expectFocusOnStep(page, "You're All Set");
      expect(seen.slice(before)).toEqual(
          [{method: 'POST', path: '/register/verify-code', hx: 'true', body: 'code=654321'}]);
      await expect.poll(() => h.stepperState(page)).toEqual(h.stepperAt(3));
      await finish(page, harness, 'login');
    });
  }

  test('Back by keyboard returns to step 1 with the focus on its heading', async ({page, harness, server}) => {
    await harness.open('/register/step/2?method=qr-code');
    const seen = h.recordServerRequests(page, server);
    await pressOn(page, page.locator('#step-content wa-button[hx-get="/register/step/1"]'));
    await expectFocusOnStep(page, 'Create Your Account');
    expect(seen.filter((r) => r.path.startsWith('/register/step/')))
        .toEqual([{method: 'GET', path: '/register/step/1', hx: 'true'}]);
    // The capability answer that follows leaves the focus where it is.
    await expect(page.locator('#capabilities .capability-item.supported')).toHaveCount(3);
    expect(await h.focusedIn(page, page.locator(kHeading))).toBe(true);
  });

  test('every control of each step has a name Chromium gives it', async ({page, harness}) => {
    const steps = [
      // [address, names of the buttons a user reaches]
      ['/register', ['Continue', 'Sign In']],
      [kPasskeyStep, ['Back', 'Continue', 'Sign In']],
      ['/register/step/2?method=qr-code', ['Copy link', 'Back', 'Verify', 'Sign In']],
      ['/register/step/3', ['Copy Account ID', 'Copy Backup Code', 'Go to Dashboard', 'Sign In']],
    ];
    for (const [path, names] of steps) {
      await harness.open(path);
      if (path === '/register') {
        await expect(page.locator('#btn-continue')).not.toHaveAttribute('disabled');
        expect(await h.accessibleNames(page, 'radiogroup')).toEqual(['How do you want to sign in?']);
        expect(await h.accessibleNames(page, 'radio')).toEqual(
            ['Use Face or Fingerprint (Recommended)', 'Use a Hardware Key', 'Use Another Device']);
        // The marks of the capability rows say what they mean.
        expect(await h.accessibleNames(page, 'image')).toEqual(expect.arrayContaining(['Supported']));
      }
      expect((await h.accessibleNames(page, 'button')).sort(), path).toEqual([...names].sort());
      expect((await h.accessibleNames(page, 'textbox')).filter((n) => !n), path).toEqual([]);
    }
  });
});

test.describe('answers that are no success', () => {
  const failures = [
    // [how the capability answer fails, what the route does]
    ['a refusal', (route) => route.fulfill({status: 503, contentType: 'text/html', body: '<p>Service Unavailable</p>'})],
    ['no answer', (route) => route.abort('internetdisconnected')],
  ];
  for (const [name, answer] of failures) {
    test(`the capability check with ${name} keeps the rows and says so`, async ({page, harness, server}) => {
      // Answered once the page has settled, as a slow failure would be.
      let opened;
      const settled = new Promise((resolve) => {
        opened = resolve;
      });
      await page.route('**/register/capabilities', async (route) => {
        await settled;
        await answer(route);
      });
      harness.expectRequestFailure(/\/register\/capabilities$/);
      harness.expectConsoleError(/htmx:error/, {optional: true});
      await harness.open('/register');
      opened();
      const note = page.locator('#capabilities-alert[role="alert"] wa-callout[variant="danger"]');
      await expect(note).toHaveText("Couldn't check this device's sign-in options. You can still choose Use Another Device.");
      // The rows keep their spinners: no error page stands in for them.
      await expect(page.locator('#capabilities .capability-item wa-spinner')).toHaveCount(3);
      await expect(page.locator('#capabilities p')).toHaveCount(0);
      expect(await choiceState(page)).toEqual({value: null, passkey: true, key: true, qr: false, continue: true});
      await harness.screenshot('capabilities-failed');
      // Use Another Device still works, by keyboard.
      const seen = h.recordServerRequests(page, server);
      await h.tabTo(page, page.locator('#radio-qr'));
      await page.keyboard.press('Space');
      await h.tabTo(page, page.locator('#btn-continue'));
      await page.keyboard.press('Enter');
      await expect(page.locator(kHeading)).toHaveText('Use Your Phone');
      expect(seen.map((r) => r.path)).toEqual(['/register/step/2?method=qr-code&auth-method=qr-code']);
    });
  }

  test('a refused Verify keeps the step and the typed code, says so, and gives the focus back', async ({page, harness, server}) => {
    await harness.open('/register/step/2?method=qr-code');
    await page.route('**/register/verify-code', (route) => route.fulfill({status: 500, body: 'Internal Server Error'}));
    harness.expectRequestFailure(/\/register\/verify-code$/, {status: 500});
    await h.tabTo(page, page.locator('#verification-code'));
    await page.keyboard.type('111222');
    await h.tabTo(page, page.locator('#btn-verify-code'));
    await page.keyboard.press('Enter');
    await expect(page.locator('#step-alert[role="alert"] wa-callout')).toContainText("Couldn't");
    await expect(page.locator(kHeading)).toHaveText('Use Your Phone');
    await expect(page.locator('#verification-code input')).toHaveValue('111222');
    await expect.poll(() => h.focusedIn(page, page.locator('#btn-verify-code'))).toBe(true);
    await expect(page.locator('#step-content')).not.toContainText('Internal Server Error');
    await harness.screenshot('verify-refused');
  });
});

test.describe('the narrowest and widest screens', () => {
  const steps = [
    '/welcome/step/1', '/welcome/step/2', '/welcome/step/3', '/register',
    '/register/step/2?method=passkey', '/register/step/2?method=security-key',
    '/register/step/2?method=qr-code', '/register/step/3',
  ];
  for (const viewport of [{width: 360, height: 740}, {width: 1920, height: 1080}]) {
    test(`every step fits ${viewport.width}x${viewport.height}`, async ({page, harness}) => {
      await page.setViewportSize(viewport);
      for (const path of steps) {
        await harness.open(path);
        await harness.still();
        expect(await h.scrollsSideways(page), path).toBe(false);
        expect(await h.overflowsCard(page), path).toEqual([]);
        expect(await h.oneLine(page.locator('#stepper-container .stepper-item')), path).toBe(true);
      }
    });
  }
});
