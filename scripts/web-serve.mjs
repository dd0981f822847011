// A small static file server for build-web/ (the web test and scripts/web use it), behaving as a
// static host or CDN should: files under the root only, the types browsers need (application/wasm
// for streaming compiles), the build's precompressed .br/.gz copies by Accept-Encoding, ETag and
// Last-Modified validators (304 on a match), and immutable caching for content-hashed names.
//   node scripts/web-serve.mjs [--root DIR] [--host 127.0.0.1] [--port 8080]
import { createServer } from 'node:http';
import { createReadStream, statSync } from 'node:fs';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.ttf': 'font/ttf',
  '.otf': 'font/otf',
  '.txt': 'text/plain; charset=utf-8',
};

// The build names every file that changes with the program as name.<16 hex digits>.ext.
export const HASHED = /\.[0-9a-f]{16}\.[a-z]+$/;

// The encodings the client accepts (q > 0), best first among those we keep copies in.
function acceptedEncodings(header) {
  const accepted = new Set();
  for (const part of String(header || '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    if (name && !(q && Number(q.slice(2)) === 0)) accepted.add(name);
  }
  return ['br', 'gzip'].filter((e) => accepted.has(e) || accepted.has('*'));
}

function statFile(path) {
  try {
    const info = statSync(path);
    return info.isFile() ? info : null;
  } catch {
    return null;
  }
}

// `onRequest({ path, status, encoding, bytes })` is told of every answered request (tests count
// what a visit fetched).
export function serve({ root, host = '127.0.0.1', port = 0, onRequest = null }) {
  const base = resolve(root);
  const server = createServer((req, res) => {
    let path = req.url;
    const done = (status, encoding = 'identity', bytes = 0) => onRequest?.({ path, status, encoding, bytes });
    try {
      path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    } catch {
      res.writeHead(400).end();
      done(400);
      return;
    }
    const file = normalize(join(base, path.endsWith('/') ? path + 'index.html' : path));
    if (file !== base && !file.startsWith(base + sep)) {
      res.writeHead(403).end();
      done(403);
      return;
    }
    const info = statFile(file);
    if (!info) {
      res.writeHead(404).end();
      done(404);
      return;
    }
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405, { Allow: 'GET, HEAD' }).end();
      done(405);
      return;
    }
    let sent = file;
    let sentInfo = info;
    let encoding = 'identity';
    for (const e of acceptedEncodings(req.headers['accept-encoding'])) {
      const copy = statFile(file + (e === 'br' ? '.br' : '.gz'));
      if (copy) {
        sent = file + (e === 'br' ? '.br' : '.gz');
        sentInfo = copy;
        encoding = e;
        break;
      }
    }
    // One validator per representation: the compressed copies differ from the file.
    const etag = `"${info.size.toString(16)}-${Math.floor(info.mtimeMs).toString(16)}${encoding === 'identity' ? '' : '-' + encoding}"`;
    const headers = {
      'Content-Type': TYPES[extname(file)] || 'application/octet-stream',
      'Cache-Control': HASHED.test(file) ? 'public, max-age=31536000, immutable' : 'no-cache',
      ETag: etag,
      'Last-Modified': info.mtime.toUTCString(),
      Vary: 'Accept-Encoding',
    };
    if (encoding !== 'identity') headers['Content-Encoding'] = encoding;
    const match = req.headers['if-none-match'];
    const since = Date.parse(req.headers['if-modified-since'] || '');
    const fresh = match !== undefined
      ? match.split(',').some((t) => t.trim().replace(/^W\//, '') === etag || t.trim() === '*')
      : Number.isFinite(since) && Math.floor(info.mtimeMs / 1000) * 1000 <= since;
    if (fresh) {
      res.writeHead(304, headers).end();
      done(304, encoding);
      return;
    }
    headers['Content-Length'] = sentInfo.size;
    res.writeHead(200, headers);
    if (req.method === 'HEAD') {
      res.end();
      done(200, encoding);
      return;
    }
    done(200, encoding, sentInfo.size);
    createReadStream(sent).pipe(res);
  });
  return new Promise((resolveServer, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => {
      const address = server.address();
      const shown = address.family === 'IPv6' ? `[${address.address}]` : address.address;
      resolveServer({
        url: `http://${shown}:${address.port}/`,
        close: () => new Promise((done) => { server.closeAllConnections?.(); server.close(() => done()); }),
      });
    });
  });
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  const option = (name, fallback) => {
    const i = args.indexOf(name);
    return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
  };
  const root = option('--root', fileURLToPath(new URL('../build-web', import.meta.url)));
  const { url } = await serve({ root, host: option('--host', '127.0.0.1'), port: Number(option('--port', '8080')) });
  console.log(`PetPen is served at ${url} (Ctrl+C stops it)`);
}
