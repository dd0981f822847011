// The browser build's analytics upload against a real ClickHouse server started here on
// 127.0.0.1 (Debian's clickhouse-server, a throwaway configuration), with a small proxy of ours
// in front that can hold the answers back, as a network that drops them would. The page and the
// server are of different origins; the server's own CORS header (add_http_cors_header) lets the
// page read its answers.
// online:  events the game logs reach petpen.events once each and leave the queue.
// beacon:  with a request held, the page closes: what was queued besides goes as a beacon.
// killed:  the browser is killed with that request unanswered; the next start finds the queue
//          in IndexedDB, retries while the server is away, and then sends it: every event is in
//          the table once.
// The queue's own rules (bounds, age, what a failed request leaves) run on a bare page.
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer, request } from 'node:http';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { serve } from '../../scripts/web-serve.mjs';
import { launch } from './browser.mjs';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const SERVER = ['/usr/bin/clickhouse-server', '/usr/sbin/clickhouse-server'].find((p) => existsSync(p));
const CLIENT = '/usr/bin/clickhouse-client';

const dirs = [];
function tempDir(prefix) {
  const dir = mkdtempSync(join(tmpdir(), prefix));
  dirs.push(dir);
  return dir;
}

function freePort() {
  return new Promise((resolve, reject) => {
    const s = createServer();
    s.once('error', reject);
    s.listen(0, '127.0.0.1', () => {
      const { port } = s.address();
      s.close(() => resolve(port));
    });
  });
}

// A ClickHouse server of this test only: its own folder, free ports, loopback, no password.
async function startClickHouse() {
  const dir = tempDir('petpen-web-clickhouse-');
  for (const d of ['log', 'data', 'tmp', 'user_files']) mkdirSync(join(dir, d));
  const http = await freePort();
  const tcp = await freePort();
  writeFileSync(
    join(dir, 'config.xml'),
    `<?xml version="1.0"?><yandex>
  <logger><level>warning</level><log>${dir}/log/server.log</log><errorlog>${dir}/log/error.log</errorlog><size>10M</size><count>1</count></logger>
  <listen_host>127.0.0.1</listen_host><http_port>${http}</http_port><tcp_port>${tcp}</tcp_port>
  <max_connections>64</max_connections><keep_alive_timeout>3</keep_alive_timeout>
  <uncompressed_cache_size>8589934592</uncompressed_cache_size><mark_cache_size>104857600</mark_cache_size>
  <path>${dir}/data/</path><tmp_path>${dir}/tmp/</tmp_path><user_files_path>${dir}/user_files/</user_files_path>
  <users_config>${dir}/users.xml</users_config><default_profile>default</default_profile>
  <default_database>default</default_database><mlock_executable>false</mlock_executable></yandex>`,
  );
  writeFileSync(
    join(dir, 'users.xml'),
    `<?xml version="1.0"?><yandex><profiles><default><max_memory_usage>2000000000</max_memory_usage></default></profiles>
  <users><default><password></password><networks><ip>127.0.0.1</ip><ip>::1</ip></networks><profile>default</profile><quota>default</quota></default></users>
  <quotas><default><interval><duration>3600</duration><queries>0</queries><errors>0</errors><result_rows>0</result_rows><read_rows>0</read_rows><execution_time>0</execution_time></interval></default></quotas></yandex>`,
  );
  const child = spawn(SERVER, ['--config-file=' + join(dir, 'config.xml')], { cwd: dir, stdio: 'ignore' });
  const url = `http://127.0.0.1:${http}/`;
  const deadline = Date.now() + 30000;
  while (Date.now() < deadline) {
    if (child.exitCode !== null) throw new Error(`clickhouse-server exited ${child.exitCode}; see ${dir}/log`);
    const ok = await fetch(url + 'ping').then((r) => r.text(), () => '');
    if (ok.trim() === 'Ok.') break;
    await new Promise((r) => setTimeout(r, 100));
  }
  const schema = spawnSync(CLIENT, ['--host', '127.0.0.1', '--port', String(tcp), '--multiquery'], {
    input: readFileSync(join(root, 'analytics', 'schema.sql')),
  });
  if (schema.status !== 0) throw new Error('schema: ' + schema.stderr);
  return {
    url,
    async query(sql) {
      const answer = await fetch(url + '?query=' + encodeURIComponent(sql), { method: 'POST' });
      const text = await answer.text();
      if (!answer.ok) throw new Error(`${sql}: ${text}`);
      return text;
    },
    stop() {
      return new Promise((resolve) => {
        if (child.exitCode !== null) return resolve();
        child.once('exit', resolve);
        child.kill('SIGTERM');
      });
    },
  };
}

