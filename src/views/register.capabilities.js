// Enables the choices the capability answer reports and preselects the best,
// unless the visitor already chose; Continue's address then names the choice
// on screen, so an answer that comes late never contradicts it.
(function () {
  var data = document.getElementById('caps-data');
  var hasPlatform = !!data && data.getAttribute('data-platform') === 'true';
  var hasCrossPlatform = !!data && data.getAttribute('data-cross-platform') === 'true';
  var passkey = document.getElementById('radio-passkey');
  var securityKey = document.getElementById('radio-security-key');
  var button = document.getElementById('btn-continue');
  var group = document.getElementById('auth-method-group');
  if (hasPlatform && passkey) passkey.removeAttribute('disabled');
  if (hasCrossPlatform && securityKey) securityKey.removeAttribute('disabled');
  if (!group) return;
  if (!group.value) {
    group.value = hasPlatform ? 'passkey' : hasCrossPlatform ? 'security-key' : 'qr-code';
  }
  if (!button) return;
  button.setAttribute('hx-get', '/register/step/2?method=' + encodeURIComponent(group.value));
  htmx.process(button);
  button.removeAttribute('disabled');
})();
