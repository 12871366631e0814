// The method choice puts the chosen value into Continue's address.
(function () {
  var group = document.getElementById('auth-method-group');
  var button = document.getElementById('btn-continue');
  if (group && button) {
    group.addEventListener('change', function (event) {
      var value = event.target.value;
      if (!value) return;
      button.removeAttribute('disabled');
      button.setAttribute('hx-get', '/register/step/2?method=' + encodeURIComponent(value));
      htmx.process(button);
    });
  }
  // htmx 4 swaps error answers too: a refused or missing capability answer
  // leaves the rows as they were and says so beside them.
  var list = document.getElementById('capabilities');
  var note = document.getElementById('capabilities-alert');
  if (!list || !note) return;
  function refused() {
    var callout = document.createElement('wa-callout');
    callout.setAttribute('variant', 'danger');
    var icon = document.createElement('wa-icon');
    icon.setAttribute('slot', 'icon');
    icon.setAttribute('name', 'circle-exclamation');
    callout.append(icon, note.dataset.failure);
    note.replaceChildren(callout);
  }
  list.addEventListener('htmx:before:swap', function (event) {
    var ctx = event.detail && event.detail.ctx;
    if (!ctx || !ctx.response || ctx.response.status < 400) return;
    event.preventDefault();
    refused();
  });
  list.addEventListener('htmx:error', refused);
})();
