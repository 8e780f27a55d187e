// Keeps the site's files so the exercise starts without a network. The cache's name carries the
// build's fingerprint (written in by scripts/web/build_site.sh), so a new build replaces the old
// files in one piece instead of mixing a new program with old data.
const CACHE = 'lull-@BUILD_ID@';
// The CJK faces' package too: a visitor whose browser switches to Japanese or Chinese later, offline,
// still finds them.
const FILES = ['./', 'index.html', 'lull.js', 'lull.wasm', 'lull.data', 'lull-cjk.js', 'lull-cjk.data',
               'manifest.webmanifest', 'icon.svg', 'icon-192.png', 'icon-512.png', 'icon-maskable-512.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('lull-') && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// The site's own files from the cache; anything else (the newsletter form, pictures) goes to the
// network untouched.
self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(event.request, { ignoreSearch: true }).then((hit) => hit || fetch(event.request))));
});
