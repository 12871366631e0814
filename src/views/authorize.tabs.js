// Approval tabs: the approve button follows the tab last shown, in its label,
// its icon and the kind it posts.
(function () {
  const kinds = new Map([
    ['connect', {icon: 'link', label: 'Allow'}],
    ['sign', {icon: 'pen-nib', label: 'Sign'}],
    ['transaction', {icon: 'paper-plane', label: 'Confirm'}],
  ]);

  function bind() {
    const tabs = document.getElementById('auth-tabs');
    const approveButton = document.getElementById('approve-btn');
    if (!tabs || !approveButton) return;
    tabs.addEventListener('wa-tab-show', (event) => {
      const name = event.detail && event.detail.name;
      const kind = kinds.get(name);
      if (!kind) return;
      const icon = document.createElement('wa-icon');
      icon.setAttribute('slot', 'start');
      icon.setAttribute('name', kind.icon);
      approveButton.replaceChildren(icon, document.createTextNode(kind.label));
      approveButton.setAttribute('hx-vals', JSON.stringify({type: name}));
      htmx.process(approveButton);
    });
  }

  // This script stands between the tabs and the footer that holds the approve
  // button, so while the page is still parsing the button is not there yet.
  if (document.readyState === 'loading') {
    document.addEventListener('DOMContentLoaded', bind, {once: true});
  } else {
    bind();
  }
})();
