'use strict';
// The wallet dashboard: the five tabs as whole pages and as htmx swaps, the
// two d3 charts, and the drawers the Overview's quick actions open.
const {test, expect} = require('../fixtures');
const {decodeQR} = require('../lib/qr');
const {installContrast, contrastOf} = require('../lib/contrast');

const kTabs = [
  {key: 'overview', title: 'Overview'},
  {key: 'transactions', title: 'Transactions'},
  {key: 'tokens', title: 'Tokens'},
  {key: 'nfts', title: 'NFTs'},
  {key: 'activity', title: 'Activity'},
];

const kDrawers = [
  {action: 'receive', id: 'receive-drawer', close: 'Close'},
  {action: 'send', id: 'send-drawer', close: 'Cancel'},
  {action: 'swap', id: 'swap-drawer', close: 'Cancel'},
];

// The primary navigation link of a tab (the page element may show it twice,
// in its wide and its mobile navigation).
function navLink(page, key) {
  return page.locator(`a.nav-item[href="/dashboard?tab=${key}"]:visible`).first();
}

// The three wallet drawers (the page element keeps a drawer of its own for
// its mobile navigation).
function walletDrawers(page) {
  return page.locator('body wa-drawer[id$="-drawer"]');
}

function panelTitle(page) {
  return page.locator('#dashboard-content > header .wa-heading-l');
}

async function activeEntries(page) {
  return page.locator('a.nav-item.active').evaluateAll((els) =>
    Array.from(new Set(els.map((el) => el.getAttribute('href')))));
}

// Browser colours of the hex colours the scripts use.
function rgb(hex) {
  const n = parseInt(hex.slice(1), 16);
  return `rgb(${n >> 16}, ${(n >> 8) & 255}, ${n & 255})`;
}

// The global drawing function the kit named after a component.
function drawFunction(page, component) {
  return page.evaluate((prefix) => Object.keys(window).find((k) => k.startsWith(prefix)),
      `tarnel_${component}_`);
}

async function expectPortfolioChart(page) {
  const chart = page.locator('#portfolio-chart');
  const paths = chart.locator('svg svg > path');
  await expect(paths).toHaveCount(4);
  for (let i = 0; i < 4; i++) {
    await expect(paths.nth(i)).toHaveAttribute('fill', `url(#stacked-area-gradient-portfolio-chart-${i})`);
    await expect(paths.nth(i)).toHaveAttribute('d', /^M/);
    await expect(chart.locator(`linearGradient#stacked-area-gradient-portfolio-chart-${i}`)).toHaveCount(1);
  }
  // Legend: last series first, so the bottom series ETH stands last.
  await expect(chart.locator(':scope > div:first-child > div')).toHaveText(['AVAX', 'USDC', 'TYO', 'ETH']);
}

async function expectBubbleChart(page) {
  const bubbles = page.locator('#market-cap-bubble > div');
  await expect(bubbles).toHaveCount(10);
  // Every sample value exceeds 1000; the biggest bubble carries its two labels.
  await expect(bubbles.first().locator(':scope > div')).toHaveText(['BTC', '45,000']);
}

test.describe('dashboard pages', () => {
  for (const tab of kTabs) {
    test(`the ${tab.key} tab as a whole page`, async ({page, harness}) => {
      const response = await harness.open(`/dashboard?tab=${tab.key}`);
      expect(response.status()).toBe(200);
      await expect(panelTitle(page)).toHaveText(tab.title);
      expect(await activeEntries(page)).toEqual([`/dashboard?tab=${tab.key}`]);
      await expect(walletDrawers(page)).toHaveCount(3);
      await expect(page.locator('#dashboard-content')).toHaveCount(1);
      await harness.screenshot(tab.key);
    });
  }

  test('an NFT card shows its actions and their tooltips under the pointer', async ({page, harness}) => {
    await harness.open('/dashboard?tab=nfts');
    const card = page.locator('.nft-card').filter({hasText: 'Bored Ape #4521'});
    const actions = card.locator('.nft-actions');
    await expect(actions).toHaveCSS('opacity', '0');
    await card.hover();
    await expect(actions).toHaveCSS('opacity', '1');
    // A name with spaces still gives each button an id its tooltip can find.
    for (const label of ['Send', 'Hide']) {
      const button = actions.locator('wa-button').filter({has: page.locator(`wa-icon[label="${label}"]`)});
      const id = await button.getAttribute('id');
      expect(id).toMatch(/^[A-Za-z0-9._-]+$/);
      await button.hover();
      const tip = page.locator(`wa-tooltip[for="${id}"]`);
      await expect(tip).toHaveText(label);
      await expect(tip.locator('[part~="body"]')).toBeVisible();
    }
  });

  test('an unknown tab shows an empty content element', async ({page, harness}) => {
    await harness.open('/dashboard?tab=Overview');
    await expect(page.locator('#dashboard-content')).toBeAttached();
    await expect(page.locator('#dashboard-content > *')).toHaveCount(0);
    await expect(walletDrawers(page)).toHaveCount(3);
    expect(await activeEntries(page)).toEqual([]);
  });
});

test.describe('tab switch', () => {
  test('each link swaps only the content, pushes its address and keeps the highlight',
      async ({page, harness}) => {
        await harness.open('/dashboard');
        await harness.mark();
        // Tag what lies outside the content element: it must survive every swap.
        await page.evaluate(() => {
          document.querySelector('wa-page').dataset.kept = 'yes';
          document.getElementById('receive-drawer').dataset.kept = 'yes';
        });
        const startLength = await page.evaluate(() => history.length);
        const order = ['transactions', 'tokens', 'nfts', 'activity', 'overview'];
        for (const [i, key] of order.entries()) {
          await navLink(page, key).click();
          await expect(panelTitle(page)).toHaveText(kTabs.find((t) => t.key === key).title);
          await expect(page).toHaveURL(new RegExp(`/dashboard\\?tab=${key}$`));
          expect(await page.evaluate(() => history.length)).toBe(startLength + i + 1);
          expect(await harness.isMarked()).toBe(true);
          expect(await page.evaluate(() => [document.querySelector('wa-page').dataset.kept,
            document.getElementById('receive-drawer').dataset.kept])).toEqual(['yes', 'yes']);
          await expect(page.locator('#dashboard-content')).toHaveCount(1);
          await expect(walletDrawers(page)).toHaveCount(3);
          // The highlight stays where the full page put it.
          expect(await activeEntries(page)).toEqual(['/dashboard?tab=overview']);
        }
        // The dashboard style block came with the page only; swapped panels are styled by it.
        const grid = await page.locator('#dashboard-content .stats-grid').first()
            .evaluate((el) => getComputedStyle(el).marginBottom);
        expect(grid).not.toBe('0px');
      });

  test('pressing the mouse button on a link already starts its request', async ({page, harness}) => {
    await harness.open('/dashboard');
    const requests = [];
    page.on('request', (req) => {
      const url = new URL(req.url());
      if (url.pathname === '/dashboard' && url.searchParams.get('tab') === 'nfts') {
        requests.push({search: url.search, htmx: req.headers()['hx-request']});
      }
    });
    const box = await navLink(page, 'nfts').boundingBox();
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    await page.waitForTimeout(300);
    expect(requests).toEqual([]);  // resting on the link is not enough
    await page.mouse.down();
    await expect.poll(() => requests.length).toBeGreaterThan(0);
    expect(requests[0]).toEqual({search: '?tab=nfts', htmx: 'true'});
    await expect(panelTitle(page)).toHaveText('Overview');  // nothing swapped before the click ends
    await page.mouse.up();
    await expect(panelTitle(page)).toHaveText('NFTs');
    await expect(page).toHaveURL(/\/dashboard\?tab=nfts$/);
    // The click took the answer the press asked for: no second request.
    expect(requests).toHaveLength(1);
  });
});

