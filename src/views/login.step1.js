// Sign-in step 1: method choice, capability checks and the passkey ceremonies.
// Runs each time the step is inserted; all its state lives in this closure.
(function () {
  const signInButton = document.getElementById('btn-signin');
  const methodList = document.getElementById('auth-methods');
  let selectedMethod = '';
  let ceremonyRunning = false;
  let signedIn = false;
  // A page may hold only one pending credential request, and the conditional
  // one waits as long as autofill is offered: Sign In and leaving the step
  // must be able to end it, so its signal exists before anything can start it.
  const conditionalAbort = typeof AbortController === 'function' ? new AbortController() : null;
  let conditionalRequest = null;

  function moveTo(url) {
    htmx.ajax('GET', url, {target: '#step-content', swap: 'innerHTML transition:true'});
  }

  function freshChallenge() {
    return crypto.getRandomValues(new Uint8Array(32));
  }

  function disableCard(id) {
    const card = document.getElementById(id);
    if (card) card.classList.add('disabled');
  }

  function stopConditional() {
    if (conditionalAbort && !conditionalAbort.signal.aborted) conditionalAbort.abort();
  }

  function startConditional() {
    // Sign In or leaving the step came first.
    if (conditionalAbort && conditionalAbort.signal.aborted) return;
    const options = {
      publicKey: {
        challenge: freshChallenge(),
        rpId: window.location.hostname,
        userVerification: 'preferred',
        timeout: 300000,
      },
      mediation: 'conditional',
    };
    if (conditionalAbort) options.signal = conditionalAbort.signal;
    conditionalRequest = navigator.credentials.get(options).then(
      (credential) => {
        if (!credential) return;
        console.log('Conditional UI auth successful:', credential);
        signedIn = true;
        moveTo('/login/step/success');
      },
      (err) => {
        console.log('Conditional UI not used:', err && err.message);
      },
    );
  }

  async function checkCapabilities() {
    if (typeof PublicKeyCredential === 'undefined') {
      disableCard('method-passkey');
      disableCard('method-security-key');
      return;
    }
    try {
      if (!(await PublicKeyCredential.isUserVerifyingPlatformAuthenticatorAvailable())) {
        disableCard('method-passkey');
      }
    } catch (err) {
      disableCard('method-passkey');
    }
    try {
      if (
        typeof PublicKeyCredential.isConditionalMediationAvailable === 'function' &&
        (await PublicKeyCredential.isConditionalMediationAvailable())
      ) {
        startConditional();
      }
    } catch (err) {
      // No quick sign-in through autofill; nothing to show.
    }
  }

  function select(method) {
    const card = document.getElementById('method-' + method);
    if (!card || card.classList.contains('disabled')) return;
    document.querySelectorAll('.auth-method-card').forEach((other) => {
      other.classList.remove('selected');
    });
    card.classList.add('selected');
    selectedMethod = method;
    if (signInButton) signInButton.removeAttribute('disabled');
  }

  async function signIn() {
    if (!selectedMethod || ceremonyRunning) return;
    const method = selectedMethod;
    if (method === 'qr-code') {
      stopConditional();
      moveTo('/login/step/qr');
      return;
    }
    ceremonyRunning = true;
    const spinner = document.getElementById(method + '-spinner');
    if (spinner) spinner.style.display = 'block';
    try {
      stopConditional();
      if (conditionalRequest) await conditionalRequest;
      // The conditional request won the race: the success step is on its way.
      if (signedIn) return;
      const publicKey = {
        challenge: freshChallenge(),
        rpId: window.location.hostname,
        userVerification: method === 'passkey' ? 'required' : 'preferred',
        timeout: 60000,
      };
      if (method !== 'passkey') publicKey.allowCredentials = [];
      const result = await navigator.credentials.get({publicKey});
      console.log('Auth successful:', result);
      signedIn = true;
      moveTo('/login/step/success');
    } catch (err) {
      console.error('Auth failed:', err);
      alert('Authentication failed: ' + (err && err.message));
    } finally {
      if (spinner) spinner.style.display = 'none';
      ceremonyRunning = false;
    }
  }

  document.querySelectorAll('.auth-method-card').forEach((card) => {
    card.addEventListener('click', () => select(card.dataset.method));
  });
  if (signInButton) signInButton.addEventListener('click', signIn);

  // Leaving step 1 (any replacement of its content) ends the conditional request.
  if (methodList && typeof MutationObserver === 'function') {
    const watch = new MutationObserver(() => {
      if (methodList.isConnected) return;
      watch.disconnect();
      stopConditional();
    });
    watch.observe(document.body, {childList: true, subtree: true});
  }

  checkCapabilities();
})();
