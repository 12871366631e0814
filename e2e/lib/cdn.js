'use strict';
// Serves the content-delivery hosts that the pages name from the pinned npm
// packages in node_modules, by request interception, and decides what happens
// to every other request that leaves the server under test:
//   https://cdn.jsdelivr.net/npm/<pkg>@<v>/<path>     -> node_modules/<pkg>/<path>, when <v> is the
//                                                         pinned release or a major/minor range it is in
//   https://kit.webawesome.com/<code>.js              -> a shim that loads Web Awesome
//   https://wa.local.test/<path>                      -> @awesome.me/webawesome/dist-cdn/<path>
//   https://ka-f|ka-p.fontawesome.com/.../svgs/<folder>/<name>.svg
//                                                      -> @fortawesome/fontawesome-free/svgs/...
//                                                         (a stand-in icon when the free set lacks it)
//   https://images.unsplash.com/...                   -> one small local picture
//   a document (main frame, pop-up, iframe) elsewhere -> an empty page, recorded
//   anything else                                     -> aborted (the test fails)
const fs = require('fs');
const path = require('path');

const kE2eDir = path.resolve(__dirname, '..');
const kModules = path.join(kE2eDir, 'node_modules');
const kAssets = path.join(kE2eDir, 'assets');
// Where the kit shim points Web Awesome; a host that can never be real.
const kWaHost = 'wa.local.test';
const kWaBase = `https://${kWaHost}/`;
const kWaDir = path.join(kModules, '@awesome.me', 'webawesome', 'dist-cdn');
const kFaSvgDir = path.join(kModules, '@fortawesome', 'fontawesome-free', 'svgs');
const kFreeIconFolders = new Set(['solid', 'regular', 'brands']);
const kIconHosts = new Set(['ka-f.fontawesome.com', 'ka-p.fontawesome.com']);
const kPhotoHost = 'images.unsplash.com';
const kEmptyPage = '<!doctype html><html><head><title>outside page</title></head><body></body></html>';

const kTypes = {
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.map': 'application/json',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.jpg': 'image/jpeg',
  '.woff2': 'font/woff2',
  '.woff': 'font/woff',
  '.ttf': 'font/ttf',
  '.html': 'text/html; charset=utf-8',
  '.txt': 'text/plain; charset=utf-8',
};

// The packages that may be served from the jsdelivr address: exactly those the
// harness pins, apart from the test runner.
const kServedPackages = new Set(
    Object.keys(require(path.join(kE2eDir, 'package.json')).devDependencies || {})
        .filter((name) => !name.startsWith('@playwright/')));

const fileCache = new Map();
function readFileCached(file) {
  if (!fileCache.has(file)) {
    let body = null;
    try {
      if (fs.statSync(file).isFile()) body = fs.readFileSync(file);
    } catch {
      body = null;
    }
    fileCache.set(file, body);
  }
  return fileCache.get(file);
}

// Joins an address path below `root`; null when it would leave it.
function localPath(root, urlPath) {
  let rel;
  try {
    rel = decodeURIComponent(urlPath).replace(/^\/+/, '');
  } catch {
    return null;
  }
  const file = path.resolve(root, rel);
  return file.startsWith(root + path.sep) ? file : null;
}

function typeOf(file) {
  return kTypes[path.extname(file).toLowerCase()] || 'application/octet-stream';
}

// The tags the npm package defines, from its custom-elements manifest.
let waTags = null;
function webAwesomeTags() {
  if (!waTags) {
    const manifest = JSON.parse(fs.readFileSync(path.join(kWaDir, 'custom-elements.json'), 'utf8'));
    waTags = new Set();
    for (const mod of manifest.modules || []) {
      for (const decl of mod.declarations || []) {
        if (decl.tagName) waTags.add(decl.tagName);
      }
    }
  }
  return waTags;
}

// The element whose autoload address this is, when the package lacks it.
function missingElementOf(url) {
  const m = /\/components\/([a-z0-9-]+)\/\1\.js(?:$|\?)/.exec(url);
  if (!m || !url.startsWith(kWaBase)) return null;
  const tag = `wa-${m[1]}`;
  return webAwesomeTags().has(tag) ? null : tag;
}

function kitShim() {
  // Loaded as a classic script in the head, like the kit loader it replaces.
  return `(function () {
  var base = ${JSON.stringify(kWaBase)};
  var link = document.createElement('link');
  link.rel = 'stylesheet';
  link.href = base + 'styles/webawesome.css';
  document.head.appendChild(link);
  var script = document.createElement('script');
  script.type = 'module';
  script.src = base + 'webawesome.loader.js';
  document.head.appendChild(script);
})();
`;
}

function installedVersion(pkgDir) {
  return JSON.parse(readFileCached(path.join(pkgDir, 'package.json')) || '{}').version || '';
}

