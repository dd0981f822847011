// Runs inside the program's JavaScript before main(): the upload queue of the browser build
// (BrowserEventUpload drives it). Records are kept in IndexedDB ("<name>-upload") as they come,
// so a reload or a killed tab keeps them; they are posted in batches with fetch (keepalive while
// the body is small enough for it) and removed only once the collector answered 2xx. When the
// page hides, what is queued goes once more with sendBeacon, whose answer nobody sees: those
// records stay queued and go again later, so the collector must drop a record it already has.
// The queue is bounded in bytes and in age; the oldest records go first and are counted.
// Module.webUpload.stats() is what tests read.
(function () {
  const name = Object.assign({ name: 'petpen' }, Module.webBackend || {}).name;
  // Browsers allow 64 KiB of keepalive and beacon bodies in flight at once.
  const KEEPALIVE_BYTES = 60000;
  const BATCH_BYTES = 512 * 1024;
  const RETRY_BASE_MS = 1000;
  const RETRY_MAX_MS = 300000;

  const up = {
    db: null,
    opening: null,
    running: false,
    generation: 0, // bumped by clear(): answers to requests from before are ignored
    url: '',
    batch: 500,
    limitBytes: 1 << 20,
    maxAgeMs: 30 * 86400000,
    items: [], // stored records, oldest first: { k: key, r: text, b: bytes, t: ms }
    fresh: [], // queued but not yet stored: { r, b, t }
    storing: false,
    bytes: 0,
    inFlight: 0, // records of the request under way
    timer: 0,
    failures: 0,
    counts: { enqueued: 0, stored: 0, requests: 0, confirmed: 0, dropped: 0, beacons: 0, beaconRecords: 0, storeErrors: 0 },
    lastError: '',
    ready: false, // the stored queue has been read (or there is none to read)
    clearOnOpen: false,
  };
  Module.webUpload = up;

  const bytesOf = (text) => lengthBytesUTF8(text) + 1; // and its newline

  function open() {
    if (up.opening) return up.opening;
    up.opening = new Promise((resolve) => {
      if (typeof indexedDB === 'undefined') {
        resolve();
        return;
      }
      let request;
      try {
        request = indexedDB.open(name + '-upload', 1);
      } catch (e) {
        console.warn('analytics upload >>> no IndexedDB, the queue lives in this page only: ' + e);
        resolve();
        return;
      }
      request.onupgradeneeded = () => {
        request.result.createObjectStore('queue', { autoIncrement: true });
        request.result.createObjectStore('meta');
      };
      request.onerror = () => {
        console.warn('analytics upload >>> the queue lives in this page only: ' + request.error);
        resolve();
      };
      request.onsuccess = () => {
        const db = request.result;
        const tx = db.transaction(['queue', 'meta'], 'readonly');
        const loaded = [];
        tx.objectStore('queue').openCursor().onsuccess = (e) => {
          const c = e.target.result;
          if (!c) return;
          const v = c.value;
          if (v && typeof v.r === 'string' && typeof v.t === 'number') loaded.push({ k: c.key, r: v.r, b: bytesOf(v.r), t: v.t });
          c.continue();
        };
        const dropped = tx.objectStore('meta').get('dropped');
        tx.oncomplete = () => {
          up.db = db;
          if (up.clearOnOpen) {
            // Cleared while the queue was being read: what was read goes too.
            up.clearOnOpen = false;
            clearStores();
            resolve();
            return;
          }
          // Stored records are older than any queued by this page before the queue was read.
          up.items = loaded.concat(up.items);
          up.bytes = up.items.reduce((sum, item) => sum + item.b, 0);
          if (typeof dropped.result === 'number') up.counts.dropped += dropped.result;
          resolve();
        };
        tx.onerror = () => {
          console.warn('analytics upload >>> cannot read the queue: ' + tx.error);
          resolve();
        };
      };
    });
    up.opening.then(() => {
      up.ready = true;
    });
    return up.opening;
  }

  function clearStores() {
    try {
      const tx = up.db.transaction(['queue', 'meta'], 'readwrite');
      tx.objectStore('queue').clear();
      tx.objectStore('meta').clear();
    } catch (e) {
      console.warn('analytics upload >>> cannot clear the queue: ' + e);
    }
  }

  // Removes records (sent or dropped) from the database, with the count of dropped ones.
  function forget(items) {
    if (!up.db || !items.length) return;
    try {
      const tx = up.db.transaction(['queue', 'meta'], 'readwrite');
      const queue = tx.objectStore('queue');
      for (const item of items) if (item.k >= 0) queue.delete(item.k);
      tx.objectStore('meta').put(up.counts.dropped, 'dropped');
    } catch (e) {
      console.warn('analytics upload >>> cannot remove records from the queue: ' + e);
    }
  }

  // Drops what is too old or over the size bound, oldest first. Records under way are dropped
  // only once their answer came (or never came).
  function bound() {
    const oldest = Date.now() - up.maxAgeMs;
    const start = up.inFlight;
    let end = start;
    let bytes = up.bytes;
    while (end < up.items.length && (up.items[end].t < oldest || bytes > up.limitBytes)) {
      bytes -= up.items[end].b;
      end++;
    }
    if (end === start) return;
    const gone = up.items.splice(start, end - start);
    up.bytes = bytes;
    up.counts.dropped += gone.length;
    console.warn('analytics upload >>> the queue is full or old: ' + gone.length + ' oldest records dropped');
    forget(gone);
  }

  function store() {
    if (up.storing || !up.fresh.length) return;
    up.storing = true;
    open().then(() => {
      const batch = up.fresh;
      up.fresh = [];
      const generation = up.generation;
      const done = (items) => {
        up.storing = false;
        if (generation !== up.generation) return;
        for (const item of items) {
          up.items.push(item);
          up.bytes += item.b;
        }
        up.counts.stored += items.length;
        bound();
        pump();
        if (up.fresh.length) store();
      };
      if (!up.db) {
        // No database: the page's memory is the queue.
        done(batch.map((item, i) => Object.assign({ k: -1 - up.counts.stored - i }, item)));
        return;
      }
      const items = [];
      let tx;
      try {
        tx = up.db.transaction('queue', 'readwrite');
        const queue = tx.objectStore('queue');
        for (const item of batch) {
          const request = queue.add({ r: item.r, t: item.t });
          request.onsuccess = () => items.push(Object.assign({ k: request.result }, item));
        }
      } catch (e) {
        up.counts.storeErrors++;
        console.warn('analytics upload >>> cannot store records, they are kept in this page: ' + e);
        done(batch.map((item, i) => Object.assign({ k: -1 - up.counts.stored - i }, item)));
        return;
      }
      tx.oncomplete = () => done(items);
      tx.onabort = () => {
        up.counts.storeErrors++;
        console.warn('analytics upload >>> cannot store records, they are kept in this page: ' + tx.error);
        done(batch.map((item, i) => Object.assign({ k: -1 - up.counts.stored - i }, item)));
      };
    });
  }

  function retry() {
    up.failures++;
    const delay = Math.min(RETRY_MAX_MS, RETRY_BASE_MS * Math.pow(2, Math.min(up.failures - 1, 30))) * (0.5 + Math.random());
    up.timer = setTimeout(() => {
      up.timer = 0;
      pump();
    }, delay);
  }

  // The oldest records from `from` on, as a request body of at most `maxBytes`.
  function body(from, maxRecords, maxBytes) {
    const rows = [];
    let bytes = 0;
    for (let i = from; i < up.items.length && rows.length < maxRecords; i++) {
      if (rows.length && bytes + up.items[i].b > maxBytes) break;
      rows.push(up.items[i].r);
      bytes += up.items[i].b;
    }
    return { text: rows.length ? rows.join('\n') + '\n' : '', count: rows.length, bytes };
  }

  function pump() {
    if (!up.running || up.inFlight || up.timer || !up.items.length) return;
    const generation = up.generation;
    const batch = body(0, up.batch, BATCH_BYTES);
    up.inFlight = batch.count;
    up.counts.requests++;
    const settle = (ok, error) => {
      if (generation !== up.generation) return;
      const sent = up.items.splice(0, up.inFlight);
      up.inFlight = 0;
      if (ok) {
        up.failures = 0;
        up.bytes -= sent.reduce((sum, item) => sum + item.b, 0);
        up.counts.confirmed += sent.length;
        forget(sent);
        bound();
        pump();
        return;
      }
      up.items = sent.concat(up.items); // still the oldest, still queued
      up.lastError = error;
      if (up.failures === 0 || (up.failures + 1) % 10 === 0) {
        console.warn('analytics upload >>> upload failed (' + error + '); the records stay queued');
      }
      bound();
      retry();
    };
    let request;
    try {
      // A plain-text body and no headers of ours: a simple request, with no preflight to answer.
      request = fetch(up.url, {
        method: 'POST',
        body: batch.text,
        keepalive: batch.bytes <= KEEPALIVE_BYTES,
        credentials: 'omit',
        cache: 'no-store',
        redirect: 'error',
      });
    } catch (e) {
      settle(false, String(e));
      return;
    }
    request.then(
      (answer) => settle(answer.ok, 'HTTP ' + answer.status),
      (e) => settle(false, String(e)),
    );
  }

  // The page is going away (or may never come back): what is queued and not already under way
  // goes as a beacon. It stays queued; the next page sends it again unless the table has it.
  function beacon() {
    if (!up.running || !up.url || typeof navigator.sendBeacon !== 'function') return;
    const batch = body(up.inFlight, up.batch, KEEPALIVE_BYTES);
    if (!batch.count) return;
    let queued = false;
    try {
      queued = navigator.sendBeacon(up.url, batch.text);
    } catch (e) {
      queued = false;
    }
    if (queued) {
      up.counts.beacons++;
      up.counts.beaconRecords += batch.count;
    }
  }
  addEventListener('pagehide', beacon);
  document.addEventListener('visibilitychange', () => {
    if (document.hidden) beacon();
  });

  up.start = (url, batch, limitBytes, maxAgeMs) => {
    up.url = url;
    up.batch = Math.max(1, batch);
    up.limitBytes = Math.max(1, limitBytes);
    up.maxAgeMs = Math.max(1, maxAgeMs);
    up.running = true;
    open().then(() => {
      bound();
      pump();
    });
    return true;
  };
  up.enqueue = (text) => {
    if (!up.running) return;
    up.counts.enqueued++;
    up.fresh.push({ r: text, b: bytesOf(text), t: Date.now() });
    // Stored together with whatever else this frame queues.
    setTimeout(store, 0);
  };
  up.clear = () => {
    up.running = false;
    up.generation++;
    up.items = [];
    up.fresh = [];
    up.bytes = 0;
    up.inFlight = 0;
    up.failures = 0;
    up.counts.dropped = 0;
    clearTimeout(up.timer);
    up.timer = 0;
    // A transaction made now comes before any later store's; before the queue is read, the
    // reading itself clears it.
    if (up.db) clearStores();
    else {
      up.clearOnOpen = true;
      open();
    }
  };
  up.stats = () =>
    Object.assign({}, up.counts, {
      running: up.running,
      queued: up.items.length + up.fresh.length,
      queuedBytes: up.bytes,
      inFlight: up.inFlight,
      failures: up.failures,
      lastError: up.lastError,
      persistent: !!up.db,
      ready: up.ready,
    });
})();
