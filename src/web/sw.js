// The page's files kept for playing offline. The build writes its version (a
// hash of all the files) below, so a new build is a new worker with a cache of
// its own: it fills that cache, takes over at once and drops the old caches.
// The page itself comes from the network while there is one (a new version
// shows on the next visit), else from the cache; the files it loads carry the
// version in their address and come from the cache.
"use strict";
const kVersion = "@HANGAR_PAGE_VERSION@";
const kCache = "little-hangar-" + kVersion;
const kVersioned = ["hangar.js", "hangar.wasm", "hangar.data"].map((name) => name + "?v=" + kVersion);
const kFiles = ["./", "manifest.webmanifest", @HANGAR_PAGE_ICONS@, ...kVersioned];
const kNetworkWait = 4000;   // ms a visit waits for the network's page before it plays the kept one

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(kCache).then((cache) => cache.addAll(kFiles)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith("little-hangar-") && name !== kCache)
                                      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

function pageFromNetwork(request) {
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error("the network is slow")), kNetworkWait);
    fetch(request).then((response) => {
      clearTimeout(timer);
      if (response.ok) resolve(response); else reject(new Error(response.statusText));
    }, (error) => {
      clearTimeout(timer);
      reject(error);
    });
  });
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  if (request.mode === "navigate") {
    event.respondWith(pageFromNetwork(request).catch(async () =>
      (await caches.match("./", { cacheName: kCache })) ?? Response.error()));
    return;
  }
  event.respondWith(caches.match(request, { cacheName: kCache }).then((kept) => kept ?? fetch(request)));
});
