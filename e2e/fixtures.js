'use strict';
// Browser-test fixtures: the real server in Debian's Chromium, with every
// content-delivery host served from the pinned npm packages.
//
// Running
//   make e2e                                   (builds nothing; sets TARNEL_TEST_SERVER)
//   cd e2e && TARNEL_TEST_SERVER=/abs/path/to/tarnel-test-server npx playwright test [file]
//   CHROMIUM_PATH=/path/to/chromium            (default: `chromium` found on PATH)
// The npm packages are pinned in package.json/package-lock.json; `scripts/setup.sh test`
// runs `npm ci` here. No browser is ever downloaded: the pinned @playwright/test has no
// install step (set PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 anyway when installing by hand).
//
// Writing a spec (e2e/tests/<family>.spec.js)
//   const {test, expect} = require('../fixtures');
//   test('tokens tab swaps in', async ({page, harness}) => {
//     await harness.open('/dashboard');            // goto + wait until Web Awesome settled
//     await harness.mark();                        // tag this document
//     await page.click('a.nav-item[href="/dashboard?tab=tokens"]');
//     await expect(page.locator('#dashboard-content')).toBeVisible();
//     expect(await harness.isMarked()).toBe(true);  // swapped, not reloaded
//     await harness.screenshot('tokens');          // e2e/output/<spec>/<test>--tokens.png
//   });
//
// Fixtures
//   page, context, baseURL  Playwright's own; baseURL is the server's http://localhost:<port>,
//                           so `page.goto('/dashboard')` works. Always use localhost (passkeys
//                           need a host name as relying-party id), never 127.0.0.1.
//   server                  {port, baseURL, origin, running, stdout.text, stderr.text}: the
//                           test server for this test (one per worker, shared by its tests,
//                           unless freshServer or serverArgs asks for one of its own).
//   serverPool              the worker's pool; serverPool.shared is the shared server.
//   harness                 always on (auto); see below.
//   webauthn                passkey helpers; installing it adds the credentials spy, so ask
//                           for it only in tests that use it.
// Options (test.use)
//   test.use({freshServer: true})          a server of its own for each test (counters that
//                                          must start from zero, like the QR poll count).
//   test.use({serverArgs: ['--idle-timeout-ms', '200']})
//                                          extra server arguments; such a test gets a server
//                                          of its own, started with them.
//
// harness: what a test fails on
//   After the test body (and after a final screenshot) the test fails when any of these
//   happened and was not expected:
//   - a console error, a console warning (Web Awesome's deprecation notices, htmx's
//     warnings, ...) or an uncaught page error (pop-ups included);
//   - a request the page made that failed: an HTTP status >= 400 from the server, an
//     outside request the harness aborted, a CDN address without a local file (a Web
//     Awesome element the pinned package lacks among them), a network error (requests
//     the page itself cancelled, net::ERR_ABORTED, are kept apart in
//     harness.cancelledRequests and do not fail);
//   - the server died or printed a sanitizer report;
//   - an expectation below that never matched;
//   - in any page of the server still open at the end (pop-ups included), the checks of
//     harness.checkControls() below.
//   "Failed to load resource" console lines are judged by their request's record instead.
//   harness.expectConsoleError(pattern, {optional})    pattern: RegExp, substring or
//       function(text). The matching console/page errors are allowed, and (unless optional)
//       at least one must appear.
//   harness.expectConsoleWarning(pattern, {optional})  the same for console warnings.
//   harness.expectRequestFailure(pattern, {status, optional})   pattern matched against the
//       URL; `status` narrows it to that HTTP status. Same rules.
//   harness.consoleErrors   [{kind: 'console'|'pageerror', text, url}]
//   harness.consoleWarnings [{text, url}]
//   harness.failedRequests  [{url, method, status?, reason}]
//   harness.problems()      the lines that would fail the test if it ended now.
//   Dialogs (hx-confirm's window.confirm) are dismissed unless the test answers them:
//   page.once('dialog', (d) => d.accept()).
//
// harness: elements and controls
//   Only what the pinned Web Awesome package defines exists; nothing is stubbed. These
//   fail a test, at harness.settle() (undefined elements) and at its end (all of them),
//   or whenever a test calls `await harness.checkControls(page)`; each line names the
//   element:
//   - an undefined wa-* element (a tag the package lacks or never loaded);
//   - content in a slot that its Web Awesome element does not have (never shown);
//   - a visible interactive control (button, link, wa-button, wa-copy-button, wa-switch,
//     wa-checkbox, wa-radio, wa-tab, a dropdown's trigger, the items of an open dropdown,
//     form controls and their start/end adornments) that has no box, that a real pointer
//     at its centre would not reach (document.elementFromPoint lands elsewhere; controls
//     under an open pop-up, or behind an open dialog or drawer, are not judged), or that
//     cannot take keyboard focus;
//   - a visible element a pointer can act on that the keyboard cannot: a computed pointer cursor where it starts (not in the children that
//     inherit it), or a click, dblclick, auxclick, pointer- or mousedown/up listener or
//     handler attribute that the page's own scripts or markup added (an init script
//     records each listener with the address of the script that added it, so htmx's and
//     Web Awesome's, from their own hosts, do not count), when neither it nor a control
//     around it takes focus by Tab (or by arrows in a group whose one item does) with a
//     role a screen reader announces as a control. A label counts through its control,
//     and an element holding such controls through them (a list handling its rows' clicks).
//   Every such check first waits (up to 3 s) for a still page: no htmx request marked, no
//   finite animation and no view transition running (a script's htmx.ajax swap and a
//   page-to-page transition mark nothing, and while a transition runs every pointer hit
//   goes to the root).
//   Drive every control as a user would: page.click, locator.press, page.keyboard.
//   harness.definedTags is the package's set of tags; await harness.undefinedTagsIn(page)
//   lists the undefined wa- tags in the current DOM.

