function initBubbleChart(containerId, dataJSON) {
  const container = document.getElementById(containerId);
  if (!container || typeof d3 === 'undefined') return;

  const data = JSON.parse(dataJSON);
  const utils = window.TalixCharts;

  const sectorColors = ['#f472b6', '#8b5cf6', '#84cc16', '#38bdf8', '#fb923c'];

  container.replaceChildren();
  Object.assign(container.style, {
    position: 'relative',
    width: '100%',
    aspectRatio: '1',
    maxWidth: '18rem',
    margin: '0 auto',
  });

  const sectors = Array.from(new Set(data.map((d) => d.sector)));
  const color = d3.scaleOrdinal().domain(sectors).range(sectorColors);

  // Rows keep their order: no sorting before the packing.
  const root = d3.hierarchy({children: data}).sum((d) => d.value);
  d3.pack().size([1000, 1000]).padding(12)(root);

  const formatValue = d3.format(',d');
  const percent = (v) => (v / 1000) * 100 + '%';
  // A picture to a screen reader, named by every bubble (some are too small for a label).
  container.setAttribute('role', 'img');
  const bubbleNames = data.map((d) => d.name + ' ' + formatValue(d.value));
  container.setAttribute('aria-label', 'Market cap: ' + bubbleNames.join(', '));

  // Label text in black or white, whichever reads better on the bubble.
  const luminance = (hex) => {
    const n = parseInt(String(hex).slice(1), 16);
    const channel = (c) => {
      const v = c / 255;
      return v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4;
    };
    return 0.2126 * channel(n >> 16) + 0.7152 * channel((n >> 8) & 255) + 0.0722 * channel(n & 255);
  };
  const textOn = (hex) => {
    const l = luminance(hex);
    return 1.05 / (l + 0.05) > (l + 0.05) / 0.05 ? '#fff' : '#000';
  };
  // Labels are never smaller than this; a label that cannot be this big inside its bubble is
  // left out (the bubble's title still names it).
  const kMinLabelPx = 10;

  for (const leaf of root.leaves()) {
    const row = leaf.data;
    const r = leaf.r;
    const fill = color(row.sector);
    // Labels only on bubbles worth more than 1000; sizes follow the radius.
    const line = (text, fontDivisor, lineDivisor) =>
      utils.createElement(
        'div',
        {
          style: {
            color: textOn(fill),
            textAlign: 'center',
            whiteSpace: 'nowrap',
            fontSize: Math.max(r / fontDivisor, kMinLabelPx) + 'px',
            lineHeight: Math.max(r / lineDivisor, kMinLabelPx * 1.25) + 'px',
          },
        },
        [text],
      );
    const children =
      row.value > 1000 ? [line(String(row.name), 9, 7), line(formatValue(row.value), 10, 8)] : [];
    const bubble = utils.createElement(
        'div',
        {
          style: {
            position: 'absolute',
            transform: 'translate(-50%, -50%)',
            display: 'flex',
            flexDirection: 'column',
            alignItems: 'center',
            justifyContent: 'center',
            left: percent(leaf.x),
            top: percent(leaf.y),
            width: percent(2 * r),
            height: percent(2 * r),
            borderRadius: '50%',
            background: fill,
            border: '1px solid rgba(255,255,255,0.2)',
            cursor: 'default',
          },
          title: row.name + '\n' + formatValue(row.value),
        },
        children,
    );
    container.appendChild(bubble);
    // What does not fit inside the circle goes, the value first, then the name.
    const fits = () => {
      const room = bubble.clientWidth * 0.85;
      const lines = Array.from(bubble.children);
      return lines.every((l) => l.scrollWidth <= room) &&
             lines.reduce((h, l) => h + l.offsetHeight, 0) <= room;
    };
    while (bubble.lastChild && !fits()) bubble.lastChild.remove();
  }
}
