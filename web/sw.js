// Keeps every file of the game, so a second visit plays with no network. The cache is named
// after the build: a new build is fetched whole once, then the old cache goes.
const CACHE = 'cricket-@CRICKET_BUILD@';
const FILES = [@CRICKET_FILES@];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter((k) => k.startsWith('cricket-') && k !== CACHE).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()));
});

// Cache first: the files of one build never change. Anything else goes to the network.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(
    caches.open(CACHE).then((cache) =>
      cache.match(event.request, {ignoreSearch: true}).then((hit) => hit || fetch(event.request))));
});
