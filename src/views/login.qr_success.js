// The phone approved the sign-in: show the success step shortly after the
// confirmation, unless the QR step has been left meanwhile.
(function () {
  setTimeout(() => {
    if (!document.getElementById('qr-status')) return;
    htmx.ajax('GET', '/login/step/success', {target: '#step-content', swap: 'innerHTML transition:true'});
  }, 500);
})();
