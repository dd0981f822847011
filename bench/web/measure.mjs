// Figures of the browser build (not a test): download size (raw, gzip, brotli), the time from
// page load to the first frame and to a tappable menu, and the frame time of a pen of N pets, in
// headless Chromium on SwiftShader (a phone's GPU is far faster).
//   scripts/build-web && node bench/web/measure.mjs [--pets 30] [--frames 200] [--scale 3] [--build DIR]
// The pen is measured twice, in a fresh browser each: with Chromium's own frame pacing and with
// it off (--disable-gpu-vsync --disable-frame-rate-limit), since the two give different figures.
// Each line gives the frame time (step + draw, waited for the GPU) and how often those same
// frames came, and the renderer's counts of its last frame.
import { mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

import { serve } from '../../scripts/web-serve.mjs';
import { launch } from '../../tests/web/browser.mjs';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const args = process.argv.slice(2);
// Another build folder laid out as build-web/ (two builds compared in turn).
const build = args.includes('--build') ? args[args.indexOf('--build') + 1] : join(root, 'build-web');
const option = (name, fallback) => (args.includes(name) ? Number(args[args.indexOf(name) + 1]) : fallback);
const pets = option('--pets', 30);
const frames = option('--frames', 200);
const scale = option('--scale', 3);

const kb = (n) => (n / 1024).toFixed(0).padStart(6) + ' KiB';
let raw = 0;
let gz = 0;
let br = 0;
console.log('file            raw       gzip     brotli');
for (const name of ['petpen.wasm', 'petpen.js', 'petpen.data']) {
  // The build names its files by content hash: petpen.<16 hex>.wasm.
  const file = readdirSync(build).find((f) => new RegExp(`^${name.replace('.', '\\.[0-9a-f]{16}\\.')}$`).test(f)) || name;
  const bytes = readFileSync(join(build, file));
  const g = gzipSync(bytes, { level: 9 }).length;
  const b = brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
  raw += bytes.length;
  gz += g;
  br += b;
  console.log(name.padEnd(12), kb(bytes.length), kb(g), kb(b));
}
console.log('total       ', kb(raw), kb(gz), kb(br));

const server = await serve({ root: build });
const pacings = [
  { name: 'paced', args: [] },
  { name: 'unpaced', args: ['--disable-gpu-vsync', '--disable-frame-rate-limit'] },
];
try {
  {
    const profile = mkdtempSync(join(tmpdir(), 'petpen-measure-'));
    const browser = await launch(profile);
    try {
      const page = await browser.newPage({ deviceScaleFactor: scale });
      const probe = () => page.evaluate(() => (window.Module && Module.probe ? Module.probe() : {}));
      await page.goto(server.url);
      let p = {};
      for (let i = 0; i < 600 && !(p.menuReadyMs > 0); i++) {
        await page.waitForTimeout(100);
        p = await probe().catch(() => ({}));
      }
      const saves = await page.evaluate(() => ({ ...Module.webSaves, db: undefined, records: undefined }));
      console.log(`saves: ${saves.committed} writes committed, ${saves.failures} failed, slowest ${saves.maxCommitMs.toFixed(1)} ms from write to commit`);
      console.log(`first frame ${p.firstFrameMs.toFixed(0)} ms after the page started loading; menu tappable at ${p.menuReadyMs.toFixed(0)} ms (the logo shows for about 1.9 s of it)`);
      const heap = await page.evaluate(() => (window.Module && Module.HEAP8 ? Module.HEAP8.length : 0));
      console.log(`wasm heap at the menu: ${(heap / 1048576).toFixed(0)} MiB`);
    } finally {
      await browser.close();
      rmSync(profile, { recursive: true, force: true });
    }
  }
  for (const pacing of pacings) {
    const profile = mkdtempSync(join(tmpdir(), 'petpen-measure-'));
    const browser = await launch(profile, pacing.args);
    try {
      const page = await browser.newPage({ deviceScaleFactor: scale });
      const probe = () => page.evaluate(() => (window.Module && Module.probe ? Module.probe() : {}));
      await page.goto(server.url + '?bench=' + pets);
      let p = {};
      for (let i = 0; i < 1200; i++) {
        await page.waitForTimeout(100);
        p = await probe().catch(() => ({}));
        if (p.frames >= frames) break;
      }
      const heap = await page.evaluate(() => (window.Module && Module.HEAP8 ? Module.HEAP8.length : 0));
      console.log(
        `${pets} pets at ${390 * scale}x${844 * scale}, ${pacing.name}: step + draw median ${p.medianMs.toFixed(1)} ms, ` +
          `p95 ${p.p95Ms.toFixed(1)} ms over ${p.frames} frames; the same frames came every ${p.intervalMedianMs.toFixed(1)} ms ` +
          `(median; mean ${p.intervalMeanMs.toFixed(1)} ms); last frame ${p.drawCalls} draw calls, ${p.triangles} triangles, ` +
          `${p.stateChanges} state changes; wasm heap ${(heap / 1048576).toFixed(0)} MiB`,
      );
    } finally {
      await browser.close();
      rmSync(profile, { recursive: true, force: true });
    }
  }
} finally {
  await server.close();
}