test.describe('charts', () => {
  test('the portfolio chart draws one gradient area per series', async ({page, harness}) => {
    await harness.open('/dashboard');
    await expectPortfolioChart(page);
    const chart = page.locator('#portfolio-chart');
    // ETH, first seen, lies at the bottom of the stack with the first colour row.
    const stops = chart.locator('#stacked-area-gradient-portfolio-chart-0 stop');
    await expect(stops).toHaveCount(2);
    await expect(stops.nth(0)).toHaveAttribute('offset', '0%');
    await expect(stops.nth(0)).toHaveAttribute('stop-color', '#f5d0fe');
    await expect(stops.nth(1)).toHaveAttribute('offset', '80%');
    await expect(stops.nth(1)).toHaveAttribute('stop-color', '#e879f9');
    const pills = await chart.locator(':scope > div:first-child > div > div')
        .evaluateAll((els) => els.map((el) => getComputedStyle(el).backgroundColor));
    expect(pills).toEqual(['#38bdf8', '#3b82f6', '#a855f7', '#e879f9'].map(rgb));
    const box = await chart.locator(':scope > div:nth-child(2)').boundingBox();
    expect(box.height).toBe(256);
    const inner = chart.locator('svg svg');
    await expect(inner).toHaveAttribute('viewBox', '0 0 100 100');
    await expect(inner).toHaveAttribute('preserveAspectRatio', 'none');
    await harness.screenshot('portfolio');
  });

  test('the bubble chart draws ten labelled bubbles in the sector colours', async ({page, harness}) => {
    await harness.open('/dashboard?tab=activity');
    await expectBubbleChart(page);
    const bubbles = page.locator('#market-cap-bubble > div');
    const got = await bubbles.evaluateAll((els) => els.map((el) => ({
      title: el.getAttribute('title'),
      background: getComputedStyle(el).backgroundColor,
      labels: Array.from(el.children).map((c) => c.textContent),
    })));
    await installContrast(page);
    const lines = await bubbles.locator(':scope > div').evaluateAll((els) => els.map((el) => ({
      size: parseFloat(getComputedStyle(el).fontSize), ratio: window.__contrast.worst(el),
      fits: el.scrollWidth <= el.parentElement.clientWidth,
    })));
    // Every label shown reads as text does: at least 10px and 4.5:1, inside its bubble.
    expect(lines.length).toBeGreaterThan(10);
    for (const line of lines) {
      expect(line.size).toBeGreaterThanOrEqual(10);
      expect(line.ratio).toBeGreaterThanOrEqual(4.5);
      expect(line.fits).toBe(true);
    }
    const want = [
      ['BTC', 45000, '#f472b6'], ['ETH', 28000, '#f472b6'], ['TYO', 8500, '#f472b6'],
      ['SOL', 12000, '#f472b6'], ['AVAX', 6000, '#f472b6'], ['USDC', 15000, '#8b5cf6'],
      ['USDT', 18000, '#8b5cf6'], ['UNI', 4500, '#84cc16'], ['AAVE', 3200, '#84cc16'],
      ['LINK', 5800, '#38bdf8'],
    ];
    // AAVE's bubble is too small for a 10px label: its title alone names it.
    expect(got).toEqual(want.map(([name, value, color]) => ({
      title: `${name}\n${value.toLocaleString('en-US')}`,
      background: rgb(color),
      labels: name === 'AAVE' ? [] : [name, value.toLocaleString('en-US')],
    })));
    // A centred square of at most 18rem.
    const box = await page.locator('#market-cap-bubble').boundingBox();
    expect(Math.round(box.width)).toBe(Math.round(box.height));
    expect(box.width).toBeLessThanOrEqual(288);
    await harness.screenshot('bubbles');
  });

  test('both charts are drawn when their tab arrives by a swap', async ({page, harness}) => {
    await harness.open('/dashboard?tab=tokens');
    await harness.mark();
    await navLink(page, 'overview').click();
    await expectPortfolioChart(page);
    await navLink(page, 'activity').click();
    await expectBubbleChart(page);
    await navLink(page, 'overview').click();
    await expectPortfolioChart(page);  // drawn afresh, not added to
    expect(await harness.isMarked()).toBe(true);
  });

  test('drawing edge cases', async ({page, harness}) => {
    // The whole Overview defines the stacked-area drawing, a swapped-in Activity the bubbles.
    await harness.open('/dashboard');
    await navLink(page, 'activity').click();
    await expectBubbleChart(page);
    const stacked = await drawFunction(page, 'initStackedAreaChart');
    const bubble = await drawFunction(page, 'initBubbleChart');
    expect(stacked).toBeTruthy();
    expect(bubble).toBeTruthy();
    const result = await page.evaluate(([stackedFn, bubbleFn]) => {
      const box = (id) => {
        const el = document.createElement('div');
        el.id = id;
        el.style.width = '400px';
        document.body.appendChild(el);
        return el;
      };
      const out = {};
      // Empty data: an empty legend and an empty 256px chart box.
      const empty = box('edge-empty');
      window[stackedFn]('edge-empty', '[]');
      out.emptyLegend = empty.children[0].children.length;
      out.emptyBoxHeight = empty.children[1].getBoundingClientRect().height;
      out.emptyPaths = empty.querySelectorAll('path').length;
      // Unparsable data fails before the container is touched.
      const kept = box('edge-kept');
      kept.textContent = 'untouched';
      try {
        window[stackedFn]('edge-kept', '');
      } catch (e) {
        out.parseError = e.name;
      }
      out.kept = kept.textContent;
      // A missing container is left alone silently.
      window[stackedFn]('no-such-chart', '[]');
      window[bubbleFn]('no-such-chart', '[]');
      // Two charts keep their own gradients.
      box('edge-second');
      window[stackedFn]('edge-second', JSON.stringify([
        {date: '2024-12-25', industry: 'A', value: 1}, {date: '2024-12-26', industry: 'A', value: 2}]));
      out.secondFill = document.querySelector('#edge-second path').getAttribute('fill');
      // Labels only above 1000; a sixth sector takes the first colour again.
      box('edge-bubbles');
      const rows = [1000, 1001, 5, 5, 5, 5].map((value, i) => ({name: `N${i}`, sector: `S${i}`, value}));
      window[bubbleFn]('edge-bubbles', JSON.stringify(rows));
      const bubbles = Array.from(document.querySelectorAll('#edge-bubbles > div'));
      out.labels = bubbles.map((b) => b.children.length);
      out.colors = bubbles.map((b) => getComputedStyle(b).backgroundColor);
      // Drawing again replaces the chart.
      window[bubbleFn]('edge-bubbles', JSON.stringify(rows));
      out.redrawn = document.querySelectorAll('#edge-bubbles > div').length;
      return out;
    }, [stacked, bubble]);
    expect(result).toEqual({
      emptyLegend: 0,
      emptyBoxHeight: 256,
      emptyPaths: 0,
      parseError: 'SyntaxError',
      kept: 'untouched',
      secondFill: 'url(#stacked-area-gradient-edge-second-0)',
      labels: [0, 2, 0, 0, 0, 0],
      colors: ['#f472b6', '#8b5cf6', '#84cc16', '#38bdf8', '#fb923c', '#f472b6'].map(rgb),
      redrawn: 6,
    });
  });
});

