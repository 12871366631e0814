'use strict';
// Starts the test server executable (TARNEL_TEST_SERVER) on a free loopback
// port and stops it again. The server prints one line "PORT=<n>" on stdout
// once it listens; everything it writes is kept (bounded) so that a crash or a
// sanitizer report can be shown in the failing test.
const { spawn } = require('child_process');
const fs = require('fs');

const kStartTimeoutMs = 30000;
const kStopTimeoutMs = 5000;
const kLogKeepBytes = 64 * 1024;
// What AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer print.
const kSanitizerReport = /ERROR: \w+Sanitizer|runtime error:|SUMMARY: \w+Sanitizer/;

function serverBinary(env = process.env) {
  const file = env.TARNEL_TEST_SERVER;
  if (!file) {
    throw new Error('TARNEL_TEST_SERVER is not set: run the browser tests through `make e2e`, or ' +
                    'set it to the absolute path of the built tarnel-test-server');
  }
  try {
    fs.accessSync(file, fs.constants.X_OK);
  } catch {
    throw new Error(`TARNEL_TEST_SERVER=${file} is not an executable file (build the ` +
                    'tarnel-test-server target first)');
  }
  return file;
}

class Log {
  constructor() {
    this.text = '';
    this.written = 0;  // characters ever added, for checkpoints
  }
  add(chunk) {
    const text = chunk.toString('utf8');
    this.text += text;
    this.written += text.length;
    if (this.text.length > kLogKeepBytes) this.text = this.text.slice(-kLogKeepBytes);
  }
  // What was added after `written` characters (as far as it is still kept).
  since(written) {
    return this.text.slice(Math.max(0, this.text.length - (this.written - written)));
  }
}

class TestServer {
  constructor(child, port) {
    this.child = child;
    this.port = port;
    this.baseURL = `http://localhost:${port}`;
    this.origin = this.baseURL;
    this.stdout = new Log();
    this.stderr = new Log();
    this.exit = null;  // {code, signal} once the process has ended
    this.exited = new Promise((resolve) => {
      child.once('exit', (code, signal) => {
        this.exit = {code, signal};
        resolve(this.exit);
      });
    });
  }

  get running() {
    return this.exit === null;
  }

  // Marks where a test starts, for problem().
  checkpoint() {
    return {written: this.stderr.written, running: this.running};
  }

  // A problem the server showed since `cp` (default: ever): it died, or a
  // sanitizer reported.
  problem(cp = {written: 0, running: true}) {
    const text = this.stderr.since(cp.written);
    if (kSanitizerReport.test(text)) return `the test server reported a sanitizer error:\n${text}`;
    if (cp.running && !this.running) {
      return `the test server exited (code ${this.exit.code}, signal ${this.exit.signal}):\n${text}`;
    }
    return null;
  }

  async stop() {
    if (this.running) {
      this.child.kill('SIGTERM');
      const timer = setTimeout(() => this.running && this.child.kill('SIGKILL'), kStopTimeoutMs);
      await this.exited;
      clearTimeout(timer);
    }
    // Ending on our own SIGTERM is a clean stop; any other end is not.
    if (kSanitizerReport.test(this.stderr.text)) {
      throw new Error(`the test server reported a sanitizer error:\n${this.stderr.text}`);
    }
  }
}

// Starts the server with `--port 0` plus `args`; resolves once it printed PORT=.
function startServer(args = [], {binary = serverBinary(), env = process.env} = {}) {
  const argv = args.includes('--port') ? [...args] : ['--port', '0', ...args];
  const child = spawn(binary, argv, {stdio: ['ignore', 'pipe', 'pipe'], env});
  // A worker that dies must not leave its server behind.
  const reap = () => child.exitCode === null && child.kill('SIGKILL');
  process.once('exit', reap);
  child.once('exit', () => process.removeListener('exit', reap));

  return new Promise((resolve, reject) => {
    let server = null;
    let pending = '';
    const early = new Log();
    const timer = setTimeout(() => {
      child.kill('SIGKILL');
      reject(new Error(`${binary} printed no PORT= line within ${kStartTimeoutMs} ms:\n${early.text}`));
    }, kStartTimeoutMs);
    child.stderr.on('data', (chunk) => (server ? server.stderr : early).add(chunk));
    child.stdout.on('data', (chunk) => {
      if (server) return server.stdout.add(chunk);
      pending += chunk.toString('utf8');
      const m = /^PORT=(\d+)\s*$/m.exec(pending);
      if (!m) return;
      clearTimeout(timer);
      server = new TestServer(child, Number(m[1]));
      server.stderr.add(early.text);
      if (child.exitCode !== null) server.exit = {code: child.exitCode, signal: child.signalCode};
      resolve(server);
    });
    child.once('error', (err) => {
      clearTimeout(timer);
      reject(new Error(`cannot start ${binary}: ${err.message}`));
    });
    child.once('exit', (code, signal) => {
      if (server) return;
      clearTimeout(timer);
      reject(new Error(`${binary} ${argv.join(' ')} exited before listening (code ${code}, ` +
                       `signal ${signal}):\n${early.text}`));
    });
  });
}

module.exports = {startServer, serverBinary};
