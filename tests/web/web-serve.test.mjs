// The page's server as a static host should behave: precompressed copies by Accept-Encoding,
// validators answered with 304, immutable caching only for content-hashed names, nothing outside
// the root. Runs on a folder of its own, made here.
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { brotliCompressSync, gzipSync } from 'node:zlib';

import { serve } from '../../scripts/web-serve.mjs';

const dir = mkdtempSync(join(tmpdir(), 'petpen-serve-'));
const program = Buffer.from('x'.repeat(4000));
let server;
const seen = [];

before(async () => {
  mkdirSync(join(dir, 'site'));
  writeFileSync(join(dir, 'secret.txt'), 'outside');
  writeFileSync(join(dir, 'site', 'index.html'), '<p>page</p>');
  writeFileSync(join(dir, 'site', 'petpen.0123456789abcdef.wasm'), program);
  writeFileSync(join(dir, 'site', 'petpen.0123456789abcdef.wasm.br'), brotliCompressSync(program));
  writeFileSync(join(dir, 'site', 'petpen.0123456789abcdef.wasm.gz'), gzipSync(program));
  server = await serve({ root: join(dir, 'site'), onRequest: (r) => seen.push(r) });
});

after(async () => {
  await server?.close();
  rmSync(dir, { recursive: true, force: true });
});

function get(path, headers = {}, method = 'GET') {
  return new Promise((resolve, reject) => {
    const req = request(new URL(path, server.url), { method, headers }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    });
    req.on('error', reject);
    req.end();
  });
}

test('a file is sent in the best encoding the client takes, with the same validators each time', async () => {
  const wasm = 'petpen.0123456789abcdef.wasm';
  const cases = [
    ['br, zstd, gzip', 'br'],
    ['gzip, deflate', 'gzip'],
    ['gzip;q=1, br;q=0', 'gzip'],
    ['identity', undefined],
    ['', undefined],
    ['*', 'br'],
  ];
  const etags = new Map();
  for (const [accept, encoding] of cases) {
    const r = await get(wasm, { 'accept-encoding': accept });
    assert.equal(r.status, 200, accept);
    assert.equal(r.headers['content-encoding'], encoding, accept);
    assert.equal(r.headers['content-type'], 'application/wasm');
    assert.equal(r.headers.vary, 'Accept-Encoding');
    assert.equal(r.headers['cache-control'], 'public, max-age=31536000, immutable');
    assert.equal(Number(r.headers['content-length']), r.body.length);
    const body = encoding === 'br' ? (await import('node:zlib')).brotliDecompressSync(r.body)
      : encoding === 'gzip' ? (await import('node:zlib')).gunzipSync(r.body) : r.body;
    assert.deepEqual(body, program, accept);
    const key = encoding || 'identity';
    if (etags.has(key)) assert.equal(r.headers.etag, etags.get(key), 'the same representation, the same tag');
    etags.set(key, r.headers.etag);
  }
  assert.equal(new Set(etags.values()).size, 3, 'each encoding has a tag of its own');
});

test('validators answer 304 without a body; a changed tag or no validator gets the file', async () => {
  const first = await get('/', { 'accept-encoding': 'gzip' });
  assert.equal(first.status, 200);
  assert.equal(first.headers['cache-control'], 'no-cache', 'the page is revalidated, never kept blindly');
  assert.ok(first.headers.etag && first.headers['last-modified']);
  const cases = [
    [{ 'if-none-match': first.headers.etag }, 304],
    [{ 'if-none-match': `"other", ${first.headers.etag}` }, 304],
    [{ 'if-none-match': '"other"' }, 200],
    [{ 'if-modified-since': first.headers['last-modified'] }, 304],
    [{ 'if-modified-since': 'Thu, 01 Jan 1970 00:00:00 GMT' }, 200],
    [{ 'if-none-match': '"other"', 'if-modified-since': first.headers['last-modified'] }, 200],
  ];
  for (const [headers, status] of cases) {
    const r = await get('/', headers);
    assert.equal(r.status, status, JSON.stringify(headers));
    if (status === 304) assert.equal(r.body.length, 0);
    else assert.equal(r.body.toString(), '<p>page</p>');
  }
});

test('paths outside the root, missing files and other methods are refused', async () => {
  seen.length = 0;
  const cases = [
    ['/../secret.txt', 'GET', 404], // the URL parser drops the dots: a name under the root
    ['/%2e%2e/secret.txt', 'GET', 404], // so are encoded dots
    ['/..%2fsecret.txt', 'GET', 403], // an encoded slash survives the parser: refused
    ['/missing.js', 'GET', 404],
    ['/%zz', 'GET', 400],
    ['/index.html', 'POST', 405],
    ['/index.html', 'HEAD', 200],
  ];
  for (const [path, method, status] of cases) {
    const r = await get(path, {}, method);
    assert.equal(r.status, status, `${method} ${path}`);
    assert.ok(!r.body.toString().includes('outside'), path);
  }
  assert.equal(seen.length, cases.length, 'every answer is reported');
});
