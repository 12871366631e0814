'use strict';
// The shell every page shares: its shared script (links opened elsewhere),
// its shared colours, and the application frame of the dashboard and
// settings pages (header, menu button, navigation drawer, user menu).
const fs = require('fs');
const path = require('path');
const {test, expect} = require('../fixtures');
const {kViewports} = require('../lib/screens');
const {installContrast} = require('../lib/contrast');
const {animationsDone} = require('../lib/page-checks');

const kTab = '/dashboard?tab=transactions';
const tabLink = (page) => page.locator(`a.nav-item[href="${kTab}"]`);
const htmxRequests = (page) => {
  const seen = [];
  page.on('request', (r) => {
    if (r.headers()['hx-request']) seen.push(new URL(r.url()).pathname + new URL(r.url()).search);
  });
  return seen;
};
// The element that has focus, through shadow roots.
const focused = (page) => page.evaluate(() => {
  let a = document.activeElement;
  while (a && a.shadowRoot && a.shadowRoot.activeElement) a = a.shadowRoot.activeElement;
  const host = a && a.getRootNode().host;
  const light = host ? host.closest('[data-toggle-nav], wa-dropdown > [slot="trigger"], wa-dropdown-item') || host : a;
  return light ? {tag: light.localName, id: light.id, text: (light.textContent || '').trim().replace(/\s+/g, ' '),
                  toggle: light.hasAttribute('data-toggle-nav'), trigger: light.getAttribute('slot') === 'trigger',
                  inContent: Boolean(light.closest('#dashboard-content'))} : null;
});
// Once the drawer or menu has finished sliding in (spinners loop for ever and do not count).
const settled = (page) => animationsDone(page);
// Tab (Shift+Tab backwards) until `want(focused)` holds; fails after `limit` presses.
async function tabTo(page, want, {limit = 20, key = 'Tab'} = {}) {
  for (let i = 0; i < limit; i++) {
    await page.keyboard.press(key);
    if (want(await focused(page))) return;
  }
  throw new Error(`focus never reached the element in ${limit} presses of ${key}; ended on ${JSON.stringify(await focused(page))}`);
}

test.describe('a tab link opened elsewhere', () => {
  test.use({viewport: kViewports.desktop});
  // A real click with each way of asking for a new tab or window.
  for (const [name, options] of [
    ['Ctrl+click', {modifiers: ['Control']}],
    ['Shift+click', {modifiers: ['Shift']}],
    ['middle-click', {button: 'middle'}],
  ]) {
    test(`${name} opens the link's address in a new page and swaps nothing here`, async ({page, context, harness}) => {
      await harness.open('/dashboard');
      await harness.mark();
      const before = await page.locator('#dashboard-content').innerHTML();
      const sent = htmxRequests(page);
      const [opened] = await Promise.all([context.waitForEvent('page'), tabLink(page).click(options)]);
      await opened.waitForLoadState('load');
      expect(opened.url()).toBe(`${harness.server.baseURL}${kTab}`);
      await harness.adoptPage(opened);
      await expect(opened.locator('a.nav-item.active')).toHaveAttribute('href', kTab);
      expect(await harness.isMarked()).toBe(true);
      expect(new URL(page.url()).pathname + new URL(page.url()).search).toBe('/dashboard');
      expect(await page.locator('#dashboard-content').innerHTML()).toBe(before);
      expect(sent, 'no preload and no swap').toEqual([]);
      expect(harness.outsidePages).toEqual([]);
    });
  }

  // Cmd is the new-tab key where the browser runs on a Mac; the Linux
  // browser here follows the link as a plain one, a whole load. Either way
  // htmx neither preloads nor swaps.
  test('Cmd+click leaves the link to the browser', async ({page, context, harness}) => {
    await harness.open('/dashboard');
    await harness.mark();
    const sent = htmxRequests(page);
    await tabLink(page).click({modifiers: ['Meta']});
    await page.waitForURL(/tab=transactions$/);
    await harness.settle();
    expect(await harness.isMarked(), 'a whole load, not a swap').toBe(false);
    expect(sent, 'no preload and no swap').toEqual([]);
    expect(context.pages()).toHaveLength(1);
  });

  test('a plain click still swaps the tab in', async ({page, context, harness}) => {
    await harness.open('/dashboard');
    await harness.mark();
    const sent = htmxRequests(page);
    await tabLink(page).click();
    await expect(page).toHaveURL(new RegExp(`${kTab.replace('?', '\\?')}$`));
    await expect(page.locator('#dashboard-content').getByText('Transactions', {exact: true}).first()).toBeVisible();
    expect(await harness.isMarked()).toBe(true);
    expect(sent).toContain(kTab);
    expect(context.pages()).toHaveLength(1);
  });
});

