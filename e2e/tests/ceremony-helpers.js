'use strict';
// Helpers for the step-flow specs (welcome, registration, sign-in): step moves
// that must stay swaps, held-back answers, the server's view of a ceremony,
// alerts, and a page served from the loopback address instead of localhost.
//
//   const h = require('./ceremony-helpers');
//   const alerts = h.recordDialogs(page);            // accepts every alert, keeps its text
//   const seen = h.recordServerRequests(page, server); // [{method, path, hx}] to the server
//   h.recordServerRequests(page, server, {body: true}) // the same with the request body (or null)
//   const gate = await h.holdBack(page, '**/welcome/step/2');  // answer waits for gate.release()
//   const base = await h.serveFromLoopbackAddress(context, server); // 'http://127.0.0.1:<port>'
//   const logs = h.recordConsole(page, 'log');       // console lines of one type, as text
//   await h.settleRequests(page);                    // no element is marked htmx-request
//   await h.settleTransition(page);                  // the swap's view transition is over
//   await h.fillInput(page, 'username', 'alice');    // the wa-input named "username"
//   h.stepperState(page)                             // [{step, active, completed, check}]
//   h.allowSkippedPageTransition(harness)            // before a full load out of a flow page
//   await h.contentState(page, '#step-content')      // {opacity, inert} of the content
//   await h.pressAround(page, box, keys)             // a click at the box, then key presses
//   for (const [name, viewport] of h.viewports) ...   // the two screens every step is seen on
//   await h.scrollsSideways(page)                    // the page is wider than the view
//   await h.oneLine(locator)                         // true when all its elements share a line
//   await h.overflowsCard(page)                      // elements of the card that stick out of it
//   await h.tabTo(page, locator)                     // Tab until the element has the focus
//   await h.inScheme(page, 'wa-light')               // the page in the other colour scheme
//   await h.contrast(locator)                        // text colour against what lies behind it (lib/contrast)
//   await h.focusedIn(page, locator)                 // the focus is in the element (shadow too)
//   await h.accessibleNames(page, 'button')          // the names Chromium gives one role

const {contrastOf} = require('../lib/contrast');
const {animationsDone} = require('../lib/page-checks');

// Accepts every dialog the page opens and keeps its message.
function recordDialogs(page) {
  const messages = [];
  page.on('dialog', async (dialog) => {
    messages.push(dialog.message());
    await dialog.accept().catch(() => {});
  });
  return messages;
}

// Every request the page sends to the test server, in order; with {body: true}
// each record also holds the request body (null when there is none).
function recordServerRequests(page, server, {body = false} = {}) {
  const seen = [];
  page.on('request', (request) => {
    const url = new URL(request.url());
    if (url.origin !== server.origin) return;
    const record = {method: request.method(), path: url.pathname + url.search,
                    hx: request.headers()['hx-request'] || null};
    if (body) record.body = request.postData();
    seen.push(record);
  });
  return seen;
}

// Console lines of one type ('log', 'error', ...) as text.
function recordConsole(page, type) {
  const lines = [];
  page.on('console', (msg) => {
    if (msg.type() === type) lines.push(msg.text());
  });
  return lines;
}

// Holds the answers to `pattern` until release(); `requested` resolves at the first request.
async function holdBack(page, pattern) {
  let release;
  const gate = new Promise((resolve) => {
    release = resolve;
  });
  let requestedResolve;
  const requested = new Promise((resolve) => {
    requestedResolve = resolve;
  });
  await page.route(pattern, async (route) => {
    requestedResolve(route.request());
    await gate;
    await route.continue().catch(() => {});
  });
  return {release: () => release(), requested};
}

// Lets the browser reach the test server as http://127.0.0.1:<port> too (the
// harness treats any other origin as outside). Returns that base address.
async function serveFromLoopbackAddress(context, server) {
  const base = `http://127.0.0.1:${server.port}`;
  await context.route((url) => url.origin === base, (route) => route.continue());
  return base;
}

// Waits until htmx has no request in flight that marks an element.
async function settleRequests(page) {
  await page.waitForFunction(() => document.querySelectorAll('.htmx-request').length === 0);
}

// Waits until no view transition runs: while one does, its snapshot covers the page and
// takes every pointer.
async function settleTransition(page) {
  await page.waitForFunction(() => !document.documentElement.matches(':active-view-transition'));
}

// Types into the Web Awesome input with this name (its inner input lives in the shadow root).
async function fillInput(page, name, value) {
  await page.locator(`wa-input[name="${name}"] input`).fill(value);
}

// The header stepper as data: one entry per step.
function stepperState(page) {
  return page.locator('#stepper-container .stepper-item').evaluateAll((items) => items.map((el) => ({
    step: el.dataset.step,
    active: el.classList.contains('active'),
    completed: el.classList.contains('completed'),
    check: Boolean(el.querySelector('.stepper-number wa-icon[name="check"]')),
  })));
}

// The stepper at `current` of three steps, as stepperState reports it.
function stepperAt(current, count = 3) {
  const out = [];
  for (let n = 1; n <= count; n++) {
    out.push({step: String(n), active: n === current, completed: n < current, check: n < current});
  }
  return out;
}

