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

// What the checks below share, handed to each as `lib` (see inPage).
const kShared = {
  // A short name of an element for a problem line: tag, id, the attributes
  // that tell it apart, and its label or text.
  describe(el) {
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
  },
  // Whether `inner` sits inside `outer`, across shadow roots and slots.
  within(inner, outer) {
    for (let n = inner; n; n = n.assignedSlot || n.parentNode || n.host) if (n === outer) return true;
    return false;
  },
  deepActive() {
    let a = document.activeElement;
    while (a && a.shadowRoot && a.shadowRoot.activeElement) a = a.shadowRoot.activeElement;
    return a;
  },
  // Open modal dialogs, in the document or inside a component (a dialog, a
  // drawer, the page's navigation drawer on a narrow screen), outermost first.
  openModals() {
    const modals = [];
    const find = (root) => {
      for (const n of root.querySelectorAll('*')) {
        if (n.localName === 'dialog' && n.matches(':modal')) modals.push(n);
        if (n.shadowRoot) find(n.shadowRoot);
      }
    };
    find(document);
    return modals;
  },
};

// A check as page.evaluate takes it: the function, called with the shared helpers.
function inPage(check) {
  const lib = Object.entries(kShared).map(([name, fn]) => `${name}: ${fn.toString().replace(/^[a-zA-Z]+\(/, 'function (')}`);
  return `(${check})({${lib.join(', ')}})`;
}

// Every visible interactive control: it has a box, a real pointer at its
// centre lands on it, and it can take keyboard focus. Content given to a slot
// that its Web Awesome element does not have is never shown, so it counts too.
function controlProblems({describe, within, deepActive, openModals}) {
  const kControls = [
    'button', 'a[href]', '[role="button"]', '[role="menuitem"]', '[role="tab"]', '[role="switch"]',
    'wa-button', 'wa-copy-button', 'wa-switch', 'wa-checkbox', 'wa-radio', 'wa-tab', 'wa-dropdown-item',
    'wa-dropdown > [slot="trigger"]', 'wa-input', 'wa-select', 'wa-textarea', 'wa-number-input',
  ].join(',');
  const kAdornments = ':is(wa-input, wa-select, wa-textarea, wa-number-input, wa-button) > :is([slot="start"], [slot="end"])';

  const isDisabled = (el) => el.matches(':disabled') || el.hasAttribute('disabled') ||
                             el.getAttribute('aria-disabled') === 'true';
  const openPopup = (el) => el.closest('wa-dropdown[open], wa-tooltip, wa-popover[open], wa-popup[active]');
  const modals = openModals();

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

// Installed in every page before its own scripts run (an init script): each
// element's pointer listeners, with the address of the script that added
// each one, so that the page's own can be told from the libraries'.
function recordPointerListeners() {
  if (window.__tarnelPointerListeners) return;
  const kTypes = new Set(['click', 'dblclick', 'auxclick', 'pointerdown', 'pointerup', 'mousedown', 'mouseup']);
  const records = new WeakMap();
  Object.defineProperty(window, '__tarnelPointerListeners', {value: records});
  const capture = (options) => (typeof options === 'boolean' ? options : Boolean(options && options.capture));
  // The address of the script that called the wrapper whose stack this is:
  // the frame below it, "    at f (https://host/path:line:col)".
  const callerUrl = (stack) => {
    const caller = String(stack).split('\n')[2] || '';
    return (/((?:https?|file):\/\/[^\s()]+?)(?::\d+){1,2}\)?\s*$/.exec(caller) || [])[1] || '';
  };
  const note = (el, type, listener, c, url) => {
    const list = records.get(el) || [];
    records.set(el, list);
    if (!list.some((r) => r.type === type && r.listener === listener && r.capture === c)) {
      list.push({type, listener, capture: c, url});
    }
  };
  const proto = EventTarget.prototype;
  const add = proto.addEventListener;
  const remove = proto.removeEventListener;
  proto.addEventListener = function addEventListener(type, listener, options) {
    if (listener && kTypes.has(type) && this instanceof Element) {
      note(this, type, listener, capture(options), callerUrl(new Error().stack));
    }
    return add.call(this, type, listener, options);
  };
  // A handler a script sets as a property (el.onclick = f) counts the same way.
  for (const type of kTypes) {
    const own = Object.getOwnPropertyDescriptor(HTMLElement.prototype, `on${type}`);
    if (!own || !own.set) continue;
    Object.defineProperty(HTMLElement.prototype, `on${type}`, {
      ...own,
      set(handler) {
        const list = records.get(this);
        if (list) list.splice(0, list.length, ...list.filter((r) => r.capture !== 'property' || r.type !== type));
        if (typeof handler === 'function') note(this, type, handler, 'property', callerUrl(new Error().stack));
        own.set.call(this, handler);
      },
    });
  }
  proto.removeEventListener = function removeEventListener(type, listener, options) {
    const list = this instanceof Element && records.get(this);
    if (list) {
      const c = capture(options);
      const i = list.findIndex((r) => r.type === type && r.listener === listener && r.capture === c);
      if (i >= 0) list.splice(i, 1);
    }
    return remove.call(this, type, listener, options);
  };
}

