// The page around the game: downloads the program and its assets with a progress bar, starts
// it, and says what the player needs to know (another tab has the game, no saving, an error).
'use strict';
(function () {
  const cover = document.getElementById('cover');
  const bar = document.querySelector('#bar > div');
  const message = document.getElementById('message');

  function say(text, note) {
    message.textContent = text;
    cover.classList.remove('gone');
    cover.classList.toggle('note', !!note);
  }

  // Downloads a file, reporting bytes as they arrive.
  async function download(name, onBytes) {
    const response = await fetch(name);
    if (!response.ok) throw new Error(name + ': ' + response.status);
    if (!response.body || !response.body.getReader) {
      const buffer = await response.arrayBuffer();
      onBytes(buffer.byteLength);
      return buffer;
    }
    const reader = response.body.getReader();
    const chunks = [];
    let size = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      chunks.push(value);
      size += value.length;
      onBytes(value.length);
    }
    const all = new Uint8Array(size);
    let at = 0;
    for (const c of chunks) {
      all.set(c, at);
      at += c.length;
    }
    return all.buffer;
  }

  // Compiles the program while it downloads (where the browser can), reporting bytes as they
  // arrive; otherwise downloads it whole and compiles it then.
  async function compile(name, onBytes) {
    if (!WebAssembly.compileStreaming || typeof TransformStream === 'undefined') {
      return WebAssembly.compile(await download(name, onBytes));
    }
    const response = await fetch(name);
    if (!response.ok) throw new Error(name + ': ' + response.status);
    const counted = response.body.pipeThrough(new TransformStream({
      transform(chunk, controller) {
        onBytes(chunk.length);
        controller.enqueue(chunk);
      },
    }));
    return WebAssembly.compileStreaming(new Response(counted, { headers: { 'Content-Type': 'application/wasm' } }));
  }

  // The card over a phone held sideways, in the interface language (the game tells it).
  const TURN = {
    en: 'Turn your phone upright to play',
    kr: '휴대폰을 세로로 돌려 주세요',
    jp: 'スマートフォンを縦向きにしてください',
    cn: '请把手机竖过来再玩',
    tw: '請把手機轉為直向再玩',
  };
  const turnCard = document.getElementById('turn');
  const showTurnText = () => {
    document.getElementById('turn-text').textContent = TURN[(window.Module && Module.language) || 'en'] || TURN.en;
  };

  // The build's file names (content-hashed) and sizes, written into index.html by the build.
  const build = window.petpenBuild;

  // The offline copy is made once the game runs: the service worker takes the files from the
  // HTTP cache the page has just filled, so nothing is downloaded twice.
  function keepOffline() {
    if (!('serviceWorker' in navigator)) return;
    navigator.serviceWorker.register('sw.js').catch((e) => console.warn('page: no offline copy: ' + e));
  }

  // Files the game fetches when it needs them (a language's font), by resource path. The one
  // used last time starts downloading with the program (the offline copy answers at once).
  const late = build.late || {};
  const LAST_LATE = 'petpen.lateFile';
  const early = {};
  function fetchLate(file) {
    if (!late[file]) return Promise.reject(new Error('not in this build'));
    return fetch(late[file]).then((r) => {
      if (!r.ok) throw new Error('HTTP ' + r.status);
      return r.arrayBuffer();
    });
  }
  try {
    const last = localStorage.getItem(LAST_LATE);
    if (last && late[last]) {
      early[last] = fetchLate(last);
      early[last].catch(() => {}); // asked again when the game needs it
    }
  } catch (e) {} // no storage: nothing starts early
  function lateFetch(file) {
    const got = early[file] || fetchLate(file);
    delete early[file];
    return got.then((bytes) => {
      try {
        localStorage.setItem(LAST_LATE, file);
      } catch (e) {}
      return bytes;
    });
  }

  async function start() {
    const total = Object.values(build.sizes).reduce((a, b) => a + b, 0);
    let received = 0;
    const progress = (n) => {
      received += n;
      bar.style.width = Math.min(100, (100 * received) / total).toFixed(1) + '%';
    };
    const [program, data] = await Promise.all([compile(build.files['petpen.wasm'], progress), download(build.files['petpen.data'], progress)]);
    say('Starting…');

    window.Module = {
      canvas: document.getElementById('canvas'),
      instantiateWasm: (imports, receive) => {
        WebAssembly.instantiate(program, imports)
          .then((instance) => receive(instance, program))
          .catch((e) => say('PetPen could not be started (' + e.message + '). Reload the page.', true));
        return {};
      },
      getPreloadedPackage: (name) => (name.endsWith('petpen.data') ? data : null),
      webBackend: { name: 'petpen', dataDir: '/data' },
      lateFiles: late,
      lateFetch,
      onRunningElsewhere: () => say('PetPen is already open in another tab or window. Close it and the game starts here.', true),
      onRunningHere: () => say('Starting…'),
      onSavesUnavailable: () => console.warn('page: this browser keeps no progress for this page'),
      onEnded: () => {
        say('See you soon!', true);
        const again = document.createElement('button');
        again.textContent = 'Play again';
        again.onclick = () => location.reload();
        cover.appendChild(again);
      },
      onAbort: (what) => say('PetPen stopped: ' + what, true),
      onTurned: (sideways) => {
        showTurnText();
        turnCard.classList.toggle('shown', sideways);
      },
      onLanguage: showTurnText,
      onFirstFrame: () => {
        cover.classList.add('gone');
        keepOffline();
      },
    };
    const script = document.createElement('script');
    script.src = build.files['petpen.js'];
    script.onerror = () => say('PetPen could not be loaded. Check the connection and reload.', true);
    document.body.appendChild(script);
  }

  window.addEventListener('error', (e) => say('PetPen stopped: ' + (e.message || e), true));
  start().catch((e) => say('PetPen could not be loaded (' + e.message + '). Check the connection and reload.', true));
})();
