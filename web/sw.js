// Keeps the site's files so the exercise starts without a network. The cache's name carries the
// site's fingerprint and the program's files sit under their build's own name (both written in by
// scripts/web/build_site.sh), so a new version is taken whole: a page asks only for the files of
// the build it began with, and a new worker waits until no page of the site runs the old one (it
// takes over at the next start, never during a page's load). The guide's pages are written in too.
// The CJK faces' package is kept as well: a visitor whose browser switches to Japanese or Chinese
// later, offline, still finds them.
const CACHE = 'lull-@CACHE_ID@';
const BUILD = '@BUILD_DIR@';
const FILES = ['./', 'index.html', BUILD + '/lull.js', BUILD + '/lull.wasm', BUILD + '/lull.data',
               BUILD + '/lull-cjk.js', BUILD + '/lull-cjk.data', 'manifest.webmanifest', 'icon.svg',
               'icon-192.png', 'icon-512.png', 'icon-maskable-512.png', '@GUIDE_PAGES@'];

self.addEventListener('install', (event) => {
  // Fetched past the browser's HTTP cache, so the copy is this build's and nothing older.
  event.waitUntil(caches.open(CACHE).then((cache) =>
    cache.addAll(FILES.map((f) => new Request(f, { cache: 'reload' })))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('lull-') && n !== CACHE).map((n) => caches.delete(n))))
    // The first worker of the site takes the page that registered it (it has no other to replace).
    .then(() => self.clients.claim()));
});

// The site's own files from the cache; anything else (the newsletter form, pictures, an earlier
// build's files for a page still running it) goes to the network untouched.
self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(event.request, { ignoreSearch: true }).then((hit) => hit || fetch(event.request))));
});
