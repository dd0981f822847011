// Runs inside the program's JavaScript before main(): holds the one-running-game lock, loads the
// saves and the data folder, then lets main() run. Settings come from Module.webBackend:
//   name     prefix of the lock, the channel and the databases ("petpen")
//   dataDir  folder of the data files, kept in IndexedDB (IDBFS) ("/data")
// Page hooks (all optional): Module.onRunningElsewhere(), Module.onRunningHere(),
// Module.onSavesUnavailable(reason), Module.onFirstFrame(), Module.onEnded().
(function () {
  const config = Object.assign({ name: 'petpen', dataDir: '/data' }, Module.webBackend || {});

  // The browser's file chooser for one file (the image picker, the progress import): pick gets
  // state 1 once read(file, pick) resolves, 2 when nothing was chosen, 3 with a detail on failure.
  Module.chooseFile = (pick, accept, maxBytes, read) => {
    const input = document.createElement('input');
    input.type = 'file';
    input.accept = accept;
    input.style.display = 'none';
    const finish = (state, detail) => {
      if (pick.state !== 0) return;
      pick.state = state;
      pick.detail = detail || '';
      input.remove();
    };
    input.addEventListener('change', () => {
      const file = input.files && input.files[0];
      if (!file) { finish(2); return; }
      pick.name = file.name;
      if (file.size > maxBytes) { finish(3, file.name + ' is too large (' + file.size + ' bytes)'); return; }
      read(file, pick).then(() => finish(1), (e) => finish(3, 'cannot read ' + file.name + ': ' + e));
    });
    input.addEventListener('cancel', () => finish(2));
    // Browsers without the cancel event: the page gets its focus back with nothing chosen.
    addEventListener('focus', () => setTimeout(() => {
      if (pick.state === 0 && !(input.files && input.files.length)) finish(2);
    }, 1500), { once: true });
    document.body.appendChild(input);
    try {
      input.click();
    } catch (e) {
      finish(3, 'the browser would not open its file chooser: ' + e);
    }
  };

  // The engine's log writes every line to stderr, which emscripten shows as a warning: each line
  // goes to the console at its own level instead.
  if (!Module.printErr) {
    Module.printErr = (line) => {
      const level = /^\[(debug|info|warning|error)\] /.exec(line);
      if (!level) console.warn(line);
      else if (level[1] === 'debug') console.debug(line);
      else if (level[1] === 'info') console.info(line);
      else if (level[1] === 'warning') console.warn(line);
      else console.error(line);
    };
  }

  // The saves: records read before main(), then one IndexedDB transaction per write. `pending`
  // counts transactions not yet committed; `lastCommitMs` and `maxCommitMs` are how long the last
  // and the slowest took from the write to the commit.
  const saves = {
    db: null,
    records: [],
    pending: 0,
    committed: 0,
    failures: 0,
    failed: false, // a write failed since the last full rewrite (the program then rewrites all)
    lastCommitMs: 0,
    maxCommitMs: 0,
    rewriting: null,
    write(change) {
      if (!saves.db) return;
      const started = performance.now();
      let tx;
      try {
        tx = saves.db.transaction('prefs', 'readwrite', { durability: 'strict' });
        change(tx.objectStore('prefs'));
      } catch (e) {
        saves.failures++;
        saves.failed = true;
        console.error('Prefs >>> cannot write to IndexedDB: ' + e);
        return;
      }
      saves.pending++;
      // An aborted transaction fires error (from each request) and then abort: it ends once.
      let ended = false;
      const end = () => {
        if (ended) return false;
        ended = true;
        saves.pending--;
        return true;
      };
      tx.oncomplete = () => {
        end();
        saves.committed++;
        saves.lastCommitMs = performance.now() - started;
        saves.maxCommitMs = Math.max(saves.maxCommitMs, saves.lastCommitMs);
      };
      tx.onabort = tx.onerror = () => {
        if (!end()) return;
        saves.failures++;
        saves.failed = true;
        console.error('Prefs >>> an IndexedDB write failed: ' + tx.error);
      };
    },
    put(key, kind, value) {
      if (saves.rewriting) saves.rewriting.push([key, kind, value]);
      else saves.write((store) => store.put({ t: kind, v: value }, key));
    },
    remove(key) { saves.write((store) => store.delete(key)); },
    clear() { saves.write((store) => store.clear()); },
    // After a failure: every value again, in one transaction that replaces what is stored.
    beginRewrite() {
      saves.failed = false;
      saves.rewriting = [];
    },
    commitRewrite() {
      const records = saves.rewriting || [];
      saves.rewriting = null;
      saves.write((store) => {
        store.clear();
        // (no destructuring here: emscripten 3.1.6's JS optimizer mangles it)
        for (const r of records) store.put({ t: r[1], v: r[2] }, r[0]);
      });
    },
  };
  Module.webSaves = saves;
  // The program's report of itself (a test hook): a JSON object, {} before main() runs.
  Module.probe = () => JSON.parse(Module._petpen_web_probe ? UTF8ToString(Module._petpen_web_probe()) : '{}');
  // Asks the program to do something for a test (what it understands is the program's).
  Module.act = (what) => {
    if (!Module._petpen_web_act) return;
    const size = lengthBytesUTF8(what) + 1;
    const text = _malloc(size);
    stringToUTF8(what, text, size);
    Module._petpen_web_act(text);
    _free(text);
  };

  function openSaves() {
    return new Promise((resolve) => {
      if (typeof indexedDB === 'undefined') {
        resolve('this browser has no IndexedDB');
        return;
      }
      let request;
      try {
        request = indexedDB.open(config.name + '-saves', 1);
      } catch (e) {
        resolve(String(e));
        return;
      }
      request.onupgradeneeded = () => request.result.createObjectStore('prefs');
      request.onerror = () => resolve(String(request.error));
      request.onblocked = () => resolve('the saves are held by an older page');
      request.onsuccess = () => {
        const db = request.result;
        const records = [];
        const tx = db.transaction('prefs', 'readonly');
        const cursor = tx.objectStore('prefs').openCursor();
        cursor.onsuccess = () => {
          const c = cursor.result;
          if (c) {
            const r = c.value;
            if (r && typeof c.key === 'string' && (r.t === 0 || r.t === 1 || r.t === 2)) {
              records.push({ k: c.key, t: r.t, v: r.v });
            }
            c.continue();
          }
        };
        tx.oncomplete = () => {
          saves.db = db;
          saves.records = records;
          resolve(null);
        };
        tx.onerror = () => resolve(String(tx.error));
      };
    });
  }

  // The data folder (install id, analytics, reminders) lives in IndexedDB through IDBFS: read
  // before main(), written back every second while something changed and when the page hides.
  let syncing = false;
  let again = false;
  function syncData() {
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, (error) => {
      syncing = false;
      if (error) console.error('data folder >>> cannot write to IndexedDB: ' + error);
      if (again) {
        again = false;
        syncData();
      }
    });
  }
  function loadData() {
    return new Promise((resolve) => {
      try {
        FS.mkdir(config.dataDir);
        FS.mount(IDBFS, {}, config.dataDir);
      } catch (e) {
        console.error('data folder >>> ' + e);
        resolve();
        return;
      }
      FS.syncfs(true, (error) => {
        if (error) console.error('data folder >>> cannot read from IndexedDB: ' + error);
        setInterval(syncData, 1000);
        addEventListener('pagehide', syncData);
        document.addEventListener('visibilitychange', () => { if (document.hidden) syncData(); });
        resolve();
      });
    });
  }

  // One running game per browser profile: a Web Lock where the page is a secure context, else
  // a BroadcastChannel roll call. A page that finds the game running elsewhere says so and
  // waits; it starts (and only then reads the saves) once the other page has closed.
  function holdLock() {
    const lockName = config.name + '-running';
    const elsewhere = () => { if (typeof Module.onRunningElsewhere === 'function') Module.onRunningElsewhere(); };
    const here = () => { if (typeof Module.onRunningHere === 'function') Module.onRunningHere(); };
    if (navigator.locks && navigator.locks.request) {
      return new Promise((resolve) => {
        const hold = () => { here(); resolve(); return new Promise(() => {}); };
        navigator.locks.request(lockName, { ifAvailable: true }, (lock) => {
          if (lock) return hold();
          elsewhere();
          navigator.locks.request(lockName, hold);
          return undefined;
        });
      });
    }
    if (typeof BroadcastChannel === 'undefined') return Promise.resolve();
    const channel = new BroadcastChannel(lockName);
    return new Promise((resolve) => {
      let answered = false;
      channel.onmessage = (e) => { if (e.data === 'here') answered = true; };
      const call = () => {
        answered = false;
        channel.postMessage('who');
        setTimeout(() => {
          if (answered) {
            elsewhere();
            setTimeout(call, 1000);
            return;
          }
          channel.onmessage = (e) => { if (e.data === 'who') channel.postMessage('here'); };
          here();
          resolve();
        }, 300);
      };
      call();
    });
  }

  Module.preRun = [].concat(Module.preRun || [], function () {
    addRunDependency('web-backend-start');
    holdLock()
      .then(() => Promise.all([openSaves(), loadData()]))
      .then(([savesError]) => {
        if (savesError) {
          console.error('Prefs >>> progress cannot be kept in this browser: ' + savesError);
          if (typeof Module.onSavesUnavailable === 'function') Module.onSavesUnavailable(savesError);
        }
        removeRunDependency('web-backend-start');
      });
  });
})();