test.describe('drawers', () => {
  for (const drawer of kDrawers) {
    test(`the ${drawer.action} quick action opens its drawer and ${drawer.close} closes it`,
        async ({page, harness}) => {
          await harness.open('/dashboard');
          const el = page.locator(`#${drawer.id}`);
          await expect(el).toHaveJSProperty('open', false);
          await page.locator(`#dashboard-content [data-drawer-open="${drawer.action}"]`).click();
          await expect(el).toHaveJSProperty('open', true);
          for (const other of kDrawers.filter((d) => d !== drawer)) {
            await expect(page.locator(`#${other.id}`)).toHaveJSProperty('open', false);
          }
          const close = el.locator('.drawer-form > .wa-cluster wa-button', {hasText: drawer.close});
          await expect(close).toBeVisible();
          await harness.screenshot(`${drawer.action}-open`);
          await close.click();
          await expect(el).toHaveJSProperty('open', false);
          await expect(close).toBeHidden();
        });
  }

  test('quick actions that arrived by a tab swap open nothing', async ({page, harness}) => {
    await harness.open('/dashboard?tab=tokens');
    await navLink(page, 'overview').click();
    await expect(panelTitle(page)).toHaveText('Overview');
    for (const drawer of kDrawers) {
      await page.locator(`#dashboard-content [data-drawer-open="${drawer.action}"]`).click();
    }
    // Give a listener, were there one, every chance to act.
    await page.waitForTimeout(500);
    for (const drawer of kDrawers) {
      await expect(page.locator(`#${drawer.id}`)).toHaveJSProperty('open', false);
    }
    // Also after swapping away from and back to the Overview of a full page load.
    await harness.open('/dashboard');
    await navLink(page, 'tokens').click();
    await expect(panelTitle(page)).toHaveText('Tokens');
    await navLink(page, 'overview').click();
    await expect(panelTitle(page)).toHaveText('Overview');
    await page.locator('#dashboard-content [data-drawer-open="send"]').click();
    await page.waitForTimeout(500);
    await expect(page.locator('#send-drawer')).toHaveJSProperty('open', false);
  });

  test('two clicks on the swap arrow leave it unrotated', async ({page, harness}) => {
    await harness.open('/dashboard');
    await page.locator('#dashboard-content [data-drawer-open="swap"]').click();
    await expect(page.locator('#swap-drawer')).toHaveJSProperty('open', true);
    const arrow = page.locator('#swap-direction-btn');
    await expect(arrow).toBeVisible();
    const box = await arrow.boundingBox();
    expect(box.width).toBeGreaterThan(0);
    expect(box.height).toBeGreaterThan(0);
    const transform = () => arrow.evaluate((el) => el.style.transform);
    expect(await transform()).toBe('');
    await arrow.click();
    await expect.poll(transform).toBe('rotate(180deg)');
    await harness.screenshot('turned');
    await arrow.click();
    await expect.poll(transform).toBe('');
  });
});

// The row menus of the dashboard: where the rows stand, the trigger's label
// and the items in their order. Nothing a choice sends reaches the server.
const kRowMenus = [
  {name: 'an Overview token row', tab: 'overview', row: '#dashboard-content .token-row',
    label: 'Actions', items: ['Send', 'Receive', 'Swap']},
  {name: 'a Tokens row', tab: 'tokens', row: '#dashboard-content .tokens-table tbody tr',
    label: 'More', items: ['Swap']},
  {name: 'an Activity app row', tab: 'activity', row: '#dashboard-content .content-grid article:has(wa-dropdown)',
    label: 'Actions', items: ['View Permissions', 'Disconnect']},
];

// The ways a user chooses a menu item.
const kWays = ['pointer', 'keyboard'];

// Records the dropdown items that receive a click, and the requests the page
// sends to the server from now on.
async function watchChoices(page, server) {
  const requests = [];
  page.on('request', (req) => {
    if (req.url().startsWith(server.baseURL)) requests.push(req.url());
  });
  await page.evaluate(() => {
    window.chosenItems = [];
    document.addEventListener('click', (evt) => {
      const item = evt.target instanceof Element ? evt.target.closest('wa-dropdown-item') : null;
      if (item) window.chosenItems.push(item.textContent.trim());
    }, true);
  });
  return {requests, chosen: () => page.evaluate(() => window.chosenItems)};
}

// Opens the dropdown by its trigger and chooses item `index`, by pointer or by keyboard.
async function choose(page, dropdown, index, way) {
  const trigger = dropdown.locator(':scope > [slot="trigger"]');
  const items = dropdown.locator(':scope > wa-dropdown-item');
  if (way === 'pointer') {
    await trigger.click();
    await expect(dropdown).toHaveJSProperty('open', true);
    await expect(items.nth(index)).toBeVisible();
    await items.nth(index).click();
  } else {
    await trigger.press('Enter');
    await expect(dropdown).toHaveJSProperty('open', true);
    await expect(items.nth(index)).toBeVisible();
    await page.keyboard.press('Home');
    for (let i = 0; i < index; i++) await page.keyboard.press('ArrowDown');
    await expect(items.nth(index)).toBeFocused();
    await page.keyboard.press('Enter');
  }
  await expect(dropdown).toHaveJSProperty('open', false);
}

test.describe('row menus', () => {
  for (const menu of kRowMenus) {
    for (const way of kWays) {
      test(`${menu.name}: its menu opens and an item is chosen by ${way}`, async ({page, harness, server}) => {
        await harness.open(`/dashboard?tab=${menu.tab}`);
        const rows = page.locator(menu.row);
        expect(await rows.count()).toBeGreaterThan(0);
        const dropdown = rows.first().locator('wa-dropdown');
        const trigger = dropdown.locator(':scope > wa-button[slot="trigger"]');
        await expect(trigger.locator('wa-icon')).toHaveAttribute('label', menu.label);
        await expect(trigger).toBeVisible();
        const box = await trigger.boundingBox();
        expect(box.width).toBeGreaterThan(0);
        expect(box.height).toBeGreaterThan(0);
        await expect(dropdown.locator(':scope > wa-dropdown-item')).toHaveText(menu.items);

        const watch = await watchChoices(page, server);
        const index = way === 'pointer' ? 0 : menu.items.length - 1;
        await choose(page, dropdown, index, way);
        // A keyboard choice reaches the item as a click, like a pointer's.
        expect(await watch.chosen()).toEqual([menu.items[index]]);
        await page.waitForTimeout(300);
        expect(watch.requests).toEqual([]);
        await harness.screenshot(way);
      });
    }
  }
});

