'use strict';
// Finds the system Chromium: CHROMIUM_PATH first, then `chromium` (or a
// distribution's other names) on PATH. The tests never download a browser.
const fs = require('fs');
const path = require('path');

const kNames = ['chromium', 'chromium-browser', 'google-chrome-stable', 'google-chrome'];

function isExecutable(file) {
  try {
    fs.accessSync(file, fs.constants.X_OK);
    return fs.statSync(file).isFile();
  } catch {
    return false;
  }
}

function findChromium(env = process.env) {
  if (env.CHROMIUM_PATH) {
    if (!isExecutable(env.CHROMIUM_PATH)) {
      throw new Error(`CHROMIUM_PATH=${env.CHROMIUM_PATH} is not an executable file`);
    }
    return env.CHROMIUM_PATH;
  }
  const dirs = (env.PATH || '').split(path.delimiter).filter(Boolean);
  for (const name of kNames) {
    for (const dir of dirs) {
      const file = path.join(dir, name);
      if (isExecutable(file)) return file;
    }
  }
  throw new Error(
    'No Chromium found: install Debian\'s chromium (scripts/setup.sh test) or set CHROMIUM_PATH');
}

// Flags for a closed network: without the background-networking ones Chromium
// keeps dialling hosts it cannot reach. Playwright adds --headless and
// --no-sandbox itself.
const kChromiumArgs = [
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];

module.exports = { findChromium, kChromiumArgs };
