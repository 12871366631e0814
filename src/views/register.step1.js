// The method choice puts the chosen value into Continue's address.
(function () {
  var group = document.getElementById('auth-method-group');
  var button = document.getElementById('btn-continue');
  if (!group || !button) return;
  group.addEventListener('change', function (event) {
    var value = event.target.value;
    if (!value) return;
    button.removeAttribute('disabled');
    button.setAttribute('hx-get', '/register/step/2?method=' + encodeURIComponent(value));
    htmx.process(button);
  });
})();
