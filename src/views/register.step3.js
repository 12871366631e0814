// Go to Dashboard is enabled only while the codes are confirmed as saved.
(function () {
  var box = document.getElementById('confirm-saved');
  var button = document.getElementById('btn-finish');
  if (!box || !button) return;
  function onChange(event) {
    if (event.target.checked) {
      button.removeAttribute('disabled');
    } else {
      button.setAttribute('disabled', '');
    }
  }
  // Older kit releases fire wa-change, newer ones change; the handler is idempotent.
  box.addEventListener('wa-change', onChange);
  box.addEventListener('change', onChange);
})();
