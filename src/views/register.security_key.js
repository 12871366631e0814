// Registers a hardware security key, then moves to the completion step.
(function () {
  var button = document.getElementById('btn-register-security-key');
  if (!button) return;
  function randomBytes(count) {
    var bytes = new Uint8Array(count);
    crypto.getRandomValues(bytes);
    return bytes;
  }
  button.addEventListener('click', async function () {
    try {
      var field = document.getElementsByName('username')[0];
      var username = field ? field.value : '';
      if (!username) {
        alert('Please enter a username');
        return;
      }
      var credential = await navigator.credentials.create({
        publicKey: {
          challenge: randomBytes(32),
          rp: { name: 'Teyo', id: window.location.hostname },
          // A fresh handle per ceremony: resident credentials are keyed by it.
          user: { id: randomBytes(16), name: username, displayName: username },
          pubKeyCredParams: [
            { type: 'public-key', alg: -7 },
            { type: 'public-key', alg: -257 },
          ],
          authenticatorSelection: {
            authenticatorAttachment: 'cross-platform',
            userVerification: 'preferred',
          },
          timeout: 60000,
        },
      });
      console.log('Security key registered:', credential);
      htmx.ajax('GET', '/register/step/3', {
        target: '#step-content',
        swap: 'innerHTML transition:true',
      });
    } catch (err) {
      console.error('Security key registration failed:', err);
      alert('Registration failed: ' + err.message);
    }
  });
})();
