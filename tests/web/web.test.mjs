// The browser build, played in headless Chromium as on a phone: the menu comes up, Play and the
// drags are touches, a cleared stage's level survives a reload and a killed browser, Escape and
// the browser's back are the back key, a second tab is held back, the safe-area insets arrive.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createServer } from 'node:http';
import { cpSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { serve } from '../../scripts/web-serve.mjs';
import { PHONE, launch, nextFrames, tap, touchEnd, touchMove, touchStart } from './browser.mjs';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
// The browser's screenshots go to the build folder, so a test run leaves the checkout clean;
// PETPEN_WEB_SHOTS=docs/images refreshes the ones the docs show.
const images = process.env.PETPEN_WEB_SHOTS ? join(root, process.env.PETPEN_WEB_SHOTS) : join(root, 'build', 'web-shots');
const FIRST_VISIT_BYTES = 1.2e6; // until the menu takes a tap, as a phone on a fresh profile gets it
const STAGE_SECONDS = 150; // software rendering on two cores runs at a few frames a second

let server;
const profiles = [];

function newProfile() {
  const dir = mkdtempSync(join(tmpdir(), 'petpen-web-'));
  profiles.push(dir);
  return dir;
}

before(async () => {
  server = await serve({ root: join(root, 'build-web') });
});

after(async () => {
  await server?.close();
  for (const dir of profiles) rmSync(dir, { recursive: true, force: true, maxRetries: 5, retryDelay: 200 });
});

const probe = (page) => page.evaluate(() => (window.Module && Module.probe ? Module.probe() : {}));

async function waitFor(page, what, predicate, seconds) {
  const deadline = Date.now() + seconds * 1000;
  let last = {};
  while (Date.now() < deadline) {
    last = await probe(page).catch(() => ({}));
    if (predicate(last)) return last;
    await page.waitForTimeout(200);
  }
  throw new Error(`timed out waiting for ${what}; last probe: ${JSON.stringify(last).slice(0, 600)}`);
}

const button = (p, name) => (p.buttons || []).find((b) => b.name === name);

// Taps the named button once it stands still and waits for what the tap leads to. A popup's card
// grows for a moment after it opens: a button seen then is not yet where the finger will land.
async function tapButtonWhenSettled(page, name, what, predicate) {
  let last = null;
  for (let i = 0; i < 50; i++) {
    const b = button(await probe(page), name);
    if (b && last && b.at[0] === last[0] && b.at[1] === last[1]) break;
    last = b ? b.at : null;
    await page.waitForTimeout(200);
  }
  assert.ok(last, `${name} is there to tap`);
  await tap(page, last);
  return waitFor(page, what, predicate, 30);
}

async function openGame(page) {
  await page.goto(server.url);
  return waitFor(page, 'the menu', (p) => p.state === 'MENU' && p.menuReadyMs > 0 && button(p, 'PlayButton'), 120);
}

// Presses the pet, drags it over several frames onto its twin (following the twin as it walks)
// and lets go.
async function dragOnto(page, pet, twinUid) {
  await touchStart(page, pet.at);
  await nextFrames(page);
  let target = pet.at;
  const steps = 8;
  for (let i = 1; i <= steps; i++) {
    if (i === 1 || i % 3 === 0) {
      const twin = ((await probe(page)).pets || []).find((p) => p.uid === twinUid);
      if (twin) target = twin.at;
    }
    const t = i / steps;
    await touchMove(page, [pet.at[0] + (target[0] - pet.at[0]) * t, pet.at[1] + (target[1] - pet.at[1]) * t]);
    await nextFrames(page);
  }
  await nextFrames(page);
  await touchEnd(page);
  await nextFrames(page);
}

// Drags pets onto their twins until the level rises. Returns the first probe of the stage.
async function clearStage(page, level, onStagePicture) {
  const started = await waitFor(page, 'the stage', (p) => (p.state === 'GAME' || p.state === 'TUTORIAL') && p.pets.length >= 2, 60);
  let pictured = false;
  const deadline = Date.now() + STAGE_SECONDS * 1000;
  const misses = new Map();
  while (Date.now() < deadline) {
    const p = await probe(page);
    if (p.level > level) return started;
    const pets = p.pets || [];
    let pick = null;
    for (const a of pets) {
      for (const b of pets) {
        if (a.uid !== b.uid && a.id === b.id) {
          const key = `${a.uid}:${b.uid}`;
          if (!pick || (misses.get(key) || 0) < pick.misses) pick = { a, b, key, misses: misses.get(key) || 0 };
        }
      }
    }
    if (!pick) {
      await page.waitForTimeout(250); // pairs rolling together, the clear panel coming
      continue;
    }
    if (!pictured && onStagePicture) {
      await onStagePicture();
      pictured = true;
    }
    await dragOnto(page, pick.a, pick.b.uid);
    misses.set(pick.key, pick.misses + 1);
    await page.waitForTimeout(300);
  }
  throw new Error(`the stage at level ${level} did not clear in ${STAGE_SECONDS} s: ${JSON.stringify(await probe(page)).slice(0, 600)}`);
}

// The saves as IndexedDB holds them, in the probe's [kind, value] form.
function storedSaves(page) {
  return page.evaluate(
    () =>
      new Promise((resolve, reject) => {
        const open = indexedDB.open('petpen-saves');
        open.onerror = () => reject(open.error);
        open.onsuccess = () => {
          const out = {};
          const cursor = open.result.transaction('prefs').objectStore('prefs').openCursor();
          cursor.onsuccess = () => {
            const c = cursor.result;
            if (!c) {
              resolve(out);
              return;
            }
            const { t, v } = c.value;
            out[c.key] = t === 0 ? ['int', v] : t === 1 ? ['float', Math.fround(v)] : ['string', new TextDecoder().decode(v)];
            c.continue();
          };
        };
      }),
  );
}

// Every value the game holds is in IndexedDB, of the same kind (nothing waits in memory).
async function assertSavesDurable(page) {
  const held = await waitFor(page, 'the saves to be written', () => true, 1);
  const pending = await page.evaluate(() => Module.webSaves.pending);
  assert.equal(pending, 0, 'no save transaction is still open a second after the clear');
  const stored = await storedSaves(page);
  const expected = Object.fromEntries(
    Object.entries(held.prefs).map(([k, [kind, v]]) => [k, kind === 'float' ? [kind, Math.fround(v)] : [kind, v]]),
  );
  assert.deepEqual(stored, expected);
  assert.ok(Object.keys(stored).length > 3, 'the profile wrote its keys');
}

test('a stage played by touch keeps its level across a reload and a killed browser', async () => {
  mkdirSync(images, { recursive: true });
  const profile = newProfile();
  let browser = await launch(profile);
  try {
    let page = await browser.newPage();
    const menu = await openGame(page);
    // The buffer is the CSS size at the render scale: capped under the device's ratio of 3.
    assert.ok(menu.pixelRatio >= 1 && menu.pixelRatio <= 2, `render scale ${menu.pixelRatio}`);
    const css = menu.screen.map((n) => n / menu.pixelRatio);
    assert.ok(Math.abs(css[0] - PHONE.width) < 1 && Math.abs(css[1] - PHONE.height) < 1, `${menu.screen} at ${menu.pixelRatio}`);
    const firstLevel = menu.level;
    assert.equal(await page.evaluate(() => Module.storagePersisted), undefined, 'nothing to keep yet: not asked');

    await tap(page, button(menu, 'PlayButton').at);
    await clearStage(page, firstLevel);
    await page.waitForTimeout(1100);
    await assertSavesDurable(page);
    // With a cleared stage the browser is asked to keep the saves; its answer is only logged.
    await page.waitForFunction(() => typeof Module.storagePersisted === 'boolean', null, { timeout: 10000 });

    await page.reload();
    let reloaded = await openGame(page);
    assert.equal(reloaded.level, firstLevel + 1, 'the level is kept across a reload');
    assert.match(menu.installId, /^[0-9a-f]{32}$/);
    assert.equal(reloaded.installId, menu.installId, 'the install id is kept in the browser');

    // Escape and the browser's back are the back key: the menu's quit popup opens, the page stays.
    const url = page.url();
    await page.keyboard.press('Escape');
    let quit = await waitFor(page, 'the quit popup after Escape', (q) => button(q, 'Button Quit'), 30);
    await tapButtonWhenSettled(page, 'Button Close', 'the quit popup to close', (q) => !button(q, 'Button Quit'));
    await page.goBack();
    quit = await waitFor(page, 'the quit popup after back', (q) => button(q, 'Button Quit'), 30);
    assert.equal(page.url(), url, 'back stays on the page');
    reloaded = await tapButtonWhenSettled(page, 'Button Close', 'the menu again', (q) => !button(q, 'Button Quit') && button(q, 'PlayButton'));
    await page.waitForTimeout(1500); // the pets walk in
    await page.screenshot({ path: join(images, 'web-menu.png') });

    await tap(page, button(reloaded, 'PlayButton').at);
    await clearStage(page, reloaded.level, () => page.screenshot({ path: join(images, 'web-stage.png') }));
    await page.waitForTimeout(1100); // writes older than a second must survive the kill
    await browser.kill();

    browser = await launch(profile);
    page = await browser.newPage();
    const restarted = await openGame(page);
    assert.equal(restarted.level, firstLevel + 2, 'the level is kept after the browser was killed');
    assert.equal(restarted.installId, menu.installId);
  } finally {
    await browser.close();
  }
});

test('a second tab is told the game runs elsewhere and starts only once the first has closed', async () => {
  const browser = await launch(newProfile());
  try {
    const first = await browser.newPage();
    await openGame(first);
    const second = await browser.newPage();
    await second.goto(server.url);
    await second.waitForFunction(() => document.getElementById('message').textContent.includes('already open'), null, {
      timeout: 60000,
    });
    await second.waitForTimeout(1000);
    assert.equal((await probe(second)).frame ?? 0, 0, 'the second tab runs no game');
    await first.close();
    const p = await waitFor(second, 'the second tab to start', (q) => q.state === 'MENU', 120);
    assert.ok(p.frame > 0);
  } finally {
    await browser.close();
  }
});

test('the safe-area insets and the page\'s pause events reach the engine', async () => {
  const browser = await launch(newProfile());
  try {
    const page = await browser.newPage();
    const lines = [];
    page.on('console', (m) => lines.push([m.type(), m.text()]));
    const p0 = await openGame(page);
    // The log's lines reach the console at their own level, not all as warnings.
    const levels = new Map(lines.filter(([, t]) => /^\[(info|warning|error)\] /.test(t)).map(([type, t]) => [t.slice(1, t.indexOf(']')), type]));
    assert.equal(levels.get('info'), 'info', JSON.stringify(lines.slice(0, 5)));
    for (const [level, type] of levels) assert.equal(type, level === 'warning' ? 'warning' : level, level);
    assert.deepEqual(p0.safeArea, [0, 0, ...p0.screen], 'no insets: the whole screen');
    // Phones report the insets through env(); the page lets a test set the same values.
    await page.evaluate(() => {
      document.documentElement.style.setProperty('--safe-area-inset-top', '47px');
      document.documentElement.style.setProperty('--safe-area-inset-bottom', '34px');
      document.documentElement.style.setProperty('--safe-area-inset-left', '10px');
    });
    const p = await waitFor(page, 'the safe area', (q) => q.safeArea && q.safeArea[1] > 0, 30);
    const s = p.screen[0] / PHONE.width;
    const expected = [10 * s, 34 * s, (PHONE.width - 10) * s, (PHONE.height - 47 - 34) * s];
    p.safeArea.forEach((v, i) => assert.ok(Math.abs(v - expected[i]) < 1, `safe area ${p.safeArea} against ${expected}`));

    // Losing the focus or the page going away pauses the app; coming back resumes it.
    assert.equal(p.paused, false);
    const events = [
      ['blur', () => window.dispatchEvent(new FocusEvent('blur')), true],
      ['focus', () => window.dispatchEvent(new FocusEvent('focus')), false],
      ['pagehide', () => window.dispatchEvent(new PageTransitionEvent('pagehide', { persisted: true })), true],
      ['pageshow', () => window.dispatchEvent(new PageTransitionEvent('pageshow', { persisted: true })), false],
    ];
    for (const [name, fire, paused] of events) {
      await page.evaluate(fire);
      const before = await probe(page);
      assert.equal(before.paused, paused, `after ${name}`);
      await page.waitForTimeout(600);
      const frames = (await probe(page)).frame - before.frame;
      if (paused) assert.equal(frames, 0, `the game stands still after ${name}`);
      else assert.ok(frames > 0, `the game runs again after ${name}`);
    }
  } finally {
    await browser.close();
  }
});

// The build's folder again, from the program the linker wrote and the page's sources, with a
// packaged file's bytes changed (`change(data)`); scripts/web-page.mjs names and compresses it.
function stageBuild(dir, change) {
  const program = join(root, 'build', 'web', 'app', 'web');
  mkdirSync(dir, { recursive: true });
  cpSync(join(root, 'app', 'web', 'page'), dir, { recursive: true });
  for (const f of ['petpen.js', 'petpen.wasm']) cpSync(join(program, f), join(dir, f));
  // The fonts fetched when needed, as scripts/build-web puts them beside the program.
  mkdirSync(join(dir, 'fonts', 'Font'), { recursive: true });
  for (const f of readdirSync(join(root, 'assets', 'Font')).filter((n) => n.startsWith('NotoSansCJK'))) {
    cpSync(join(root, 'assets', 'Font', f), join(dir, 'fonts', 'Font', f));
  }
  const data = readFileSync(join(program, 'petpen.data'));
  change(data);
  writeFileSync(join(dir, 'petpen.data'), data);
  execFileSync(process.execPath, [join(root, 'scripts', 'web-page.mjs'), dir], { stdio: 'ignore' });
}

// Bytes of the responses a visit got, by path; a path answered in full twice was downloaded twice.
function tally(log) {
  const byPath = new Map();
  for (const r of log) {
    const t = byPath.get(r.path) || { full: 0, bytes: 0, encodings: new Set() };
    if (r.status === 200) t.full++;
    t.bytes += r.bytes;
    t.encodings.add(r.encoding);
    byPath.set(r.path, t);
  }
  return byPath;
}

const offlineFiles = () =>
  caches.keys().then(async (keys) => {
    const out = [];
    for (const k of keys) for (const r of await (await caches.open(k)).keys()) out.push(new URL(r.url).pathname);
    return out;
  });

test('a first visit downloads each file once, compressed; the offline copy starts without the server; a new build shows on reload', async () => {
  const dir = join(newProfile(), 'site');
  cpSync(join(root, 'build-web'), dir, { recursive: true });
  const log = [];
  const own = await serve({ root: dir, onRequest: (r) => log.push(r) });
  const browser = await launch(newProfile());
  try {
    const page = await browser.newPage();
    await page.goto(own.url);
    await waitFor(page, 'the menu', (p) => p.state === 'MENU' && p.menuReadyMs > 0, 120);
    const firstVisitBytes = log.reduce((n, r) => n + r.bytes, 0);
    // The service worker keeps every file of the build, taken from what the page fetched.
    await page.waitForFunction(
      async () => {
        const reg = await navigator.serviceWorker.getRegistration();
        return !!(reg && reg.active && navigator.serviceWorker.controller);
      },
      null,
      { timeout: 60000, polling: 500 },
    );
    await page.waitForTimeout(1000);
    const build = await page.evaluate(() => window.petpenBuild);
    const kept = await page.evaluate(offlineFiles);
    for (const f of Object.values(build.files)) assert.ok(kept.includes('/' + f), `${f} is kept offline`);
    assert.ok(kept.includes('/'), 'the page is kept offline');

    const byPath = tally(log);
    for (const [path, t] of byPath) assert.ok(t.full <= 1, `${path} was downloaded ${t.full} times`);
    for (const f of Object.values(build.files)) {
      assert.deepEqual([...byPath.get('/' + f).encodings], ['br'], `${f} came compressed`);
    }
    console.log(`first visit: ${log.length} responses, ${(firstVisitBytes / 1e6).toFixed(2)} MB until the menu took a tap`);

    // Offline: the kept copy starts.
    await own.close();
    await page.reload();
    let p = await waitFor(page, 'the menu offline', (q) => q.state === 'MENU', 120);
    assert.ok(p.frame > 0);
    // A network that takes requests and never answers (a weak signal): the kept copy starts too.
    const silent = createServer(() => {});
    await new Promise((done) => silent.listen(Number(new URL(own.url).port), '127.0.0.1', done));
    try {
      await page.reload();
      p = await waitFor(page, 'the menu with a silent network', (q) => q.state === 'MENU', 120);
      assert.ok(p.frame > 0);
    } finally {
      silent.closeAllConnections();
      await new Promise((done) => silent.close(done));
    }

    // A changed asset is a new build under new names: the next reload runs it, fetching only
    // what changed.
    const next = join(dir, '..', 'next');
    stageBuild(next, (data) => {
      const at = data.indexOf('SIL OPEN FONT LICENSE');
      assert.ok(at > 0, 'the licence text is packaged');
      data[at] = 's'.charCodeAt(0);
    });
    rmSync(dir, { recursive: true });
    cpSync(next, dir, { recursive: true });
    const again = await serve({ root: dir, port: Number(new URL(own.url).port), onRequest: (r) => log.push(r) });
    try {
      log.length = 0;
      await page.reload();
      p = await waitFor(page, 'the menu of the new build', (q) => q.state === 'MENU', 120);
      const nextBuild = await page.evaluate(() => window.petpenBuild);
      assert.notEqual(nextBuild.version, build.version);
      assert.notEqual(nextBuild.files['petpen.data'], build.files['petpen.data']);
      assert.equal(nextBuild.files['petpen.wasm'], build.files['petpen.wasm'], 'the program is the same file');
      const fetched = [...tally(log)].filter(([, t]) => t.full > 0).map(([path]) => path);
      assert.ok(fetched.includes('/' + nextBuild.files['petpen.data']), 'the new data is fetched');
      assert.ok(!fetched.includes('/' + build.files['petpen.wasm']), 'the unchanged program comes from the copy');
    } finally {
      await again.close();
    }
    assert.ok(firstVisitBytes <= FIRST_VISIT_BYTES, `a first visit took ${firstVisitBytes} bytes`);
  } finally {
    await browser.close();
    await own.close();
  }
});

test('a language\'s font comes when the player picks it and is kept offline; without a network the language stays', async () => {
  mkdirSync(images, { recursive: true });
  const dir = join(newProfile(), 'site');
  cpSync(join(root, 'build-web'), dir, { recursive: true });
  const log = [];
  const own = await serve({ root: dir, onRequest: (r) => log.push(r) });
  const browser = await launch(newProfile());
  const language = (page) => page.evaluate(() => Module.language);
  const lateState = (page, file) => page.evaluate((f) => (Module.lateStates || {})[f], file);
  try {
    const page = await browser.newPage();
    await page.goto(own.url);
    let p = await waitFor(page, 'the menu', (q) => q.state === 'MENU' && q.menuReadyMs > 0 && button(q, 'PlayButton'), 120);
    // Past the first steps of the tutorial, which keep the options closed.
    await page.evaluate(() => {
      for (const key of ['tutorial_purchasepet', 'tutorial_purchasepets', 'ratingpopup']) Module.webSaves.put(key, 0, 1);
    });
    await page.waitForFunction(() => Module.webSaves.pending === 0);
    await page.reload();
    p = await waitFor(page, 'the options button', (q) => q.state === 'MENU' && button(q, 'Button Options'), 120);
    const build = await page.evaluate(() => window.petpenBuild);
    const jp = build.late['Font/NotoSansCJKjp-Black.otf'];
    assert.ok(jp, 'the Japanese font is a file of its own');
    const fonts = () => log.filter((r) => r.path.includes('/fonts/')).map((r) => r.path);
    assert.deepEqual(fonts(), [], 'an English visit fetches no CJK font');
    await page.waitForFunction(async () => !!navigator.serviceWorker.controller, null, { timeout: 60000, polling: 500 });

    // A tap during the start-up logo is not taken (as in the progress-move test): tap again until
    // the options open.
    for (let i = 0; i < 10 && !button(p, 'Button Language'); i++) {
      p = await waitFor(page, 'the options button', (q) => button(q, 'Button Options'), 60);
      await tap(page, button(p, 'Button Options').at);
      p = await waitFor(page, 'the options', (q) => button(q, 'Button Language') || button(q, 'Button Options'), 30);
      if (!button(p, 'Button Language')) await page.waitForTimeout(1000);
    }
    p = await tapButtonWhenSettled(page, 'Button Language', 'the language popup', (q) => button(q, 'Button Language ja'));
    await page.waitForTimeout(800);
    // Every language's own name reads before any CJK font is here.
    await page.screenshot({ path: join(images, 'web-language.png') });
    await tap(page, button(p, 'Button Language ja').at);
    await page.waitForFunction(() => Module.language === 'jp', null, { timeout: 30000 });
    assert.deepEqual(fonts(), ['/' + jp], 'the picked language\'s font, once');
    await page.waitForTimeout(500);
    assert.ok((await page.evaluate(offlineFiles)).includes('/' + jp), 'the font is kept offline');

    // No network: another language's font cannot come, so the language stays.
    await own.close();
    p = await probe(page);
    await tap(page, button(p, 'Button Language sc').at);
    await page.waitForFunction(() => (Module.lateStates || {})['Font/NotoSansCJKsc-Black.otf'] === -1, null, { timeout: 30000 });
    await page.waitForTimeout(500);
    assert.equal(await language(page), 'jp');

    // Offline, the next start is Japanese with its font from the kept copy.
    await page.reload();
    await waitFor(page, 'the menu offline', (q) => q.state === 'MENU', 120);
    await page.waitForFunction(() => (Module.lateStates || {})['Font/NotoSansCJKjp-Black.otf'] === 1, null, { timeout: 30000 });
    assert.equal(await language(page), 'jp');
    assert.equal(await lateState(page, 'Font/NotoSansCJKsc-Black.otf'), undefined, 'nothing else is asked for');
  } finally {
    await browser.close();
    await own.close();
  }
});

test('with slow frames the logo keeps to the clock', async () => {
  const browser = await launch(newProfile());
  try {
    const page = await browser.newPage();
    await page.goto(server.url + '?slowframes=250');
    const logo = [];
    const deadline = Date.now() + 120000;
    for (let p = {}; p.scene !== 'Game' && Date.now() < deadline; await page.waitForTimeout(100)) {
      p = await probe(page).catch(() => ({}));
      if (p.scene === 'Logo' && p.frame > 1) logo.push(p);
    }
    assert.ok(logo.length >= 3, `the logo was seen ${logo.length} times`);
    const first = logo[0];
    const last = logo[logo.length - 1];
    assert.ok(last.pageMs - first.pageMs > 500, 'frames of a quarter second each');
    // A frame's step is cut to 0.1 s; four such frames a second would run the logo at 40 %.
    const ratio = ((last.clock - first.clock) * 1000) / (last.pageMs - first.pageMs);
    assert.ok(ratio > 0.9 && ratio < 1.1, `game seconds per second during the logo: ${ratio.toFixed(2)}`);
  } finally {
    await browser.close();
  }
});

test('a phone held sideways waits under a card in the player\'s language; a small phone keeps its buttons on screen', async () => {
  mkdirSync(images, { recursive: true });
  const browser = await launch(newProfile());
  try {
    const page = await browser.newPage();
    const upright = await openGame(page);
    const card = () => page.evaluate(() => ({
      shown: getComputedStyle(document.getElementById('turn')).display !== 'none',
      text: document.getElementById('turn-text').textContent,
      lang: document.documentElement.lang,
    }));
    assert.equal((await card()).shown, false);
    assert.equal(upright.paused, false);

    const cases = [
      ['en', 'Turn your phone upright to play', 'en'],
      ['ko', '휴대폰을 세로로 돌려 주세요', 'ko'],
    ];
    for (const [lang, text, tag] of cases) {
      if (lang !== 'en') {
        await page.goto(server.url + '?lang=' + lang);
        await waitFor(page, 'the menu in ' + lang, (p) => p.state === 'MENU', 120);
      }
      await page.touch.send('Emulation.setDeviceMetricsOverride', { width: 844, height: 390, deviceScaleFactor: 3, mobile: true,
        screenOrientation: { angle: 90, type: 'landscapePrimary' } });
      await page.waitForFunction(() => getComputedStyle(document.getElementById('turn')).display !== 'none', null, { timeout: 10000 });
      const c = await card();
      assert.equal(c.text, text, lang);
      assert.equal(c.lang, tag);
      const before = await probe(page);
      assert.equal(before.paused, true, 'the game waits while the phone is sideways');
      await page.waitForTimeout(600);
      assert.equal((await probe(page)).frame, before.frame, 'the world stands still under the card');
      if (lang === 'en') await page.screenshot({ path: join(images, 'web-landscape.png') });
      await page.touch.send('Emulation.setDeviceMetricsOverride', { ...PHONE, mobile: true, screenOrientation: { angle: 0, type: 'portraitPrimary' } });
      const back = await waitFor(page, 'the game upright again', (q) => q.paused === false, 20);
      assert.equal((await card()).shown, false);
      await page.waitForTimeout(600);
      assert.ok((await probe(page)).frame > back.frame, 'the game runs again upright');
    }

    // A small phone: every button of the menu lies on screen, clear of the edges.
    await page.touch.send('Emulation.setDeviceMetricsOverride', { width: 360, height: 640, deviceScaleFactor: 2, mobile: true });
    const small = await waitFor(page, 'the small screen', (q) => q.screen && Math.abs(q.screen[0] / q.pixelRatio - 360) < 1 && (q.buttons || []).length > 3, 30);
    await page.waitForTimeout(1500);
    await page.screenshot({ path: join(images, 'web-small-phone.png') });
    for (const b of small.buttons) {
      assert.ok(b.at[0] > 0 && b.at[0] < 360 && b.at[1] > 0 && b.at[1] < 640, `${b.name} at ${b.at}`);
    }
  } finally {
    await browser.close();
  }
});

test('the clipboard, the image picker and opened addresses are the browser\'s', async () => {
  const browser = await launch(newProfile());
  try {
    const page = await browser.newPage();
    await browser.context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: server.url });
    await openGame(page);
    await page.evaluate(() => Module.act('copy:PetPen 펫펜'));
    await waitFor(page, 'the copy', (p) => p.copied, 10);
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), 'PetPen 펫펜');

    // Addresses open in a new tab; script addresses, which would run as this page, never.
    for (const [url, opens] of [
      ['javascript:document.title="x"', false],
      ['data:text/html,<p>x</p>', false],
      [server.url + 'manifest.webmanifest', true],
    ]) {
      const before = browser.context.pages().length;
      const tab = opens ? browser.context.waitForEvent('page', { timeout: 20000 }) : null;
      await page.evaluate((u) => Module.act('open:' + u), url);
      assert.equal((await probe(page)).opened, opens, url);
      if (tab) await (await tab).close();
      else await page.waitForTimeout(1000);
      assert.equal(browser.context.pages().length, before, url);
    }

    // The picker opens the page's file input; a PNG comes back whole, other files and a closed
    // chooser say so.
    const icon = join(root, 'app', 'web', 'page', 'icons', 'icon-192.png');
    const cases = [
      [[icon], `picked ${readFileSync(icon).length}`],
      [[join(root, 'tests', 'web', 'package.json')], 'not-an-image 0'],
      [[], 'canceled 0'],
    ];
    for (const [files, expected] of cases) {
      const chooser = page.waitForEvent('filechooser');
      await page.evaluate(() => Module.act('pick'));
      await (await chooser).setFiles(files);
      const p = await waitFor(page, `the pick of ${files}`, (q) => q.picked !== '', 20);
      assert.equal(p.picked, expected);
    }
  } finally {
    await browser.close();
  }
});

