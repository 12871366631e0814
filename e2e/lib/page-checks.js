'use strict';
// What the harness checks inside a page, as functions that run in the browser
// (page.evaluate). Each returns a list of problems, one line per element, that
// name the element so that the failing test says what to mend.

// The undefined wa-* elements of the document: a tag the pinned package lacks,
// or one it never loaded.
function undefinedWaElements() {
  const describe = (el) => {
    const id = el.id ? `#${el.id}` : '';
    const text = (el.textContent || '').trim().replace(/\s+/g, ' ').slice(0, 40);
    return `<${el.localName}${id}>${text ? ` "${text}"` : ''}`;
  };
  const out = [];
  const seen = new Map();
  for (const el of document.querySelectorAll('*')) {
    if (!el.localName.startsWith('wa-') || customElements.get(el.localName)) continue;
    seen.set(el.localName, (seen.get(el.localName) || 0) + 1);
    if (seen.get(el.localName) <= 3) out.push(`undefined element ${describe(el)}`);
  }
  for (const [tag, n] of seen) if (n > 3) out.push(`... and ${n - 3} more undefined <${tag}>`);
  return out;
}

// Every visible interactive control: it has a box, a real pointer at its
// centre lands on it, and it can take keyboard focus. Content given to a slot
// that its Web Awesome element does not have is never shown, so it counts too.
function controlProblems() {
  const kControls = [
    'button', 'a[href]', '[role="button"]', '[role="menuitem"]', '[role="tab"]', '[role="switch"]',
    'wa-button', 'wa-copy-button', 'wa-switch', 'wa-checkbox', 'wa-radio', 'wa-tab', 'wa-dropdown-item',
    'wa-dropdown > [slot="trigger"]', 'wa-input', 'wa-select', 'wa-textarea', 'wa-number-input',
  ].join(',');
  const kAdornments = ':is(wa-input, wa-select, wa-textarea, wa-number-input, wa-button) > :is([slot="start"], [slot="end"])';

  const describe = (el) => {
    let s = el.localName;
    if (el.id) s += `#${el.id}`;
    for (const a of ['role', 'slot', 'name', 'value', 'href', 'hx-get', 'hx-post', 'panel', 'class']) {
      const v = el.getAttribute(a);
      if (a === 'role' && el.localName.startsWith('wa-')) continue;  // the element's own
      if (v !== null) s += `[${a}="${v.length > 40 ? `${v.slice(0, 40)}...` : v}"]`;
    }
    const label = (el.getAttribute('aria-label') || el.getAttribute('label') ||
                   el.querySelector('[label]')?.getAttribute('label') || el.textContent || '')
                      .trim().replace(/\s+/g, ' ').slice(0, 40);
    return `<${s}>${label ? ` "${label}"` : ''}`;
  };
  const deepActive = () => {
    let a = document.activeElement;
    while (a && a.shadowRoot && a.shadowRoot.activeElement) a = a.shadowRoot.activeElement;
    return a;
  };
  // Whether `inner` sits inside `outer`, across shadow roots and slots.
  const within = (inner, outer) => {
    for (let n = inner; n; n = n.assignedSlot || n.parentNode || n.host) if (n === outer) return true;
    return false;
  };
  const isDisabled = (el) => el.matches(':disabled') || el.hasAttribute('disabled') ||
                             el.getAttribute('aria-disabled') === 'true';
  const openPopup = (el) => el.closest('wa-dropdown[open], wa-tooltip, wa-popover[open], wa-popup[active]');
  // Open modal dialogs, in the document or inside a component (a dialog, a
  // drawer, the page's navigation drawer on a narrow screen).
  const modals = [];
  const findModals = (root) => {
    for (const n of root.querySelectorAll('*')) {
      if (n.localName === 'dialog' && n.matches(':modal')) modals.push(n);
      if (n.shadowRoot) findModals(n.shadowRoot);
    }
  };
  findModals(document);

  const out = [];
  const visible = [];
  const adornments = [...document.querySelectorAll(kAdornments)].filter((el) => el.assignedSlot);
  for (const el of new Set([...document.querySelectorAll(kControls), ...adornments])) {
    if (!el.checkVisibility({checkOpacity: true, checkVisibilityCSS: true})) continue;
    // Behind an open modal dialog the page is inert; only the top one counts.
    if (modals.length && !within(el, modals[modals.length - 1])) continue;
    // A dropdown's items count while its menu is open.
    if (el.localName === 'wa-dropdown-item' && !el.closest('wa-dropdown')?.open) continue;
    visible.push(el);
  }
  for (const el of document.querySelectorAll('[slot]')) {
    const host = el.parentElement;
    if (!host || !host.localName.startsWith('wa-') || !customElements.get(host.localName) || !host.shadowRoot) continue;
    if (!el.assignedSlot && host.checkVisibility()) {
      out.push(`${describe(el)} is never shown: <${host.localName}> has no slot "${el.getAttribute('slot')}"`);
    }
  }

  const centre = (el) => {
    const r = el.getClientRects()[0] || el.getBoundingClientRect();
    return {r, x: r.left + r.width / 2, y: r.top + r.height / 2};
  };
  const reaches = (el, hit) => hit && (within(hit, el) || (el.matches(kAdornments) && within(el, hit)));
  const scroll = [window.scrollX, window.scrollY];
  for (const el of visible) {
    const {r: rect} = centre(el);
    if (rect.width < 1 || rect.height < 1) {
      out.push(`${describe(el)} has no box (${Math.round(rect.width)}x${Math.round(rect.height)})`);
      continue;
    }
    if (isDisabled(el)) continue;
    let {x, y} = centre(el);
    let hit = document.elementFromPoint(x, y);
    if (!reaches(el, hit)) {
      // Out of view, or scrolled under a sticky header: where a user would scroll it.
      el.scrollIntoView({block: 'center', inline: 'center'});
      ({x, y} = centre(el));
      hit = document.elementFromPoint(x, y);
    }
    if (reaches(el, hit)) continue;
    if (!hit) {
      out.push(`${describe(el)} lies outside the page, where no pointer reaches (centre ${Math.round(x)},${Math.round(y)})`);
    } else if (!within(el, hit)) {
      if (!openPopup(hit) || openPopup(el)) {
        out.push(`${describe(el)} cannot be clicked: a pointer at its centre lands on ${describe(hit)}`);
      }
    } else {
      // The pointer passes through it to what lies beneath.
      out.push(`${describe(el)} cannot be clicked: a pointer at its centre passes through to ${describe(hit)}`);
    }
  }
  window.scrollTo(scroll[0], scroll[1]);

  // Keyboard focus last: focusing can open a tooltip over other controls.
  const before = document.activeElement;
  // A control's focus may sit on its host or on a part inside its shadow root.
  const kFocusable = 'button, a[href], input, select, textarea, [tabindex]';
  const focusTargets = (el) => {
    const inner = [];
    const walk = (root) => {
      for (const n of root.querySelectorAll('*')) {
        if (n.matches(kFocusable) && n.tabIndex >= 0 && !n.matches(':disabled')) inner.push(n);
        if (n.shadowRoot) walk(n.shadowRoot);
      }
    };
    if (el.shadowRoot) walk(el.shadowRoot);
    return [el, ...inner.slice(0, 1)];
  };
  for (const el of visible) {
    if (isDisabled(el) || el.matches(kAdornments)) continue;
    const focused = focusTargets(el).some((target) => {
      target.focus({preventScroll: true, focusVisible: false});
      const active = deepActive();
      return active && within(active, el);
    });
    if (!focused) out.push(`${describe(el)} cannot take keyboard focus`);
  }
  if (before && before !== document.body && before.focus) before.focus({preventScroll: true});
  else if (document.activeElement && document.activeElement.blur) document.activeElement.blur();
  window.scrollTo(scroll[0], scroll[1]);
  return out;
}

// Whether the page is still: every component it holds is defined, no htmx
// request is marked and no view transition runs. Runs in the page.
function stillPage(tags) {
  if ([...document.querySelectorAll(':not(:defined)')].some((el) => tags.includes(el.localName))) return false;
  if (document.querySelector('.htmx-request')) return false;
  return !document.documentElement.matches(':active-view-transition');
}

module.exports = {undefinedWaElements, controlProblems, stillPage};
