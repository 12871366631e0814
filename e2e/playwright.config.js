'use strict';
// Browser tests against the real server; see fixtures.js for how to write them.
const os = require('os');
const {defineConfig} = require('@playwright/test');
const {findChromium, kChromiumArgs} = require('./lib/chromium');

module.exports = defineConfig({
  testDir: './tests',
  testMatch: '**/*.spec.js',
  outputDir: './test-results',
  fullyParallel: true,
  workers: Math.max(1, Math.floor(os.cpus().length / 2)),
  retries: 0,
  forbidOnly: Boolean(process.env.CI),
  reporter: [['list'], ['./lib/summary-reporter.js']],
  timeout: 30000,
  expect: {timeout: 5000},
  use: {
    browserName: 'chromium',
    headless: true,
    launchOptions: {executablePath: findChromium(), args: kChromiumArgs},
    viewport: {width: 1280, height: 800},
    actionTimeout: 10000,
    navigationTimeout: 15000,
    trace: 'off',
    screenshot: 'off',
    video: 'off',
  },
});
