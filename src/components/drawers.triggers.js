function drawerTriggerScript() {
  // Bound once, to the quick actions present now; the drawer is looked up at click time.
  for (const name of ['receive', 'send', 'swap']) {
    document.querySelectorAll('[data-drawer-open="' + name + '"]').forEach((el) => {
      el.addEventListener('click', () => {
        const drawer = document.getElementById(name + '-drawer');
        if (drawer) drawer.open = true;
      });
    });
  }
}
