// Enables the choices the capability answer reports and preselects the best.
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
  group.value = hasPlatform ? 'passkey' : hasCrossPlatform ? 'security-key' : 'qr-code';
  if (button) button.removeAttribute('disabled');
})();
