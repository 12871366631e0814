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

  const cards = Array.from(document.querySelectorAll('.auth-method-card'));
  // A move to another step is on its way: one press, one move.
  let moving = false;

  function moveTo(url) {
    moving = true;
    Promise.resolve(
      htmx.ajax('GET', url, {target: '#step-content', swap: 'innerHTML transition:true'}),
    ).then(() => {
      // Still here: the move failed (the frame says so), so it may be tried again.
      if (methodList && methodList.isConnected) moving = false;
    });
  }

  function usable(card) {
    return !card.classList.contains('disabled');
  }

  // One stop for Tab in the group: the chosen card, else the first usable one.
  function updateTabStop() {
    const stop = cards.find((c) => c.classList.contains('selected')) || cards.find(usable);
    cards.forEach((c) => {
      c.tabIndex = c === stop ? 0 : -1;
    });
  }

  function freshChallenge() {
    return crypto.getRandomValues(new Uint8Array(32));
  }

  function disableCard(id) {
    const card = document.getElementById(id);
    if (!card) return;
    card.classList.add('disabled');
    card.setAttribute('aria-disabled', 'true');
    updateTabStop();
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
    cards.forEach((other) => {
      other.classList.remove('selected');
      other.setAttribute('aria-checked', 'false');
    });
    card.classList.add('selected');
    card.setAttribute('aria-checked', 'true');
    selectedMethod = method;
    updateTabStop();
    if (signInButton) signInButton.removeAttribute('disabled');
  }

  // The cards as one radio group: arrows move and choose, Space and Enter choose.
  function onKey(event) {
    const card = event.target.closest('.auth-method-card');
    if (!card) return;
    const open = cards.filter(usable);
    const at = open.indexOf(card);
    let next = null;
    if (event.key === 'ArrowDown' || event.key === 'ArrowRight') {
      next = open[(at + 1) % open.length];
    } else if (event.key === 'ArrowUp' || event.key === 'ArrowLeft') {
      next = open[(at - 1 + open.length) % open.length];
    } else if (event.key === 'Home') {
      next = open[0];
    } else if (event.key === 'End') {
      next = open[open.length - 1];
    } else if (event.key === ' ' || event.key === 'Enter') {
      event.preventDefault();
      select(card.dataset.method);
      return;
    } else {
      return;
    }
    event.preventDefault();
    if (!next) return;
    next.focus();
    select(next.dataset.method);
  }

  async function signIn() {
    if (!selectedMethod || ceremonyRunning || moving) return;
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

  cards.forEach((card) => {
    card.addEventListener('click', () => select(card.dataset.method));
  });
  if (methodList) methodList.addEventListener('keydown', onKey);
  updateTabStop();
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
