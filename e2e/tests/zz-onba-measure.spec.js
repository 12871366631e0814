'use strict';
const {test, expect} = require('../fixtures');
test('scroll', async ({page, harness}) => {
  await page.setViewportSize({width: 390, height: 844});
  await harness.open('/welcome/step/3');
  const r = await page.evaluate(() => {
    const out = {inner: innerHeight, docScroll: document.documentElement.scrollHeight, bodyScroll: document.body.scrollHeight, se: document.scrollingElement.tagName};
    const b = document.querySelector('wa-button[hx-get="/welcome/step/2"]');
    out.btn = b.getBoundingClientRect().toJSON();
    b.scrollIntoView({block: 'center'});
    out.after = b.getBoundingClientRect().toJSON();
    out.scrollY = scrollY;
    const els = [];
    for (let el = b; el; el = el.parentElement || (el.getRootNode() && el.getRootNode().host)) {
      const cs = getComputedStyle(el);
      els.push(`${el.tagName} h=${Math.round(el.getBoundingClientRect().height)} ov=${cs.overflowY} sh=${el.scrollHeight} ch=${el.clientHeight}`);
      if (el.tagName === 'HTML') break;
    }
    out.chain = els;
    return out;
  });
  console.log('R', JSON.stringify(r, null, 1));
});
