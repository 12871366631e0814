// Sign-in recovery: shows the form of the chosen method and checks only the
// form of what is typed; nothing typed leaves the page.
(function () {
  const group = document.getElementById('recovery-method-group');
  const keyForm = document.getElementById('recovery-key-form');
  const codeForm = document.getElementById('recovery-qr-form');
  const recoverButton = document.getElementById('btn-recover');

  // A move to the success step is on its way: one press, one move.
  let moving = false;

  function moveTo(url) {
    moving = true;
    Promise.resolve(
      htmx.ajax('GET', url, {target: '#step-content', swap: 'innerHTML transition:true'}),
    ).then(() => {
      // Still here: the move failed (the frame says so), so it may be tried again.
      if (recoverButton && recoverButton.isConnected) moving = false;
    });
  }

  function showForm(event) {
    const byKey = event.target.value === 'recovery-key';
    if (keyForm) keyForm.style.display = byKey ? 'block' : 'none';
    if (codeForm) codeForm.style.display = byKey ? 'none' : 'block';
  }

  function fieldValue(id) {
    const field = document.getElementById(id);
    return field && typeof field.value === 'string' ? field.value : '';
  }

  if (group) {
    group.addEventListener('change', showForm);
  }

  if (recoverButton) {
    recoverButton.addEventListener('click', () => {
      if (moving) return;
      const method = group ? group.value : 'recovery-key';
      if (method === 'recovery-key') {
        if (fieldValue('recovery-key-input').startsWith('rk_')) {
          console.log('Recovery key validated');
          moveTo('/login/step/success');
        } else {
          alert('Please enter a valid recovery key (starts with rk_)');
        }
      } else if (fieldValue('recovery-code').length === 6) {
        console.log('Recovery code verified');
        moveTo('/login/step/success');
      } else {
        alert('Please enter a valid 6-digit code');
      }
    });
  }
})();