test.describe('user menu', () => {
  for (const way of kWays) {
    test(`opens by ${way} with the user and four items`, async ({page, harness, server}) => {
      await harness.open('/dashboard');
      const dropdown = page.locator('wa-page [slot="header"] > wa-dropdown');
      const trigger = dropdown.locator(':scope > wa-button[slot="trigger"]');
      await expect(trigger.locator('wa-avatar')).toHaveAttribute('initials', 'T');
      const watch = await watchChoices(page, server);
      if (way === 'pointer') {
        await trigger.click();
      } else {
        await trigger.press('Enter');
      }
      await expect(dropdown).toHaveJSProperty('open', true);
      await expect(dropdown.locator('.user-menu-header strong')).toHaveText('Teyo Wallet');
      await expect(dropdown.locator('.user-menu-header span')).toHaveText('teyo1x9f...7k2m');
      const items = dropdown.locator(':scope > wa-dropdown-item');
      await expect(items).toHaveText(['Connections', 'Devices', 'Settings', 'Sign Out']);
      expect(await items.evaluateAll((els) => els.map((el) => el.getAttribute('value'))))
          .toEqual(['connections', 'devices', 'settings', 'logout']);
      for (let i = 0; i < 4; i++) {
        const box = await items.nth(i).boundingBox();
        expect(box.height).toBeGreaterThan(0);
        // One item per line.
        if (i > 0) expect(box.y).toBeGreaterThan((await items.nth(i - 1).boundingBox()).y);
        await expect(items.nth(i).locator('wa-icon[slot="icon"]')).toBeVisible();
      }
      await harness.screenshot('open');
      if (way === 'pointer') {
        await items.nth(1).click();
        await expect(dropdown).toHaveJSProperty('open', false);
        expect(await watch.chosen()).toEqual(['Devices']);
      } else {
        await page.keyboard.press('End');
        await expect(items.nth(3)).toBeFocused();
        await page.keyboard.press('Enter');
        await expect(dropdown).toHaveJSProperty('open', false);
        expect(await watch.chosen()).toEqual(['Sign Out']);
      }
      // The items carry values only: nothing is sent.
      await page.waitForTimeout(300);
      expect(watch.requests).toEqual([]);
    });
  }
});

test.describe('racing tab clicks', () => {
  // Two quick clicks: Tokens, then NFTs, with both answers held until both
  // requests are on their way, then let through in either order. Each answer
  // waits on the other's events, not on a time, so a slow machine sees the
  // same race.
  for (const tokensFirst of [false, true]) {
    const name = tokensFirst ? 'the earlier answer arrives first' : 'the earlier answer arrives last';
    test(`the later click wins when ${name}`, async ({page, harness}) => {
      await harness.open('/dashboard');
      await harness.mark();
      const signal = () => {
        let open;
        const p = new Promise((resolve) => { open = resolve; });
        return {p, open};
      };
      const nftsAsked = signal();
      const tokensAnswered = signal();
      const nftsAnswered = signal();
      const tokensSwapped = page.waitForResponse(/\/dashboard\?tab=tokens$/);
      await page.route(/\/dashboard\?tab=tokens$/, async (route) => {
        await nftsAsked.p;
        if (!tokensFirst) await nftsAnswered.p;
        await route.continue();
        tokensAnswered.open();
      });
      await page.route(/\/dashboard\?tab=nfts$/, async (route) => {
        nftsAsked.open();
        if (tokensFirst) {
          await tokensAnswered.p;
          await tokensSwapped;
        }
        await route.continue();
        nftsAnswered.open();
      });
      await navLink(page, 'tokens').click();
      await navLink(page, 'nfts').click();
      await Promise.all([tokensAnswered.p, nftsAnswered.p]);
      await harness.still();
      await expect(panelTitle(page)).toHaveText('NFTs');
      await expect(page).toHaveURL(/\/dashboard\?tab=nfts$/);
      await expect(page.locator('#dashboard-content')).toHaveCount(1);
      expect(await harness.isMarked()).toBe(true);
      // Back goes to the page before both clicks.
      await page.goBack();
      await expect(page).toHaveURL(/\/dashboard$/);
    });
  }
});

test.describe('layout', () => {
  test.use({viewport: {width: 1400, height: 1000}});

  test('avatars keep a square box', async ({page, harness}) => {
    for (const [path, selector, size] of [
      ['/dashboard?tab=activity', '#dashboard-content .content-grid article > wa-avatar', 36],
      ['/dashboard', '#dashboard-content .token-row wa-avatar', 40],
      ['/dashboard', '#dashboard-content .wa-grid > .wa-flank wa-avatar', 40],
      ['/dashboard', 'wa-page [slot="header"] wa-avatar', 32],
    ]) {
      await harness.open(path);
      const avatars = page.locator(selector);
      expect(await avatars.count()).toBeGreaterThan(0);
      for (const box of await avatars.evaluateAll((els) => els.map((el) => el.getBoundingClientRect().toJSON()))) {
        expect([Math.round(box.width), Math.round(box.height)]).toEqual([size, size]);
      }
    }
    await harness.open('/dashboard?tab=activity');
    for (const box of await page.locator('#dashboard-content .stat-card wa-avatar')
        .evaluateAll((els) => els.map((el) => el.getBoundingClientRect().toJSON()))) {
      expect(Math.round(box.width)).toBe(Math.round(box.height));
    }
  });

  test("an Activity row's items stand on one line", async ({page, harness}) => {
    await harness.open('/dashboard?tab=activity');
    const rows = page.locator('#dashboard-content .content-grid article');
    await expect(rows).toHaveCount(6);
    // A dropdown element lays out no box of its own: its trigger stands for it.
    const lines = await rows.evaluateAll((els) => els.map((row) => Array.from(row.children).map((c) =>
      (c.localName === 'wa-dropdown' ? c.querySelector('[slot="trigger"]') : c).getBoundingClientRect().toJSON())));
    expect(lines.map((boxes) => boxes.length)).toEqual([2, 3, 3, 3, 3, 3]);
    for (const boxes of lines) {
      for (let i = 1; i < boxes.length; i++) {
        // Side by side, left to right, and sharing a line.
        expect(boxes[i].left).toBeGreaterThanOrEqual(boxes[i - 1].right);
        expect(boxes[i].top).toBeLessThan(boxes[i - 1].bottom);
        expect(boxes[i].bottom).toBeGreaterThan(boxes[i - 1].top);
      }
    }
    // The action ends its row.
    const rowBoxes = await rows.evaluateAll((els) => els.map((el) => el.getBoundingClientRect().toJSON()));
    for (const [i, boxes] of lines.entries()) {
      if (boxes.length === 3) expect(Math.round(rowBoxes[i].right - boxes[2].right)).toBe(0);
    }
  });

  test('header actions keep their own width at the end of the header', async ({page, harness}) => {
    for (const tab of kTabs) {
      await harness.open(`/dashboard?tab=${tab.key}`);
      const flank = page.locator('#dashboard-content > header > .wa-flank');
      const header = await flank.boundingBox();
      const actions = await flank.locator(':scope > :last-child').boundingBox();
      const title = await flank.locator(':scope > :first-child').boundingBox();
      expect(Math.round(header.x + header.width - (actions.x + actions.width))).toBe(0);
      expect(actions.width).toBeLessThan(header.width / 2);
      expect(actions.x).toBeGreaterThan(title.x + title.width);
    }
    // The Activity Refresh button is one button, not half the header.
    await harness.open('/dashboard?tab=activity');
    const refresh = page.locator('#dashboard-content > header wa-button', {hasText: 'Refresh'});
    expect((await refresh.boundingBox()).width).toBeLessThan(200);
  });

  test('the portfolio chart stays beneath the header when the page scrolls', async ({page, harness}) => {
    await harness.open('/dashboard');
    const trigger = page.locator('wa-page [slot="header"] > wa-dropdown > [slot="trigger"]');
    const box = await trigger.boundingBox();
    const chart = await page.locator('#portfolio-chart svg').first().boundingBox();
    // Scroll the chart's drawing up under the header's user menu.
    await page.mouse.wheel(0, chart.y + chart.height / 2 - (box.y + box.height / 2));
    await page.waitForTimeout(300);
    const now = await trigger.boundingBox();
    const onTrigger = await page.evaluate(([x, y]) => {
      const menu = document.querySelector('wa-page [slot="header"] > wa-dropdown > [slot="trigger"]');
      for (let n = document.elementFromPoint(x, y); n; n = n.assignedSlot || n.parentNode || n.host) {
        if (n === menu) return true;
      }
      return false;
    }, [now.x + now.width / 2, now.y + now.height / 2]);
    expect(onTrigger).toBe(true);
    await trigger.click();
    await expect(page.locator('wa-page [slot="header"] > wa-dropdown')).toHaveJSProperty('open', true);
  });

  test('no page is wider than a phone screen', async ({page, harness}) => {
    await page.setViewportSize({width: 390, height: 844});
    for (const tab of kTabs) {
      await harness.open(`/dashboard?tab=${tab.key}`);
      expect(await page.evaluate(() => document.documentElement.scrollWidth)).toBeLessThanOrEqual(390);
      await harness.screenshot(`${tab.key}-390`);
    }
  });
});

