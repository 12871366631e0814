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

  // A switch shows what the server last accepted: the state its change asked
  // for once an answer succeeds, the state it had before when the change is
  // refused or never answered. Until then the server's own state is the one
  // the page was rendered with.
  var accepted = new WeakMap();
  var asked = new WeakMap();
  document.addEventListener('htmx:config:request', function (evt) {
    var source = evt.target;
    if (!(source instanceof Element) || source.localName !== 'wa-switch') return;
    if (!accepted.has(source)) accepted.set(source, source.defaultChecked);
    if (evt.detail && evt.detail.ctx) asked.set(evt.detail.ctx, source.checked);
  });
  document.addEventListener('htmx:finally:request', function (evt) {
    var ctx = evt.detail && evt.detail.ctx;
    var source = evt.target;
    if (!ctx || !asked.has(ctx)) return;
    var status = ctx.response ? ctx.response.status : 0;
    if (status >= 200 && status <= 299) accepted.set(source, asked.get(ctx));
    else source.checked = accepted.get(source);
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
