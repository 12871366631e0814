// While a request of the step or approval buttons runs, htmx marks only the
// spinner. The content beside it follows: the styles dim it, and here it turns
// inert, so that no second click or key press reaches it before the answer.
//
// After a step move the pressed button is gone, so focus goes to the new
// step's heading (or its first control) and the live region says where the
// user is now. A move whose answer is no success leaves the step as it was,
// says so in the alert region, and gives focus back to the pressed control.
// A status line in a step (`data-announce`) is said in the live region when
// its words change, not each time a poll brings the same words again.
(function () {
  const indicator = document.getElementById('htmx-indicator');
  const content = document.getElementById('step-content') || document.getElementById('auth-content');
  const status = document.getElementById('step-status');
  const alertBox = document.getElementById('step-alert');
  if (!content || typeof MutationObserver !== 'function') return;
  const kControls = 'wa-button:not([disabled]), wa-input, wa-radio-group, wa-checkbox, wa-select, ' +
                    'button:not([disabled]), a[href], input, [tabindex="0"]';
  let pressed = null;
  let arrived = false;

  function say(region, text) {
    if (!region) return;
    // Emptied first, so that the same words twice are read twice.
    region.textContent = '';
    if (text) requestAnimationFrame(() => { region.textContent = text; });
  }

  function clearFailure() {
    if (alertBox) alertBox.replaceChildren();
  }

  function showFailure(text) {
    if (!alertBox) return;
    const callout = document.createElement('wa-callout');
    callout.setAttribute('variant', 'danger');
    const icon = document.createElement('wa-icon');
    icon.setAttribute('slot', 'icon');
    icon.setAttribute('name', 'circle-exclamation');
    callout.append(icon, text);
    alertBox.replaceChildren(callout);
  }

  function focusStep() {
    const active = document.activeElement;
    // The step's own script chose a place for the focus.
    if (active && active !== document.body && content.contains(active)) return;
    const heading = content.querySelector('h1, h2, h3, [role="heading"], .wa-heading-l');
    const target = heading || content.querySelector(kControls);
    if (!target) return;
    if (target === heading && !target.hasAttribute('tabindex')) target.setAttribute('tabindex', '-1');
    target.focus();
    say(status, (heading ? heading.textContent : '').replace(/\s+/g, ' ').trim());
  }

  // A new step came in: every move replaces the content's children.
  new MutationObserver(() => {
    clearFailure();
    if (content.inert) arrived = true;
    else focusStep();
  }).observe(content, {childList: true});

  const said = new WeakMap();
  function sayChangedStatus() {
    content.querySelectorAll('[data-announce]').forEach((line) => {
      const text = line.innerText.replace(/\s+/g, ' ').trim();
      // As the step arrived it is no news: the heading is said then.
      if (said.has(line) && said.get(line) !== text) say(status, text);
      said.set(line, text);
    });
  }
  new MutationObserver(sayChangedStatus).observe(content, {childList: true, subtree: true});
  sayChangedStatus();

  if (indicator) {
    new MutationObserver(() => {
      const busy = indicator.classList.contains('htmx-request');
      if (busy === content.inert) return;
      if (busy) {
        pressed = document.activeElement;
        arrived = false;
        content.inert = true;
        return;
      }
      content.inert = false;
      if (arrived) focusStep();
      else if (pressed && pressed.isConnected && content.contains(pressed)) pressed.focus();
      arrived = false;
      pressed = null;
    }).observe(indicator, {attributes: true, attributeFilter: ['class']});
  }

  // htmx 4 swaps error answers too: an error page must not stand in for a
  // step, nor for a line of one that polls (its `data-failure` words say so).
  function failureOf(event) {
    const ctx = event.detail && event.detail.ctx;
    if (!ctx || !ctx.target) return null;
    if (ctx.target === content) return alertBox ? alertBox.dataset.failure : null;
    if (ctx.target.dataset && ctx.target.dataset.failure && content.contains(ctx.target)) {
      return ctx.target.dataset.failure;
    }
    return null;
  }
  document.addEventListener('htmx:before:swap', (event) => {
    const ctx = event.detail.ctx;
    const failure = failureOf(event);
    if (!failure || !ctx.response) return;
    if (ctx.response.status < 400) {
      // A polled line answered again: whatever failed before is over.
      if (ctx.target !== content) clearFailure();
      return;
    }
    event.preventDefault();
    showFailure(failure);
  });
  document.addEventListener('htmx:error', (event) => {
    const failure = failureOf(event);
    if (failure) showFailure(failure);
  });
})();