// ---- keyboard only: no mouse at all ----

// The focused element, through shadow roots, as a short description.
function focusedElement(page) {
  return page.evaluate(() => {
    let a = document.activeElement;
    while (a && a.shadowRoot && a.shadowRoot.activeElement) a = a.shadowRoot.activeElement;
    return a;
  });
}

// Presses Tab (or Shift+Tab) until the element `selector` holds the focus
// (its own or inside its shadow root); fails after `max` presses.
async function tabTo(page, selector, {back = false, max = 80} = {}) {
  for (let i = 0; i < max; i++) {
    const there = await page.evaluate((sel) => {
      const target = document.querySelector(sel);
      let a = document.activeElement;
      if (!target || !a) return false;
      for (let n = a; n; n = n.assignedSlot || n.parentNode || n.host) if (n === target) return true;
      return false;
    }, selector);
    if (there) return;
    await page.keyboard.press(back ? 'Shift+Tab' : 'Tab');
  }
  throw new Error(`${selector} never took the focus by ${back ? 'Shift+Tab' : 'Tab'}`);
}

// The requests the page sends to the server from now on.
function watchRequests(page, server) {
  const requests = [];
  page.on('request', (req) => {
    if (req.url().startsWith(server.baseURL)) {
      requests.push({path: req.url().slice(server.baseURL.length), htmx: req.headers()['hx-request']});
    }
  });
  return requests;
}

test.describe('keyboard only', () => {
  test.use({viewport: {width: 1400, height: 1000}});

  test('each tab through the navigation: Enter swaps it in and the focus stays on the link',
      async ({page, harness, server}) => {
        await harness.open('/dashboard');
        await harness.mark();
        const requests = watchRequests(page, server);
        for (const key of ['transactions', 'tokens', 'nfts', 'activity', 'overview']) {
          const link = `a.nav-item[href="/dashboard?tab=${key}"]`;
          // Down the navigation by Tab, back up by Shift+Tab.
          await tabTo(page, link, {back: key === 'overview'});
          requests.length = 0;
          await page.keyboard.press('Enter');
          await expect(panelTitle(page)).toHaveText(kTabs.find((t) => t.key === key).title);
          await expect(page).toHaveURL(new RegExp(`/dashboard\\?tab=${key}$`));
          expect(requests).toContainEqual({path: `/dashboard?tab=${key}`, htmx: 'true'});
          await harness.still();
          await expect(page.locator(link)).toBeFocused();
          await harness.screenshot(`${key}-focused`);
        }
        expect(await harness.isMarked()).toBe(true);
      });

  test('on a phone each tab through the menu: Enter swaps it in, the menu closes, focus back on its button',
      async ({page, harness, server}) => {
        await page.setViewportSize({width: 390, height: 844});
        await harness.open('/dashboard');
        await harness.mark();
        const requests = watchRequests(page, server);
        for (const key of ['transactions', 'tokens', 'nfts', 'activity', 'overview']) {
          await tabTo(page, '[data-toggle-nav]');
          await page.keyboard.press('Enter');
          const link = `a.nav-item[href="/dashboard?tab=${key}"]`;
          await expect(page.locator(link).first()).toBeVisible();
          await tabTo(page, link);
          await harness.screenshot(`${key}-link-focused`);
          requests.length = 0;
          await page.keyboard.press('Enter');
          await expect(panelTitle(page)).toHaveText(kTabs.find((t) => t.key === key).title);
          expect(requests).toContainEqual({path: `/dashboard?tab=${key}`, htmx: 'true'});
          await expect(page.locator(link).first()).toBeHidden();
          await expect(page.locator('[data-toggle-nav]').first()).toBeFocused();
        }
        expect(await harness.isMarked()).toBe(true);
      });
});

for (const [name, viewport] of [['phone', {width: 390, height: 844}], ['desktop', {width: 1400, height: 1000}]]) {
  test.describe(`keyboard only, ${name}`, () => {
    test.use({viewport});

    for (const drawer of kDrawers) {
      test(`the ${drawer.action} drawer: opened, filled, closed by ${drawer.close} and by Escape, focus back on its opener`,
          async ({page, harness, server}) => {
            await harness.open('/dashboard');
            const requests = watchRequests(page, server);
            const el = page.locator(`#${drawer.id}`);
            const opener = `#dashboard-content [data-drawer-open="${drawer.action}"]`;
            for (const [how, key] of [['its button', 'Enter'], ['Escape', 'Space']]) {
              await tabTo(page, opener);
              await page.keyboard.press(key);
              await expect(el).toHaveJSProperty('open', true);
              await expect(el.locator('[part~="title"]')).toBeVisible();
              // Fill the drawer's first field of each kind as a user would.
              if (drawer.action === 'send') {
                await tabTo(page, '#send-drawer wa-input[label="Recipient Address"]');
                await page.keyboard.type('teyo1qqq');
                await expect(page.locator('#send-drawer wa-input[label="Recipient Address"]')).toHaveJSProperty('value', 'teyo1qqq');
              } else if (drawer.action === 'swap') {
                await tabTo(page, '#swap-from-amount');
                await page.keyboard.type('1.5');
                await expect(page.locator('#swap-from-amount')).toHaveJSProperty('value', '1.5');
              } else {
                await tabTo(page, '#receive-drawer wa-select');
                await page.keyboard.press('ArrowDown');
                await expect(page.locator('#receive-drawer wa-select')).toHaveJSProperty('open', true);
                await page.keyboard.press('Home');
                await page.keyboard.press('ArrowDown');
                await page.keyboard.press('Enter');
                await expect(page.locator('#receive-drawer wa-select')).toHaveJSProperty('value', 'ETH');
              }
              await harness.screenshot(`${drawer.action}-filled-${how}`);
              if (how === 'Escape') {
                await page.keyboard.press('Escape');
              } else {
                await tabTo(page, `#${drawer.id} .drawer-form > .wa-cluster > wa-button[variant="neutral"]`);
                await page.keyboard.press('Enter');
              }
              await expect(el).toHaveJSProperty('open', false);
              await expect(page.locator(opener)).toBeFocused();
            }
            // The drawers present forms only: nothing is sent.
            expect(requests).toEqual([]);
          });
    }

    for (const menu of kRowMenus) {
      test(`${menu.name}: its menu opens by Tab and Enter, an item is chosen by the arrows`,
          async ({page, harness, server}) => {
            await harness.open(`/dashboard?tab=${menu.tab}`);
            const dropdown = page.locator(menu.row).first().locator('wa-dropdown');
            const watch = await watchChoices(page, server);
            const trigger = await dropdown.locator(':scope > [slot="trigger"]').evaluate((el) => {
              el.dataset.road = 'trigger';
              return '[data-road="trigger"]';
            });
            await tabTo(page, trigger);
            await page.keyboard.press('Enter');
            await expect(dropdown).toHaveJSProperty('open', true);
            const items = dropdown.locator(':scope > wa-dropdown-item');
            await expect(items.first()).toBeFocused();
            await harness.screenshot('open');
            const last = menu.items.length - 1;
            for (let i = 0; i < last; i++) await page.keyboard.press('ArrowDown');
            await expect(items.nth(last)).toBeFocused();
            await page.keyboard.press('Enter');
            await expect(dropdown).toHaveJSProperty('open', false);
            expect(await watch.chosen()).toEqual([menu.items[last]]);
            // The choice reaches the item as a click; the items send nothing.
            await harness.still();
            expect(watch.requests).toEqual([]);
            await expect(page.locator(trigger)).toBeFocused();
          });
    }
  });
}

