// The method choice puts the chosen value into Continue's address.
(function () {
  var group = document.getElementById('auth-method-group');
  var button = document.getElementById('btn-continue');
  if (!group || !button) return;
  function onChange(event) {
    var value = event.target.value;
    if (!value) return;
    button.removeAttribute('disabled');
    button.setAttribute('hx-get', '/register/step/2?method=' + encodeURIComponent(value));
    htmx.process(button);
  }
  // Older kit releases fire wa-change, newer ones change; the handler is idempotent.
  group.addEventListener('wa-change', onChange);
  group.addEventListener('change', onChange);
})();
