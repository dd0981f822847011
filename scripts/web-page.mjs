// Finishes build-web/: gives every file that changes with the program a content hash in its name
// (name.<16 hex>.ext, cached by browsers as immutable), writes the build's facts (version, file
// names, sizes for the loading bar) into index.html, stamps the service worker with the version
// and the files it keeps for offline starts, and writes brotli (.br) and gzip (.gz) copies of
// every file that shrinks, for the server to send by Accept-Encoding.
//   node scripts/web-page.mjs BUILD_DIR
import { createHash } from 'node:crypto';
import { readFileSync, readdirSync, renameSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { join, relative } from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

const out = process.argv[2];
if (!out) {
  console.error('usage: web-page.mjs BUILD_DIR');
  process.exit(2);
}

function walk(dir) {
  return readdirSync(dir).flatMap((name) => {
    const path = join(dir, name);
    return statSync(path).isDirectory() ? walk(path) : [path];
  });
}
const listFiles = () => walk(out).map((p) => relative(out, p).split('\\').join('/')).sort();
const digest = (bytes) => createHash('sha256').update(bytes).digest('hex').slice(0, 16);

// Old compressed copies (a rerun over the same folder) are made again below.
for (const f of listFiles()) if (/\.(br|gz)$/.test(f)) rmSync(join(out, f));

// Content-hashed names. The page's own name and the service worker's stay fixed: the browser
// asks for them by name and revalidates them. The loader goes into the page itself (one request
// less before the downloads start).
const loader = readFileSync(join(out, 'page.js'), 'utf8');
rmSync(join(out, 'page.js'));
const names = {};
for (const f of ['petpen.js', 'petpen.wasm', 'petpen.data']) {
  const hashed = f.replace(/\.([a-z]+)$/, `.${digest(readFileSync(join(out, f)))}.$1`);
  renameSync(join(out, f), join(out, hashed));
  names[f] = hashed;
}
// Late files (a language's font): fonts/<resource path>, fetched by the page when needed.
const late = {};
for (const f of listFiles().filter((f) => f.startsWith('fonts/'))) {
  const hashed = f.replace(/\.([a-z]+)$/, `.${digest(readFileSync(join(out, f)))}.$1`);
  renameSync(join(out, f), join(out, hashed));
  late[f.slice('fonts/'.length)] = hashed;
}
const sizes = {};
for (const f of ['petpen.wasm', 'petpen.data']) sizes[f] = statSync(join(out, names[f])).size;

const kept = listFiles().filter((f) => f !== 'sw.js' && f !== 'index.html');
const all = createHash('sha256');
for (const f of kept) all.update(f + '\0' + (names[f] ? '' : digest(readFileSync(join(out, f)))));
const version = digest(all.digest('hex') + readFileSync(join(out, 'index.html')) + loader + readFileSync(join(out, 'sw.js')));

const build = { version, files: names, sizes, late };
const html = readFileSync(join(out, 'index.html'), 'utf8');
if (!html.includes('<script src="page.js"></script>') || !html.includes('</head>')) {
  throw new Error('index.html: no <script src="page.js"> or no </head>');
}
// The downloads start while the page is still being read; the loader's fetch() and script
// element then take these responses (same address, same mode), not new ones.
const preload = [
  `<link rel="preload" href="${names['petpen.wasm']}" as="fetch" crossorigin>`,
  `<link rel="preload" href="${names['petpen.data']}" as="fetch" crossorigin>`,
  `<link rel="preload" href="${names['petpen.js']}" as="script">`,
].join('\n');
writeFileSync(
  join(out, 'index.html'),
  html
    .replace('</head>', preload + '\n</head>')
    .replace('<script src="page.js"></script>',
      () => `<script>\nwindow.petpenBuild = ${JSON.stringify(build)};\n${loader}</script>`),
);

// The offline copy: the page, the program and what the manifest and the cover show. Fonts for
// other languages are added when a player picks one.
const offline = ['./', ...kept.filter((f) => !f.startsWith('fonts/'))];
const sw = readFileSync(join(out, 'sw.js'), 'utf8')
  .replace('@BUILD_VERSION@', version)
  .replace('@BUILD_FILES@', JSON.stringify(offline));
writeFileSync(join(out, 'sw.js'), sw);

let raw = 0;
let sent = 0;
for (const f of listFiles()) {
  const bytes = readFileSync(join(out, f));
  raw += bytes.length;
  if (/\.(png|ogg)$/.test(f) || bytes.length < 512) {
    sent += bytes.length;
    continue;
  }
  const br = brotliCompressSync(bytes, {
    params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
  });
  const gz = gzipSync(bytes, { level: 9 });
  // A copy that saves under 5 % is not worth the client's decoding.
  if (br.length < bytes.length * 0.95) writeFileSync(join(out, f + '.br'), br);
  if (gz.length < bytes.length * 0.95) writeFileSync(join(out, f + '.gz'), gz);
  sent += Math.min(bytes.length, br.length);
}
console.log(`web-page: build ${version}, ${kept.length + 2} files, ${(raw / 1024).toFixed(0)} KiB (${(sent / 1024).toFixed(0)} KiB as brotli)`);