test.describe('the phone menu', () => {
  test.use({viewport: kViewports.phone});
  const menuButton = (page) => page.getByRole('button', {name: 'Open menu', exact: true});
  const drawer = (page) => page.locator('wa-page').locator('[part~="drawer"]');

  test('closes when a link in it is chosen, and the chosen tab swaps in', async ({page, harness}) => {
    await harness.open('/dashboard');
    await harness.mark();
    const sent = htmxRequests(page);
    await menuButton(page).click();
    await expect(page.locator('wa-page')).toHaveAttribute('nav-open', '');
    await expect(tabLink(page)).toBeVisible();
    await settled(page);
    await harness.screenshot('open');
    await tabLink(page).click();
    await expect(page).toHaveURL(/tab=transactions$/);
    await expect(page.locator('wa-page')).not.toHaveAttribute('nav-open', '');
    await expect(drawer(page)).not.toHaveAttribute('open', '');
    await expect(tabLink(page)).toBeHidden();
    expect(sent).toContain(kTab);
    expect(await harness.isMarked()).toBe(true);
    await expect(page.locator('#dashboard-content').getByText('Transactions', {exact: true}).first()).toBeInViewport();
  });

  test('keyboard only: open it, choose a tab, and focus goes back to the menu button', async ({page, harness}) => {
    await harness.open('/dashboard');
    const sent = htmxRequests(page);
    await tabTo(page, (f) => f && f.toggle);
    await harness.screenshot('menu-button-focused');
    await page.keyboard.press('Enter');
    await expect(page.locator('wa-page')).toHaveAttribute('nav-open', '');
    await tabTo(page, (f) => f && f.tag === 'a' && f.text === 'Transactions');
    await settled(page);
    await harness.screenshot('link-focused');
    await page.keyboard.press('Enter');
    await expect(page).toHaveURL(/tab=transactions$/);
    await expect(page.locator('wa-page')).not.toHaveAttribute('nav-open', '');
    expect(sent).toContain(kTab);
    await expect(page.locator('#dashboard-content').getByText('Transactions', {exact: true}).first()).toBeVisible();
    await expect.poll(() => focused(page).then((f) => f && (f.toggle || f.inContent))).toBe(true);
    await harness.still();
    await harness.screenshot('after-choice');
  });

  test('Escape closes it and returns focus to its button', async ({page, harness}) => {
    await harness.open('/settings');
    await tabTo(page, (f) => f && f.toggle);
    await page.keyboard.press('Enter');
    await expect(page.locator('wa-page')).toHaveAttribute('nav-open', '');
    await page.keyboard.press('Escape');
    await expect(page.locator('wa-page')).not.toHaveAttribute('nav-open', '');
    await expect.poll(() => focused(page).then((f) => f && f.toggle)).toBe(true);
  });
});

test.describe('the header', () => {
  // The menu button leads the header, the logo beside it, the user menu at its end.
  for (const viewport of ['phone', 'tablet']) {
    for (const address of ['/dashboard', '/settings']) {
      test(`at ${viewport} on ${address} the menu button sits at its start`, async ({page, harness}) => {
        await page.setViewportSize(kViewports[viewport]);
        await harness.open(address);
        const box = async (locator) => locator.boundingBox();
        const header = await box(page.locator('wa-page > [slot="header"]'));
        const button = await box(page.getByRole('button', {name: 'Open menu', exact: true}));
        const logo = await box(page.locator('.header-logo'));
        const user = await box(page.getByRole('button', {name: 'Teyo Wallet', exact: true}));
        expect(button.x - header.x, 'the button at the start, inside the padding').toBeLessThanOrEqual(24);
        expect(logo.x).toBeGreaterThanOrEqual(button.x + button.width);
        expect(logo.x - (button.x + button.width)).toBeLessThanOrEqual(24);
        expect(header.x + header.width - (user.x + user.width)).toBeLessThanOrEqual(24);
        await harness.screenshot(viewport);
      });
    }
  }

  test('every control in the frame has a name, and the user menu\'s avatar names the user', async ({page, harness}) => {
    await page.setViewportSize(kViewports.phone);
    await harness.open('/dashboard');
    await expect(page.getByRole('button', {name: 'Open menu', exact: true})).toBeVisible();
    await expect(page.getByRole('button', {name: 'Teyo Wallet', exact: true})).toBeVisible();
    const avatar = page.locator('wa-page > [slot="header"] wa-dropdown > [slot="trigger"] wa-avatar');
    await expect(avatar.locator('[role="img"]')).toHaveAttribute('aria-label', 'Teyo Wallet');
  });
});

