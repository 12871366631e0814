// Go to Dashboard is enabled only while the codes are confirmed as saved.
(function () {
  var box = document.getElementById('confirm-saved');
  var button = document.getElementById('btn-finish');
  if (!box || !button) return;
  box.addEventListener('change', function (event) {
    if (event.target.checked) {
      button.removeAttribute('disabled');
    } else {
      button.setAttribute('disabled', '');
    }
  });
})();
