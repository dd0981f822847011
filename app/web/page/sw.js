// The offline copy. The page registers this worker once the game runs, so on install the build's
// files are taken from the HTTP cache the page has just filled (content-hashed names are cached
// as immutable): nothing is downloaded twice. The page itself is asked of the network first, so a
// new build shows on the next reload; without a network the kept copy starts. Other files come
// from the copy, and what is fetched later (a language's font) is kept too. A new build (another
// version below) gets a new cache; the old one is dropped.
'use strict';
const VERSION = '@BUILD_VERSION@';
const FILES = @BUILD_FILES@;
const CACHE = 'petpen-' + VERSION;
const FONTS = 'petpen-fonts'; // fonts carry hashed names and outlive builds

self.addEventListener('install', (event) => {
  event.waitUntil(
    caches.open(CACHE)
      .then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: 'force-cache' }))))
      .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(
        keys.filter((k) => k.startsWith('petpen-') && k !== CACHE && k !== FONTS).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()));
});

// A network that does not answer within this long (a weak signal) gets the kept page; the new
// one, when it comes, is kept for the next start.
const PAGE_WAIT_MS = 3000;

async function fromNetworkFirst(request) {
  const cache = await caches.open(CACHE);
  const network = fetch(request).then(async (response) => {
    if (response.ok) await cache.put('./', response.clone());
    return response;
  });
  const kept = await cache.match('./');
  if (!kept) return network;
  network.catch(() => {}); // offline: the kept page answers
  const late = new Promise((resolve) => setTimeout(() => resolve(null), PAGE_WAIT_MS));
  try {
    return (await Promise.race([network, late])) || kept;
  } catch {
    return kept;
  }
}

async function fromCopy(request) {
  const path = new URL(request.url).pathname;
  const hit = await caches.match(request, { ignoreSearch: true });
  if (hit) return hit;
  const response = await fetch(request);
  if (response.ok && /\.[0-9a-f]{16}\.[a-z]+$/.test(path)) {
    const cache = await caches.open(path.includes('/fonts/') ? FONTS : CACHE);
    await cache.put(request, response.clone());
  }
  return response;
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(request.mode === 'navigate' ? fromNetworkFirst(request) : fromCopy(request));
});