// Whether a jsdelivr version in an address (an exact "4.0.2", or a range by
// major "7" or minor "7.9") names the installed release: a page loads what the
// tests pin. No version, or "latest", is whatever the host has today.
function versionFits(asked, installed) {
  if (!asked || !installed) return false;
  if (asked === installed) return true;
  return /^\d+(\.\d+)?$/.test(asked) && installed.startsWith(`${asked}.`) && !installed.includes('-');
}

// The default file jsdelivr serves for a bare package address.
function packageEntry(pkgDir) {
  const pkg = JSON.parse(readFileCached(path.join(pkgDir, 'package.json')) || '{}');
  const entry = [pkg.jsdelivr, typeof pkg.browser === 'string' ? pkg.browser : null, pkg.main]
                    .find((x) => typeof x === 'string') ||
                'index.js';
  return path.join(pkgDir, entry);
}

function fileAnswer(file) {
  const body = file && readFileCached(file);
  return body ? {body, contentType: typeOf(file)} : null;
}

// What to answer for an outside address that is not a document:
// {body, contentType} to serve, {missing} for a known host without that file,
// {standInIcon} / {photo} records, or null to abort it.
function resolveOutside(url) {
  const host = url.hostname;
  if (host === 'cdn.jsdelivr.net') {
    const m = /^\/npm\/((?:@[^/@]+\/)?[^/@]+)(?:@([^/]*))?(\/.*)?$/.exec(url.pathname);
    if (!m || !kServedPackages.has(m[1])) return null;
    const pkgDir = path.join(kModules, ...m[1].split('/'));
    const pinned = installedVersion(pkgDir);
    if (!versionFits(m[2], pinned)) {
      return {missing: `${m[1]}@${m[2]} asked for, but the tests pin ${m[1]}@${pinned}`};
    }
    m.splice(2, 1);
    const rest = m[2] && m[2] !== '/' ? m[2] : null;
    const file = rest ? localPath(pkgDir, rest) : packageEntry(pkgDir);
    // jsdelivr minifies on request: a .min.js the package lacks is its source.
    const answer = fileAnswer(file) ||
                   (file && file.endsWith('.min.js') ? fileAnswer(file.replace(/\.min\.js$/, '.js')) : null);
    return answer || {missing: `no file ${m[2] || '(entry)'} in the local ${m[1]} package`};
  }
  if (host === 'kit.webawesome.com') {
    const m = /^\/([A-Za-z0-9]+)\.js$/.exec(url.pathname);
    if (!m) return null;
    return {body: kitShim(), contentType: kTypes['.js'], kitCode: m[1]};
  }
  if (host === kWaHost) {
    const answer = fileAnswer(localPath(kWaDir, url.pathname));
    if (answer) return answer;
    const tag = missingElementOf(url.href);
    return {missing: tag ? `the pinned Web Awesome has no <${tag}>` : `no file ${url.pathname} in Web Awesome's dist-cdn`};
  }
  if (kIconHosts.has(host)) {
    const m = /\/svgs\/([a-z0-9-]+)\/([a-z0-9-]+)\.svg$/.exec(url.pathname);
    if (!m) return null;
    const [, folder, name] = m;
    const answer = kFreeIconFolders.has(folder) ? fileAnswer(localPath(kFaSvgDir, `${folder}/${name}.svg`)) : null;
    if (answer) return answer;
    return {...fileAnswer(path.join(kAssets, 'stand-in-icon.svg')), standInIcon: `${folder}/${name}`};
  }
  if (host === kPhotoHost) {
    return {...fileAnswer(path.join(kAssets, 'photo.png')), photo: url.href};
  }
  return null;
}

// Answers for `route.fulfill`: CORS open, since the pages load these
// crossorigin and as modules.
function fulfil(route, status, body, contentType) {
  return route.fulfill({
    status,
    body,
    contentType,
    headers: {'access-control-allow-origin': '*', 'cache-control': 'no-store'},
  });
}

// Installs the interception on a browser context. `origin` is the server under
// test (never intercepted); `rec` receives what happened (see fixtures.js).
async function routeOutside(context, origin, rec) {
  const isOutside = (url) => (url.protocol === 'http:' || url.protocol === 'https:') && url.origin !== origin;
  await context.route(isOutside, async (route, request) => {
    const url = new URL(request.url());
    if (request.isNavigationRequest() && request.resourceType() === 'document') {
      rec.outsidePage(url.href, request);
      return fulfil(route, 200, kEmptyPage, kTypes['.html']);
    }
    const answer = resolveOutside(url);
    if (!answer) return route.abort('blockedbyclient');
    if (answer.missing) {
      rec.failure({url: url.href, method: request.method(), reason: answer.missing, status: 404});
      return fulfil(route, 404, answer.missing, kTypes['.txt']);
    }
    if (answer.standInIcon) rec.standInIcon(answer.standInIcon);
    if (answer.photo) rec.photo(answer.photo);
    if (answer.kitCode) rec.kitCode(answer.kitCode);
    return fulfil(route, 200, answer.body, answer.contentType);
  });
}

module.exports = {routeOutside, resolveOutside, versionFits, webAwesomeTags, kWaBase};
