'use strict';
// Checks the browser harness itself, on pages in the real server's document
// shell (its head, scripts and styles) with bodies of their own.
const fs = require('fs');
const net = require('net');
const path = require('path');
const {test, expect, bytes} = require('../fixtures');
const {resolveOutside, versionFits, kWaBase} = require('../lib/cdn');

const kModules = path.join(__dirname, '..', 'node_modules');

function localFile(rel) {
  return fs.readFileSync(path.join(kModules, rel));
}
// A page of its own in the real shell, so that these tests judge the harness
// and the shell, not the content of any one page.
const kPage = '/harness-page';
const kPageBody = '<main><h1>Harness page</h1>' +
                  '<wa-button id="load" hx-get="/echo/fragment" hx-target="#swap-target">Load</wa-button>' +
                  '<div id="swap-target">before</div></main>';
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

// Serves `body` at `path` of the real server, inside the real document shell
// (the head of one of its pages), so that a fixture meets exactly what pages do.
async function routeInShell(page, harness, path, body, shellOf = '/login') {
  const url = `${harness.server.baseURL}${path}`;
  await page.route(url, async (route) => {
    const shell = await (await route.fetch({url: `${harness.server.baseURL}${shellOf}`})).text();
    await route.fulfill({body: shell.replace(/<body>[\s\S]*<\/body>/, () => `<body>${body}</body>`),
                         contentType: 'text/html; charset=utf-8'});
  });
}

// Answers every request to /echo/... with `answer` and records it.
async function recordEcho(page, answer = '') {
  const seen = [];
  await page.route(/\/echo\//, (route) => {
    const r = route.request();
    const url = new URL(r.url());
    seen.push({method: r.method(), path: url.pathname, query: url.search.slice(1), body: r.postData() || ''});
    return route.fulfill({body: answer, contentType: 'text/html'});
  });
  return seen;
}

// The path data an icon rendered in its shadow root.
function iconPath(page, selector) {
  return page.waitForFunction((sel) => {
    const svg = document.querySelector(sel)?.shadowRoot?.querySelector('svg');
    const p = svg && svg.querySelector('path');
    return p ? {d: p.getAttribute('d'), standIn: svg.hasAttribute('data-stand-in')} : null;
  }, selector).then((handle) => handle.jsonValue());
}

test.beforeEach(({page, harness}) => routeInShell(page, harness, kPage, kPageBody));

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
    ['an element the package lacks', `${kWaBase}components/menu/menu.js`, 'missing'],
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