test('a save the browser refused is written again once it can be', async () => {
  const browser = await launch(newProfile());
  try {
    const page = await browser.newPage();
    await openGame(page);
    await page.evaluate(() => Module.webSaves.db.close()); // every write now fails
    await page.evaluate(() => Module.act('save'));
    assert.equal((await probe(page)).unsaved, true);
    await page.evaluate(
      () =>
        new Promise((resolve) => {
          const open = indexedDB.open('petpen-saves');
          open.onsuccess = () => {
            Module.webSaves.db = open.result;
            resolve();
          };
        }),
    );
    await waitFor(page, 'the retry', (p) => p.unsaved === false, 30);
    await page.waitForFunction(() => Module.webSaves.pending === 0, null, { timeout: 30000 });
    const stored = await storedSaves(page);
    assert.deepEqual(stored['webprobe.save'], ['string', '1']);
    await assertSavesDurable(page);
  } finally {
    await browser.close();
  }
});

test('every other save of a stage refused by the browser is written again', async () => {
  const browser = await launch(newProfile());
  try {
    const page = await browser.newPage();
    const menu = await openGame(page);
    // From here every other write's transaction is refused, half of them at once (as a full
    // disk's QuotaExceededError), half aborted after the change was made; the rewrite that
    // follows a failure goes through.
    await page.evaluate(() => {
      const saves = Module.webSaves;
      const db = saves.db;
      const real = db.transaction.bind(db);
      const commit = saves.commitRewrite;
      let rewriting = false;
      let writes = 0;
      window.refusals = { thrown: 0, aborted: 0 };
      window.stopRefusing = () => {
        db.transaction = real;
      };
      saves.commitRewrite = () => {
        rewriting = true;
        try {
          commit();
        } finally {
          rewriting = false;
        }
      };
      db.transaction = (names, mode, options) => {
        const tx = real(names, mode, options);
        if (mode !== 'readwrite' || rewriting) return tx;
        writes++;
        if (writes % 4 === 1) {
          tx.abort();
          window.refusals.thrown++;
          throw new DOMException('refused by the test', 'QuotaExceededError');
        }
        if (writes % 4 === 3) {
          Promise.resolve().then(() => {
            tx.abort();
            window.refusals.aborted++;
          });
        }
        return tx;
      };
    });
    await tap(page, button(menu, 'PlayButton').at);
    await clearStage(page, menu.level);
    const refusals = await page.evaluate(() => {
      window.stopRefusing();
      return window.refusals;
    });
    assert.ok(refusals.thrown > 0 && refusals.aborted > 0, JSON.stringify(refusals));
    await waitFor(page, 'the retries', (p) => p.unsaved === false, 30);
    await page.waitForFunction(() => Module.webSaves.pending === 0, null, { timeout: 30000 });
    await assertSavesDurable(page);
    const stored = await storedSaves(page);
    assert.deepEqual(stored.level, ['int', menu.level + 1]);
  } finally {
    await browser.close();
  }
});

