// Creates a passkey on this device, then moves to the completion step.
(function () {
  var button = document.getElementById('btn-register-passkey');
  if (!button) return;
  function fieldValue(name) {
    var field = document.getElementsByName(name)[0];
    return field ? field.value : '';
  }
  function randomBytes(count) {
    var bytes = new Uint8Array(count);
    crypto.getRandomValues(bytes);
    return bytes;
  }
  button.addEventListener('click', async function () {
    try {
      var username = fieldValue('username');
      if (!username) {
        alert('Please enter a username');
        return;
      }
      var displayName = fieldValue('display-name') || username;
      var credential = await navigator.credentials.create({
        publicKey: {
          challenge: randomBytes(32),
          rp: { name: 'Teyo', id: window.location.hostname },
          // A fresh handle per ceremony: resident credentials are keyed by it.
          user: { id: randomBytes(16), name: username, displayName: displayName },
          pubKeyCredParams: [
            { type: 'public-key', alg: -7 },
            { type: 'public-key', alg: -257 },
          ],
          authenticatorSelection: {
            authenticatorAttachment: 'platform',
            userVerification: 'required',
            residentKey: 'required',
          },
          timeout: 60000,
        },
      });
      console.log('Passkey created:', credential);
      htmx.ajax('GET', '/register/step/3', {
        target: '#step-content',
        swap: 'innerHTML transition:true',
      });
    } catch (err) {
      console.error('Passkey registration failed:', err);
      alert('Registration failed: ' + err.message);
    }
  });
})();