// A flow page opts in to cross-document view transitions from a style block in
// its body. When the next page has not parsed such an opt-in by its first style
// update (a page without one, or a flow page whose body is still loading),
// Chromium skips the transition and reports the skip as an uncaught
// InvalidStateError. Only a rule in the document head avoids it; until then a
// full load out of a flow page may log this one line.
function allowSkippedPageTransition(harness) {
  harness.expectConsoleError(/Transition was aborted because of invalid state\. ViewTransition opt-in disabled/,
                             {optional: true});
}

// How the content beside the spinner stands: dimmed and inert while a request runs.
function contentState(page, selector) {
  return page.locator(selector).evaluate((el) => ({opacity: getComputedStyle(el).opacity,
                                                   inert: el.inert}));
}

// A real pointer click at the middle of `box`, then the keys: the ways a second press
// could reach a button of a busy step.
async function pressAround(page, box, keys = ['Enter', 'Shift+Tab', 'Enter', 'Tab', 'Space']) {
  await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
  for (const key of keys) await page.keyboard.press(key);
  await page.waitForTimeout(300);
}

// The two screens every step and kind is looked at on.
const viewports = [['wide', {width: 1400, height: 1000}], ['phone', {width: 390, height: 844}]];

// True when the page is wider than the view, so that it scrolls sideways.
function scrollsSideways(page) {
  return page.evaluate(() => document.documentElement.scrollWidth > window.innerWidth);
}

// True when every element of `locator` shares a line with every other: their
// vertical extents all overlap.
async function oneLine(locator) {
  const boxes = await locator.evaluateAll((els) => els.map((el) => {
    const r = el.getBoundingClientRect();
    return {top: r.top, bottom: r.bottom};
  }));
  if (boxes.length < 2) throw new Error(`oneLine needs two elements, got ${boxes.length}`);
  const top = Math.max(...boxes.map((b) => b.top));
  const bottom = Math.min(...boxes.map((b) => b.bottom));
  return top < bottom;
}

// The visible elements inside the page's card whose box reaches past the
// card's sides, as short descriptions.
function overflowsCard(page) {
  return page.locator('wa-card').first().evaluate((card) => {
    const c = card.getBoundingClientRect();
    const out = [];
    for (const el of card.querySelectorAll('*')) {
      const r = el.getBoundingClientRect();
      if (r.width === 0 || r.height === 0) continue;
      if (r.left < c.left - 1 || r.right > c.right + 1) {
        out.push(`${el.tagName.toLowerCase()}${el.id ? '#' + el.id : ''} ${Math.round(r.left)}..${Math.round(r.right)}`);
      }
    }
    return out;
  });
}

// Presses Tab until the focus is in the element of `locator` (or inside its
// shadow root), as a keyboard user reaches it; fails after `limit` presses.
async function tabTo(page, locator, limit = 30) {
  const target = await locator.elementHandle();
  for (let i = 0; i < limit; i++) {
    await page.keyboard.press('Tab');
    const there = await page.evaluate((el) => {
      let active = document.activeElement;
      while (active && active !== el && active.shadowRoot && active.shadowRoot.activeElement) {
        active = active.shadowRoot.activeElement;
      }
      return el.contains(document.activeElement) || document.activeElement === el ||
          (el.shadowRoot && el.shadowRoot.contains(active));
    }, target);
    if (there) return;
  }
  throw new Error(`tabTo: no focus on the element after ${limit} presses of Tab`);
}

// Puts the document in a colour scheme of the release ('wa-dark' or 'wa-light'),
// as a page served with the other theme class would be, and waits for a still paint.
async function inScheme(page, scheme) {
  await page.evaluate((cls) => {
    const root = document.documentElement;
    root.classList.remove('wa-dark', 'wa-light', 'wa-theme-dark');
    root.classList.add(cls);
  }, scheme);
  await animationsDone(page);
}

// True when the focused element is the element of `locator` or inside it
// (its shadow root included).
function focusedIn(page, locator) {
  return locator.evaluate((el) => {
    let active = document.activeElement;
    if (!active) return false;
    if (el === active || el.contains(active)) return true;
    while (active && active.shadowRoot && active.shadowRoot.activeElement) active = active.shadowRoot.activeElement;
    return Boolean(el.shadowRoot && el.shadowRoot.contains(active));
  });
}

// The names Chromium's accessibility tree gives the elements of one role, as a
// screen reader is told them (Playwright's own name rules miss some, such as a
// copy button's label behind its tooltip's id).
async function accessibleNames(page, role) {
  const cdp = await page.context().newCDPSession(page);
  try {
    const {nodes} = await cdp.send('Accessibility.getFullAXTree');
    return nodes.filter((n) => !n.ignored && n.role && n.role.value === role)
        .map((n) => (n.name ? n.name.value : ''));
  } finally {
    await cdp.detach();
  }
}

module.exports = {
  accessibleNames,
  inScheme,
  contrast: contrastOf,
  focusedIn,
  tabTo,
  contentState,
  pressAround,
  viewports,
  scrollsSideways,
  oneLine,
  overflowsCard,
  allowSkippedPageTransition,
  recordDialogs,
  recordServerRequests,
  recordConsole,
  holdBack,
  serveFromLoopbackAddress,
  settleRequests,
  settleTransition,
  fillInput,
  stepperState,
  stepperAt,
};
