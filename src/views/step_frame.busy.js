// While a request of the step or approval buttons runs, htmx marks only the
// spinner. The content beside it follows: the styles dim it, and here it turns
// inert, so that no second click or key press reaches it before the answer.
//
// After a step move the pressed button is gone, so focus goes to the new
// step's heading (or its first control) and the live region says where the
// user is now. A move whose answer is no success leaves the step as it was,
// says so in the alert region, and gives focus back to the pressed control.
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

  function showFailure() {
    if (!alertBox) return;
    const callout = document.createElement('wa-callout');
    callout.setAttribute('variant', 'danger');
    const icon = document.createElement('wa-icon');
    icon.setAttribute('slot', 'icon');
    icon.setAttribute('name', 'circle-exclamation');
    callout.append(icon, alertBox.dataset.failure || "Couldn't reach the server. Try again.");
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

  // htmx 4 swaps error answers too: an error page must not stand in for a step.
  function ours(event) {
    const ctx = event.detail && event.detail.ctx;
    return Boolean(ctx && ctx.target === content);
  }
  document.addEventListener('htmx:before:swap', (event) => {
    const ctx = event.detail && event.detail.ctx;
    if (!ours(event) || !ctx.response || ctx.response.status < 400) return;
    event.preventDefault();
    showFailure();
  });
  document.addEventListener('htmx:error', (event) => {
    if (ours(event)) showFailure();
  });
})();
