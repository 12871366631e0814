'use strict';
// Checks the browser harness itself, on the first page of the real server.
const fs = require('fs');
const net = require('net');
const path = require('path');
const {test, expect, bytes} = require('../fixtures');
const {resolveOutside, versionFits, kWaBase} = require('../lib/cdn');

const kModules = path.join(__dirname, '..', 'node_modules');

function localFile(rel) {
  return fs.readFileSync(path.join(kModules, rel));
}
const kPage = '/';
const kHtmxVersion = JSON.parse(localFile('htmx.org/package.json')).version;


// Adds markup to the page and lets Web Awesome discover it.
async function addMarkup(page, html) {
  await page.evaluate((markup) => {
    const box = document.createElement('div');
    box.id = 'harness-probe';
    box.innerHTML = markup;
    document.body.prepend(box);
  }, html);
}

// The path data an icon rendered in its shadow root.
function iconPath(page, selector) {
  return page.waitForFunction((sel) => {
    const svg = document.querySelector(sel)?.shadowRoot?.querySelector('svg');
    const p = svg && svg.querySelector('path');
    return p ? {d: p.getAttribute('d'), standIn: svg.hasAttribute('data-stand-in')} : null;
  }, selector).then((handle) => handle.jsonValue());
}

test.describe('content-delivery addresses map to the local packages', () => {
  const cases = [
    ['htmx of the pinned release', `https://cdn.jsdelivr.net/npm/htmx.org@${kHtmxVersion}/dist/htmx.min.js`,
     'htmx.org/dist/htmx.min.js'],
    ['the preload extension beside it', `https://cdn.jsdelivr.net/npm/htmx.org@${kHtmxVersion}/dist/ext/hx-preload.js`,
     'htmx.org/dist/ext/hx-preload.js'],
    ['d3 by major version', 'https://cdn.jsdelivr.net/npm/d3@7/dist/d3.min.js', 'd3/dist/d3.min.js'],
    ['a bare package address serves its entry', 'https://cdn.jsdelivr.net/npm/d3@7', 'd3/dist/d3.min.js'],
    ['Web Awesome files under the shim host', `${kWaBase}webawesome.loader.js`,
     '@awesome.me/webawesome/dist-cdn/webawesome.loader.js'],
    ['a free solid icon', 'https://ka-f.fontawesome.com/releases/v7.3.0/svgs/solid/cube.svg',
     '@fortawesome/fontawesome-free/svgs/solid/cube.svg'],
    ['a brand icon', 'https://ka-f.fontawesome.com/releases/v7.3.0/svgs/brands/github.svg',
     '@fortawesome/fontawesome-free/svgs/brands/github.svg'],
  ];
  for (const [name, url, file] of cases) {
    test(name, () => {
      const answer = resolveOutside(new URL(url));
      expect(answer && answer.body && Buffer.compare(Buffer.from(answer.body), localFile(file))).toBe(0);
    });
  }

  const refused = [
    ['a package the harness does not pin', 'https://cdn.jsdelivr.net/npm/lodash@4/lodash.js', null],
    ['an address climbing out of the package', 'https://cdn.jsdelivr.net/npm/d3@7/..%2f..%2fpackage.json', 'missing'],
    ['a file the package lacks', `https://cdn.jsdelivr.net/npm/htmx.org@${kHtmxVersion}/dist/nope.js`, 'missing'],
    ['another htmx release than the pinned one', 'https://cdn.jsdelivr.net/npm/htmx.org@4.0.0-alpha8/dist/htmx.min.js',
     'missing'],
    ['a package address without a version', 'https://cdn.jsdelivr.net/npm/d3/dist/d3.min.js', 'missing'],
    ['an element the package lacks', `${kWaBase}components/menu/menu.js`, 'undefinedElement'],
    ['an element the package has, at a wrong path', `${kWaBase}components/button/nope.js`, 'missing'],
    ['an unknown host', 'https://example.com/<script>alert(1)</script>.js', null],
  ];
  for (const [name, url, kind] of refused) {
    test(`refused: ${name}`, () => {
      const answer = resolveOutside(new URL(url));
      if (kind === null) expect(answer).toBeNull();
      else expect(answer).toHaveProperty(kind);
      expect(answer && answer.body).toBeFalsy();
    });
  }

  test('an icon the free set lacks gets the stand-in', () => {
    const answer = resolveOutside(new URL('https://ka-p.fontawesome.com/releases/v7.3.0/svgs/duotone/wallet.svg?token=x'));
    expect(answer.standInIcon).toBe('duotone/wallet');
    expect(String(answer.body)).toContain('data-stand-in');
  });
});