test.describe('a page in the real shell', () => {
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

  test('an element the package lacks fails at settle, naming it', async ({page, harness}) => {
    harness.expectConsoleWarning(/wa-icon-button/, {optional: true});
    harness.expectRequestFailure(/components\/icon-button\//, {optional: true});
    await routeInShell(page, harness, '/harness-fixture', '<wa-icon-button name="gear" label="Gear"></wa-icon-button>');
    await expect(harness.open('/harness-fixture')).rejects.toThrow(/undefined element <wa-icon-button>/);
    expect(await harness.undefinedTagsIn(page)).toEqual(['wa-icon-button']);
    await page.evaluate(() => document.querySelector('wa-icon-button').remove());
  });

  test('stock photos come from the local picture', async ({page, harness}) => {
    await harness.open(kPage);
    const src = 'https://images.unsplash.com/photo-1?w=96&q=80';
    await addMarkup(page, `<img id="photo" src="${src}">`);
    await expect.poll(() => page.evaluate(() => document.getElementById('photo').naturalWidth)).toBe(96);
    expect(harness.photos).toContain(src);
  });

  test('mark tells a swap from a full load', async ({page, harness}) => {
    await recordEcho(page, '<p>after</p>');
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
      pubKeyCredParams: [{type: 'public-key', alg: -7}, {type: 'public-key', alg: -257}],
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

test.describe('controls a user cannot use fail the test', () => {
  // Each fixture holds one faulty control among sound ones; the check names it.
  const cases = [
    ['a control without a box', '<button id="zero" style="width:0;height:0;padding:0;border:0"></button>',
     /<button#zero> .*has no box \(0x0\)/],
    ['a control under another element',
     '<div style="position:relative"><wa-button id="under">Under</wa-button>' +
     '<div id="cover" style="position:absolute;inset:-4px"></div></div>',
     /<wa-button#under> "Under" cannot be clicked: a pointer at its centre lands on <div#cover>/],
    // (Without a handler: one that reacts to a pointer also fails the pointer check.)
    ['a control that takes no focus', '<div role="button" id="fake">Press</div>',
     /<div#fake\[role="button"\].*> "Press" cannot take keyboard focus/],
    ['content in a slot the element does not have',
     '<wa-input label="Handle"><wa-icon slot="prefix" name="at" label="at"></wa-icon></wa-input>',
     /<wa-icon\[slot="prefix"\].*> "at" is never shown: <wa-input> has no slot "prefix"/],
    ['an adornment with no box',
     '<wa-input label="Amount"><span slot="end" id="unit" style="display:inline-block;width:0"></span></wa-input>',
     /<span#unit\[slot="end"\]> has no box/],
  ];
  for (const [name, markup, want] of cases) {
    test(name, async ({page, harness}) => {
      const sound = '<wa-button id="fine">Fine</wa-button> <a href="/login">Sign in</a> ' +
                    '<wa-input label="Name"><wa-icon slot="start" name="user" label="user"></wa-icon></wa-input>';
      await routeInShell(page, harness, '/harness-fixture', `<main>${sound}<div id="faulty">${markup}</div></main>`);
      await harness.open('/harness-fixture');
      const failure = await harness.checkControls().then(() => null, (e) => e.message);
      expect(failure).toMatch(want);
      expect(failure.split('\n').filter((l) => l.startsWith('  '))).toHaveLength(1);  // only the faulty one
      await page.evaluate(() => document.getElementById('faulty').remove());
      await harness.checkControls();
    });
  }

  test('a faulty control left at the end fails the test', async ({page, harness}) => {
    test.fail();
    await routeInShell(page, harness, '/harness-fixture', '<button style="width:0;height:0;padding:0;border:0"></button>');
    await harness.open('/harness-fixture');
  });

  test('an element the package lacks added after load fails the test', async ({page, harness}) => {
    test.fail();
    await harness.open(kPage);
    await addMarkup(page, '<wa-menu><wa-menu-item value="x">X</wa-menu-item></wa-menu>');
  });

  test('the items of an open dropdown are judged, the page behind a dialog is not', async ({page, harness}) => {
    await routeInShell(page, harness, '/harness-fixture',
                       '<wa-dropdown><wa-button slot="trigger" id="open-menu">Menu</wa-button>' +
                       '<wa-dropdown-item id="hidden-item" style="height:0;min-height:0;padding:0;overflow:hidden">' +
                       'Gone</wa-dropdown-item></wa-dropdown>' +
                       '<wa-dialog id="dlg" label="Dialog"><wa-button id="in-dialog">Inside</wa-button></wa-dialog>' +
                       '<wa-button id="open-dialog" onclick="document.getElementById(\'dlg\').open = true">Open</wa-button>');
    await harness.open('/harness-fixture');
    await harness.checkControls();  // the menu is closed: its item is not shown
    await page.click('#open-menu');
    await expect(page.locator('#hidden-item')).toBeAttached();
    await expect.poll(() => harness.checkControls().then(() => '', (e) => e.message))
        .toMatch(/<wa-dropdown-item#hidden-item.*> "Gone" has no box/);
    await page.keyboard.press('Escape');
    await page.click('#open-dialog');
    await expect(page.locator('#in-dialog')).toBeVisible();
    await harness.checkControls();  // the controls behind the modal dialog are not judged
  });
});

test.describe('elements only a pointer can use fail the test', () => {
  const listen = (id, type) => `<script>document.getElementById('${id}').addEventListener('${type}', () => {})</script>`;
  // Sound ones: each reacts to a pointer and the keyboard reaches it, or the
  // listener is a library's own.
  const kSound = [
    '<div role="button" tabindex="0" id="ok-role">Role button</div>', listen('ok-role', 'click'),
    '<label id="ok-label" style="cursor:pointer"><input type="checkbox"> Remember me</label>',
    '<a href="/login" id="ok-link"><span style="cursor:pointer">Inside a link</span></a>',
    '<div role="radiogroup" aria-label="Method"><div role="radio" id="ok-r1" tabindex="0" aria-checked="true">One</div>',
    '<div role="radio" id="ok-r2" tabindex="-1" aria-checked="false">Two</div></div>',
    listen('ok-r1', 'click'), listen('ok-r2', 'click'),
    '<ul id="ok-list"><li><button>Row action</button></li></ul>', listen('ok-list', 'click'),
    '<wa-button id="ok-wa">Library control</wa-button>', listen('ok-wa', 'click'),
    '<div id="ok-hidden" hidden>Hidden</div>', listen('ok-hidden', 'click'),
    // Web Awesome listens for clicks on a tooltip's anchor, htmx on its
    // element: their own listeners, not the page's.
    '<span id="ok-anchor">Anchor</span><wa-tooltip for="ok-anchor">Tip</wa-tooltip>',
    '<span id="ok-htmx" hx-get="/echo/x" hx-trigger="click" style="cursor:auto">htmx</span>',
    // Content that polls by itself takes no pointer cursor from the shell.
    '<div id="ok-poll" hx-get="/echo/poll" hx-trigger="every 600s">Waiting</div>',
    '<wa-dropdown><wa-button slot="trigger" id="ok-menu">Menu</wa-button>',
    '<wa-dropdown-item value="a">First</wa-dropdown-item><wa-dropdown-item value="b">Second</wa-dropdown-item></wa-dropdown>',
  ].join('');
  // [what is wrong, the faulty markup, the line that names it]
  const cases = [
    ['a div with a click listener', `<div id="card" class="method-card">Face or Fingerprint</div>${listen('card', 'click')}`,
     /<div#card\[class="method-card"\]> "Face or Fingerprint" reacts to a pointer \(click listener from \/harness-fixture\) but not to the keyboard: it takes no keyboard focus/],
    ['a pointer cursor on text', '<span id="pointy" style="cursor:pointer">Choose</span>',
     /<span#pointy> "Choose" reacts to a pointer \(cursor: pointer\) but not to the keyboard: it takes no keyboard focus/],
    ['a focusable element with no control role', '<div id="bare" tabindex="0" style="cursor:pointer">Pick</div>',
     /<div#bare> "Pick" reacts to a pointer \(cursor: pointer\) .*its role \(none\) is not one a screen reader announces/],
    ['a pointerdown listener', `<li id="row">Row</li>${listen('row', 'pointerdown')}`,
     /<li#row> "Row" reacts to a pointer \(pointerdown listener from \/harness-fixture\)/],
    ['a mousedown attribute', '<p id="hold" onmousedown="void 0">Hold</p>',
     /<p#hold> "Hold" reacts to a pointer \(onmousedown attribute\)/],
    ['a click handler set as a property',
     '<p id="prop">Tap</p><script>document.getElementById(\'prop\').onclick = () => {}</script>',
     /<p#prop> "Tap" reacts to a pointer \(click listener from \/harness-fixture\)/],
    ['a radio out of reach', `<div role="radio" id="lost" aria-checked="false">Lost</div>${listen('lost', 'click')}`,
     /<div#lost\[role="radio"\]> "Lost" reacts to a pointer \(click listener .*it takes no keyboard focus/],
  ];
  for (const [name, markup, want] of cases) {
    test(name, async ({page, harness}) => {
      await routeInShell(page, harness, '/harness-fixture',
                         `<main><h1>Fixture</h1>${kSound}<div id="faulty">${markup}</div></main>`);
      await harness.open('/harness-fixture');
      await expect(page.locator('#ok-anchor')).toBeVisible();
      const failure = await harness.checkControls().then(() => null, (e) => e.message);
      expect(failure).toMatch(want);
      expect(failure.split('\n').filter((l) => l.startsWith('  '))).toHaveLength(1);  // only the faulty one
      await page.evaluate(() => document.getElementById('faulty').remove());
      await harness.checkControls();
      // The items of an open menu are reached by arrows from the one that has focus.
      await page.click('#ok-menu');
      await expect(page.locator('wa-dropdown-item[value="a"]')).toBeFocused();
      await harness.checkControls();
    });
  }

  test('the same listener from a library\'s address is not the page\'s', async ({page, harness}) => {
    await routeInShell(page, harness, '/harness-fixture', '<main><h1>Fixture</h1><div id="plain">Plain</div></main>');
    await page.route('https://cdn.jsdelivr.net/npm/htmx.org@*/dist/ext/fake-lib.js',
                     (route) => route.fulfill({body: "document.getElementById('plain').addEventListener('click', () => {})",
                                               contentType: 'text/javascript'}));
    await harness.open('/harness-fixture');
    await page.evaluate(() => new Promise((resolve) => {
      const s = document.createElement('script');
      s.src = `https://cdn.jsdelivr.net/npm/htmx.org@${htmx.version}/dist/ext/fake-lib.js`;
      s.onload = resolve;
      document.head.append(s);
    }));
    await harness.checkControls();
    await page.evaluate(() => document.getElementById('plain').addEventListener('mousedown', () => {}));
    await harness.checkControls();  // added by the test, whose code has no address of the page
  });

  test('a pointer-only element left at the end fails the test', async ({page, harness}) => {
    test.fail();
    await routeInShell(page, harness, '/harness-fixture', '<main><span style="cursor:pointer">Only a pointer</span></main>');
    await harness.open('/harness-fixture');
  });
});

test.describe('checks judge a still page', () => {
  // A swap a script starts inside a view transition marks no element; while
  // the transition runs every pointer hit goes to the root. The check waits
  // it out instead of reporting the controls as unreachable.
  test('a control check during a view transition sees the page after it', async ({page, harness}) => {
    await routeInShell(page, harness, '/harness-fixture',
                       '<style>::view-transition-group(*),::view-transition-old(*),::view-transition-new(*)' +
                       '{animation-duration:1.5s}</style><main><div id="box">before</div></main>');
    await harness.open('/harness-fixture');
    await page.evaluate(() => {
      window.transitionDone = false;
      document.startViewTransition(() => {
        document.getElementById('box').innerHTML = '<wa-button id="after">After</wa-button>';
      }).finished.then(() => { window.transitionDone = true; });
    });
    await expect(page.locator('#after')).toBeAttached();
    expect(await page.evaluate(() => document.documentElement.matches(':active-view-transition'))).toBe(true);
    await harness.checkControls();
    expect(await page.evaluate(() => window.transitionDone)).toBe(true);
  });
});

test.describe('axe-core judges the page', () => {
  const {axeViolations} = require('../lib/a11y');
  test('a sound page has no violations, an unnamed icon button and a missing label are named', async ({page, harness}) => {
    await routeInShell(page, harness, '/harness-fixture',
                       '<main><h1>Fixture</h1><wa-button id="named">Named</wa-button>' +
                       '<div id="faulty"><button id="bare"><wa-icon name="copy"></wa-icon></button>' +
                       '<input id="unlabelled"></div></main>');
    await harness.open('/harness-fixture');
    const lines = await axeViolations(page);
    expect(lines.some((l) => l.startsWith('button-name:') && l.includes('#bare'))).toBe(true);
    expect(lines.some((l) => l.startsWith('label:') && l.includes('#unlabelled'))).toBe(true);
    await page.evaluate(() => document.getElementById('faulty').remove());
    expect(await axeViolations(page)).toEqual([]);
  });
});

test.describe('text contrast is measured as painted', () => {
  const {installContrast, contrastOf} = require('../lib/contrast');
  const kGif = 'data:image/gif;base64,R0lGODlhAQABAIAAAP///wAAACH5BAEAAAAALAAAAAABAAEAAAICRAEAOw==';
  // Known ratios on a white box: #777 reads 4.48:1, black at half alpha or
  // white on a half-black veil 4:1, black on a black-to-white gradient 1:1.
  const kBody = '<main style="background:#fff">' +
                '<p id="grey" style="color:#777">grey</p>' +
                '<p id="half" style="color:rgb(0 0 0 / 50%)">half</p>' +
                '<p id="oklab" style="color:color-mix(in oklab, #000 50%, transparent)">oklab</p>' +
                '<div style="background:rgb(0 0 0 / 50%)"><p id="veiled" style="color:#fff">veiled</p></div>' +
                '<p id="gradient" style="color:#000;background:linear-gradient(#fff, #000)">gradient</p>' +
                '<div><template shadowrootmode="open"><div style="background:#000"><slot></slot></div></template>' +
                '<span id="slotted" style="color:#fff">slotted</span></div>' +
                `<p id="picture" style="color:#000;background:url(${kGif})">picture</p></main>`;

  test('translucent text and layers, gradient stops, slots and any colour syntax', async ({page, harness}) => {
    await routeInShell(page, harness, '/harness-fixture', kBody);
    await harness.open('/harness-fixture');
    const ratio = (id) => contrastOf(page.locator(`#${id}`));
    expect(await ratio('grey')).toBeCloseTo(4.48, 1);
    expect(await ratio('half')).toBeCloseTo(4, 1);
    expect(await ratio('oklab')).toBeCloseTo(4, 1);
    expect(await ratio('veiled')).toBeCloseTo(4, 1);
    expect(await ratio('gradient')).toBeCloseTo(1, 1);
    expect(await ratio('slotted')).toBeCloseTo(21, 1);
    await expect(ratio('picture')).rejects.toThrow(/a picture lies beneath/);
  });

  test('a sweep in the page reaches the same functions, after a new load too', async ({page, harness}) => {
    await routeInShell(page, harness, '/harness-fixture', kBody);
    await harness.open('/harness-fixture');
    await installContrast(page);
    await harness.open('/harness-fixture');
    const got = await page.evaluate(() => {
      const {backgrounds, worst, parse} = window.__contrast;
      const el = document.getElementById('gradient');
      return {stops: backgrounds(el).length, worst: worst(el), picture: worst(document.getElementById('picture')),
              parsed: parse('color(srgb 1 0 0 / 0.5)')};
    });
    expect(got.stops).toBe(2);
    expect(got.worst).toBeCloseTo(1, 1);
    expect(got.picture).toBeNull();
    expect(got.parsed).toEqual({r: 255, g: 0, b: 0, a: 128 / 255});
  });
});

test.describe('console warnings fail the test', () => {
  test('an expected warning is allowed, and Web Awesome\'s deprecation notices are warnings', async ({page, harness}) => {
    harness.expectConsoleWarning(/size/);
    await routeInShell(page, harness, '/harness-fixture', '<wa-button size="small">Small</wa-button>');
    await harness.open('/harness-fixture');
    await expect.poll(() => harness.consoleWarnings.map((w) => w.text).join('\n')).toMatch(/size/);
  });

  test('an unexpected warning fails the test', async ({page, harness}) => {
    test.fail();
    await harness.open(kPage);
    await page.evaluate(() => console.warn('careful'));
    await expect.poll(() => harness.consoleWarnings.length).toBe(1);
  });

  test('an expected warning that never appears fails the test', async ({harness}) => {
    test.fail();
    harness.expectConsoleWarning(/never printed/);
    await harness.open(kPage);
  });
});

test.describe('Web Awesome controls in htmx requests', () => {
  // The same fields twice: Web Awesome controls, and native inputs in the same states.
  const waFields = (p) => `
    <wa-input name="${p}i" value="one"></wa-input>
    <wa-input name="${p}typed" label="Typed"></wa-input>
    <wa-input name="${p}off" value="x" disabled></wa-input>
    <wa-textarea name="${p}t" value="two"></wa-textarea>
    <wa-checkbox name="${p}c" value="yes" checked>C</wa-checkbox>
    <wa-checkbox name="${p}cu" value="no">CU</wa-checkbox>
    <wa-switch name="${p}s" checked>S</wa-switch>
    <wa-switch name="${p}su">SU</wa-switch>
    <wa-select name="${p}sel" value="b"><wa-option value="a">A</wa-option><wa-option value="b">B</wa-option></wa-select>
    <wa-select name="${p}multi" multiple><wa-option value="a" selected>A</wa-option><wa-option value="b">B</wa-option>
      <wa-option value="c" selected>C</wa-option></wa-select>
    <wa-radio-group name="${p}r" value="r2"><wa-radio value="r1">1</wa-radio><wa-radio value="r2">2</wa-radio></wa-radio-group>
    <wa-radio-group name="${p}rn"><wa-radio value="r1">1</wa-radio></wa-radio-group>
    <fieldset disabled><wa-input name="${p}fs" value="z"></wa-input></fieldset>
    <wa-button name="${p}b" value="pressed">Other</wa-button>`;
  const nativeFields = (p) => `
    <input name="${p}i" value="one">
    <input name="${p}typed">
    <input name="${p}off" value="x" disabled>
    <textarea name="${p}t">two</textarea>
    <input type="checkbox" name="${p}c" value="yes" checked>
    <input type="checkbox" name="${p}cu" value="no">
    <input type="checkbox" name="${p}s" checked>
    <input type="checkbox" name="${p}su">
    <select name="${p}sel"><option value="a">A</option><option value="b" selected>B</option></select>
    <select name="${p}multi" multiple><option value="a" selected>A</option><option value="b">B</option>
      <option value="c" selected>C</option></select>
    <input type="radio" name="${p}r" value="r1"><input type="radio" name="${p}r" value="r2" checked>
    <input type="radio" name="${p}rn" value="r1">
    <fieldset disabled><input name="${p}fs" value="z"></fieldset>
    <button type="button" name="${p}b" value="pressed">Other</button>`;
  const want = (p) => [['i', 'one'], ['typed', 'hi there'], ['t', 'two'], ['c', 'yes'], ['s', 'on'], ['sel', 'b'],
                       ['multi', 'a'], ['multi', 'c'], ['r', 'r2']]
                          .map(([k, v]) => `${p}${k}=${encodeURIComponent(v).replace(/%20/g, '+')}`).join('&');
  // How a request gathers the fields: from its form, or by hx-include from a container.
  const kinds = [
    ['a form posts', (k, f) => `<form id="${k}-box" hx-post="/echo/${k}" hx-swap="none">${f}<button id="${k}-go">Go</button></form>`],
    ['a form gets', (k, f) => `<form id="${k}-box" hx-get="/echo/${k}" hx-swap="none">${f}<button id="${k}-go">Go</button></form>`],
    ['hx-include posts', (k, f) => `<div id="${k}-box">${f}</div>` +
        `<wa-button id="${k}-go" hx-post="/echo/${k}" hx-include="#${k}-box" hx-swap="none">Go</wa-button>`],
    ['hx-include gets', (k, f) => `<div id="${k}-box">${f}</div>` +
        `<wa-button id="${k}-go" hx-get="/echo/${k}" hx-include="#${k}-box" hx-swap="none">Go</wa-button>`],
    ['hx-include of one control', (k, f) => `<div id="${k}-box">${f}</div>` +
        `<button id="${k}-go" hx-post="/echo/${k}" hx-include="#${k}-box [name$=sel]" hx-swap="none">Go</button>`],
  ];
  for (const [name, wrap] of kinds) {
    test(`${name}: the same fields as native inputs`, async ({page, harness}) => {
      const seen = await recordEcho(page);
      await routeInShell(page, harness, '/harness-fixture',
                         wrap('wa', waFields('f')) + wrap('native', nativeFields('f')));
      await harness.open('/harness-fixture');
      for (const k of ['wa', 'native']) {
        await page.locator(`#${k}-box [name=ftyped]`).first().click();
        await page.keyboard.type('hi there');
      }
      for (const k of ['wa', 'native']) {
        await page.click(`#${k}-go`);
        await expect.poll(() => seen.filter((r) => r.path === `/echo/${k}`).length).toBe(1);
      }
      const sent = (k) => {
        const r = seen.find((x) => x.path === `/echo/${k}`);
        return r.method === 'GET' ? r.query : r.body;
      };
      expect(sent('wa')).toBe(sent('native'));
      expect(sent('native')).toBe(name.includes('one control') ? 'fsel=b' : want('f'));
    });
  }

  test('hx-vals still wins over a control of the same name', async ({page, harness}) => {
    const seen = await recordEcho(page);
    await routeInShell(page, harness, '/harness-fixture',
                       '<div id="box"><wa-input name="code" value="typed"></wa-input></div>' +
                       '<wa-button id="go" hx-post="/echo/v" hx-include="#box" hx-vals=\'{"code": "fixed"}\' ' +
                       'hx-swap="none">Go</wa-button>');
    await harness.open('/harness-fixture');
    await page.click('#go');
    await expect.poll(() => seen.map((r) => r.body)).toEqual(['code=fixed']);
  });
});

test.describe('a dropdown item chosen by keyboard', () => {
  const kMenu = '<wa-dropdown id="actions"><wa-button slot="trigger" id="trigger">Actions</wa-button>' +
                '<wa-dropdown-item value="rename" hx-post="/echo/rename" hx-swap="none">Rename</wa-dropdown-item>' +
                '<wa-dropdown-item value="copy" onclick="window.copies = (window.copies || 0) + 1">Copy</wa-dropdown-item>' +
                '<wa-dropdown-item value="open" href="/echo/opened">Open</wa-dropdown-item>' +
                '</wa-dropdown>';
  const copies = (page) => page.evaluate(() => window.copies || 0);

  // [how the item is chosen, the keys after the menu opened by Enter on its trigger]
  for (const [name, keys, want] of [
    ['Enter on the first item sends its request', ['Enter'], {posts: 1, copies: 0}],
    ['Space on the first item sends its request', [' '], {posts: 1, copies: 0}],
    ['ArrowDown and Enter runs the second item\'s onclick', ['ArrowDown', 'Enter'], {posts: 0, copies: 1}],
    ['ArrowDown and Space runs the second item\'s onclick', ['ArrowDown', ' '], {posts: 0, copies: 1}],
  ]) {
    test(name, async ({page, harness}) => {
      const seen = await recordEcho(page);
      await routeInShell(page, harness, '/harness-fixture', kMenu);
      await harness.open('/harness-fixture');
      await page.keyboard.press('Tab');
      await page.keyboard.press('Enter');
      await expect(page.locator('#actions')).toHaveJSProperty('open', true);
      // The keys go to the menu once it has its first item in focus, as a user sees it.
      await expect(page.locator('wa-dropdown-item[value="rename"]')).toBeFocused();
      for (const key of keys) await page.keyboard.press(key);
      await expect(page.locator('#actions')).toHaveJSProperty('open', false);
      const posts = () => seen.filter((r) => r.path === '/echo/rename').length;
      await expect.poll(async () => ({posts: posts(), copies: await copies(page)})).toEqual(want);
      await page.waitForTimeout(300);  // a second request would be on its way by now
      expect({posts: posts(), copies: await copies(page)}).toEqual(want);
    });
  }

  test('a pointer click still sends exactly once', async ({page, harness}) => {
    const seen = await recordEcho(page);
    await routeInShell(page, harness, '/harness-fixture', kMenu);
    await harness.open('/harness-fixture');
    await page.click('#trigger');
    await page.click('wa-dropdown-item[value="rename"]');
    await page.click('#trigger');
    await page.click('wa-dropdown-item[value="copy"]');
    await page.waitForTimeout(300);
    expect({posts: seen.filter((r) => r.path === '/echo/rename').length, copies: await copies(page)})
        .toEqual({posts: 1, copies: 1});
  });

  test('a link item chosen by keyboard opens once', async ({page, harness}) => {
    // The page it opens takes part in the cross-document transition, as the server's pages do.
    const seen = await recordEcho(page, '<!doctype html><style>@view-transition { navigation: auto; }</style>opened');
    await routeInShell(page, harness, '/harness-fixture', kMenu);
    await harness.open('/harness-fixture');
    await page.click('#trigger');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('Enter');
    await expect(page).toHaveURL(/\/echo\/opened$/);
    expect(seen.filter((r) => r.path === '/echo/opened')).toHaveLength(1);
  });
});

test.describe('the older design token names', () => {
  // [older name, what it must read as, in the release's own terms]
  const kSame = [
    ['--wa-color-neutral-500', '--wa-color-text-quiet'],
    ['--wa-color-neutral-900', '--wa-color-text-normal'],
    ['--wa-color-surface', '--wa-color-surface-default'],
    ['--wa-color-surface-alt', '--wa-color-surface-lowered'],
    ['--wa-color-success-subtle', '--wa-color-success-fill-quiet'],
    ['--wa-color-danger-subtle', '--wa-color-danger-fill-quiet'],
    ['--wa-color-warning-subtle', '--wa-color-warning-fill-quiet'],
  ];
  for (const scheme of ['wa-dark', 'wa-light']) {
    test(`read as the release's own tokens in ${scheme}`, async ({page, harness}) => {
      await harness.open(kPage);
      const got = await page.evaluate(([pairs, cls]) => {
        const box = document.createElement('div');
        box.className = cls;
        document.body.append(box);
        const colourOf = (token) => {
          const probe = document.createElement('span');
          probe.style.color = `var(${token})`;
          box.append(probe);
          const c = getComputedStyle(probe).color;
          probe.remove();
          return c;
        };
        const luminance = (c) => {
          const [r, g, b] = c.match(/[\d.]+/g).map(Number);
          return 0.2126 * r + 0.7152 * g + 0.0722 * b;
        };
        const scale = [100, 200, 300, 400, 500, 600, 700, 900].map((n) => luminance(colourOf(`--wa-color-neutral-${n}`)));
        const probe = document.createElement('span');
        probe.style.cssText = 'background: var(--wa-color-primary-subtle); border-radius: var(--wa-radius-m);' +
                              'font-family: var(--wa-font-mono)';
        box.append(probe);
        const style = getComputedStyle(probe);
        const out = {
          mismatched: pairs.filter(([old, now]) => colourOf(old) !== colourOf(now)),
          // From the background end to the text end: away from the surface, step by step.
          scaleRuns: scale.every((v, i) => i === 0 || (cls === 'wa-dark' ? v >= scale[i - 1] : v <= scale[i - 1])),
          subtleIsTint: /(\/|,)\s*0?\.\d+\)$/.test(style.backgroundColor),  // an alpha below 1
          radius: style.borderRadius,
          mono: style.fontFamily,
        };
        box.remove();
        return out;
      }, [kSame, scheme]);
      expect(got.mismatched).toEqual([]);
      expect(got.scaleRuns).toBe(true);
      expect(got.subtleIsTint, 'the primary tint lets the surface show through').toBe(true);
      expect(parseFloat(got.radius)).toBeGreaterThan(0);
      expect(got.mono).toMatch(/monospace/);
    });
  }
});
