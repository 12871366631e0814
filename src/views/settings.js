// The settings page script, run once when the page is parsed (it comes last,
// so everything it binds is present).
(function () {
  'use strict';

  // Each opener opens its dialog; a missing button is skipped.
  var openers = [
    ['add-email-btn', 'add-email-dialog'],
    ['add-phone-btn', 'add-phone-dialog'],
    ['add-device-btn', 'add-device-dialog'],
    ['generate-key-btn', 'generate-key-dialog'],
    ['add-webhook-btn', 'add-webhook-dialog'],
  ];
  openers.forEach(function (pair) {
    var button = document.getElementById(pair[0]);
    var dialog = document.getElementById(pair[1]);
    if (!button || !dialog) return;
    button.addEventListener('click', function () {
      dialog.open = true;
    });
  });

  // Each Cancel closes the dialog around it.
  document.querySelectorAll('[data-dialog="close"]').forEach(function (button) {
    button.addEventListener('click', function () {
      var dialog = button.closest('wa-dialog');
      if (dialog) dialog.open = false;
    });
  });

  // A disabled item sends nothing, even when a click reaches it.
  document.addEventListener('htmx:config:request', function (evt) {
    var source = evt.target;
    if (source instanceof Element && source.closest('[disabled]')) evt.preventDefault();
  });

  // The dashboard links name the dashboard's content area as their target,
  // which this page does not have: such a link is followed as a plain link,
  // before htmx (or its preload on the press) takes the event.
  ['mousedown', 'touchstart', 'click'].forEach(function (type) {
    document.addEventListener(type, function (evt) {
      var link = evt.target instanceof Element ? evt.target.closest('a[href][hx-target]') : null;
      if (!link) return;
      var target = link.getAttribute('hx-target');
      if (target.charAt(0) === '#' && !document.getElementById(target.slice(1))) {
        evt.stopPropagation();
      }
    }, {capture: true, passive: true});
  });

  // A request that left (past its confirmation) and what it asked of a
  // switch. Only these can be refused; a dismissed confirmation sends nothing.
  var sent = new WeakSet();
  var asked = new WeakMap();
  // A switch shows what the server last accepted: the state its change asked
  // for once an answer succeeds, the state it had before when the change is
  // refused or never answered. Until then the server's own state is the one
  // the page was rendered with.
  var accepted = new WeakMap();
  document.addEventListener('htmx:config:request', function (evt) {
    var source = evt.target;
    if (!(source instanceof Element) || source.localName !== 'wa-switch') return;
    if (!accepted.has(source)) accepted.set(source, source.defaultChecked);
    if (evt.detail && evt.detail.ctx) asked.set(evt.detail.ctx, source.checked);
  });

  // What the page says, next to the control, when the server refused a change
  // or could not be reached: the control's data-failure text in an alert, so a
  // screen reader hears it too. A new try clears it; each refusal says it anew.
  var failures = new WeakMap();
  function clearFailure(source) {
    var note = failures.get(source);
    if (note) note.remove();
    failures.delete(source);
  }
  // Inside a dialog, below its fields; in a row, below the row's own text;
  // else at the start of the control's button row.
  function showFailure(source, text) {
    clearFailure(source);
    var note = document.createElement('p');
    note.className = 'settings-failure';
    note.setAttribute('role', 'alert');
    var icon = document.createElement('wa-icon');
    icon.setAttribute('name', 'triangle-exclamation');
    note.append(icon, text);
    var dialog = source.closest('wa-dialog');
    var row = source.closest('.notification-row, .device-item, .contact-item, .webhook-item, ' +
                             '.oauth-client-card');
    if (dialog) dialog.querySelector('.wa-stack').append(note);
    else if (row) row.querySelector('.wa-stack').append(note);
    else source.closest('.wa-cluster').prepend(note);
    failures.set(source, note);
  }

  // When an answer removes the row with the focused menu in it, the focus
  // goes to the next row's menu, else the one before, else the list's add
  // button: where each request's row stood, and what stood around it.
  var rows = new WeakMap();
  function refocus(place) {
    var lost = !document.activeElement || document.activeElement === document.body;
    if (place.row.isConnected || !lost) return;
    var trigger = null;
    place.near.forEach(function (el) {
      if (!trigger && el && el.isConnected) trigger = el.querySelector('[slot="trigger"]');
    });
    if (!trigger) trigger = place.list.parentElement.querySelector('wa-button[id$="-btn"]');
    if (trigger) trigger.focus();
  }

  document.addEventListener('htmx:before:request', function (evt) {
    var ctx = evt.detail && evt.detail.ctx;
    var source = evt.target;
    if (!ctx || !(source instanceof Element)) return;
    sent.add(ctx);
    clearFailure(source);
    var row = source.closest('[id$="-list"] > *');
    if (row) {
      rows.set(ctx, {row: row, near: [row.nextElementSibling, row.previousElementSibling],
                     list: row.parentElement});
    }
  });
  // htmx sends the last event of a request whose element its answer removed
  // to the document: the element is the request's own.
  document.addEventListener('htmx:finally:request', function (evt) {
    var ctx = evt.detail && evt.detail.ctx;
    var source = ctx && ctx.sourceElement;
    if (!ctx || !(source instanceof Element)) return;
    var status = ctx.response ? ctx.response.status : 0;
    var ok = status >= 200 && status <= 299;
    if (asked.has(ctx)) {
      if (ok) accepted.set(source, asked.get(ctx));
      else source.checked = accepted.get(source);
    }
    var failure = source.getAttribute('data-failure');
    if (!sent.has(ctx) || !failure) return;
    if (ok) {
      clearFailure(source);
      if (rows.has(ctx)) refocus(rows.get(ctx));
    } else if (asked.has(ctx)) {
      showFailure(source, failure + (source.checked ? ': it is still on' : ': it is still off'));
    } else {
      showFailure(source, failure);
    }
  });

  // Only a successful answer changes the page: htmx would otherwise swap an
  // error answer (the server serves none of this page's requests) as if it
  // were the result, dropping rows and filling lists with the error text.
  document.addEventListener('htmx:before:swap', function (evt) {
    var ctx = evt.detail && evt.detail.ctx;
    var status = ctx && ctx.response ? ctx.response.status : 0;
    if (status < 200 || status > 299) evt.preventDefault();
  });
})();
