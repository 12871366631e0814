function tabSwitchScript() {
  // Of two quick tab clicks the later wins: an earlier answer that arrives
  // after a later click is dropped before it swaps or moves the address.
  // Aborting is not enough, since a click mostly takes up the answer its
  // mousedown preloaded, and that answer cannot be aborted.
  let latest = null;
  const isTabLink = (el) => el instanceof Element && el.matches('a.nav-item[hx-get]');

  // A tab that could not be loaded says so above the content it leaves in
  // place, announced; the address and the content stay as they were.
  const kNoticeId = 'tab-load-error';
  const clearNotice = () => document.getElementById(kNoticeId)?.remove();
  const showNotice = (link) => {
    clearNotice();
    const content = document.getElementById('dashboard-content');
    if (!content) return;
    const notice = document.createElement('wa-callout');
    notice.id = kNoticeId;
    notice.variant = 'danger';
    notice.setAttribute('role', 'alert');
    notice.style.marginBottom = 'var(--wa-space-l)';
    const name = link.textContent.trim().replace(/\s+/g, ' ');
    notice.textContent = `Couldn't load ${name}. Check your connection and try again.`;
    content.prepend(notice);
  };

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
    // An error answer is no tab: htmx 4 would swap it in and push its address.
    if (!ctx.response || ctx.response.status >= 400) {
      evt.preventDefault();
      showNotice(evt.target);
      return;
    }
    clearNotice();
    // The content element found at click time may have been replaced since.
    if (ctx.target && !ctx.target.isConnected) {
      ctx.target = document.getElementById('dashboard-content') || ctx.target;
    }
  });
  // No answer at all (the network failed).
  document.addEventListener('htmx:error', (evt) => {
    if (isTabLink(evt.target) && evt.detail.ctx === latest) showNotice(evt.target);
  });
}
