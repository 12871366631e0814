// The credential ceremony of the registration step it arrives with: a passkey
// on this device, or a hardware security key. Once the browser returns a
// credential, the completion step follows.
(function () {
  var kinds = {
    'btn-register-passkey': {
      name: 'Passkey',
      created: 'Passkey created:',
      displayName: 'display-name',
      selection: {
        authenticatorAttachment: 'platform',
        userVerification: 'required',
        residentKey: 'required',
      },
    },
    'btn-register-security-key': {
      name: 'Security key',
      created: 'Security key registered:',
      displayName: null,
      selection: { authenticatorAttachment: 'cross-platform', userVerification: 'preferred' },
    },
  };
  var kind = null;
  var button = null;
  for (var id in kinds) {
    button = document.getElementById(id);
    if (button) {
      kind = kinds[id];
      break;
    }
  }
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
  // One press, one ceremony: while one runs (or its step 3 is on its way) a
  // second press is ignored; a credential once made is never made again.
  var running = false;
  var created = false;
  function showStep3() {
    return htmx.ajax('GET', '/register/step/3', {
      target: '#step-content',
      swap: 'innerHTML transition:true',
    });
  }
  button.addEventListener('click', async function () {
    if (running) return;
    running = true;
    button.setAttribute('loading', '');
    try {
      if (created) {
        await showStep3();
        return;
      }
      var username = fieldValue('username');
      if (!username) {
        alert('Please enter a username');
        return;
      }
      var displayName = (kind.displayName && fieldValue(kind.displayName)) || username;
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
          authenticatorSelection: kind.selection,
          timeout: 60000,
        },
      });
      console.log(kind.created, credential);
      created = true;
      await showStep3();
    } catch (err) {
      console.error(kind.name + ' registration failed:', err);
      alert('Registration failed: ' + err.message);
    } finally {
      // Still here: the ceremony failed, or step 3 did not arrive (the frame
      // says so); a new press then asks for step 3 alone.
      if (button.isConnected) {
        running = false;
        button.removeAttribute('loading');
      }
    }
  });
})();