test.describe('a page of the real server', () => {
  test('loads htmx, its preload extension, d3 and Web Awesome from the local packages',
       async ({page, harness}) => {
    await harness.open(kPage);
    const libs = await page.evaluate(() => ({
      htmx: window.htmx && window.htmx.version,
      preload: window.htmx && window.htmx.registerExtension('preload', {}) === false,
      d3: window.d3 && window.d3.version,
      button: typeof customElements.get('wa-button'),
      cloaked: document.documentElement.classList.contains('wa-cloak'),
      styled: getComputedStyle(document.documentElement).getPropertyValue('--wa-color-brand-fill-loud').trim() !== '',
    }));
    expect(libs).toEqual({htmx: kHtmxVersion, preload: true, d3: JSON.parse(localFile('d3/package.json')).version,
                          button: 'function', cloaked: false, styled: true});
    expect(harness.kitCodes).toHaveLength(1);
    expect(harness.kitCodes[0]).toMatch(/^[0-9a-f]{16}$/);
  });

  test('icons render from the local Font Awesome files, unknown ones from the stand-in',
       async ({page, harness}) => {
    await harness.open(kPage);
    await addMarkup(page, '<wa-icon id="i-solid" name="cube"></wa-icon>' +
                          '<wa-icon id="i-brand" family="brands" name="github"></wa-icon>' +
                          '<wa-icon id="i-duo" family="duotone" name="wallet"></wa-icon>' +
                          '<wa-icon id="i-none" name="no-such-icon-anywhere"></wa-icon>');
    const svgD = (file) => /<path[^>]* d="([^"]+)"/.exec(localFile(`@fortawesome/fontawesome-free/svgs/${file}`))[1];
    expect(await iconPath(page, '#i-solid')).toEqual({d: svgD('solid/cube.svg'), standIn: false});
    expect(await iconPath(page, '#i-brand')).toEqual({d: svgD('brands/github.svg'), standIn: false});
    expect((await iconPath(page, '#i-duo')).standIn).toBe(true);
    expect((await iconPath(page, '#i-none')).standIn).toBe(true);
    expect(harness.standInIcons).toEqual(expect.arrayContaining(['duotone/wallet', 'solid/no-such-icon-anywhere']));
    expect(harness.standInIcons).not.toContain('solid/cube');
    await harness.screenshot('icons');
  });

  test('elements the package lacks stay undefined, without failing the test', async ({page, harness}) => {
    await harness.open(kPage);
    expect(harness.definedTags.has('wa-button')).toBe(true);
    expect(harness.definedTags.has('wa-menu')).toBe(false);
    await addMarkup(page, '<wa-icon-button name="gear" label="Gear"></wa-icon-button>' +
                          '<wa-alert open>Alert</wa-alert><wa-menu><wa-menu-item value="x">X</wa-menu-item></wa-menu>');
    await expect.poll(() => harness.undefinedElements.slice().sort())
        .toEqual(expect.arrayContaining(['wa-alert', 'wa-icon-button', 'wa-menu', 'wa-menu-item']));
    const undefinedTags = await harness.undefinedTagsIn(page);
    expect(undefinedTags).toEqual(expect.arrayContaining(['wa-alert', 'wa-icon-button', 'wa-menu', 'wa-menu-item']));
    expect(await page.evaluate(() => [!!customElements.get('wa-menu'), !!customElements.get('wa-icon')]))
        .toEqual([false, true]);
  });

  test('stock photos come from the local picture', async ({page, harness}) => {
    await harness.open(kPage);
    const src = 'https://images.unsplash.com/photo-1?w=96&q=80';
    await addMarkup(page, `<img id="photo" src="${src}">`);
    await expect.poll(() => page.evaluate(() => document.getElementById('photo').naturalWidth)).toBe(96);
    expect(harness.photos).toContain(src);
  });

  test('mark tells a swap from a full load', async ({page, harness}) => {
    await harness.open(kPage);
    await harness.mark();
    const trigger = page.locator('[hx-get][hx-target]').first();
    const target = page.locator(await trigger.getAttribute('hx-target'));
    const before = await target.innerHTML();
    const address = await trigger.getAttribute('hx-get');
    await Promise.all([
      page.waitForResponse((r) => new URL(r.url()).pathname === address && r.request().headers()['hx-request'] === 'true'),
      trigger.click(),
    ]);
    await expect.poll(() => target.innerHTML()).not.toBe(before);
    expect(await harness.isMarked()).toBe(true);
    await page.reload();
    await harness.settle();
    expect(await harness.isMarked()).toBe(false);
  });
});

