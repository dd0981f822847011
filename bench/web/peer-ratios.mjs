// PetPen's browser frame against a three.js pen of the same pets (the peer bench, not part of the
// game): the peer's page is copied to a temporary folder and served from there; PetPen's
// ?bench=N page and the peer (planar and blob shadows) run in turn, one fresh headless Chromium
// each, round after round, and the table gives the median of each round's ratio. Only ratios
// within one run mean anything on a shared machine.
//   scripts/build-web && node bench/web/peer-ratios.mjs [--rounds 3] [--pets 1,10,100,300]
//       [--views 450x800@1,390x844@3] [--frames 60] [--paced] [--peer-bench DIR]
// Unpaced (the default) runs Chromium with --disable-gpu-vsync --disable-frame-rate-limit, so a
// frame waits for nothing but itself; --paced leaves Chromium's frame pacing on. The frame time is
// the same on both sides: step and draw, waited for the GPU with a one-pixel read.
import { cpSync, existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

import { serve } from '../../scripts/web-serve.mjs';
import { launch } from '../../tests/web/browser.mjs';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const args = process.argv.slice(2);
const opt = (name, fallback) => (args.includes(name) ? args[args.indexOf(name) + 1] : fallback);
const rounds = Number(opt('--rounds', 3));
const petCounts = opt('--pets', '1,10,100,300').split(',').map(Number);
const views = opt('--views', '450x800@1,390x844@3')
  .split(',')
  .map((v) => {
    const [wh, s] = v.split('@');
    const [width, height] = wh.split('x').map(Number);
    return { width, height, scale: Number(s || 1) };
  });
const frames = Number(opt('--frames', 60));
const paced = args.includes('--paced');
const pacingArgs = paced ? [] : ['--disable-gpu-vsync', '--disable-frame-rate-limit'];
const build = resolve(opt('--petpen', join(root, 'build-web')));

const candidates = [
  opt('--peer-bench', ''),
  process.env.PETPEN_PEER_BENCH || '',
  join(root, '..', 'shared', 'peer-bench'),
  join(root, '..', '..', 'shared', 'peer-bench'),
].filter((d) => d && existsSync(join(d, 'dist', 'index.html')));
if (candidates.length === 0) {
  console.error('peer-ratios: no peer bench found (give --peer-bench DIR or PETPEN_PEER_BENCH)');
  process.exit(2);
}
if (!existsSync(join(build, 'index.html'))) {
  console.error(`peer-ratios: no browser build in ${build} (run scripts/build-web)`);
  process.exit(2);
}
const copy = mkdtempSync(join(tmpdir(), 'petpen-peer-'));
cpSync(candidates[0], join(copy, 'peer-bench'), { recursive: true, filter: (src) => !src.includes('node_modules') });

// Lit triangles of a peer pet: PetPen's per pet at that view, as the peer bench takes them.
const peerTris = (v) => (v.width * v.scale >= 1000 ? 1085 : 580);
const engines = [
  { name: 'petpen', url: (s, v, n) => `${s}?bench=${n}` },
  { name: 'peer', url: (s, v, n) => `${s}?pets=${n}&tris=${peerTris(v)}&shadow=planar&decor=0` },
  { name: 'peerblob', url: (s, v, n) => `${s}?pets=${n}&tris=${peerTris(v)}&shadow=blob&decor=0` },
];

async function one(server, engine, view, pets) {
  const profile = mkdtempSync(join(tmpdir(), 'petpen-peer-run-'));
  const browser = await launch(profile, pacingArgs);
  try {
    const page = await browser.newPage({ width: view.width, height: view.height, deviceScaleFactor: view.scale });
    await page.goto(engine.url(server.url, view, pets));
    const probe =
      engine.name === 'petpen'
        ? () => page.evaluate(() => (window.Module && Module.probe ? Module.probe() : {}))
        : () => page.evaluate(() => window.bench || {});
    const t0 = Date.now();
    let p = {};
    while (Date.now() - t0 < 240000) {
      await page.waitForTimeout(200);
      p = await probe().catch(() => ({}));
      if (p.frames >= frames) break;
    }
    if (!(p.frames >= frames)) throw new Error(`${engine.name} ${pets} pets: only ${p.frames || 0} frames in 240 s`);
    return p;
  } finally {
    await browser.close().catch(() => {});
    rmSync(profile, { recursive: true, force: true });
  }
}

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[s.length >> 1] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

const petpenServer = await serve({ root: build });
const peerServer = await serve({ root: join(copy, 'peer-bench', 'dist') });
const results = []; // {round, view, pets, engine, p}
try {
  console.log(`frame pacing: ${paced ? "Chromium's own (paced)" : 'off (--disable-gpu-vsync --disable-frame-rate-limit)'}; ${rounds} rounds`);
  for (let round = 0; round < rounds; round++) {
    for (const view of views) {
      for (const pets of petCounts) {
        // Each round starts with another engine, so none always runs first.
        const order = engines.map((_, i) => engines[(i + round) % engines.length]);
        for (const engine of order) {
          const server = engine.name === 'petpen' ? petpenServer : peerServer;
          const p = await one(server, engine, view, pets);
          results.push({ round, view: `${view.width * view.scale}x${view.height * view.scale}`, pets, engine: engine.name, p });
          const counts = engine.name === 'petpen' ? ` draws ${p.drawCalls} triangles ${p.triangles} states ${p.stateChanges}` :
            ` draws ${p.drawCalls ?? '?'} triangles ${p.triangles ?? '?'}`;
          console.log(`round ${round + 1} ${results.at(-1).view} ${String(pets).padStart(3)} pets ${engine.name.padEnd(8)} median ${p.medianMs.toFixed(1)} ms${counts}`);
        }
      }
    }
  }
} finally {
  await petpenServer.close();
  await peerServer.close();
  rmSync(copy, { recursive: true, force: true });
}

console.log('\nmedian ms a frame, PetPen / peer (median of the rounds\' ratios)');
for (const peer of ['peer', 'peerblob']) {
  console.log(`\n${peer === 'peer' ? 'planar shadows' : 'blob shadows'}:`);
  console.log(`| view | ${petCounts.map((n) => `${n} pet${n === 1 ? '' : 's'}`).join(' | ')} |`);
  console.log(`|---|${petCounts.map(() => '---').join('|')}|`);
  for (const view of [...new Set(results.map((r) => r.view))]) {
    const cells = petCounts.map((pets) => {
      const of = (engine) => results.filter((r) => r.view === view && r.pets === pets && r.engine === engine);
      const ours = of('petpen');
      const theirs = of(peer);
      const ratios = ours.map((r) => r.p.medianMs / theirs.find((t) => t.round === r.round).p.medianMs);
      const a = median(ours.map((r) => r.p.medianMs));
      const b = median(theirs.map((r) => r.p.medianMs));
      return `${a.toFixed(0)} / ${b.toFixed(0)} (${median(ratios).toFixed(2)}; ${Math.min(...ratios).toFixed(2)}–${Math.max(...ratios).toFixed(2)})`;
    });
    console.log(`| ${view} | ${cells.join(' | ')} |`);
  }
}