test.describe('every user', () => {
  test('an NFT card shows its actions while one of them has focus, and Tab reaches both', async ({page, harness}) => {
    await harness.open('/dashboard?tab=nfts');
    const actions = page.locator('.nft-card').first().locator('.nft-actions');
    await expect(actions).toHaveCSS('opacity', '0');
    await tabTo(page, '.nft-card:first-child .nft-actions wa-button:first-of-type');
    await expect(actions).toHaveCSS('opacity', '1');
    await page.keyboard.press('Tab');
    await expect(actions.locator('wa-button').nth(1)).toBeFocused();
    await expect(actions).toHaveCSS('opacity', '1');
    await harness.screenshot('focused');
    await page.keyboard.press('Tab');
    await expect(actions).toHaveCSS('opacity', '0');
  });

  test('on a screen without hover the NFT actions always show', async ({browser, server}) => {
    const context = await browser.newContext({hasTouch: true, isMobile: true, viewport: {width: 390, height: 844}});
    try {
      const page = await context.newPage();
      // The pinned libraries from the harness's routes are not in this context: judge the style only.
      await page.route(/^(?!http:\/\/localhost)/, (route) => route.abort());
      await page.goto(`${server.baseURL}/dashboard?tab=nfts`);
      expect(await page.evaluate(() => matchMedia('(hover: none)').matches)).toBe(true);
      await expect(page.locator('.nft-actions').first()).toHaveCSS('opacity', '1');
    } finally {
      await context.close();
    }
  });

  for (const scheme of ['wa-dark', 'wa-light']) {
    test(`the receive drawer's QR code scans back to the address in ${scheme}`, async ({page, harness}) => {
      await harness.open('/dashboard');
      await page.evaluate((cls) => {
        document.documentElement.classList.remove('wa-dark', 'wa-light', 'wa-theme-dark');
        document.documentElement.classList.add(cls);
      }, scheme);
      await page.locator('#dashboard-content [data-drawer-open="receive"]').click();
      const code = page.locator('#receive-drawer wa-qr-code');
      await expect(code).toBeVisible();
      await harness.still();
      expect(await decodeQR(code)).toBe('teyo1x9f4h2k8m3n5p7q2r4s6t8v0w3x5y7z9a1b3c5d7k2m');
      // Dark modules on light, with at least four modules of light around them.
      const look = await code.evaluate((el) => {
        const canvas = el.shadowRoot.querySelector('canvas');
        const style = getComputedStyle(el);
        return {padding: parseFloat(style.paddingTop), background: style.backgroundColor, color: style.color,
          canvas: canvas.getBoundingClientRect().width};
      });
      expect(look.background).toBe('rgb(255, 255, 255)');
      expect(look.color).toBe('rgb(0, 0, 0)');
      // The address makes a code of at most 41 modules.
      expect(look.padding).toBeGreaterThanOrEqual(4 * look.canvas / 41);
      await harness.screenshot(`qr-${scheme}`);
    });
  }

  test("the NFT collection select and the send drawer's recipient are cleared by a click", async ({page, harness}) => {
    await harness.open('/dashboard?tab=nfts');
    const select = page.locator('#dashboard-content wa-select[placeholder="All Collections"]');
    await select.click();
    await select.locator('wa-option[value="bayc"]').click();
    await expect.poll(() => select.evaluate((el) => el.value || '')).toBe('bayc');
    // The longest value and the sort order's show whole.
    for (const field of [select, page.locator('#dashboard-content wa-select[placeholder="Sort by"]')]) {
      const input = field.locator('[part~="display-input"]');
      expect(await input.evaluate((el) => el.value.length > 0 && el.scrollWidth <= el.clientWidth)).toBe(true);
    }
    await select.locator('[part~="clear-button"]').click();
    await expect.poll(() => select.evaluate((el) => el.value || '')).toBe('');
    await expect(select.locator('[part~="display-input"]')).toHaveValue('');

    await harness.open('/dashboard');
    await page.locator('#dashboard-content [data-drawer-open="send"]').click();
    const recipient = page.locator('#send-drawer wa-input[label="Recipient Address"]');
    await recipient.locator('input').fill('teyo1k4m9p3q');
    await expect(recipient).toHaveJSProperty('value', 'teyo1k4m9p3q');
    const clear = recipient.locator('[part~="clear-button"]');
    await expect(clear).toBeVisible();
    await clear.click();
    await expect(recipient).toHaveJSProperty('value', '');
  });

  test('the swap callout shows the warning icon of the release', async ({page, harness}) => {
    await harness.open('/dashboard');
    await page.locator('#dashboard-content [data-drawer-open="swap"]').click();
    const icon = page.locator('#swap-drawer wa-callout wa-icon[slot="icon"]');
    await expect(icon).toHaveAttribute('name', 'triangle-exclamation');
    await expect(icon.locator('svg')).toBeVisible();
    expect(harness.standInIcons).not.toContain('solid/triangle-exclamation');
  });

  for (const width of [768, 1024]) {
    test(`the Tokens tab fits ${width}px with every row's buttons`, async ({page, harness}) => {
      await page.setViewportSize({width, height: 900});
      await harness.open('/dashboard?tab=tokens');
      expect(await page.evaluate(() => document.documentElement.scrollWidth)).toBeLessThanOrEqual(width);
      const card = await page.locator('#dashboard-content .tokens-table').evaluate((el) =>
        el.closest('wa-card').getBoundingClientRect().toJSON());
      for (const box of await page.locator('#dashboard-content .table-actions > *').evaluateAll((els) =>
        els.map((el) => (el.localName === 'wa-dropdown' ? el.querySelector('[slot="trigger"]') : el))
            .filter((el) => el.localName === 'wa-button').map((el) => el.getBoundingClientRect().toJSON()))) {
        expect(box.right).toBeLessThanOrEqual(card.right);
        expect(box.width).toBeGreaterThan(20);
      }
      await harness.screenshot(`tokens-${width}`);
    });
  }
});

test.describe('a tab that cannot be loaded', () => {
  const kFailures = [
    {name: 'an error status', answer: (route) => route.fulfill({status: 500, body: 'Internal error'})},
    {name: 'a network failure', answer: (route) => route.abort('failed')},
  ];
  for (const failure of kFailures) {
    test(`says so after ${failure.name}, keeps the content and the address, and the next try loads`,
        async ({page, harness}) => {
          harness.expectRequestFailure(/\/dashboard\?tab=tokens$/);
          harness.expectConsoleError(/./, {optional: true});
          await harness.open('/dashboard');
          await harness.mark();
          await page.route(/\/dashboard\?tab=tokens$/, failure.answer);
          await navLink(page, 'tokens').click();
          const notice = page.locator('#dashboard-content > [role="alert"]');
          await expect(notice).toHaveText("Couldn't load Tokens. Check your connection and try again.");
          await expect(notice).toBeVisible();
          await expect(panelTitle(page)).toHaveText('Overview');
          await expect(page).toHaveURL(/\/dashboard$/);
          await expect(page.locator('#dashboard-content')).toHaveCount(1);
          await harness.screenshot('refused');
          await page.unroute(/\/dashboard\?tab=tokens$/);
          await navLink(page, 'tokens').click();
          await expect(panelTitle(page)).toHaveText('Tokens');
          await expect(notice).toHaveCount(0);
          expect(await harness.isMarked()).toBe(true);
        });
  }
});

