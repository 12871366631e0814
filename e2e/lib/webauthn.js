'use strict';
// Passkey testing: Chromium's virtual authenticators through the DevTools
// protocol, and a spy on navigator.credentials that records what the page
// asked for (the options object, bytes as base64url) before calling through.

// Runs in the page before any of its scripts. It records through the exposed
// binding, which survives navigations, and keeps a copy on window.
function credentialsSpy() {
  const creds = navigator.credentials;
  if (!creds || creds.__tarnelSpy) return;
  const b64url = (bytes) => {
    let s = '';
    for (const b of bytes) s += String.fromCharCode(b);
    return btoa(s).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  };
  const toBytes = (v) => (v instanceof ArrayBuffer ? new Uint8Array(v)
                                                   : new Uint8Array(v.buffer, v.byteOffset, v.byteLength));
  const serialise = (v) => {
    if (v instanceof ArrayBuffer || ArrayBuffer.isView(v)) return {$bytes: b64url(toBytes(v))};
    if (typeof AbortSignal !== 'undefined' && v instanceof AbortSignal) return {$signal: v.aborted ? 'aborted' : 'open'};
    if (Array.isArray(v)) return v.map(serialise);
    if (v && typeof v === 'object') {
      const out = {};
      for (const k of Object.keys(v)) {
        if (typeof v[k] !== 'function') out[k] = serialise(v[k]);
      }
      return out;
    }
    return v;
  };
  const calls = (window.__tarnelWebAuthnCalls = []);
  let seq = 0;
  const report = (entry) => {
    if (typeof window.__tarnelWebAuthnRecord === 'function') window.__tarnelWebAuthnRecord(entry).catch(() => {});
  };
  const wrap = (kind, original) => function(options) {
    const entry = {seq: `${Date.now()}-${seq++}`, kind, url: location.href, options: serialise(options)};
    calls.push(entry);
    report({...entry});
    const done = (outcome) => {
      entry.outcome = outcome;
      report({seq: entry.seq, outcome});
    };
    return original.call(creds, options).then(
        (cred) => {
          done(cred ? {ok: true, id: cred.id, type: cred.type,
                       authenticatorAttachment: cred.authenticatorAttachment || null}
                    : {ok: true, id: null});
          return cred;
        },
        (err) => {
          done({ok: false, name: err && err.name, message: err && err.message});
          throw err;
        });
  };
  creds.create = wrap('create', creds.create);
  creds.get = wrap('get', creds.get);
  Object.defineProperty(creds, '__tarnelSpy', {value: true});
}

class Authenticator {
  constructor(session, id) {
    this.session = session;
    this.id = id;
  }
  // [{credentialId, isResidentCredential, rpId, userHandle, signCount, ...}]
  async getCredentials() {
    return (await this.session.send('WebAuthn.getCredentials', {authenticatorId: this.id})).credentials;
  }
  setUserVerified(isUserVerified) {
    return this.session.send('WebAuthn.setUserVerified', {authenticatorId: this.id, isUserVerified});
  }
  setAutomaticPresenceSimulation(enabled) {
    return this.session.send('WebAuthn.setAutomaticPresenceSimulation', {authenticatorId: this.id, enabled});
  }
  addCredential(credential) {
    return this.session.send('WebAuthn.addCredential', {authenticatorId: this.id, credential});
  }
  clearCredentials() {
    return this.session.send('WebAuthn.clearCredentials', {authenticatorId: this.id});
  }
  remove() {
    return this.session.send('WebAuthn.removeVirtualAuthenticator', {authenticatorId: this.id});
  }
}

class WebAuthn {
  constructor(context, page) {
    this.context = context;
    this.page = page;
    this.sessions = new Map();  // page -> CDP session with WebAuthn enabled
    this.recorded = [];
  }

  async install() {
    await this.context.exposeBinding('__tarnelWebAuthnRecord', (_source, entry) => {
      const known = this.recorded.find((e) => e.seq === entry.seq);
      if (known) Object.assign(known, entry);
      else this.recorded.push(entry);
    });
    await this.context.addInitScript(credentialsSpy);
  }

  async session(page) {
    if (!this.sessions.has(page)) {
      const session = await this.context.newCDPSession(page);
      await session.send('WebAuthn.enable', {enableUI: false});
      this.sessions.set(page, session);
    }
    return this.sessions.get(page);
  }

  // Adds a virtual authenticator to `page` (the test's page by default).
  async addAuthenticator({protocol = 'ctap2', transport = 'internal', hasResidentKey = true,
                          hasUserVerification = true, isUserVerified = true,
                          automaticPresenceSimulation = true, ...rest} = {}, page = this.page) {
    const session = await this.session(page);
    const {authenticatorId} = await session.send('WebAuthn.addVirtualAuthenticator', {
      options: {protocol, transport, hasResidentKey, hasUserVerification, isUserVerified,
                automaticPresenceSimulation, ...rest},
    });
    return new Authenticator(session, authenticatorId);
  }

  // Every navigator.credentials.create/get call so far, in call order:
  // {seq, kind: 'create'|'get', url, options, outcome?}. Bytes appear as
  // {$bytes: '<base64url>'}; outcome is {ok: true, id, type, authenticatorAttachment}
  // or {ok: false, name, message} once the call settled.
  calls(kind) {
    return this.recorded.filter((e) => !kind || e.kind === kind).map((e) => structuredClone(e));
  }

  async dispose() {
    for (const session of this.sessions.values()) await session.detach().catch(() => {});
    this.sessions.clear();
  }
}

// Decodes a recorded {$bytes} value (or a base64url text) to a Buffer.
function bytes(value) {
  const text = value && typeof value === 'object' ? value.$bytes : value;
  return Buffer.from(text, 'base64url');
}

module.exports = {WebAuthn, Authenticator, bytes, credentialsSpy};
