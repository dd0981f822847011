// Starts Debian's Chromium headless on a profile folder and drives it through the DevTools
// protocol (playwright-core), as a phone: 390 x 844 CSS pixels at device scale 3, with touch.
// The process is ours, so a test can kill it (SIGKILL) the way a crash would.
import { spawn } from 'node:child_process';
import { chromium } from 'playwright-core';

export const PHONE = { width: 390, height: 844, deviceScaleFactor: 3 };

const CHROMIUM = process.env.PETPEN_CHROMIUM || '/usr/bin/chromium';

// `extraArgs` go on Chromium's command line (a bench's frame-pacing switches).
export async function launch(profileDir, extraArgs = []) {
  const args = [
    '--headless',
    '--use-angle=swiftshader',
    '--enable-unsafe-swiftshader',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--no-first-run',
    '--no-default-browser-check',
    '--remote-debugging-port=0',
    `--user-data-dir=${profileDir}`,
  ];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox'); // Chromium refuses root otherwise
  args.push(...extraArgs, 'about:blank');
  const child = spawn(CHROMIUM, args, { stdio: ['ignore', 'ignore', 'pipe'], detached: true });
  const endpoint = await new Promise((resolve, reject) => {
    let text = '';
    const timer = setTimeout(() => reject(new Error('Chromium did not start: ' + text)), 30000);
    child.stderr.on('data', (chunk) => {
      text += chunk;
      const m = /DevTools listening on (ws:\/\/\S+)/.exec(text);
      if (m) {
        clearTimeout(timer);
        resolve(m[1]);
      }
    });
    child.once('exit', (code) => reject(new Error(`Chromium ended (${code}): ${text}`)));
  });
  child.stderr.resume();
  const browser = await chromium.connectOverCDP(endpoint);
  const context = browser.contexts()[0];
  return {
    context,
    // A page emulating the phone (`metrics` may change its size or scale).
    async newPage(metrics = {}) {
      const page = await context.newPage();
      const cdp = await context.newCDPSession(page);
      await cdp.send('Emulation.setDeviceMetricsOverride', { ...PHONE, ...metrics, mobile: true });
      await cdp.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
      page.touch = cdp;
      return page;
    },
    // Closes the browser and waits until its processes have gone (they write to the profile).
    async close() {
      if (child.exitCode !== null || child.signalCode !== null) return;
      const exited = new Promise((resolve) => child.once('exit', resolve));
      await browser.close().catch(() => {});
      const signal = (name) => {
        try {
          process.kill(-child.pid, name);
        } catch {
          // already gone
        }
      };
      signal('SIGTERM');
      const timer = setTimeout(() => signal('SIGKILL'), 10000);
      await exited;
      clearTimeout(timer);
    },
    // Kills the whole browser at once, as a crash or the system would.
    kill() {
      return new Promise((resolve) => {
        child.once('exit', () => resolve());
        process.kill(-child.pid, 'SIGKILL');
      });
    },
  };
}

// One game frame at least has run.
export function nextFrames(page) {
  return page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
}

export async function touchStart(page, [x, y]) {
  await page.touch.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y, id: 1 }] });
}
export async function touchMove(page, [x, y]) {
  await page.touch.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x, y, id: 1 }] });
}
export async function touchEnd(page) {
  await page.touch.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

export async function tap(page, at) {
  await touchStart(page, at);
  await nextFrames(page);
  await touchEnd(page);
  await nextFrames(page);
}
