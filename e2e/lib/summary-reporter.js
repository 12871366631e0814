'use strict';
// Ends the run with one plain line, "e2e: N passed, N failed[, N skipped]",
// after the list reporter's own summary. Errors outside any test (a server that
// failed to stop cleanly, a broken spec file) count as failures.
class SummaryReporter {
  constructor() {
    this.passed = 0;
    this.failed = 0;
    this.skipped = 0;
    this.errors = 0;
  }
  printsToStdio() {
    return true;
  }
  onTestEnd(test, result) {
    if (result.retry < test.retries && result.status !== 'passed' && result.status !== 'skipped') return;
    const outcome = test.outcome();
    if (outcome === 'skipped') this.skipped++;
    else if (outcome === 'unexpected') this.failed++;
    else this.passed++;
  }
  onError() {
    this.errors++;
  }
  onEnd() {
    const skipped = this.skipped ? `, ${this.skipped} skipped` : '';
    process.stdout.write(`e2e: ${this.passed} passed, ${this.failed + this.errors} failed${skipped}\n`);
  }
}
module.exports = SummaryReporter;