// A code made by the desktop build: fresh from build/default when that is there, else the one
// kept beside this test (made the same way).
function desktopCode() {
  const petpen = join(root, 'build', 'default', 'app', 'petpen');
  const fallback = readFileSync(join(root, 'tests', 'web', 'fixtures', 'desktop-progress.txt'), 'utf8').trim();
  try {
    const data = mkdtempSync(join(tmpdir(), 'petpen-desktop-'));
    profiles.push(data);
    const file = join(data, 'code.txt');
    execFileSync(petpen, ['--headless', '--autoplay', '--stages', '4', '--seed', '7', '--data-dir', data],
                 { stdio: 'ignore', timeout: 120000 });
    execFileSync(petpen, ['--export-save', file, '--data-dir', data], { stdio: 'ignore', timeout: 60000 });
    return readFileSync(file, 'utf8').trim();
  } catch {
    return fallback;
  }
}

test('a code made on the desktop moves its progress into the browser; reminders are not offered', async () => {
  const code = desktopCode();
  assert.match(code, /^PETPEN-/);
  const shots = newProfile(); // pictures to look at, not kept
  const browser = await launch(newProfile());
  try {
    const page = await browser.newPage();
    let p = await openGame(page);
    assert.equal(p.level, 1);
    // A player who has seen the first steps (the guided ones leave only Play to tap).
    await page.evaluate(() => {
      for (const key of ['tutorial_purchasepet', 'tutorial_purchasepets', 'ratingpopup']) Module.webSaves.put(key, 0, 1);
    });
    await waitFor(page, 'the seeded saves', () => true, 1);
    await page.waitForFunction(() => Module.webSaves.pending === 0);
    await page.reload();
    p = await openGame(page);
    p = await waitFor(page, 'the options button', (q) => button(q, 'Button Options'), 60);
    await tap(page, button(p, 'Button Options').at);
    p = await waitFor(page, 'the options', (q) => button(q, 'Button Move Progress'), 30);
    assert.equal(button(p, 'Button Push'), undefined, 'no reminder switch in the browser');
    await page.screenshot({ path: join(shots, 'web-options.png') });
    p = await tapButtonWhenSettled(page, 'Button Move Progress', 'the move popup', (q) => button(q, 'Button Enter Code'));

    // A damaged code is refused and changes nothing.
    const damaged = code.slice(0, -3);
    page.once('dialog', (dialog) => dialog.accept(damaged));
    await tap(page, button(p, 'Button Enter Code').at);
    p = await waitFor(page, 'the refusal', (q) => button(q, 'Button Enter Code') && !button(q, 'Button Replace'), 30);
    assert.equal(p.level, 1);

    // The good one: compared first, then replaced; the game starts again at the code's level.
    page.once('dialog', (dialog) => dialog.accept(code));
    await tap(page, button(p, 'Button Enter Code').at);
    p = await waitFor(page, 'the comparison', (q) => button(q, 'Button Replace'), 30);
    await page.screenshot({ path: join(shots, 'web-move-compare.png') });
    await tap(page, button(p, 'Button Replace').at);
    p = await waitFor(page, 'the imported level', (q) => q.state === 'MENU' && q.level === 5 && button(q, 'PlayButton'), 120);
    await page.waitForTimeout(1100);
    await assertSavesDurable(page);
    await page.reload();
    p = await openGame(page);
    assert.equal(p.level, 5, 'the imported level is kept across a reload');

    // The code of this browser's progress downloads as a file. (A tap during the start-up logo
    // is not taken: tap again until the options open.)
    for (let i = 0; i < 10 && !button(p, 'Button Move Progress'); i++) {
      p = await waitFor(page, 'the options button', (q) => button(q, 'Button Options'), 60);
      await tap(page, button(p, 'Button Options').at);
      p = await waitFor(page, 'the options', (q) => button(q, 'Button Move Progress') || button(q, 'Button Options'), 30);
      if (!button(p, 'Button Move Progress')) await page.waitForTimeout(1000);
    }
    p = await tapButtonWhenSettled(page, 'Button Move Progress', 'the move popup', (q) => button(q, 'Button Save File'));
    const download = page.waitForEvent('download', { timeout: 20000 }).catch(() => null);
    await tap(page, button(p, 'Button Save File').at);
    // The download starts in the frame that handles the tap; a loaded machine may take a few.
    await page.waitForFunction(() => Module.lastDownload, null, { timeout: 20000 }).catch(() => {});
    const saved = await page.evaluate(() => Module.lastDownload || null);
    assert.ok(saved, 'a download was offered');
    assert.equal(saved.name, 'petpen-progress.txt');
    assert.match(saved.text, /^PETPEN-/);
    await download;

    // A file comes back through the page's file input: a cut one is refused, a good one compared.
    const cut = join(shots, 'cut.txt');
    const good = join(shots, 'good.txt');
    writeFileSync(cut, saved.text.slice(0, 40));
    writeFileSync(good, code + '\n');
    for (const [file, compares] of [[cut, false], [good, true]]) {
      p = await waitFor(page, 'the load button', (q) => button(q, 'Button Load File'), 30);
      const chooser = page.waitForEvent('filechooser');
      await tap(page, button(p, 'Button Load File').at);
      await (await chooser).setFiles([file]);
      if (compares) {
        p = await waitFor(page, 'the comparison of the file', (q) => button(q, 'Button Keep'), 30);
        await tap(page, button(p, 'Button Keep').at);
      } else {
        await page.waitForTimeout(1500);
        assert.equal(button(await probe(page), 'Button Replace'), undefined, 'a cut file is refused');
      }
    }
    assert.equal((await probe(page)).level, 5);
  } finally {
    await browser.close();
  }
});