// Every visible element a pointer can act on (a computed pointer cursor, or a
// pointer listener that the page's own scripts or markup added: htmx's and
// Web Awesome's come from their own addresses) that the keyboard reaches: it,
// or a control around it, takes focus by Tab (or by arrows in a group whose
// one item does) and has a role a screen reader announces as something to
// act on. A label counts through its control, and an element holding such
// controls through them (a list that handles its rows' clicks).
function pointerOnlyProblems({describe, within, deepActive, openModals}) {
  const kActionable = new Set(['button', 'link', 'checkbox', 'radio', 'switch', 'tab', 'menuitem', 'menuitemcheckbox',
                               'menuitemradio', 'option', 'combobox', 'slider', 'spinbutton', 'textbox', 'searchbox',
                               'treeitem', 'listbox', 'gridcell']);
  const kRoving = new Set(['radio', 'tab', 'menuitem', 'menuitemcheckbox', 'menuitemradio', 'option', 'treeitem', 'gridcell']);
  const kGroups = '[role~="radiogroup"], [role~="tablist"], [role~="menu"], [role~="menubar"], [role~="listbox"], ' +
                  '[role~="tree"], [role~="grid"], [role~="group"], [role~="toolbar"]';
  const kHandlers = ['onclick', 'ondblclick', 'onauxclick', 'onpointerdown', 'onpointerup', 'onmousedown', 'onmouseup'];
  const records = window.__tarnelPointerListeners || new WeakMap();
  const flatParent = (n) => n.assignedSlot || n.parentElement || n.parentNode?.host || null;
  const cursors = new Map();
  const cursorOf = (el) => {
    if (!cursors.has(el)) cursors.set(el, getComputedStyle(el).cursor);
    return cursors.get(el);
  };
  const implicitRole = (el) => {
    switch (el.localName) {
      case 'a': case 'area': return el.hasAttribute('href') ? 'link' : '';
      case 'button': case 'summary': return 'button';
      case 'select': return el.multiple || el.size > 1 ? 'listbox' : 'combobox';
      case 'textarea': return 'textbox';
      case 'input': return {checkbox: 'checkbox', radio: 'radio', range: 'slider', number: 'spinbutton', button: 'button',
                            submit: 'button', reset: 'button', image: 'button', search: 'searchbox', hidden: ''}[el.type] ??
                           'textbox';
      default: return el.isContentEditable ? 'textbox' : '';
    }
  };
  const roleOf = (el) => (el.getAttribute('role') || '').trim().split(/\s+/)[0] || implicitRole(el);
  const off = (el) => el.matches(':disabled') || Boolean(el.closest('[inert]'));
  // Reached by Tab, or by arrows from the one tabbable item among its own
  // (the group may sit in a component's shadow root, as a dropdown's menu does).
  const byKeyboard = (el) => {
    if (el.tabIndex >= 0) return true;
    const role = roleOf(el);
    if (!el.hasAttribute('tabindex') || !kRoving.has(role)) return false;
    let group = null;
    for (let n = flatParent(el); n && !group; n = flatParent(n)) if (n instanceof Element && n.matches(kGroups)) group = n;
    if (!group) return false;
    return group.tabIndex >= 0 ||
           [...el.parentElement.children].some((n) => n !== el && roleOf(n) === role && n.tabIndex >= 0 && !off(n));
  };
  const before = document.activeElement;
  const verdicts = new Map();
  // '' when the keyboard reaches `el` as a control, else what it lacks.
  const verdict = (el) => {
    if (verdicts.has(el)) return verdicts.get(el);
    let why = '';
    if (off(el)) {
      why = 'it is disabled';
    } else if (el.shadowRoot && !el.hasAttribute('role') && (el.shadowRoot.delegatesFocus || el.tabIndex >= 0)) {
      // A component: judged by the part inside that takes its focus.
      el.focus({preventScroll: true, focusVisible: false});
      const active = deepActive();
      if (!active || !within(active, el)) why = 'it takes no focus';
      else if (!byKeyboard(active)) why = 'Tab never reaches it';
      else if (!kActionable.has(roleOf(active))) why = `its focus lands on a part with no actionable role`;
    } else if (!byKeyboard(el)) {
      why = 'it takes no keyboard focus';
    } else if (!kActionable.has(roleOf(el))) {
      why = `it takes focus, but its role (${roleOf(el) || 'none'}) is not one a screen reader announces as a control`;
    }
    verdicts.set(el, why);
    return why;
  };
  const reachedThrough = (el) => {
    for (let n = el; n && n !== document.body; n = flatParent(n)) if (n instanceof Element && !verdict(n)) return true;
    const control = el.closest('label')?.control;
    if (control && !verdict(control)) return true;
    return [...el.querySelectorAll('*')].some((n) => (n.tabIndex >= 0 || n.shadowRoot?.delegatesFocus) && !verdict(n));
  };

  const modals = openModals();
  const top = modals[modals.length - 1];
  const out = [];
  for (const el of document.body.querySelectorAll('*')) {
    const why = [];
    const parent = flatParent(el);
    // A pointer cursor counts where it starts, not in every child that inherits it.
    if (cursorOf(el) === 'pointer' && !(parent instanceof Element && cursorOf(parent) === 'pointer')) why.push('cursor: pointer');
    for (const r of records.get(el) || []) {
      let origin = '';
      try {
        origin = new URL(r.url).origin;
      } catch {}
      if (origin === location.origin) why.push(`${r.type} listener from ${new URL(r.url).pathname}`);
    }
    for (const a of kHandlers) if (el.hasAttribute(a)) why.push(`${a} attribute`);
    if (!why.length) continue;
    if (!el.checkVisibility({checkOpacity: true, checkVisibilityCSS: true})) continue;
    const box = el.getBoundingClientRect();
    if (box.width < 1 || box.height < 1 || getComputedStyle(el).pointerEvents === 'none') continue;
    if (off(el) || el.getAttribute('aria-disabled') === 'true') continue;
    if (top && !within(el, top)) continue;  // behind an open modal dialog
    if (reachedThrough(el)) continue;
    out.push(`${describe(el)} reacts to a pointer (${[...new Set(why)].join(', ')}) but not to the keyboard: ${verdict(el)}`);
  }
  if (before && before !== document.body && before.focus) before.focus({preventScroll: true});
  else if (document.activeElement && document.activeElement.blur) document.activeElement.blur();
  return out;
}

