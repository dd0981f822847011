// Finishes build-web/: writes build.json (the version and the sizes the loading bar counts) and
// stamps the service worker with the version and the list of files it keeps for offline starts.
import { createHash } from 'node:crypto';
import { readFileSync, readdirSync, statSync, writeFileSync } from 'node:fs';
import { join, relative } from 'node:path';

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

const files = walk(out).map((p) => relative(out, p).split('\\').join('/')).filter((f) => f !== 'sw.js' && f !== 'build.json').sort();
const hash = createHash('sha256');
for (const f of files) {
  hash.update(f);
  hash.update(readFileSync(join(out, f)));
}
const version = hash.digest('hex').slice(0, 16);
const sizes = {};
for (const f of ['petpen.wasm', 'petpen.data']) sizes[f] = statSync(join(out, f)).size;
writeFileSync(join(out, 'build.json'), JSON.stringify({ version, files: sizes }, null, 2) + '\n');

const cached = ['./', ...files, 'build.json'];
const sw = readFileSync(join(out, 'sw.js'), 'utf8')
  .replace('@BUILD_VERSION@', version)
  .replace('@BUILD_FILES@', JSON.stringify(cached));
writeFileSync(join(out, 'sw.js'), sw);
console.log(`web-page: build ${version}, ${files.length} files`);
