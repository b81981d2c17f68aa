// Keeps every file of one build, so a second visit plays with no network. The cache is named
// after the build and holds only its files: each is fetched past the browser's HTTP cache and
// checked against the digest the build wrote here, so no file of another build gets in. A new
// build waits, installed, until the page hands over to it (the player taps "Updated - tap to
// restart" on the menu); then the old cache goes.
const CACHE = 'cricket-@CRICKET_BUILD@';
// [address, SHA-256 of the file] for every file of the page.
const FILES = [@CRICKET_FILES@];

async function hex(buffer) {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', buffer));
  return Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('');
}

async function fetchBuild() {
  const cache = await caches.open(CACHE);
  try {
    await Promise.all(FILES.map(async ([file, digest]) => {
      const response = await fetch(new Request(file, {cache: 'reload'}));
      if (!response.ok) throw new Error(`${file}: HTTP ${response.status}`);
      const body = await response.clone().arrayBuffer();
      // A server caught between two builds: install again at the next start.
      if ((await hex(body)) !== digest) throw new Error(`${file} is not this build's`);
      await cache.put(file, response);
    }));
  } catch (e) {
    await caches.delete(CACHE);
    throw e;
  }
}

self.addEventListener('install', (event) => {
  event.waitUntil(fetchBuild().then(() => {
    // With no build running yet there is nothing to wait for.
    if (!self.registration.active) return self.skipWaiting();
  }));
});

self.addEventListener('message', (event) => {
  if (event.data === 'activate') self.skipWaiting();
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
