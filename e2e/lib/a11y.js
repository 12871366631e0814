'use strict';
// axe-core's WCAG 2.0 and 2.1 A and AA rules over a page as it stands, open
// shadow roots included. No rule or selector is ever left out: a finding in a
// library's own shadow DOM is shown on a fixture page of the bare component.
const fs = require('fs');
const {expect} = require('@playwright/test');
const {stillPage} = require('./page-checks');

const kAxeSource = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
const kTags = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa'];

// The violations in `page` now, one line per node: rule, target, summary.
async function axeViolations(page) {
  // Colours are judged once a transition between them (a scheme switched, a
  // control's hover fading) has ended.
  await page.waitForFunction(stillPage, [], {timeout: 3000}).catch(() => {});
  // Evaluated rather than added as a script element, so the page's DOM is
  // not changed by the check.
  if (!(await page.evaluate(() => typeof window.axe === 'object'))) await page.evaluate(kAxeSource);
  const violations = await page.evaluate(async (tags) => {
    const result = await window.axe.run(document, {runOnly: {type: 'tag', values: tags}, resultTypes: ['violations']});
    return result.violations.map((v) => ({id: v.id, nodes: v.nodes.map((n) => ({target: n.target, summary: n.failureSummary}))}));
  }, kTags);
  const lines = [];
  for (const v of violations) {
    for (const n of v.nodes) lines.push(`${v.id}: ${JSON.stringify(n.target)}: ${String(n.summary).replace(/\s+/g, ' ')}`);
  }
  return lines;
}

// Fails the test with every violation found, under `label` (the state checked).
async function expectNoAxeViolations(page, label = '') {
  const lines = await axeViolations(page);
  expect(lines, `axe-core violations${label ? ` in ${label}` : ''}:\n  ${lines.join('\n  ')}`).toEqual([]);
}

module.exports = {axeViolations, expectNoAxeViolations};
