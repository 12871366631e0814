'use strict';
// Text contrast as WCAG counts it, on the colours the browser computed: the
// text's colour, laid over what is painted beneath it, against that.
//
//   await contrastOf(locator)        // the worst ratio of its text on what lies beneath
//   await installContrast(page)      // then, in the page, window.__contrast:
//     parse(css)                     //   any computed colour as {r, g, b, a} (0-255, alpha 0-1)
//     over(top, under)               //   `top` laid over an opaque `under`
//     luminance(c), ratio(x, y)      //   relative luminance; the ratio of two opaque colours
//     backgrounds(el)                //   the opaque colours beneath `el`, one per gradient stop
//     worst(el)                      //   the lowest ratio of its text colour over them

// Runs in the page: defines window.__contrast once.
function contrastLib() {
  if (window.__contrast) return;
  let ctx = null;
  // Painting one pixel reads any syntax the browser computes (rgb, oklab,
  // color(...)) as sRGB; ImageData holds it unmultiplied.
  const parse = (css) => {
    ctx ||= Object.assign(document.createElement('canvas'), {width: 1, height: 1})
                .getContext('2d', {willReadFrequently: true});
    ctx.clearRect(0, 0, 1, 1);
    ctx.fillStyle = '#000';
    ctx.fillStyle = css;
    ctx.fillRect(0, 0, 1, 1);
    const [r, g, b, a] = ctx.getImageData(0, 0, 1, 1).data;
    return {r, g, b, a: a / 255};
  };
  const over = (top, under) => ({r: top.r * top.a + under.r * (1 - top.a), g: top.g * top.a + under.g * (1 - top.a),
                                  b: top.b * top.a + under.b * (1 - top.a), a: 1});
  const luminance = ({r, g, b}) => {
    const ch = (v) => ((v /= 255) <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4);
    return 0.2126 * ch(r) + 0.7152 * ch(g) + 0.0722 * ch(b);
  };
  const ratio = (x, y) => {
    const [hi, lo] = [luminance(x), luminance(y)].sort((p, q) => q - p);
    return (hi + 0.05) / (lo + 0.05);
  };
  const flatParent = (n) => n.assignedSlot || n.parentElement || n.parentNode?.host || null;
  const kStop = /(?:rgba?|lab|lch|oklab|oklch|color)\([^)]+\)/g;
  const kPicture = /\b(?:url|image-set|image|cross-fade|element|paint)\(/;
  // Each element's gradient stops above its background colour, up the flat
  // tree (slots, shadow roots) to the first opaque layer, over a white page.
  // Null when a picture lies beneath: its colours are not known.
  const backgrounds = (el) => {
    const layers = [];
    for (let n = el; n; n = flatParent(n)) {
      if (!(n instanceof Element)) continue;
      const style = getComputedStyle(n);
      if (kPicture.test(style.backgroundImage)) return null;
      const stops = [...style.backgroundImage.matchAll(kStop)].map((m) => parse(m[0]));
      if (stops.length) {
        layers.push(stops);
        if (stops.every((s) => s.a === 1)) break;
      }
      const colour = parse(style.backgroundColor);
      if (colour.a > 0) {
        layers.push([colour]);
        if (colour.a === 1) break;
      }
    }
    let under = [{r: 255, g: 255, b: 255, a: 1}];
    for (const layer of layers.reverse()) under = layer.flatMap((top) => under.map((u) => over(top, u)));
    return under;
  };
  // Translucent text is read as painted: over each background in turn.
  const worst = (el) => {
    const under = backgrounds(el);
    if (!under) return null;
    const fg = parse(getComputedStyle(el).color);
    return Math.min(...under.map((bg) => ratio(fg.a < 1 ? over(fg, bg) : fg, bg)));
  };
  const lib = Object.freeze({parse, over, luminance, ratio, backgrounds, worst});
  Object.defineProperty(window, '__contrast', {value: lib});
}

const installed = new WeakSet();

// Makes window.__contrast there in `page`, now and in every document it loads.
async function installContrast(page) {
  if (installed.has(page)) return;
  installed.add(page);
  await page.addInitScript(contrastLib);
  await page.evaluate(contrastLib);
}

// The worst contrast ratio of the element's text against what lies beneath
// it; fails when a picture does, as no ratio can be told there.
async function contrastOf(locator) {
  await installContrast(locator.page());
  const ratio = await locator.evaluate((el) => window.__contrast.worst(el));
  if (ratio === null) throw new Error(`contrastOf: a picture lies beneath ${locator}`);
  return ratio;
}

module.exports = {installContrast, contrastOf};