// Accessibility (lib/a11y.js)
//   await expectNoAxeViolations(page, label)   axe-core's WCAG 2.0/2.1 A and AA rules on the
//       still page, open shadow roots included; fails with one line per node. No rule or
//       selector is left out. axeViolations(page) returns the lines instead.

// harness: what the page met outside the server
//   cdn.jsdelivr.net/npm/<pkg>@<version>/<path>  from node_modules/<pkg>/<path> for the
//       pinned packages (htmx.org, d3, ...), when <version> is the pinned release or a
//       major or minor range it falls in; a bare /npm/<pkg>@v serves the package's entry;
//       a missing .min.js falls back to the .js beside it, as the CDN minifies on request.
//   kit.webawesome.com/<code>.js  a shim adding Web Awesome's dist-cdn/styles/webawesome.css
//       and dist-cdn/webawesome.loader.js from https://wa.local.test/ (= dist-cdn/).
//       harness.kitCodes lists the kit codes seen.
//   ka-f/ka-p.fontawesome.com/releases/v*/svgs/<folder>/<name>.svg  from Font Awesome Free's
//       svgs/<folder>/ (solid, regular, brands); anything the free set lacks (duotone, a paid
//       regular icon, a kit's own icon) gets one stand-in SVG and lands in
//       harness.standInIcons as '<folder>/<name>' (e.g. 'duotone/wallet'), in first-seen order.
//       (A brand icon without family="brands" is asked for as 'solid/<name>' and gets one.)
//   images.unsplash.com/...  one small local PNG; harness.photos lists the addresses.
//   a document on any other site (a link, window.open, target=_blank, an iframe)  an empty
//       page; harness.outsidePages lists {url, popup} (popup: not the test's own page).
//       await harness.waitForOutsidePage(/pattern/) waits for one and returns its record.
//   anything else outside  aborted, and the test fails (see above).
//
// harness: helpers (page defaults to the test's page)
//   await harness.open(path, page)        goto, then settle(); returns the response.
//   await harness.adoptPage(page)         a tab Chromium opened itself (Ctrl/Shift/middle-click
//                                         on a link): Playwright attaches to it only after its
//                                         first load, which met the closed network; what that
//                                         load printed is dropped and the page loaded again.
//   await harness.settle(page)            waits until Web Awesome removed wa-cloak and every
//                                         wa- element the package has is defined; fails on
//                                         any other wa- element.
//   await harness.checkControls(page)     the element and control checks above, now.
//   await harness.still(page, timeout)    waits for a still page (above); throws after timeout.
//   await harness.mark(page)              after load, sets a token on window ...
//   await harness.isMarked(page)          ... true while the same document lives (a swap),
//                                         false after a full load.
//   await harness.screenshot(label, page) saves e2e/output/<spec>/<test>[--label].png (full
//                                         page). Every test also saves <test>.png at its end.
//
// webauthn (Chromium's virtual authenticator over CDP, and a spy on navigator.credentials)
//   const auth = await webauthn.addAuthenticator({transport: 'internal', hasResidentKey: true,
//       hasUserVerification: true, isUserVerified: true}, page);   // these are the defaults,
//       plus protocol 'ctap2' and automaticPresenceSimulation true; use 'usb' for a key.
//   await auth.getCredentials()   [{credentialId, isResidentCredential, rpId, userHandle,
//                                  signCount, ...}] (ids and handles base64)
//   await auth.setUserVerified(false)   the next ceremony fails user verification
//   auth.addCredential(c), auth.clearCredentials(), auth.remove(), auth.id
//   webauthn.calls(kind?)   every navigator.credentials.create/get so far (kept across
//       navigations): {kind, url, options, outcome}; bytes are {$bytes: '<base64url>'};
//       outcome {ok: true, id, type, authenticatorAttachment} or {ok: false, name, message}.
//       Poll it: await expect.poll(() => webauthn.calls('create').length).toBe(1)
//   webauthn.bytes(value)   a {$bytes} value (or base64url text) as a Buffer.
const fs = require('fs');
const path = require('path');
const base = require('@playwright/test');
const {startServer} = require('./lib/server');
const {routeOutside, webAwesomeTags} = require('./lib/cdn');
const {undefinedWaElements, controlProblems, pointerOnlyProblems, recordPointerListeners, stillPage, inPage} =
    require('./lib/page-checks');