test.describe('the Overview at every width', () => {
  for (const width of [390, 1024, 1280, 1400, 1920]) {
    test(`at ${width}px the recent transactions fit their card and no pair breaks`, async ({page, harness}) => {
      await page.setViewportSize({width, height: 900});
      await harness.open('/dashboard');
      const table = page.locator('#dashboard-content .tx-table');
      const fit = await table.evaluate((el) => ({
        table: el.getBoundingClientRect().right, scroll: el.scrollWidth - el.clientWidth,
        card: el.closest('wa-card').getBoundingClientRect().right,
      }));
      expect(fit.scroll).toBeLessThanOrEqual(0);
      expect(fit.table).toBeLessThanOrEqual(fit.card);
      // "ETH -> USDC" and "-> 1,172.50 USDC" each on one line.
      for (const text of ['ETH -> USDC', '-> 1,172.50 USDC']) {
        const lines = await table.getByText(text, {exact: true}).evaluate((el) => {
          const range = document.createRange();
          range.selectNodeContents(el);
          return new Set([...range.getClientRects()].map((r) => Math.round(r.top))).size;
        });
        expect(lines, `"${text}" breaks`).toBe(1);
      }
      // Every copy button stays inside the card.
      for (const box of await table.locator('wa-copy-button').evaluateAll((els) => els.map((el) => el.getBoundingClientRect().toJSON()))) {
        expect(box.right).toBeLessThanOrEqual(fit.card);
        expect(box.width).toBeGreaterThan(0);
      }
      expect(await page.evaluate(() => document.documentElement.scrollWidth)).toBeLessThanOrEqual(width);
    });
  }
});

test('the shown page number of the history reads at 4.5:1 on its fill', async ({page, harness}) => {
  await harness.open('/dashboard?tab=transactions');
  const shown = page.locator('.page-btn.active');
  await expect(shown).toHaveAttribute('aria-current', 'page');
  expect(await contrastOf(shown)).toBeGreaterThanOrEqual(4.5);
});

for (const width of [390, 768, 1024, 1400]) {
  test(`at ${width}px every stat card figure stands on one line inside its card`, async ({page, harness}) => {
    await page.setViewportSize({width, height: 900});
    for (const tab of kTabs) {
      await harness.open(`/dashboard?tab=${tab.key}`);
      const figures = await page.locator('#dashboard-content .stat-card :is(.wa-heading-2xl, .wa-heading-l)')
          .evaluateAll((els) => els.map((el) => {
            const range = document.createRange();
            range.selectNodeContents(el);
            const lines = new Set([...range.getClientRects()].filter((r) => r.width > 0).map((r) => Math.round(r.top)));
            const card = el.closest('wa-card').getBoundingClientRect();
            const box = el.getBoundingClientRect();
            return {text: el.textContent.trim(), lines: lines.size, inside: box.right <= card.right + 0.5};
          }));
      expect(figures.length, tab.key).toBeGreaterThan(0);
      for (const f of figures) {
        expect(f.lines, `"${f.text}" on ${tab.key} at ${width}`).toBeLessThanOrEqual(1);
        expect(f.inside, `"${f.text}" on ${tab.key} at ${width}`).toBe(true);
      }
    }
  });
}

test.describe('names a screen reader reads', () => {
  // The (role, name) pairs of Chromium's own accessibility tree, which
  // follows labels into the library's shadow roots as a screen reader does.
  async function accessibleNames(page) {
    const cdp = await page.context().newCDPSession(page);
    try {
      const {nodes} = await cdp.send('Accessibility.getFullAXTree');
      return nodes.filter((n) => !n.ignored && n.role && n.name).map((n) => ({role: n.role.value, name: n.name.value}));
    } finally {
      await cdp.detach();
    }
  }
  // [address, a drawer to open first, [role, name] pairs]
  const kNames = [
    ['/dashboard', null, [['radiogroup', 'Time range'],
      ['image', 'Portfolio value over time by token: ETH, TYO, USDC, AVAX'], ['button', 'Copy hash']]],
    ['/dashboard?tab=activity', null, [['image', 'Market cap: BTC 45,000, ETH 28,000, TYO 8,500, SOL 12,000, ' +
      'AVAX 6,000, USDC 15,000, USDT 18,000, UNI 4,500, AAVE 3,200, LINK 5,800']]],
    ['/dashboard?tab=transactions', null, [['combobox', 'Transactions per page'], ['button', 'Previous page'],
      ['button', 'Next page'], ['Date', 'From date'], ['Date', 'To date'], ['image', 'TYO'], ['image', 'USDC'],
      ['button', 'Copy hash'], ['button', 'Explorer']]],
    ['/dashboard', 'receive', [['button', 'Copy address']]],
    ['/dashboard', 'swap', [['radiogroup', 'Slippage Tolerance'], ['button', 'Swap direction']]],
  ];
  for (const [address, drawer, pairs] of kNames) {
    test(`${address}${drawer ? ` with the ${drawer} drawer` : ''}: ${pairs.map(([, n]) => `"${n.slice(0, 24)}"`).join(', ')}`,
        async ({page, harness}) => {
          await harness.open(address);
          if (drawer) {
            await page.locator(`#dashboard-content [data-drawer-open="${drawer}"]`).click();
            await expect(page.locator(`#${drawer}-drawer [part~="dialog"]`)).toBeVisible();
            // The settings fold open to show what they hold.
            const details = page.locator(`#${drawer}-drawer wa-details`);
            for (let i = 0; i < await details.count(); i++) {
              await details.nth(i).locator('[part~="header"]').click();
              await expect(details.nth(i)).toHaveJSProperty('open', true);
            }
          }
          await harness.still();
          const names = await accessibleNames(page);
          for (const [role, name] of pairs) expect(names).toContainEqual({role, name});
        });
  }

  // Every focus stop Tab finds, through a tab or an open drawer (its settings
  // folded open), as Chromium names it.
  for (const state of [...kTabs.map((t) => t.key), ...kDrawers.map((d) => `${d.action} drawer`)]) {
    test(`every focus stop on ${state} has a name`, async ({page, harness}) => {
      const drawer = kDrawers.find((d) => state === `${d.action} drawer`);
      await harness.open(drawer ? '/dashboard' : `/dashboard?tab=${state}`);
      if (drawer) {
        await page.locator(`#dashboard-content [data-drawer-open="${drawer.action}"]`).click();
        await expect(page.locator(`#${drawer.id} [part~="dialog"]`)).toBeVisible();
        const details = page.locator(`#${drawer.id} wa-details`);
        for (let i = 0; i < await details.count(); i++) {
          await details.nth(i).locator('[part~="header"]').click();
          await expect(details.nth(i)).toHaveJSProperty('open', true);
        }
      }
      await harness.still();
      const cdp = await page.context().newCDPSession(page);
      const stops = [];
      let outside = 0;
      for (let i = 0; i < 150; i++) {
        await page.keyboard.press('Tab');
        const {nodes} = await cdp.send('Accessibility.getFullAXTree');
        const focused = nodes.filter((n) => n.role && n.role.value !== 'RootWebArea' &&
            (n.properties || []).some((p) => p.name === 'focused' && p.value.value)).pop();
        // Past the last stop the focus leaves the page once, then comes round again.
        if (!focused) {
          if (++outside > 2) break;
          continue;
        }
        const stop = {role: focused.role.value, name: focused.name ? focused.name.value.trim() : '', id: focused.nodeId};
        if (stops.length && stop.id === stops[0].id) break;  // round again
        stops.push(stop);
      }
      await cdp.detach();
      expect(stops.length).toBeGreaterThan(3);
      expect(stops.filter((s) => !s.name).map((s) => s.role)).toEqual([]);
    });
  }

  test('the labels the layout already shows stay out of sight', async ({page, harness}) => {
    await harness.open('/dashboard?tab=transactions');
    for (const el of await page.locator('.label-hidden').all()) {
      const box = await el.evaluate((e) => e.shadowRoot.querySelector('[part~="form-control-label"]').getBoundingClientRect().toJSON());
      expect(box.width * box.height).toBeLessThanOrEqual(1);
    }
  });

  test('an avatar beside its name is hidden, and no avatar is left unnamed', async ({page, harness}) => {
    for (const address of ['/dashboard', '/dashboard?tab=transactions', '/dashboard?tab=tokens', '/dashboard?tab=activity']) {
      await harness.open(address);
      const unnamed = await page.locator('#dashboard-content wa-avatar, body > wa-drawer wa-avatar').evaluateAll((els) =>
        els.filter((el) => el.getAttribute('aria-hidden') !== 'true' && !el.getAttribute('label') && !el.querySelector('[slot="icon"]'))
            .map((el) => el.outerHTML.slice(0, 80)));
      expect(unnamed, address).toEqual([]);
    }
  });
});