// Whether the page is still: every component it holds is defined, no htmx
// request is marked, no view transition runs, and no finite animation or
// transition runs anywhere, the components' shadow roots included (a
// document's getAnimations() leaves those out, and an opening drawer, dialog
// or details body animates there). Spinners loop for ever and do not count.
// With `tags` null only the animations are judged. Runs in the page.
function stillPage(tags) {
  if (tags) {
    if ([...document.querySelectorAll(':not(:defined)')].some((el) => tags.includes(el.localName))) return false;
    if (document.querySelector('.htmx-request')) return false;
    if (document.documentElement.matches(':active-view-transition')) return false;
  }
  const roots = [document];
  for (let i = 0; i < roots.length; i++) {
    for (const el of roots[i].querySelectorAll('*')) if (el.shadowRoot) roots.push(el.shadowRoot);
  }
  return roots.every((root) => root.getAnimations().every(
      (a) => a.playState !== 'running' || a.effect?.getComputedTiming().iterations === Infinity));
}

// Waits until no finite animation or transition runs on `page` (a scheme's
// colours moving, a drawer sliding in): stillPage's last check alone.
function animationsDone(page, options) {
  return page.waitForFunction(stillPage, null, options);
}

module.exports = {
  undefinedWaElements, controlProblems, pointerOnlyProblems, recordPointerListeners, stillPage, animationsDone, inPage,
};