test.describe('outside sites', () => {
  test('a pop-up gets an empty page and is recorded', async ({page, context, harness}) => {
    await harness.open(kPage);
    const [popup] = await Promise.all([
      context.waitForEvent('page'),
      page.evaluate(() => window.open('https://example.com/share?text=<b>"hi"</b>', '_blank')),
    ]);
    await popup.waitForLoadState();
    const record = await harness.waitForOutsidePage(/example\.com\/share/);
    expect(record).toEqual({url: 'https://example.com/share?text=%3Cb%3E%22hi%22%3C/b%3E', popup: true});
    expect(await popup.locator('body').innerHTML()).toBe('');
  });

  test('a link away from the site lands on an empty page and is recorded', async ({page, harness}) => {
    await harness.open(kPage);
    await addMarkup(page, '<a id="away" href="https://docs.example.org/help">Help</a>');
    await page.click('#away');
    await expect(page).toHaveURL('https://docs.example.org/help');
    expect(harness.outsidePages).toEqual([{url: 'https://docs.example.org/help', popup: false}]);
  });

  test('an outside request is aborted and recorded', async ({page, harness}) => {
    await harness.open(kPage);
    const result = await page.evaluate(() => fetch('https://tracker.example.net/beacon').then(() => 'loaded', (e) => e.name));
    expect(result).toBe('TypeError');
    expect(harness.failedRequests).toEqual([
      {url: 'https://tracker.example.net/beacon', method: 'GET', reason: 'outside request aborted by the harness'},
    ]);
    harness.expectRequestFailure('tracker.example.net');
  });

  test('an outside request the test did not expect fails the test', async ({page, harness}) => {
    test.fail();
    await harness.open(kPage);
    await page.evaluate(() => fetch('https://tracker.example.net/beacon').catch(() => null));
  });
});

test.describe('what fails a test', () => {
  test('a server error answer is recorded with its status', async ({page, harness}) => {
    await harness.open(kPage);
    // No route deletes anything here: 404 or 405, whatever the route table holds.
    const status = await page.evaluate(() => fetch('/no-such-page-<script>', {method: 'DELETE'}).then((r) => r.status));
    expect([404, 405]).toContain(status);
    harness.expectRequestFailure(/\/no-such-page-/, {status});
    expect(harness.failedRequests).toEqual([{url: `${harness.server.baseURL}/no-such-page-%3Cscript%3E`,
                                             method: 'DELETE', status, reason: `HTTP ${status}`}]);
  });

  test('an unexpected server error answer fails the test', async ({page, harness}) => {
    test.fail();
    await harness.open(kPage);
    await page.evaluate(() => fetch('/no-such-page', {method: 'DELETE'}));
  });

  test('an expected console error is allowed', async ({page, harness}) => {
    harness.expectConsoleError(/^boom: " onmouseover="x/);
    await harness.open(kPage);
    await page.evaluate(() => console.error('boom: " onmouseover="x'));
    await expect.poll(() => harness.consoleErrors.length).toBe(1);
  });

  for (const [name, script] of [
    ['a console error', () => console.error('unexpected')],
    ['an uncaught page error', () => setTimeout(() => { throw new Error('kaput'); }, 0)],
  ]) {
    test(`${name} fails the test`, async ({page, harness}) => {
      test.fail();
      await harness.open(kPage);
      await page.evaluate(script);
      await expect.poll(() => harness.consoleErrors.length).toBe(1);
    });
  }

  test('an expected console error that never appears fails the test', async ({harness}) => {
    test.fail();
    harness.expectConsoleError(/never printed/);
    await harness.open(kPage);
  });

  test('the problems list names each fault', async ({page, harness}) => {
    await harness.open(kPage);
    await page.evaluate(() => {
      console.error('one');
      return fetch('https://blocked.example/x').catch(() => null);
    });
    await expect.poll(() => harness.problems().length).toBe(2);
    expect(harness.problems()).toEqual([
      'failed request: GET https://blocked.example/x (outside request aborted by the harness)',
      expect.stringMatching(/^console error: one/),
    ]);
    harness.expectConsoleError('one');
    harness.expectRequestFailure('blocked.example');
  });
});