test.describe('the user menu', () => {
  test.use({viewport: kViewports.desktop});
  test('keyboard only: it opens, an item is chosen with the arrows and Enter, and focus returns', async ({page, harness}) => {
    await harness.open('/settings');
    await page.evaluate(() => {
      window.chosen = [];
      document.addEventListener('wa-select', (e) => window.chosen.push(e.detail.item.value));
    });
    await tabTo(page, (f) => f && f.trigger);
    await page.keyboard.press('Enter');
    const menu = page.locator('wa-page > [slot="header"] wa-dropdown');
    await expect(menu).toHaveJSProperty('open', true);
    await expect(menu.locator('wa-dropdown-item[value="connections"]')).toBeFocused();
    await page.keyboard.press('ArrowDown');
    await expect(menu.locator('wa-dropdown-item[value="devices"]')).toBeFocused();
    await settled(page);
    await harness.screenshot('item-focused');
    await page.keyboard.press('Enter');
    await expect(menu).toHaveJSProperty('open', false);
    expect(await page.evaluate(() => window.chosen)).toEqual(['devices']);
    await expect.poll(() => focused(page).then((f) => f && f.trigger)).toBe(true);
    // Escape closes it without a choice.
    await page.keyboard.press('Enter');
    await expect(menu).toHaveJSProperty('open', true);
    await page.keyboard.press('Escape');
    await expect(menu).toHaveJSProperty('open', false);
    expect(await page.evaluate(() => window.chosen)).toEqual(['devices']);
  });
});

