// The service worker: keeps this build's page, game and shop in a cache of its own, so the game loads and
// plays without a network once it has been loaded. Every build stamps this file anew, so a browser sees a
// changed worker, caches the new build beside the old one, then drops the old.
const BUILD = '@BUILD@';
const CACHE = 'smithyard-' + BUILD;
const FILES = ['./', 'index.html', 'page.js', 'smithyard-web.js', 'smithyard-web.wasm', 'smithyard-web.data',
               'manifest.webmanifest', 'icon-192.png', 'icon-512.png'];

// Fetched past the browser's own HTTP cache, which may still hold the last build's files.
self.addEventListener('install', (event) => {
  const fresh = FILES.map((name) => new Request(name, { cache: 'reload' }));
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(fresh)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('smithyard-') && n !== CACHE)
                                       .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// This build's files from the cache (the same build's page, code and wasm always go together); anything
// else from the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(request, { ignoreSearch: true }))
    .then((hit) => hit || fetch(request)));
});
