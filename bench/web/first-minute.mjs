// The browser build's first minute on a phone, as figures (not a test): what a first visit costs
// (bytes served until the menu takes a tap, counted at the README's server; any file sent twice),
// the offline copy it leaves, the first frame and the tappable menu on a 12 Mbit/s link with
// 100 ms per request, a warm start from the offline copy on the same link, and a menu frame at
// device scale 3 against scale 1 (SwiftShader; rounds taken in turn on the one machine).
//   scripts/build-web && node bench/web/first-minute.mjs [--rounds 2]
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

import { serve } from '../../scripts/web-serve.mjs';
import { launch } from '../../tests/web/browser.mjs';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const args = process.argv.slice(2);
const rounds = args.includes('--rounds') ? Number(args[args.indexOf('--rounds') + 1]) : 2;
const LINK = { offline: false, latency: 100, downloadThroughput: 12e6 / 8, uploadThroughput: 12e6 / 8 };

const log = [];
const server = await serve({ root: join(root, 'build-web'), onRequest: (r) => log.push(r) });
const profiles = [];
const newProfile = () => {
  const dir = mkdtempSync(join(tmpdir(), 'petpen-first-minute-'));
  profiles.push(dir);
  return dir;
};
const probe = (page) => page.evaluate(() => (window.Module && Module.probe ? Module.probe() : {})).catch(() => ({}));
async function until(page, predicate, seconds = 120) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const p = await probe(page);
    if (predicate(p)) return p;
    if (Date.now() > end) throw new Error('timed out: ' + JSON.stringify(p).slice(0, 300));
    await page.waitForTimeout(50);
  }
}
const tappable = (p) => p.state === 'MENU' && p.menuReadyMs > 0;
const mb = (n) => (n / 1e6).toFixed(2) + ' MB';

async function throttled(browser, metrics = {}) {
  const page = await browser.newPage(metrics);
  await page.touch.send('Network.enable');
  await page.touch.send('Network.emulateNetworkConditions', LINK);
  return page;
}

try {
  // A first visit on a fresh profile, then a warm start from what it kept.
  const browser = await launch(newProfile());
  try {
    let page = await throttled(browser);
    log.length = 0;
    await page.goto(server.url);
    const first = await until(page, tappable);
    const bytes = log.reduce((n, r) => n + r.bytes, 0);
    const paths = log.filter((r) => r.status === 200).map((r) => r.path);
    const twice = paths.filter((p, i) => paths.indexOf(p) !== i);
    const encodings = [...new Set(log.filter((r) => r.bytes > 10000).map((r) => r.encoding))];
    console.log(`first visit, until the menu takes a tap: ${mb(bytes)} in ${log.length} responses (${encodings.join(', ')}); fetched twice: ${twice.length ? twice.join(' ') : 'none'}`);
    console.log(`first visit on 12 Mbit/s + 100 ms: first frame ${(first.firstFrameMs / 1000).toFixed(2)} s, tappable menu ${(first.menuReadyMs / 1000).toFixed(2)} s (the logo's 1.9 s included)`);

    await page.waitForFunction(async () => !!(navigator.serviceWorker.controller ||
      ((await navigator.serviceWorker.getRegistration()) || {}).active), null, { timeout: 60000, polling: 250 });
    await page.waitForTimeout(1500);
    const copy = await page.evaluate(async () => {
      let body = 0;
      let files = 0;
      for (const k of await caches.keys()) {
        const cache = await caches.open(k);
        for (const r of await cache.keys()) {
          body += (await (await cache.match(r)).arrayBuffer()).byteLength;
          files++;
        }
      }
      const estimate = await navigator.storage.estimate();
      return { body, files, usage: estimate.usageDetails ? estimate.usageDetails.caches : estimate.usage };
    });
    const later = log.filter((r) => r.status === 200).map((r) => r.path);
    const twiceAfter = later.filter((p, i) => later.indexOf(p) !== i);
    console.log(`offline copy after the first visit: ${copy.files} files, ${mb(copy.body)} of bodies (the browser counts ${mb(copy.usage)} of cache storage); fetched twice by then: ${twiceAfter.length ? twiceAfter.join(' ') : 'none'}`);
    await page.close();

    log.length = 0;
    page = await throttled(browser);
    await page.goto(server.url);
    const warm = await until(page, tappable);
    console.log(`warm start from the offline copy on the same link: first frame ${(warm.firstFrameMs / 1000).toFixed(2)} s, tappable menu ${(warm.menuReadyMs / 1000).toFixed(2)} s; ${mb(log.reduce((n, r) => n + r.bytes, 0))} from the server in ${log.length} responses`);
    await page.close();
  } finally {
    await browser.close();
  }

  // Menu frames at device scale 3 and 1, in turn.
  const times = { 3: [], 1: [] };
  const browser2 = await launch(newProfile());
  try {
    for (let round = 0; round < rounds; round++) {
      for (const scale of [3, 1]) {
        const page = await browser2.newPage({ deviceScaleFactor: scale });
        await page.goto(server.url);
        await until(page, tappable);
        await page.waitForTimeout(8000); // the render scale settles (a decision each 30 frames)
        const p = await probe(page);
        const interval = await page.evaluate(
          () => new Promise((resolve) => {
            const t = [];
            const step = (now) => {
              t.push(now);
              if (t.length < 41) requestAnimationFrame(step);
              else {
                const d = t.slice(1).map((v, i) => v - t[i]).sort((a, b) => a - b);
                resolve(d[d.length >> 1]);
              }
            };
            requestAnimationFrame(step);
          }),
        );
        times[scale].push(interval);
        console.log(`  round ${round + 1}, device scale ${scale}: drawing ${p.screen.join('x')} (render scale ${p.pixelRatio.toFixed(2)}), menu frame median ${interval.toFixed(1)} ms`);
        await page.close();
      }
    }
  } finally {
    await browser2.close();
  }
  const median = (a) => {
    const s = [...a].sort((x, y) => x - y);
    return s.length % 2 ? s[s.length >> 1] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
  };
  // Each round's two pages ran back to back: the ratio of a round is the fairer figure.
  const ratios = times[3].map((t, i) => t / times[1][i]);
  console.log(`menu frame at device scale 3 / scale 1: ${median(ratios).toFixed(2)} (rounds: ${ratios.map((r) => r.toFixed(2)).join(', ')}; medians ${median(times[3]).toFixed(1)} ms / ${median(times[1]).toFixed(1)} ms)`);
} finally {
  await server.close();
  for (const dir of profiles) rmSync(dir, { recursive: true, force: true, maxRetries: 5, retryDelay: 200 });
}
