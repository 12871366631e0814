'use strict';
// The states of one page family as a user reaches them, run as a table: for
// each state and viewport a test opens the address, does what a user does,
// waits until what must show is visible and the page is still, then checks
// what every state must keep. The harness saves the picture at the end
// (e2e/output/<spec>/<viewport>--<state>.png).
const {test, expect} = require('../fixtures');
const {expectNoAxeViolations} = require('./a11y');

const kViewports = {
  phone: {width: 390, height: 844},
  tablet: {width: 768, height: 1024},
  laptop: {width: 1024, height: 768},
  desktop: {width: 1400, height: 1000},
};

const heading = (text) => (page) => page.getByRole('heading', {name: text, exact: true}).first();
const panel = (name) => (page) => page.locator(`wa-tab-panel[name="${name}"]`);
const dialogBox = (id) => (page) => page.locator(`#${id} [part~="dialog"]`);
const click = (selector) => (page) => page.locator(selector).first().click();
const clickButton = (name) => (page) => page.getByRole('button', {name, exact: true}).click();
const steps = (...actions) => async (page) => {
  for (const act of actions) await act(page);
};

// The design tokens the page's own styles and style attributes name without a
// fallback that the document does not define. Runs in the page.
function undefinedTokens() {
  const names = new Set();
  const scan = (text) => {
    for (const m of text.matchAll(/var\(\s*(--wa-[a-z0-9-]+)\s*\)/g)) names.add(m[1]);
  };
  for (const sheet of document.styleSheets) {
    let rules = null;
    try {
      rules = sheet.cssRules;  // the library's own sheets come from elsewhere and stay closed
    } catch {
      continue;
    }
    for (const rule of rules) scan(rule.cssText);
  }
  for (const el of document.querySelectorAll('[style]')) scan(el.getAttribute('style'));
  const root = getComputedStyle(document.documentElement);
  return [...names].filter((n) => root.getPropertyValue(n).trim() === '').sort();
}

// Registers one test per state and viewport.
//   rows: [state name, address, what a user does then (page => Promise) or null,
//          what must show (page => Locator), and optionally what the test
//          expects before it opens the page (harness => void), such as a refusal]
//   viewports: names from kViewports; axe: the viewports whose states axe-core judges.
function describeStates(rows, {viewports = ['desktop', 'phone'], axe = []} = {}) {
  for (const viewportName of viewports) {
    const viewport = kViewports[viewportName];
    test.describe(`${viewportName} ${viewport.width}x${viewport.height}`, () => {
      test.use({viewport});
      for (const [name, address, action, shows, expecting] of rows) {
        test(name, async ({page, harness}) => {
          if (expecting) expecting(harness);
          await harness.open(address);
          if (action) await action(page);
          await expect(shows(page)).toBeVisible();
          await harness.still();
          expect(await page.evaluate(undefinedTokens)).toEqual([]);
          const width = await page.evaluate(() => ({
            page: document.documentElement.scrollWidth, view: document.documentElement.clientWidth,
          }));
          expect(width.page, 'the page scrolls sideways').toBeLessThanOrEqual(width.view);
          if (axe.includes(viewportName)) await expectNoAxeViolations(page, `${name} at ${viewportName}`);
        });
      }
    });
  }
}

module.exports = {kViewports, describeStates, heading, panel, dialogBox, click, clickButton, steps, undefinedTokens};