// Passes requests on to the server. mode 'hold': a fetch (CORS mode) reaches the server but its
// answer is held back for good; a beacon (no-cors) still goes through. mode 'down': every request
// is refused, as a server that is away.
function startProxy(upstream) {
  const proxy = { mode: 'pass', held: [], fetches: 0, beacons: 0, refused: 0 };
  const server = createServer((req, res) => {
    const chunks = [];
    req.on('data', (c) => chunks.push(c));
    req.on('end', () => {
      const beacon = req.headers['sec-fetch-mode'] === 'no-cors';
      if (proxy.mode === 'down') {
        proxy.refused++;
        req.socket.destroy();
        return;
      }
      if (beacon) proxy.beacons++;
      else proxy.fetches++;
      // The page's own headers go on (ClickHouse answers with its CORS header only to an Origin).
      const headers = { ...req.headers };
      delete headers.host;
      delete headers.connection;
      const forward = request(new URL(req.url, upstream), { method: req.method, headers }, (answer) => {
        const body = [];
        answer.on('data', (c) => body.push(c));
        answer.on('end', () => {
          if (proxy.mode === 'hold' && !beacon) {
            proxy.held.push(res);
            return;
          }
          res.writeHead(answer.statusCode, answer.headers);
          res.end(Buffer.concat(body));
        });
      });
      forward.on('error', () => req.socket.destroy());
      forward.end(Buffer.concat(chunks));
    });
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      proxy.url = `http://127.0.0.1:${server.address().port}/`;
      proxy.close = () =>
        new Promise((done) => {
          for (const res of proxy.held) res.socket?.destroy();
          server.closeAllConnections?.();
          server.close(() => done());
        });
      resolve(proxy);
    });
  });
}

let lastStats = null;
async function until(what, predicate, seconds) {
  const deadline = Date.now() + seconds * 1000;
  let last;
  while (Date.now() < deadline) {
    last = await predicate();
    if (last) return last;
    await new Promise((r) => setTimeout(r, 250));
  }
  throw new Error(`timed out waiting for ${what}; the queue last said ${JSON.stringify(lastStats)}`);
}

const stats = async (page) => {
  lastStats = await page.evaluate(() => (window.Module && Module.webUpload ? Module.webUpload.stats() : null));
  return lastStats;
};

// event_id → number of rows, after the table merged what it could.
async function tableCounts(ch) {
  await ch.query('OPTIMIZE TABLE petpen.events FINAL');
  const out = await ch.query('SELECT event_id, name, count() FROM petpen.events GROUP BY event_id, name FORMAT TabSeparated');
  const rows = out.split('\n').filter(Boolean).map((l) => l.split('\t'));
  return { ids: new Map(rows.map(([id, , n]) => [id, Number(n)])), names: rows.map(([, name]) => name) };
}

let clickhouse = null;
let skipReason = null;
let site;

before(async () => {
  if (!SERVER || !existsSync(CLIENT)) {
    skipReason = 'clickhouse-server or clickhouse-client is not installed (scripts/install-deps)';
    return;
  }
  try {
    clickhouse = await startClickHouse();
  } catch (e) {
    skipReason = 'clickhouse-server did not start: ' + e.message;
  }
  site = await serve({ root: join(root, 'build-web') });
});

after(async () => {
  await site?.close();
  await clickhouse?.stop();
  for (const dir of dirs) rmSync(dir, { recursive: true, force: true, maxRetries: 5, retryDelay: 200 });
});