const {WebAuthn, bytes} = require('./lib/webauthn');

const kOutputDir = path.join(__dirname, 'output');
const kLoadResourceError = /^Failed to load resource\b/;

function matches(pattern, text) {
  if (pattern instanceof RegExp) return pattern.test(text);
  if (typeof pattern === 'function') return Boolean(pattern(text));
  return String(text).includes(String(pattern));
}

function fileName(text) {
  return text.replace(/[^A-Za-z0-9._-]+/g, '-').replace(/^-+|-+$/g, '').slice(0, 150) || 'test';
}

class Harness {
  constructor({page, context, server, testInfo}) {
    this.page = page;
    this.context = context;
    this.server = server;
    this.testInfo = testInfo;
    this.consoleErrors = [];
    this.failedRequests = [];
    this.cancelledRequests = [];
    this.outsidePages = [];
    this.standInIcons = [];
    this.photos = [];
    this.kitCodes = [];
    this.definedTags = webAwesomeTags();
    this.consoleWarnings = [];
    this.consoleExpectations = [];
    this.warningExpectations = [];
    this.requestExpectations = [];
    this.loadResourceErrors = [];
    this.pageProblems = [];
    this.marks = new WeakMap();
    this.shots = 0;
    this.serverCheckpoint = server.checkpoint();
  }

  // What lib/cdn.js reports.
  recorder() {
    const once = (list, value) => list.includes(value) || list.push(value);
    return {
      outsidePage: (url, request) => {
        let popup = true;
        try {
          popup = request.frame().page() !== this.page;
        } catch {}
        this.outsidePages.push({url, popup});
      },
      failure: (record) => this.failedRequests.push(record),
      standInIcon: (name) => once(this.standInIcons, name),
      photo: (url) => once(this.photos, url),
      kitCode: (code) => once(this.kitCodes, code),
    };
  }

