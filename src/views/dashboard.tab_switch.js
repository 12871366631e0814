function tabSwitchScript() {
  // Of two quick tab clicks the later wins: an earlier answer that arrives
  // after a later click is dropped before it swaps or moves the address.
  // Aborting is not enough, since a click mostly takes up the answer its
  // mousedown preloaded, and that answer cannot be aborted.
  let latest = null;
  const isTabLink = (el) => el instanceof Element && el.matches('a.nav-item[hx-get]');
  document.addEventListener('htmx:before:request', (evt) => {
    if (isTabLink(evt.target)) latest = evt.detail.ctx;
  });
  document.addEventListener('htmx:after:request', (evt) => {
    if (!isTabLink(evt.target)) return;
    const ctx = evt.detail.ctx;
    if (ctx !== latest) {
      evt.preventDefault();
      return;
    }
    // The content element found at click time may have been replaced since.
    if (ctx.target && !ctx.target.isConnected) {
      ctx.target = document.getElementById('dashboard-content') || ctx.target;
    }
  });
}