// Every width a screen may have, 360 to 1920 px, for each tab: the document
// no wider than the window, and nothing inside the content wider than its card.
for (const tab of kTabs) {
  test(`the ${tab.key} tab fits every width from 360 to 1920px`, async ({page, harness}) => {
    await page.setViewportSize({width: 360, height: 900});
    await harness.open(`/dashboard?tab=${tab.key}`);
    const faults = [];
    for (let width = 360; width <= 1920; width += 40) {
      await page.setViewportSize({width, height: 900});
      await page.waitForFunction((w) => window.innerWidth === w, width);
      // The library's elements lay out again on the frames after a resize.
      await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
      const found = await page.evaluate(() => {
        const out = [];
        const doc = document.documentElement;
        if (doc.scrollWidth > doc.clientWidth) out.push(`document ${doc.scrollWidth}px`);
        for (const card of document.querySelectorAll('#dashboard-content wa-card')) {
          const edge = card.getBoundingClientRect().right + 0.5;
          for (const el of card.querySelectorAll('*')) {
            const r = el.getBoundingClientRect();
            if (r.width > 0 && r.right > edge && el.checkVisibility()) {
              out.push(`${el.localName}.${el.className} ends at ${Math.round(r.right)}, its card at ${Math.round(edge)}`);
              break;
            }
          }
        }
        return out;
      });
      for (const f of found) faults.push(`${width}px: ${f}`);
    }
    expect(faults).toEqual([]);
  });
}

for (const drawer of kDrawers) {
  test(`the ${drawer.action} drawer fits every width from 360 to 1920px`, async ({page, harness}) => {
    await page.setViewportSize({width: 360, height: 800});
    await harness.open('/dashboard');
    await page.locator(`#dashboard-content [data-drawer-open="${drawer.action}"]`).click();
    await expect(page.locator(`#${drawer.id} [part~="dialog"]`)).toBeVisible();
    // What lies outside the drawer's panel, once it has slid into place.
    const outside = (id) => {
      const out = [];
      const box = document.getElementById(id).shadowRoot.querySelector('[part~="dialog"]').getBoundingClientRect();
      if (box.left < -0.5 || box.right > window.innerWidth + 0.5) {
        out.push(`the drawer spans ${Math.round(box.left)}..${Math.round(box.right)}`);
      }
      for (const el of document.querySelectorAll(`#${id} .drawer-form *`)) {
        const r = el.getBoundingClientRect();
        if (r.width > 0 && r.right > box.right + 0.5 && el.checkVisibility()) {
          out.push(`${el.localName}.${el.className} ends at ${Math.round(r.right)}, the drawer at ${Math.round(box.right)}`);
          break;
        }
      }
      return out;
    };
    for (let width = 360; width <= 1920; width += 80) {
      await page.setViewportSize({width, height: 800});
      await expect.poll(() => page.evaluate(outside, drawer.id), {message: `at ${width}px`}).toEqual([]);
    }
  });
}

// The dashboard's own text whose computed colour reads under 4.5:1 (3:1 when
// large) on the backgrounds beneath it, composited as painted (a gradient at
// its worst stop). Text the library's elements lay out (a wa-* parent) is
// theirs and left to axe-core.
function lowContrastText(roots) {
  const {backgrounds, worst} = window.__contrast;
  const out = [];
  for (const root of roots.flatMap((sel) => [...document.querySelectorAll(sel)])) {
    for (const el of [root, ...root.querySelectorAll('*')]) {
      if (el.localName.startsWith('wa-') || el.closest('[aria-hidden="true"]') || !el.checkVisibility({checkOpacity: true})) continue;
      if (![...el.childNodes].some((n) => n.nodeType === Node.TEXT_NODE && n.textContent.trim())) continue;
      const ratio = worst(el);
      if (ratio === null) continue;  // on a picture, whose colours are not known
      const s = getComputedStyle(el);
      const size = parseFloat(s.fontSize);
      const large = size >= 24 || (size >= 18.66 && Number(s.fontWeight) >= 700);
      if (ratio >= (large ? 3 : 4.5)) continue;
      const under = backgrounds(el).map(({r, g, b}) => `rgb(${[r, g, b].map(Math.round)})`).join(' | ');
      out.push(`"${el.textContent.trim().slice(0, 30)}" ${ratio.toFixed(2)}:1 (${s.color} on ${under})`);
    }
  }
  return out;
}

for (const scheme of ['wa-dark', 'wa-light']) {
  test.describe(`text contrast in ${scheme}`, () => {
    test.use({viewport: {width: 1400, height: 1000}});
    const kStates = [...kTabs.map((t) => [t.key, null]), ...kDrawers.map((d) => [`${d.action} drawer`, d])];
    for (const [name, drawer] of kStates) {
      test(`${name}: the dashboard's own text reads at 4.5:1`, async ({page, harness}) => {
        await harness.open(drawer ? '/dashboard' : `/dashboard?tab=${name}`);
        await page.evaluate((cls) => {
          document.documentElement.classList.remove('wa-dark', 'wa-light', 'wa-theme-dark');
          document.documentElement.classList.add(cls);
        }, scheme);
        if (drawer) {
          await page.locator(`#dashboard-content [data-drawer-open="${drawer.action}"]`).click();
          await expect(page.locator(`#${drawer.id} [part~="dialog"]`)).toBeVisible();
        }
        await installContrast(page);
        // Colours settle once their transitions end.
        await expect.poll(() => page.evaluate(lowContrastText, drawer ? [`#${drawer.id}`] : ['#dashboard-content']))
            .toEqual([]);
      });
    }
  });
}
