function initTalixCharts() {
  const svgNS = 'http://www.w3.org/2000/svg';
  window.TalixCharts = {
    colors: {
      success: 'var(--wa-color-success)',
      danger: 'var(--wa-color-danger)',
      primary: 'var(--wa-color-primary)',
      neutral400: 'var(--wa-color-neutral-400)',
      neutral500: 'var(--wa-color-neutral-500)',
      neutral600: 'var(--wa-color-neutral-600)',
      surfaceAlt: 'var(--wa-color-surface-alt)',
      surface: 'var(--wa-color-surface)',
      fuchsia: {from: '#f0abfc', to: '#e879f9'},
      purple: {from: '#c4b5fd', to: '#a855f7'},
      blue: {from: '#93c5fd', to: '#3b82f6'},
      sky: {from: '#bae6fd', to: '#38bdf8'},
      orange: {from: '#fed7aa', to: '#fb923c'},
      yellow: {from: '#fef08a', to: '#facc15'},
      emerald: {from: '#6ee7b7', to: '#10b981'},
      red: {from: '#fca5a5', to: '#ef4444'},
    },

    formatNumber(value, decimals = 2) {
      return new Intl
          .NumberFormat('en-US', {
            minimumFractionDigits: decimals,
            maximumFractionDigits: decimals,
          })
          .format(value);
    },

    formatCurrency(value) {
      return new Intl.NumberFormat('en-US', {style: 'currency', currency: 'USD'}).format(value);
    },

    isDesktop() {
      return window.innerWidth > 1024;
    },

    createSVG(tag, attrs = {}) {
      const el = document.createElementNS(svgNS, tag);
      for (const [name, value] of Object.entries(attrs)) el.setAttribute(name, value);
      return el;
    },

    createElement(tag, attrs = {}, children = []) {
      const el = document.createElement(tag);
      for (const [name, value] of Object.entries(attrs)) {
        if (name === 'style' && value !== null && typeof value === 'object') {
          Object.assign(el.style, value);
        } else if (name === 'className') {
          el.className = value;
        } else {
          el.setAttribute(name, value);
        }
      }
      for (const child of children) {
        if (typeof child === 'string') {
          el.appendChild(document.createTextNode(child));
        } else if (child) {
          el.appendChild(child);
        }
      }
      return el;
    },
  };
}
