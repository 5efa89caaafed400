// Keeps the whole book on the device once it has been opened online, so that it plays without a
// network. BOOK (written above by the build) names every file of this version with its SHA-256.
// A version is kept whole or not at all: each file is checked against its digest before it is
// kept, and the browser lets a new version take over only when no page of the old one is open,
// so a running book never mixes the files of two versions. The progress is in the page's storage,
// which this worker never touches.
const CACHE_PREFIX = 'mibbet-dorran-';
const CACHE = CACHE_PREFIX + BOOK.version;
const SCOPE = self.registration.scope;
const AT_ONCE = 4;

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');
}

async function keepFile(cache, name) {
  const url = new URL(name, SCOPE).href;
  // What an interrupted download of this version already kept was checked when it was kept.
  if (await cache.match(url)) return;
  const response = await fetch(url, {cache: 'no-cache'});
  if (!response.ok) throw new Error(`${name}: ${response.status}`);
  const body = await response.arrayBuffer();
  const digest = hex(await crypto.subtle.digest('SHA-256', body));
  if (digest !== BOOK.files[name]) throw new Error(`${name} is not of version ${BOOK.version}`);
  const type = response.headers.get('Content-Type');
  await cache.put(url, new Response(body, {headers: type ? {'Content-Type': type} : {}}));
}

async function keepBook() {
  const cache = await caches.open(CACHE);
  const names = Object.keys(BOOK.files);
  let next = 0;
  async function worker() {
    while (next < names.length) await keepFile(cache, names[next++]);
  }
  await Promise.all(Array.from({length: AT_ONCE}, worker));
}

// No page is served by two versions: the browser lets this one take over only when no page runs
// the older one, it claims none that the older one began, and the older one's files go then.
async function dropOthers() {
  for (const name of await caches.keys()) {
    if (name.startsWith(CACHE_PREFIX) && name !== CACHE) await caches.delete(name);
  }
}

// The book's own file for a request, or null for anything else (left to the network).
function bookFile(request) {
  if (request.method !== 'GET' || !request.url.startsWith(SCOPE)) return null;
  let name = decodeURIComponent(new URL(request.url).pathname.slice(new URL(SCOPE).pathname.length));
  if (name === '') name = 'index.html';
  return Object.prototype.hasOwnProperty.call(BOOK.files, name) ? name : null;
}

async function answer(name, request) {
  const cache = await caches.open(CACHE);
  const kept = await cache.match(new URL(name, SCOPE).href);
  return kept || fetch(request);
}

self.addEventListener('install', (event) => event.waitUntil(keepBook()));
self.addEventListener('activate', (event) => event.waitUntil(dropOthers()));
self.addEventListener('fetch', (event) => {
  const name = bookFile(event.request);
  if (name) event.respondWith(answer(name, event.request));
});