test('the page sends its events to ClickHouse once each, by beacon as it closes, and after a killed browser', async (t) => {
  if (skipReason) {
    t.skip(skipReason);
    return;
  }
  const proxy = await startProxy(clickhouse.url);
  const profile = tempDir('petpen-web-analytics-');
  const address = `${site.url}?analytics=${encodeURIComponent(proxy.url)}`;
  let browser = await launch(profile);
  try {
    let page = await browser.newPage();
    const warnings = [];
    page.on('console', (m) => {
      if (/analytics/i.test(m.text())) warnings.push(m.text());
    });
    await page.goto(address);
    await until('the upload with the page\'s collector', () => page.evaluate(() => !!(window.Module && Module.webUpload && Module.webUpload.stats().ready)), 120);
    assert.ok((await stats(page)).running, 'the upload runs');
    assert.ok((await stats(page)).persistent, 'the queue is kept in IndexedDB');

    // online
    for (let i = 1; i <= 5; i++) await page.evaluate((n) => Module.act('event:web_online_' + n), i);
    const online = await until('the events confirmed', async () => {
      const s = await stats(page);
      return s.enqueued >= 5 && s.confirmed === s.enqueued && s.queued === 0 ? s : null;
    }, 60).catch((e) => {
      throw new Error(e.message + '; the page said: ' + warnings.join(' | '));
    });
    let table = await tableCounts(clickhouse);
    assert.equal(table.ids.size, online.enqueued, 'every event the page queued is in the table');
    assert.ok([...table.ids.values()].every((n) => n === 1), 'each once');
    for (let i = 1; i <= 5; i++) assert.ok(table.names.includes('web_online_' + i));

    // beacon: one request held unanswered, more events queued beside it, then the page closes.
    proxy.mode = 'hold';
    await page.evaluate(() => Module.act('event:web_held_1'));
    await until('a held request', () => proxy.held.length > 0, 30);
    for (let i = 1; i <= 3; i++) await page.evaluate((n) => Module.act('event:web_beacon_' + n), i);
    const queued = await until('the events stored', async () => {
      const s = await stats(page);
      return s.stored === s.enqueued ? s : null;
    }, 30);
    assert.ok(queued.queued >= 4, 'the held one and the three beside it are queued');
    const beaconsBefore = proxy.beacons;
    await page.close({ runBeforeUnload: true });
    await until('the beacon', () => proxy.beacons > beaconsBefore, 30);
    table = await until('the beacon\'s rows', async () => {
      const now = await tableCounts(clickhouse);
      return ['web_beacon_1', 'web_beacon_2', 'web_beacon_3'].every((n) => now.names.includes(n)) ? now : null;
    }, 30);

    // killed: the held request never answered; the queue must come back from IndexedDB.
    await browser.kill();
    proxy.mode = 'down';
    browser = await launch(profile);
    page = await browser.newPage();
    await page.goto(address);
    await until('the game again', () => page.evaluate(() => !!(window.Module && Module.webUpload && Module.webUpload.stats().ready)), 120);
    const away = await until('retries while the server is away', async () => {
      const s = await stats(page);
      return s.failures >= 2 ? s : null;
    }, 60);
    assert.ok(away.queued >= 4, `the killed page's queue survived (${away.queued} queued)`);
    proxy.mode = 'pass';
    await until('the queue sent', async () => {
      const s = await stats(page);
      return s.queued === 0 && s.failures === 0 ? s : null;
    }, 120);
    table = await tableCounts(clickhouse);
    for (const name of ['web_held_1', 'web_beacon_1', 'web_beacon_2', 'web_beacon_3']) assert.ok(table.names.includes(name), name);
    const doubled = [...table.ids].filter(([, n]) => n !== 1);
    assert.deepEqual(doubled, [], 'no event twice, though the beacon\'s were sent again');
    assert.equal(new Set(table.names.filter((n) => n.startsWith('web_'))).size, table.names.filter((n) => n.startsWith('web_')).length);
  } finally {
    await browser.close();
    await proxy.close();
  }
});