test.describe('the frame speaks the release\'s vocabulary', () => {
  const manifest = JSON.parse(fs.readFileSync(path.join(__dirname, '..', 'node_modules', '@awesome.me', 'webawesome',
                                                        'dist-cdn', 'custom-elements.json'), 'utf8'));
  // Each element's attributes, and the values of those whose type lists them.
  const known = {};
  for (const mod of manifest.modules || []) {
    for (const decl of mod.declarations || []) {
      if (!decl.tagName) continue;
      known[decl.tagName] = Object.fromEntries((decl.attributes || []).map((a) => {
        const values = /^('[^']*'\s*\|\s*)*'[^']*'$/.test(a.type?.text || '') ? a.type.text.match(/'[^']*'/g).map((v) => v.slice(1, -1)) : null;
        return [a.name, values];
      }));
    }
  }
  const kGlobal = /^(id|class|style|slot|role|title|tabindex|hidden|lang|dir|inert|data-.*|aria-.*|hx-.*|preload)$/;
  for (const address of ['/dashboard', '/settings']) {
    test(`every attribute the frame sets on a wa-* element on ${address}`, async ({page, harness}) => {
      await harness.open(address);
      // The markup as served: the elements add attributes of their own as they run.
      const html = await (await page.request.get(address)).text();
      const used = await page.evaluate((markup) => {
        const doc = new DOMParser().parseFromString(markup, 'text/html');
        const frame = [...doc.querySelectorAll('wa-page, wa-page > [slot="header"] *, wa-page > nav[slot="navigation"] *')];
        return frame.filter((el) => el.localName.startsWith('wa-')).map((el) => ({
          tag: el.localName,
          attrs: [...el.attributes].map((a) => [a.name, a.value]),
        }));
      }, html);
      const wrong = [];
      for (const {tag, attrs} of used) {
        for (const [name, value] of attrs) {
          if (kGlobal.test(name)) continue;
          if (!known[tag] || !(name in known[tag])) wrong.push(`<${tag}> ${name}`);
          else if (known[tag][name] && !known[tag][name].includes(value)) wrong.push(`<${tag}> ${name}="${value}"`);
        }
      }
      expect(used.length).toBeGreaterThan(10);
      expect(wrong).toEqual([]);
    });
  }
});

test.describe('the shared colours read in both schemes', () => {
  // What a user reads in the shared colours, measured on computed colours:
  // the contrast of each text with the colours beneath it, composited.
  async function measure() {
    const {parse, luminance: lum, backgrounds, worst} = window.__contrast;
    const text = (el) => (el.textContent || '').trim().replace(/\s+/g, ' ').slice(0, 30);
    const probe = document.createElement('span');
    probe.style.color = 'var(--wa-color-danger)';
    document.body.append(probe);
    const danger = getComputedStyle(probe).color;
    probe.remove();
    const out = {danger: [], avatars: [], badges: [], strip: null};
    for (const el of document.body.querySelectorAll('*')) {
      const own = [...el.childNodes].some((n) => n.nodeType === Node.TEXT_NODE && n.textContent.trim());
      if (own && getComputedStyle(el).color === danger) out.danger.push({text: text(el), ratio: worst(el)});
    }
    for (const avatar of document.querySelectorAll('wa-avatar[initials]')) {
      const part = avatar.shadowRoot?.querySelector('[part~="initials"]');
      if (part) out.avatars.push({text: avatar.getAttribute('initials'), ratio: worst(part)});
    }
    for (const badge of document.querySelectorAll('wa-badge[variant="neutral"]')) {
      const bg = parse(getComputedStyle(badge).backgroundColor);
      out.badges.push({text: text(badge), ratio: worst(badge), lighterThanText: lum(bg) > lum(parse(getComputedStyle(badge).color))});
    }
    // A mono strip drawn with the shell's strip colours, on a card.
    const card = document.createElement('wa-card');
    const strip = document.createElement('code');
    strip.style.cssText = 'display:block;background:var(--mono-strip-background);color:var(--mono-strip-color)';
    strip.textContent = 'tk_live_0123456789';
    card.append(strip);
    document.body.append(card);
    await card.updateComplete;
    const stripBg = parse(getComputedStyle(strip).backgroundColor);
    out.strip = {ratio: worst(strip), background: lum(stripBg), surface: lum(backgrounds(card)[0])};
    card.remove();
    return out;
  }

  const kPages = ['/dashboard', '/dashboard?tab=transactions', '/dashboard?tab=tokens', '/dashboard?tab=activity',
                  '/settings', '/authorize'];
  for (const scheme of ['dark', 'light']) {
    test(`in the ${scheme} scheme`, async ({page, harness}) => {
      const found = {danger: 0, avatars: 0, badges: 0};
      await installContrast(page);
      for (const address of kPages) {
        await harness.open(address);
        await page.evaluate((name) => {
          const root = document.documentElement;
          root.classList.remove('wa-dark', 'wa-theme-dark', 'wa-light');
          root.classList.add(`wa-${name}`);
        }, scheme);
        const got = await page.evaluate(measure);
        // A ratio of null (a picture beneath) is one that cannot be vouched for.
        const low = (list, min) => list.filter((x) => !(x.ratio >= min))
            .map((x) => `${address} "${x.text}" ${x.ratio === null ? 'on a picture' : `${x.ratio.toFixed(2)}:1`}`);
        expect(low(got.danger, 4.5), 'danger text').toEqual([]);
        expect(low(got.avatars, 4.5), 'avatar initials').toEqual([]);
        expect(low(got.badges, 4.5), 'neutral badges').toEqual([]);
        if (scheme === 'dark') {
          expect(got.badges.filter((b) => b.lighterThanText).map((b) => b.text), 'badges lighter than their text').toEqual([]);
          expect(got.strip.background, 'the strip is a lowered surface').toBeLessThanOrEqual(got.strip.surface);
        } else {
          expect(got.strip.background, 'the strip is the dark far end').toBeLessThan(got.strip.surface);
        }
        expect(got.strip.ratio, JSON.stringify(got.strip)).toBeGreaterThanOrEqual(4.5);
        for (const k of Object.keys(found)) found[k] += got[k].length;
      }
      // The pages hold each of them: a check over nothing proves nothing.
      expect(found.danger).toBeGreaterThan(5);
      expect(found.avatars).toBeGreaterThan(5);
      expect(found.badges).toBeGreaterThan(0);
    });
  }
});
