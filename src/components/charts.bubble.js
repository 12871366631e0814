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

  for (const leaf of root.leaves()) {
    const row = leaf.data;
    const r = leaf.r;
    // Labels only on bubbles worth more than 1000; sizes follow the radius.
    const line = (text, fontDivisor, lineDivisor, extra) =>
      utils.createElement(
        'div',
        {
          style: {
            color: 'white',
            textAlign: 'center',
            whiteSpace: 'nowrap',
            fontSize: r / fontDivisor + 'px',
            lineHeight: r / lineDivisor + 'px',
            ...extra,
          },
        },
        [text],
      );
    const children =
      row.value > 1000
        ? [line(String(row.name), 9, 7, {}), line(formatValue(row.value), 10, 8, {opacity: '0.7'})]
        : [];
    container.appendChild(
        utils.createElement(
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
                background: color(row.sector),
                border: '1px solid rgba(255,255,255,0.2)',
                cursor: 'default',
              },
              title: row.name + '\n' + formatValue(row.value),
            },
            children,
            ),
    );
  }
}