test.describe('the test server', () => {
  test('tests share the worker\'s server', async ({server, serverPool}) => {
    expect(server).toBe(serverPool.shared);
    expect(server.running).toBe(true);
    expect(server.baseURL).toBe(`http://localhost:${server.port}`);
  });

  test.describe('fresh', () => {
    test.use({freshServer: true});
    test('a test can have a server of its own', async ({server, serverPool, page, harness}) => {
      expect(server).not.toBe(serverPool.shared);
      await harness.open(kPage);
      expect(new URL(page.url()).port).toBe(String(server.port));
    });
  });

  test.describe('with arguments', () => {
    test.use({serverArgs: ['--header-timeout-ms', '300']});
    test('extra arguments reach the server', async ({server}) => {
      // A client that never sends its request head is dropped after the header timeout.
      const closedAfter = await new Promise((resolve, reject) => {
        const started = Date.now();
        const socket = net.connect(server.port, '127.0.0.1');
        socket.on('error', reject);
        socket.on('data', () => {});
        socket.on('close', () => resolve(Date.now() - started));
        setTimeout(() => {
          socket.destroy();
          reject(new Error('connection still open after 5 s'));
        }, 5000);
      });
      expect(closedAfter).toBeGreaterThanOrEqual(250);
      expect(closedAfter).toBeLessThan(3000);
    });
  });
});

test.describe('passkeys', () => {
  const createOptions = () => ({
    publicKey: {
      rp: {name: 'Harness', id: 'localhost'},
      user: {id: new Uint8Array([1, 2, 3, 250]), name: 'user', displayName: 'User'},
      challenge: new Uint8Array([9, 8, 7, 6, 255]),
      pubKeyCredParams: [{type: 'public-key', alg: -7}],
      authenticatorSelection: {residentKey: 'required', userVerification: 'required'},
    },
  });

  test('the virtual authenticator makes a passkey and the spy records the options',
       async ({page, harness, webauthn}) => {
    const auth = await webauthn.addAuthenticator({transport: 'internal'});
    await harness.open(kPage);
    const id = await page.evaluate(`navigator.credentials.create((${createOptions})()).then((c) => c.id)`);
    await expect.poll(() => webauthn.calls('create')[0]?.outcome).toEqual(
        {ok: true, id, type: 'public-key', authenticatorAttachment: 'platform'});
    const [call] = webauthn.calls('create');
    expect([...bytes(call.options.publicKey.challenge)]).toEqual([9, 8, 7, 6, 255]);
    expect([...webauthn.bytes(call.options.publicKey.user.id)]).toEqual([1, 2, 3, 250]);
    expect(call.options.publicKey.rp).toEqual({name: 'Harness', id: 'localhost'});
    expect(call.url).toBe(`${harness.server.baseURL}${kPage}`);

    const creds = await auth.getCredentials();
    expect(creds).toHaveLength(1);
    expect(creds[0]).toMatchObject({rpId: 'localhost', isResidentCredential: true,
                                    userHandle: Buffer.from([1, 2, 3, 250]).toString('base64')});
    expect(Buffer.from(creds[0].credentialId, 'base64').toString('base64url')).toBe(id);

    // Without user verification the next sign-in is refused, and the spy sees that too.
    await auth.setUserVerified(false);
    await page.reload();
    const name = await page.evaluate(() => navigator.credentials.get({
      publicKey: {challenge: new Uint8Array([1]), rpId: 'localhost', userVerification: 'required'},
    }).then(() => 'signed in', (e) => e.name));
    expect(name).toBe('NotAllowedError');
    await expect.poll(() => webauthn.calls('get')[0]?.outcome?.name).toBe('NotAllowedError');
    expect(webauthn.calls().map((c) => c.kind)).toEqual(['create', 'get']);
  });
});
