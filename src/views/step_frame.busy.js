// While a request of the step or approval buttons runs, htmx marks only the
// spinner. The content beside it follows: the styles dim it, and here it turns
// inert, so that no second click or key press reaches it before the answer.
(function () {
  const indicator = document.getElementById('htmx-indicator');
  const content = document.getElementById('step-content') || document.getElementById('auth-content');
  if (!indicator || !content || typeof MutationObserver !== 'function') return;
  new MutationObserver(() => {
    content.inert = indicator.classList.contains('htmx-request');
  }).observe(indicator, {attributes: true, attributeFilter: ['class']});
})();