  async install() {
    await routeOutside(this.context, this.server.origin, this.recorder());
    await this.context.addInitScript(recordPointerListeners);
    // Each record knows its page (not shown), so that adoptPage can drop a page's first load.
    const fromPage = (record, page) => Object.defineProperty(record, 'page', {value: page});
    this.context.on('console', (msg) => {
      const type = msg.type();
      const text = msg.text();
      const url = msg.location() ? msg.location().url : '';
      if (type === 'warning') {
        this.consoleWarnings.push(fromPage({text, url}, msg.page()));
      } else if (type === 'error') {
        if (kLoadResourceError.test(text)) this.loadResourceErrors.push(fromPage({text, url}, msg.page()));
        else this.consoleErrors.push(fromPage({kind: 'console', text, url}, msg.page()));
      }
    });
    this.context.on('weberror', (webError) => {
      const err = webError.error();
      this.consoleErrors.push(fromPage({kind: 'pageerror', text: `${err.name}: ${err.message}`,
                                        url: err.stack || ''}, webError.page()));
    });
    this.context.on('requestfailed', (request) => {
      const errorText = (request.failure() || {}).errorText || 'failed';
      const record = {url: request.url(), method: request.method()};
      if (errorText === 'net::ERR_ABORTED') {
        this.cancelledRequests.push(record);
      } else if (errorText.startsWith('net::ERR_BLOCKED_BY_CLIENT')) {
        this.failedRequests.push({...record, reason: 'outside request aborted by the harness'});
      } else {
        this.failedRequests.push({...record, reason: errorText});
      }
    });
    this.context.on('response', (response) => {
      const url = response.url();
      if (response.status() >= 400 && url.startsWith(this.server.origin + '/')) {
        this.failedRequests.push({url, method: response.request().method(),
                                  status: response.status(), reason: `HTTP ${response.status()}`});
      }
    });
  }

  expectConsoleError(pattern, {optional = false} = {}) {
    this.consoleExpectations.push({pattern, optional, seen: 0});
  }

  expectConsoleWarning(pattern, {optional = false} = {}) {
    this.warningExpectations.push({pattern, optional, seen: 0});
  }

  expectRequestFailure(pattern, {status, optional = false} = {}) {
    this.requestExpectations.push({pattern, status, optional, seen: 0});
  }

