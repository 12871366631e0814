'use strict';
// The libraries every page loads from the content-delivery host: each names
// the exact release the tests pin and carries the digest of that release's
// file, and the browser runs none whose bytes differ.
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');
const {test, expect} = require('../fixtures');
const {resolveOutside} = require('../lib/cdn');

const kModules = path.join(__dirname, '..', 'node_modules');
const kCdn = 'https://cdn.jsdelivr.net/npm/';
// One page of each family; they share one document head.
const kPages = ['/', '/register', '/login', '/dashboard', '/settings', '/authorize'];
// The files in the order the head loads them; `ran` tells in the page whether
// one ran, `global` is the name it defines, `needs` the file it extends.
const kLibraries = [
  {file: 'htmx.org/dist/htmx.min.js', global: 'htmx', ran: () => typeof window.htmx === 'object'},
  {file: 'htmx.org/dist/ext/hx-preload.js', needs: 'htmx.org/dist/htmx.min.js',
   ran: () => typeof window.htmx === 'object' && window.htmx.registerExtension('preload', {}) === false},
  {file: 'd3/dist/d3.min.js', global: 'd3', ran: () => typeof window.d3 === 'object'},
];

function pinnedVersion(pkg) {
  return JSON.parse(fs.readFileSync(path.join(kModules, pkg, 'package.json'), 'utf8')).version;
}

function sha384(bytes) {
  return `sha384-${crypto.createHash('sha384').update(bytes).digest('base64')}`;
}

// Every element of the head that names an outside address, with its attributes.
function outsideTags(html) {
  const head = html.slice(0, html.indexOf('</head>'));
  return [...head.matchAll(/<(script|link)\b([^>]*)>/g)]
      .map(([, tag, attrs]) => ({tag, ...Object.fromEntries([...attrs.matchAll(/([a-z-]+)="([^"]*)"/g)]
                                                               .map(([, k, v]) => [k, v]))}))
      .filter((t) => /^https?:/.test(t.src || t.href || ''));
}

// Serves the page at `pagePath` with one character of the digest of the script
// at `url` changed to another base64 character, so that it is still a
// well-formed digest. Its `altered` gives the altered digest once the page is
// served (null if the page had no such script).
async function routeWithAlteredDigest(page, baseURL, pagePath, url) {
  const escaped = url.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
  const tag = new RegExp(`(<script src="${escaped}" integrity=")sha384-([^"])([^"]*)"`);
  let served;
  const altered = new Promise((resolve) => { served = resolve; });
  await page.route(`${baseURL}${pagePath}`, async (route) => {
    const html = await (await route.fetch()).text();
    let digest = null;
    const body = html.replace(tag, (_, before, first, rest) => {
      digest = `sha384-${first === 'A' ? 'B' : 'A'}${rest}`;
      return `${before}${digest}"`;
    });
    await route.fulfill({body, contentType: 'text/html; charset=utf-8'});
    served(digest);
  });
  return {altered};
}

test.describe('the libraries a page loads', () => {
  test('are the pinned releases\' files, each with its digest, on every page', async ({request}) => {
    const heads = [];
    for (const pagePath of kPages) {
      const response = await request.get(pagePath);
      expect(response.status(), pagePath).toBe(200);
      heads.push(outsideTags(await response.text()));
    }
    for (const tags of heads.slice(1)) expect(tags).toEqual(heads[0]);

    const checked = [];
    for (const t of heads[0]) {
      const url = new URL(t.src || t.href);
      if (url.hostname === 'kit.webawesome.com') {
        // Built per kit, so no fixed digest can name it.
        expect(t.integrity).toBeUndefined();
        continue;
      }
      expect(t.crossorigin, url.href).toBe('anonymous');
      const m = /^\/npm\/((?:@[^/@]+\/)?[^/@]+)@([^/]+)\/(.+)$/.exec(url.pathname);
      expect(m, `${url.href} is a package file at a version`).not.toBeNull();
      const [, pkg, version, rel] = m;
      expect(version, url.href).toBe(pinnedVersion(pkg));
      const bytes = fs.readFileSync(path.join(kModules, pkg, rel));
      expect(t.integrity, url.href).toBe(sha384(bytes));
      // The browser tests serve that very file at that address.
      const served = resolveOutside(url);
      expect(served && Buffer.compare(Buffer.from(served.body), bytes), url.href).toBe(0);
      checked.push(`${pkg}/${rel}`);
    }
    expect(checked).toEqual(kLibraries.map((l) => l.file));
  });

  test('all run on an unaltered page', async ({page, harness}) => {
    await harness.open('/login');
    for (const {file, ran} of kLibraries) expect(await page.evaluate(ran), file).toBe(true);
  });

  for (const {file, global, ran} of kLibraries) {
    test(`the browser refuses ${file} when its digest differs`, async ({page, harness, baseURL}) => {
      const [pkg, ...rest] = file.split('/');
      const url = `${kCdn}${pkg}@${pinnedVersion(pkg)}/${rest.join('/')}`;
      const refusal = (text) => text.includes(`'integrity' attribute for resource '${url}'`) &&
                                text.includes('has been blocked');
      harness.expectConsoleError(refusal);
      // What extends htmx (the preload extension, the shell's own script) fails without it.
      if (global === 'htmx') harness.expectConsoleError(/^ReferenceError: htmx is not defined/);
      const {altered} = await routeWithAlteredDigest(page, baseURL, '/login', url);
      await harness.open('/login');
      const digest = await altered;
      expect(digest).toMatch(/^sha384-[A-Za-z0-9+/]{64}$/);
      expect(digest).not.toBe(sha384(fs.readFileSync(path.join(kModules, file))));
      expect(await page.evaluate(ran), file).toBe(false);
      if (global) expect(await page.evaluate((name) => typeof window[name], global)).toBe('undefined');
      await expect.poll(() => harness.consoleErrors.some((e) => refusal(e.text))).toBe(true);
      // The others, each checked against its own digest, still run.
      for (const other of kLibraries.filter((l) => l.file !== file && l.needs !== file)) {
        expect(await page.evaluate(other.ran), other.file).toBe(true);
      }
    });
  }
});