// The queue alone, on a page of its own with a collector of ours that answers as told.
test('the queue is bounded in bytes and age, oldest first and counted, and keeps what was not confirmed', async () => {
  const dir = tempDir('petpen-web-queue-');
  const script = readFileSync(join(root, 'engine', 'backend', 'web', 'event-upload.pre.js'), 'utf8');
  writeFileSync(
    join(dir, 'index.html'),
    `<!doctype html><script>var Module = {}; function lengthBytesUTF8(s) { return new TextEncoder().encode(s).length; }</script><script src="upload.js"></script>`,
  );
  writeFileSync(join(dir, 'upload.js'), script);
  const received = [];
  let answer = 200;
  const collector = createServer((req, res) => {
    const chunks = [];
    req.on('data', (c) => chunks.push(c));
    req.on('end', () => {
      received.push(Buffer.concat(chunks).toString());
      res.writeHead(answer, { 'access-control-allow-origin': '*' });
      res.end();
    });
  });
  await new Promise((r) => collector.listen(0, '127.0.0.1', r));
  const collectorUrl = `http://127.0.0.1:${collector.address().port}/`;
  const pageServer = await serve({ root: dir });
  const browser = await launch(tempDir('petpen-web-queue-profile-'));
  try {
    const page = await browser.newPage();
    await page.goto(pageServer.url);
    // Refused: nothing leaves the queue.
    answer = 500;
    await page.evaluate((url) => Module.webUpload.start(url, 10, 1000, 3600e3), collectorUrl);
    await page.evaluate(() => Module.webUpload.enqueue('{"n":0}'));
    let s = await until('a refused request', async () => {
      const now = await stats(page);
      return now.failures >= 1 ? now : null;
    }, 10);
    assert.equal(s.queued, 1, 'a refused batch stays queued');
    assert.equal(s.confirmed, 0);

    // Over the byte bound: the oldest go, counted (100 records of about 60 bytes into 1000).
    await page.evaluate(() => {
      for (let i = 1; i <= 100; i++) Module.webUpload.enqueue(JSON.stringify({ n: i, pad: 'x'.repeat(50) }));
    });
    s = await until('the queue bounded', async () => {
      const now = await stats(page);
      return now.stored === 101 ? now : null;
    }, 10);
    assert.ok(s.queuedBytes <= 1000 + 70, `bounded: ${s.queuedBytes} bytes`);
    assert.equal(s.dropped + s.queued, 101, 'every record is either queued or counted as dropped');
    assert.ok(s.dropped >= 80);

    // A reload keeps the queue and the count; the collector answers now: oldest first.
    await page.reload();
    answer = 200;
    received.length = 0;
    await page.evaluate((url) => Module.webUpload.start(url, 10, 1000, 3600e3), collectorUrl);
    s = await until('the queue sent', async () => {
      const now = await stats(page);
      return now.ready && now.queued === 0 ? now : null;
    }, 30);
    assert.ok(s.dropped >= 80, 'the dropped count survives the reload');
    const sent = received.join('').split('\n').filter(Boolean).map((l) => JSON.parse(l).n);
    assert.ok(sent.length > 0 && sent.length < 20);
    assert.deepEqual(sent, [...sent].sort((a, b) => a - b), 'oldest first');
    assert.equal(sent[sent.length - 1], 100, 'the newest were kept');

    // Too old: dropped at start (a record stored with an old time, by a bound of one second).
    await page.evaluate(() => Module.webUpload.clear());
    answer = 500;
    await page.evaluate((url) => Module.webUpload.start(url, 10, 100000, 1000), collectorUrl);
    await page.evaluate(() => Module.webUpload.enqueue('{"n":"old"}'));
    await until('stored', async () => (await stats(page)).stored >= 1, 10);
    await page.waitForTimeout(1500);
    await page.reload();
    await page.evaluate((url) => Module.webUpload.start(url, 10, 100000, 1000), collectorUrl);
    s = await until('the old record dropped', async () => {
      const now = await stats(page);
      return now.ready && now.queued === 0 && now.dropped === 1 ? now : null;
    }, 10);

    // Cleared (the player switched analytics off): nothing stays for a later page.
    await page.evaluate(() => Module.webUpload.enqueue('{"n":"cleared"}'));
    await until('stored', async () => (await stats(page)).queued === 1, 10);
    await page.evaluate(() => Module.webUpload.clear());
    await page.reload();
    answer = 200;
    received.length = 0;
    await page.evaluate((url) => Module.webUpload.start(url, 10, 100000, 3600e3), collectorUrl);
    await until('the queue read', async () => (await stats(page)).ready, 10);
    await page.waitForTimeout(500);
    assert.equal((await stats(page)).queued, 0);
    assert.deepEqual(received, [], 'a cleared queue sends nothing');

    // Cleared on a fresh page before its queue was read, then started (switched off, then on):
    // what the earlier page left is not sent.
    answer = 500;
    await page.evaluate(() => Module.webUpload.enqueue('{"n":"left"}'));
    await until('stored', async () => (await stats(page)).stored >= 1 && (await stats(page)).queued === 1, 10);
    await page.reload();
    answer = 200;
    received.length = 0;
    await page.evaluate((url) => {
      Module.webUpload.clear();
      Module.webUpload.start(url, 10, 100000, 3600e3);
      Module.webUpload.enqueue('{"n":"after"}');
    }, collectorUrl);
    await until('the new record sent', async () => (await stats(page)).confirmed === 1, 10);
    await page.waitForTimeout(500);
    assert.deepEqual(received.join('').split('\n').filter(Boolean), ['{"n":"after"}'], 'only what came after the clear');
  } finally {
    await browser.close();
    await pageServer.close();
    await new Promise((r) => collector.close(r));
  }
});
