function swapDirectionScript() {
  const button = document.getElementById('swap-direction-btn');
  if (!button) return;
  // Each click turns the arrow half a turn; the 0.2s transition animates it.
  button.addEventListener('click', () => {
    button.style.transform = button.style.transform === 'rotate(180deg)' ? '' : 'rotate(180deg)';
  });
}
