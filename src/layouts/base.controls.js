// Web Awesome controls in htmx requests, as their native counterparts would be.
(() => {
  'use strict';

  // A form's own controls reach the request through the browser's FormData,
  // which asks each form-associated element for its value; those are right.
  // The controls htmx gathers itself (hx-include, or the children of an element
  // that is not a form) are read by property, so a named wa-button would send
  // its value without being pressed, and a control without a value would send
  // "null". These are gathered again here the way a native input gives them.
  let api = null;

  const isWaControl = (el) =>
    el.localName.startsWith('wa-') && el.constructor.formAssociated === true && Boolean(el.getAttribute('name'));

  // A button counts only as the one pressed or as the element that asks.
  function nativeValues(el, pressed) {
    if (el.matches(':disabled')) return [];
    if (el.localName === 'wa-button') return pressed.includes(el) ? [String(el.value ?? '')] : [];
    if ('checked' in el && el.localName !== 'wa-radio-group') return el.checked ? [String(el.value ?? 'on')] : [];
    const value = el.value;
    if (Array.isArray(value)) return value.map(String);
    return value == null ? [] : [String(value)];
  }

  // The nodes htmx reads values from by property, by its own rules: an element
  // with a dash in its name gives its own value, a container its named children
  // (a GET from a container gives none of its own).
  function gatheredNodes(elt, form, isGet) {
    const nodes = [];
    const addValuesOf = (node, get) => {
      const tag = node.localName;
      if (tag === 'button' || tag.includes('-')) {
        nodes.push(node);
      } else if (['input', 'select', 'textarea', 'fieldset'].includes(tag) || (!get && node !== document.body)) {
        if (node.matches('[name]')) nodes.push(node);
        nodes.push(...node.querySelectorAll('[name]:not(button)'));
      }
    };
    if (!form) addValuesOf(elt, isGet);
    const include = api.attributeValue(elt, 'hx-include');
    if (include) for (const node of htmx.findAll(elt, include)) addValuesOf(node, false);
    const own = form ? new Set(form.elements) : new Set();
    return [...new Set(nodes)].filter((n) => isWaControl(n) && !own.has(n));
  }

  function correct(elt, ctx) {
    const request = ctx.request;
    if (!(request.body instanceof FormData)) return;
    const isGet = /GET|DELETE/.test(request.method);
    const owned = new Map();
    for (const control of gatheredNodes(elt, request.form, isGet)) {
      const name = control.getAttribute('name');
      if (Object.hasOwn(ctx.vals || {}, name) || Object.hasOwn(ctx.values || {}, name)) continue;
      if (!owned.has(name)) owned.set(name, []);
      owned.get(name).push(...nativeValues(control, [elt, request.submitter]));
    }
    if (!owned.size) return;
    // Rebuilt in place so that every other field keeps its order.
    const body = new FormData();
    const written = new Set();
    const write = (name) => {
      written.add(name);
      for (const value of owned.get(name)) body.append(name, value);
    };
    for (const [name, value] of request.body) {
      if (!owned.has(name)) body.append(name, value);
      else if (!written.has(name)) write(name);
    }
    for (const name of owned.keys()) if (!written.has(name)) write(name);
    request.body = body;
  }

  htmx.registerExtension('wa-form-values', {
    init: (internalApi) => {
      api = internalApi;
      // The preload extension gathers its GET request's values without saying
      // it is a GET, so a link's named children (its icon) land in the address
      // it preloads, and the click, whose address lacks them, never uses the
      // answer. htmx itself always says; the extension preloads only GETs.
      const collect = internalApi.collectFormData;
      internalApi.collectFormData = (elt, form, submitter, validate, isGet) =>
        collect(elt, form, submitter, validate, isGet ?? true);
    },
    htmx_config_request: (elt, detail) => correct(elt, detail.ctx),
  });
})();

// A dropdown item chosen by keyboard sends what a click on it sends.
(() => {
  'use strict';

  // The dropdown selects an item on Enter or Space without any click, so the
  // item's hx-* request or onclick would never run. The item is clicked for it;
  // the dropdown's own handling of that click (a second selection) is dropped,
  // since the first selection already closed the menu.
  let keyed = false;
  let replaying = null;
  window.addEventListener(
      'keydown',
      (event) => {
        if (event.key !== 'Enter' && event.key !== ' ') return;
        keyed = true;
        setTimeout(() => {
          keyed = false;
        });
      },
      true);

  document.addEventListener(
      'wa-select',
      (event) => {
        const item = event.detail && event.detail.item;
        if (!item || item.localName !== 'wa-dropdown-item') return;
        if (replaying === item) {
          event.preventDefault();
          event.stopImmediatePropagation();
          return;
        }
        if (!keyed || item.hasAttribute('href')) return;
        keyed = false;
        const checked = item.checked;
        replaying = item;
        try {
          item.click();
        } finally {
          replaying = null;
          if (item.type === 'checkbox') item.checked = checked;
        }
      },
      true);
})();

// A link opened with Ctrl, Cmd or Shift, or with another button than the
// first, does what the browser does for a link: a new tab or window, and
// nothing swapped in this page.
(() => {
  'use strict';

  // htmx 4.0.2 cancels every first-button click on a link (its shouldCancel
  // runs in the trigger's listener) before its own modifier-key check leaves
  // the request out, so such a click opens nothing and loads nothing. The
  // press (the preload extension's mousedown) and the click are kept from the
  // page's listeners instead, htmx's among them; the browser alone acts.
  const elsewhere = (event) => event.ctrlKey || event.metaKey || event.shiftKey || event.button !== 0;
  for (const type of ['mousedown', 'click']) {
    window.addEventListener(
        type,
        (event) => {
          if (elsewhere(event) && event.target.closest?.('a[href]')) event.stopPropagation();
        },
        true);
  }
})();

// A link chosen in the page's navigation drawer (the menu on a narrow
// screen) closes it: the page itself closes it only when a page loads, and a
// swap loads none.
document.addEventListener('click', (event) => {
  const link = event.target.closest?.('a[href]');
  const page = link && link.closest('wa-page');
  if (page && page.navOpen && link.closest('[slot="navigation"]')) page.hideNavigation();
});
