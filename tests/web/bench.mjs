// Frame times of the browser build's render bench (?bench=N: the pen of N pets the desktop
// --bench-render draws) in headless Chromium on SwiftShader, as a phone of 390 x 844 at scale 3.
// Not a test: a measurement. Usage: node bench.mjs [pets ...] (default 10 30 100).
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

import { serve } from '../../scripts/web-serve.mjs';
import { launch } from './browser.mjs';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const counts = process.argv.slice(2).map(Number).filter((n) => n > 0);
const server = await serve({ root: join(root, 'build-web') });
const profile = mkdtempSync(join(tmpdir(), 'petpen-bench-'));
const browser = await launch(profile);
try {
  for (const pets of counts.length ? counts : [10, 30, 100]) {
    const page = await browser.newPage();
    await page.goto(`${server.url}?bench=${pets}`);
    const probe = () => page.evaluate(() => (window.Module && Module.probe ? Module.probe() : {}));
    const deadline = Date.now() + 300000;
    let last = {};
    while (Date.now() < deadline && !((last.frames ?? 0) >= 30)) {
      await page.waitForTimeout(500);
      last = await probe().catch(() => ({}));
    }
    console.log(`web-bench pets=${pets} frames=${last.frames ?? 0} median_ms=${last.medianMs} p95_ms=${last.p95Ms}`);
    await page.close();
  }
} finally {
  await browser.close();
  await server.close();
  rmSync(profile, { recursive: true, force: true });
}
