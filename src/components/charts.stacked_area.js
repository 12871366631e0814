function initStackedAreaChart(containerId, dataJSON) {
  const container = document.getElementById(containerId);
  if (!container || typeof d3 === 'undefined') return;

  const data = JSON.parse(dataJSON);
  const utils = window.TalixCharts;

  // Gradient start, gradient end and legend colour, by series index modulo 5.
  const palette = [
    {from: '#f5d0fe', to: '#e879f9', legend: '#e879f9'},
    {from: '#c4b5fd', to: '#a855f7', legend: '#a855f7'},
    {from: '#bfdbfe', to: '#3b82f6', legend: '#3b82f6'},
    {from: '#bae6fd', to: '#38bdf8', legend: '#38bdf8'},
    {from: '#fed7aa', to: '#fb923c', legend: '#fb923c'},
  ];
  const colorOf = (i) => palette[i % palette.length];

  container.replaceChildren();
  container.style.position = 'relative';

  const seriesNames = Array.from(new Set(data.map((d) => d.industry)));
  // A picture to a screen reader, named by what it shows.
  container.setAttribute('role', 'img');
  container.setAttribute('aria-label', 'Portfolio value over time by token: ' + seriesNames.join(', '));

  // One record per date: its day, and one property per series seen that day.
  const parseDay = d3.utcParse('%Y-%m-%d');
  const records = Array.from(d3.group(data, (d) => d.date), ([dateText, rows]) => {
    const record = {date: parseDay(String(dateText).split('T')[0])};
    for (const row of rows) record[row.industry] = row.value ?? 0;
    return record;
  });

  const stacked = d3.stack().keys(seriesNames)(records);

  const legend = utils.createElement('div', {
    style: {
      display: 'flex',
      textAlign: 'center',
      gap: '16px',
      fontSize: 'var(--wa-font-size-xs)',
      overflowX: 'auto',
      padding: '0 40px',
      marginBottom: '32px',
    },
  });
  for (let i = seriesNames.length - 1; i >= 0; i--) {
    const pill = utils.createElement('div', {
      style: {
        width: '4px',
        height: '16px',
        borderRadius: '9999px',
        background: colorOf(i).legend,
      },
    });
    legend.appendChild(
        utils.createElement(
            'div',
            {style: {display: 'flex', gap: '6px', alignItems: 'center'}},
            [pill, seriesNames[i]],
            ),
    );
  }

  const chartBox = utils.createElement('div', {
    style: {position: 'relative', height: '256px', width: '100%'},
  });

  const x = d3.scaleUtc().domain(d3.extent(records, (d) => d.date)).range([0, 100]);
  const top = d3.max(stacked, (s) => d3.max(s, (d) => d[1])) ?? 0;
  const y = d3.scaleLinear().domain([0, top]).rangeRound([100, 0]);

  const area = d3.area()
                   .x((d) => x(d.data.date))
                   .y0((d) => y(d[0]))
                   .y1((d) => y(d[1]))
                   .curve(d3.curveMonotoneX);

  // A 100 by 100 drawing stretched over the whole box.
  const outer = utils.createSVG('svg', {
    style:
        'position: absolute; inset: 0; z-index: 10; height: 100%; width: 100%; overflow: visible;',
  });
  const inner = utils.createSVG('svg', {
    viewBox: '0 0 100 100',
    preserveAspectRatio: 'none',
    style: 'overflow: visible;',
  });

  // Gradient ids carry the container id, so two charts keep their own.
  const gradientId = (i) => 'stacked-area-gradient-' + containerId + '-' + i;
  const defs = utils.createSVG('defs');
  seriesNames.forEach((_, i) => {
    const gradient = utils.createSVG('linearGradient', {
      id: gradientId(i),
      x1: '0',
      x2: '0.5',
      y1: '0.25',
      y2: '1',
    });
    gradient.appendChild(utils.createSVG('stop', {offset: '0%', 'stop-color': colorOf(i).from}));
    gradient.appendChild(utils.createSVG('stop', {offset: '80%', 'stop-color': colorOf(i).to}));
    defs.appendChild(gradient);
  });
  inner.appendChild(defs);

  stacked.forEach((series, i) => {
    inner.appendChild(
        utils.createSVG('path', {
          fill: 'url(#' + gradientId(i) + ')',
          d: area(series),
          stroke: '#ccc',
          'stroke-width': '0.05',
        }),
    );
  });

  outer.appendChild(inner);
  chartBox.appendChild(outer);
  container.appendChild(legend);
  container.appendChild(chartBox);
}