  async waitForOutsidePage(pattern, {timeout = 5000} = {}) {
    const deadline = Date.now() + timeout;
    for (;;) {
      const found = this.outsidePages.find((p) => matches(pattern, p.url));
      if (found) return found;
      if (Date.now() > deadline) {
        throw new Error(`no outside page matching ${pattern} was opened; seen: ` +
                        JSON.stringify(this.outsidePages));
      }
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
  }

  async settle(page = this.page) {
    await page.waitForLoadState('load');
    await page.waitForFunction((tags) => {
      if (document.documentElement.classList.contains('wa-cloak')) return false;
      return [...document.querySelectorAll(':not(:defined)')].every((el) => !tags.includes(el.localName));
    }, [...this.definedTags]);
    const undefinedOnes = await page.evaluate(undefinedWaElements);
    if (undefinedOnes.length) throw new Error(`browser harness: after load:\n  ${undefinedOnes.join('\n  ')}`);
  }

  // Undefined wa-* elements and unusable controls in the page now; throws
  // with one line per element.
  async checkControls(page = this.page) {
    const problems = await this.pageCheck(page);
    if (problems.length) throw new Error(`browser harness:\n  ${problems.join('\n  ')}`);
  }

  async pageCheck(page) {
    // Content swapped in a moment ago may still be loading its components,
    // and a request may still be running: htmx keeps it marked until the
    // swap's view transition ends, and until then the page takes no pointer
    // and the step content is inert. A swap a script started (htmx.ajax, no
    // indicator) and a page-to-page transition mark nothing, so the running
    // view transition is waited out too: while it runs Chromium sends every
    // pointer hit to the root. The check is of the page a user meets once it
    // is still.
    await this.still(page, 3000).catch(() => {});
    for (let attempt = 0; ; attempt++) {
      try {
        return [...await page.evaluate(undefinedWaElements), ...await page.evaluate(inPage(controlProblems)),
                ...await page.evaluate(inPage(pointerOnlyProblems))];
      } catch (err) {
        // A navigation replaced the document under the check: check the new one.
        if (attempt > 2 || !/context was destroyed|navigation/i.test(String(err))) throw err;
        await page.waitForLoadState('load');
      }
    }
  }

  // The end-of-test page checks, for every page of the server still open.
  async checkOpenPages() {
    for (const p of this.context.pages()) {
      if (p.isClosed() || !p.url().startsWith(this.server.origin + '/')) continue;
      const label = p === this.page ? '' : ` (pop-up ${p.url()})`;
      try {
        for (const line of await this.pageCheck(p)) this.pageProblems.push(line + label);
      } catch (err) {
        if (!p.isClosed()) this.pageProblems.push(`page check failed${label}: ${err.message.split('\n')[0]}`);
      }
    }
  }

  // A tab Chromium opens itself (a link opened with Ctrl, Shift or the middle
  // button) is attached to only after its first load, which therefore met the
  // closed network instead of the local packages. What that load printed is
  // dropped, and the page is loaded again as the harness serves it.
  async adoptPage(page) {
    await page.waitForLoadState('load');
    for (const list of ['consoleErrors', 'consoleWarnings', 'loadResourceErrors']) {
      this[list] = this[list].filter((r) => r.page !== page);
    }
    await page.reload();
    await this.settle(page);
  }

  async open(target, page = this.page) {
    const response = await page.goto(target);
    await this.settle(page);
    return response;
  }

  async undefinedTagsIn(page = this.page) {
    const tags = await page.evaluate(() => [...new Set([...document.querySelectorAll('*')]
                                                          .map((el) => el.localName)
                                                          .filter((n) => n.startsWith('wa-')))]);
    return tags.filter((t) => !this.definedTags.has(t)).sort();
  }

  // Waits until the page is still (see stillPage); throws after `timeout` ms.
  async still(page = this.page, timeout = 5000) {
    await page.waitForFunction(stillPage, [...this.definedTags], {timeout});
  }

  async mark(page = this.page) {
    await page.waitForLoadState('load');
    const token = `mark-${Date.now()}-${Math.random().toString(36).slice(2)}`;
    await page.evaluate((t) => {
      window.__tarnelMark = t;
    }, token);
    this.marks.set(page, token);
    return token;
  }

  async isMarked(page = this.page) {
    const token = this.marks.get(page);
    if (!token) throw new Error('harness.isMarked() before harness.mark()');
    return (await page.evaluate(() => window.__tarnelMark)) === token;
  }

  screenshotPath(label) {
    const info = this.testInfo;
    // Named after the spec file that registered the test (a table runner in lib/ may define it).
    const spec = path.basename(info.titlePath[0] || info.file).replace(/\.spec\.[cm]?js$/, '');
    let name = info.titlePath.slice(1).map(fileName).join('--');
    if (info.repeatEachIndex) name += `-repeat${info.repeatEachIndex}`;
    if (info.retry) name += `-retry${info.retry}`;
    if (label) name += `--${fileName(label)}`;
    return path.join(kOutputDir, spec, `${name}.png`);
  }

  async screenshot(label, page = this.page, {final = false} = {}) {
    const file = this.screenshotPath(final ? '' : label || `shot${++this.shots}`);
    fs.mkdirSync(path.dirname(file), {recursive: true});
    await page.screenshot({path: file, fullPage: true});
    return file;
  }

  // Everything that should fail the test, as text lines.
  problems() {
    const out = [];
    const allowedRequest = (r) => {
      let allowed = false;
      for (const e of this.requestExpectations) {
        if (matches(e.pattern, r.url) && (e.status === undefined || e.status === r.status)) {
          e.seen++;
          allowed = true;
        }
      }
      return allowed;
    };
    for (const r of this.failedRequests) {
      if (!allowedRequest(r)) out.push(`failed request: ${r.method} ${r.url} (${r.reason})`);
    }
    const failedUrls = new Set(this.failedRequests.map((r) => r.url));
    const errors = [...this.consoleErrors];
    for (const e of this.loadResourceErrors) {
      // Judged by the request record.
      if (!failedUrls.has(e.url)) errors.push({kind: 'console', ...e});
    }
    for (const e of errors) {
      let allowed = false;
      for (const x of this.consoleExpectations) {
        if (matches(x.pattern, e.text)) {
          x.seen++;
          allowed = true;
        }
      }
      if (!allowed) out.push(`${e.kind === 'pageerror' ? 'page error' : 'console error'}: ${e.text}` +
                             (e.url ? `\n    at ${e.url.split('\n')[0]}` : ''));
    }
    for (const w of this.consoleWarnings) {
      let allowed = false;
      for (const x of this.warningExpectations) {
        if (matches(x.pattern, w.text)) {
          x.seen++;
          allowed = true;
        }
      }
      if (!allowed) out.push(`console warning: ${w.text}` + (w.url ? `\n    at ${w.url.split('\n')[0]}` : ''));
    }
    for (const x of this.consoleExpectations) {
      if (!x.optional && !x.seen) out.push(`expected console error never appeared: ${x.pattern}`);
    }
    for (const x of this.warningExpectations) {
      if (!x.optional && !x.seen) out.push(`expected console warning never appeared: ${x.pattern}`);
    }
    out.push(...this.pageProblems);
    for (const x of this.requestExpectations) {
      if (!x.optional && !x.seen) {
        out.push(`expected failed request never happened: ${x.pattern}` +
                 (x.status === undefined ? '' : ` (status ${x.status})`));
      }
    }
    const serverProblem = this.server.problem(this.serverCheckpoint);
    if (serverProblem) out.push(serverProblem);
    return out;
  }
}

// Starts the worker's server on first use and again if a test killed it.
class ServerPool {
  constructor() {
    this.shared = null;
  }
  async get() {
    if (this.shared && !this.shared.running) {
      await this.shared.stop().catch(() => {});
      this.shared = null;
    }
    if (!this.shared) this.shared = await startServer([]);
    return this.shared;
  }
  async close() {
    if (this.shared) await this.shared.stop();
  }
}

const test = base.test.extend({
  serverArgs: [[], {option: true}],
  freshServer: [false, {option: true}],

  serverPool: [async ({}, use) => {
    const pool = new ServerPool();
    await use(pool);
    await pool.close();
  }, {scope: 'worker', timeout: 60000}],

  server: async ({serverPool, freshServer, serverArgs}, use) => {
    if (!freshServer && !serverArgs.length) return use(await serverPool.get());
    const own = await startServer(serverArgs);
    try {
      await use(own);
    } finally {
      await own.stop();
    }
  },

  baseURL: async ({server}, use) => use(server.baseURL),

  harness: [async ({page, context, server}, use, testInfo) => {
    const harness = new Harness({page, context, server, testInfo});
    await harness.install();
    await use(harness);
    if (!page.isClosed() && page.url() !== 'about:blank') {
      // The picture is of the page a user meets once a swap has landed.
      await harness.still(page, 3000).catch(() => {});
      await harness.screenshot('', page, {final: true}).catch(() => {});
    }
    // A request the test started may still be landing; let its events arrive.
    await new Promise((resolve) => setTimeout(resolve, 50));
    await harness.checkOpenPages();
    const problems = harness.problems();
    if (problems.length) throw new Error(`browser harness:\n  ${problems.join('\n  ')}`);
  }, {auto: true}],

  webauthn: async ({context, page}, use) => {
    const webauthn = new WebAuthn(context, page);
    webauthn.bytes = bytes;
    await webauthn.install();
    await use(webauthn);
    await webauthn.dispose();
  },
});

module.exports = {test, expect: base.expect, bytes};
