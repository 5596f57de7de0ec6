// The browser build played end to end in headless Chromium, with the page's
// real mouse and touch events. A first visit: the page's console stays quiet,
// the page can be installed (its manifest and icons load, its service worker
// controls it). Then, with the network cut, a reload plays: the main menu's
// play button (and the sound it starts), the level select, level 1 (the
// molding station) to its end; a reload finds level 2 still open. Escape and
// the browser's back as the back key; the exit dialog's yes back to the
// splash; a hidden page silent; the parents' full-screen choice taken at the
// next tap; a damaged stored store kept aside; storage blocked and storage
// full, level 1 played with the progress kept for the session and the notice
// for grown-ups; a new build played on the next visit; the loading bar on a
// slow link; the picture at a small size, upright on a phone. Prints the drawing time of the
// scene slowest to draw and of every scene (the bench page), whose frames drawn from the kept pictures
// must look as drawn whole, and the page's download size, at most 1 MB; keeps
// screenshots in the page's folder.
//
//   node play_test.mjs PAGE_FOLDER
import { createServer } from "node:http";
import { mkdtempSync, readFileSync, readdirSync, rmSync, statSync } from "node:fs";
import { tmpdir } from "node:os";
import { extname, join, resolve } from "node:path";
import { gzipSync } from "node:zlib";
import puppeteer from "puppeteer-core";

const pageFolder = resolve(process.argv[2] ?? "build-web");
const chromium = process.env.CHROMIUM ?? "/usr/bin/chromium";
const kScreen = { width: 1280, height: 720 };   // the game's screen pixels
const kArrowTipReach = 0.5;                      // a hint arrow's tip lies this far below its centre
const kWaitingMould = { x: -8.33, y: -2.3843 };  // where the mould in play waits
const kClosingLine = " Next Button Comes in the Scene 1 ... Molding ";
const kMoulds = 6;
const kAdLine = / ad |Ad|Interstitial/;
const kStoreItem = "little-hangar/prefs.txt";
const kPageBytes = 1e6;              // every file of the page together
// Pixels of a frame with its still part put back that may differ from the same
// frame drawn whole: multisampled edges where a moving shape crosses a still one.
const kPixelsUnlikeWhole = 1000;

function fail(message) {
  throw new Error(message);
}

// ---------------------------------------------------------------- the page's server

const kTypes = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
                 ".data": "application/octet-stream", ".png": "image/png",
                 ".webmanifest": "application/manifest+json" };

// The page's folder over HTTP on 127.0.0.1; `cut` takes the network away (every
// request fails as with no connection), `restore` brings it back on the same port.
// `publish(version)` serves the page and its worker as if a new build had that version.
class PageServer {
  constructor(folder) {
    this.folder = folder;
    this.sockets = new Set();
    this.requests = [];
    this.built = PageServer.versionOf(readFileSync(join(folder, "sw.js"), "utf8"));
    this.version = this.built;
  }

  static versionOf(workerText) {
    return /const kVersion = "([0-9a-f]+)"/.exec(workerText)?.[1] ?? fail("sw.js names no version");
  }

  publish(version) {
    this.version = version;
  }

  body(file) {
    const bytes = readFileSync(file);
    if (this.version === this.built || ![".html", ".js"].includes(extname(file))) return bytes;
    return bytes.toString("utf8").replaceAll(this.built, this.version);
  }

  start(port = 0) {
    this.server = createServer((request, response) => {
      const name = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
      this.requests.push(name);
      const file = join(this.folder, name === "/" ? "index.html" : name);
      if (!file.startsWith(this.folder) || !statSync(file, { throwIfNoEntry: false })?.isFile()) {
        response.writeHead(404).end();
        return;
      }
      response.writeHead(200, { "Content-Type": kTypes[extname(file)] ?? "application/octet-stream" });
      response.end(this.body(file));
    });
    this.server.on("connection", (socket) => {
      this.sockets.add(socket);
      socket.on("close", () => this.sockets.delete(socket));
    });
    return new Promise((done) => this.server.listen(port, "127.0.0.1", () => {
      this.port = this.server.address().port;
      done();
    }));
  }

  get url() {
    return `http://127.0.0.1:${this.port}/`;
  }

  cut() {
    for (const socket of this.sockets) socket.destroy();
    return new Promise((done) => this.server.close(done));
  }

  restore() {
    return this.start(this.port);
  }
}

// ---------------------------------------------------------------- the game as the page shows it

class Game {
  constructor(page) {
    this.page = page;
    this.lines = [];      // the console's texts
    this.messages = [];   // the console's messages with their kinds, and the page's uncaught errors
    page.on("console", (message) => {
      this.lines.push(message.text());
      this.messages.push(`${message.type()}: ${message.text()}`);
    });
    page.on("pageerror", (error) => {
      this.lines.push("page error: " + error.message);
      this.messages.push("page error: " + error.message);
    });
  }

  async open(url) {
    this.lines.length = 0;
    this.messages.length = 0;
    await this.page.goto(url);
    await this.page.waitForFunction(() => typeof Module !== "undefined" && Module.calledRun, { timeout: 60000 });
  }

  // Milliseconds from the page's navigation to the next frame after the game started: its first frame, to a frame or so.
  firstFrame() {
    return this.page.evaluate(() => new Promise((done) => requestAnimationFrame(() => done(Math.round(performance.now())))));
  }

  uncaughtErrors() {
    return this.messages.filter((m) => m.startsWith("page error: "));
  }

  noUncaughtErrors(when) {
    const errors = this.uncaughtErrors();
    if (errors.length) fail(`uncaught errors ${when}:\n  ` + errors.join("\n  "));
  }

  // The game's trace as the page keeps it.
  trace() {
    return this.page.evaluate(() => Module.trace.slice());
  }

  async noticeShown() {
    return this.page.evaluate(() => {
      const notice = document.getElementById("notice");
      const box = notice.getBoundingClientRect();
      return !notice.hidden && box.width > 0 && box.height > 0 ? notice.textContent.replace(/\s+/g, " ").trim() : null;
    });
  }

  scene() {
    // -1 also while the page (re)loads.
    return this.page.evaluate(() =>
      typeof Module !== "undefined" && Module.calledRun ? Module.ccall("hangar_scene", "number", [], []) : -1);
  }

  // The dump line's fields: world (x, y, z), color (r, g, b, a), button, active...
  async object(name) {
    const line = await this.page.evaluate((n) => Module.ccall("hangar_dump", "string", ["string"], [n]), name);
    if (line.endsWith(" missing")) return null;
    const fields = Object.fromEntries(line.split(" ").slice(1).map((pair) => pair.split("=")));
    const numbers = (text) => text.split(",").map(Number);
    const [x, y] = numbers(fields.world);
    return { x, y, alpha: numbers(fields.color)[3], button: fields.button, active: fields.active === "1",
             scale: numbers(fields.scale)[0], turn: numbers(fields.rot)[2] };
  }

  // A world point where the page shows it, in CSS pixels of the page.
  async pagePoint(point) {
    return this.page.evaluate(({ x, y, screen }) => {
      const [sx, sy] = Module.ccall("hangar_screen_point", "string", ["number", "number"], [x, y]).split(" ").map(Number);
      const box = document.getElementById("game").getBoundingClientRect();
      return { x: box.left + sx * box.width / screen.width, y: box.top + sy * box.height / screen.height };
    }, { ...point, screen: kScreen });
  }

  async until(what, check, seconds = 60) {
    const end = Date.now() + seconds * 1000;
    for (;;) {
      const value = await check();
      if (value) return value;
      if (Date.now() > end) fail(`timed out waiting for ${what}; the page's last lines (the ad service's left out):\n  ` +
                                 this.lines.filter((line) => !kAdLine.test(line)).slice(-30).join("\n  "));
      await new Promise((done) => setTimeout(done, 50));
    }
  }

  untilScene(index) {
    return this.until(`build index ${index}`, async () => (await this.scene()) === index);
  }

  untilLine(text) {
    return this.until(`the line "${text}"`, () => this.lines.some((line) => line.includes(text)));
  }

  // A line that comes after this call.
  untilNewLine(text) {
    const from = this.lines.length;
    return this.until(`a new line "${text}"`, () => this.lines.slice(from).some((line) => line.includes(text)));
  }

  storage(name) {
    return this.page.evaluate((n) => localStorage.getItem(n), name);
  }

  // The page's element and the game's canvas, each as left, top, right, bottom in CSS pixels; null when not shown.
  boxes(selector) {
    return this.page.evaluate((selector) => {
      const edges = (element) => {
        const r = element.getBoundingClientRect();
        const shown = getComputedStyle(element).display !== "none" && !element.hidden && r.width > 0 && r.height > 0;
        return shown ? { left: r.left, top: r.top, right: r.right, bottom: r.bottom } : null;
      };
      return { element: edges(document.querySelector(selector)), canvas: edges(document.getElementById("game")) };
    }, selector);
  }

  async toLevelSelect() {
    await this.untilScene(2);
    await this.tap("play");
    await this.untilScene(3);
  }

  async onScreen(point) {
    const [x, y] = (await this.page.evaluate(({ x, y }) =>
      Module.ccall("hangar_screen_point", "string", ["number", "number"], [x, y]), point)).split(" ").map(Number);
    return x >= 0 && x < kScreen.width && y >= 0 && y < kScreen.height;
  }

  // The object once it shows on the screen, reacts (a button) and has stood still for a while.
  async untilReady(name) {
    let last = null, since = 0;
    return this.until(`${name} ready`, async () => {
      const o = await this.object(name);
      if (!o || !o.active || o.alpha < 1 || o.button === "0" || !(await this.onScreen(o))) return (last = null);
      if (!last || Math.hypot(o.x - last.x, o.y - last.y) > 1e-4) {
        last = o;
        since = Date.now();
        return null;
      }
      return Date.now() - since > 300 ? o : null;
    });
  }

  async tap(name, { touch = false } = {}) {
    const at = await this.pagePoint(await this.untilReady(name));
    if (touch) {
      await this.page.touchscreen.tap(at.x, at.y);
    } else {
      await this.page.mouse.click(at.x, at.y, { delay: 50 });
    }
  }

  // Presses at `from`, carries the mouse to `to` in small steps, holds, lets go.
  async drag(from, to) {
    const start = await this.pagePoint(from), end = await this.pagePoint(to);
    await this.page.mouse.move(start.x, start.y);
    await this.page.mouse.down();
    await this.page.mouse.move(end.x, end.y, { steps: 20 });
    await new Promise((done) => setTimeout(done, 200));
    await this.page.mouse.up();
  }
}

// ---------------------------------------------------------------- level 1

async function playMolding(game) {
  for (let k = 1; k <= kMoulds; ++k) {
    const mould = `balti${k}`;
    await game.until(`${mould} waiting under Arrow1`, async () => {
      const arrow = await game.object("Arrow1"), o = await game.object(mould);
      return arrow?.alpha === 1 && o && Math.hypot(o.x - kWaitingMould.x, o.y - kWaitingMould.y) < 0.01;
    });
    const from = await game.pagePoint(await game.object(mould));
    await game.page.mouse.move(from.x, from.y);
    await game.page.mouse.down();
    // The drop hint shows once the mould is picked up.
    const hint = await game.until("the drop hint", async () => {
      const arrow = await game.object("Arrow");
      return arrow?.alpha > 0 && arrow.active ? arrow : null;
    });
    const end = await game.pagePoint({ x: hint.x, y: hint.y - kArrowTipReach });
    await game.page.mouse.move(end.x, end.y, { steps: 20 });
    await new Promise((done) => setTimeout(done, 200));
    await game.page.mouse.up();
    await game.untilLine(`Balti  ${k} debug`);
    if (k === 3) await game.page.screenshot({ path: join(pageFolder, "screenshot-molding.png") });
  }
  await game.until("the heating button", async () => (await game.object("Arrow2"))?.alpha === 1);
  await game.tap("gol");
  await game.untilLine(kClosingLine);
  await game.tap("next");
  await game.untilScene(3);
}

// ---------------------------------------------------------------- the store's text

// The preference store's text as the game writes it: a header, one line a key
// in key order, and a trailer with the count and the CRC-32 of what is before it.
function storeText(values) {
  let body = "little-hangar-prefs 1\n";
  for (const key of Object.keys(values).sort()) body += `${key} ${values[key]}\n`;
  let crc = 0xffffffff;
  for (const byte of Buffer.from(body)) {
    crc ^= byte;
    for (let bit = 0; bit < 8; ++bit) crc = crc & 1 ? 0xedb88320 ^ (crc >>> 1) : crc >>> 1;
  }
  const hex = ((crc ^ 0xffffffff) >>> 0).toString(16).padStart(8, "0");
  return body + `end ${Object.keys(values).length} ${hex}\n`;
}

// ---------------------------------------------------------------- the figures

function downloadSize(folder) {
  const files = readdirSync(folder, { recursive: true }).filter((f) => statSync(join(folder, f)).isFile() &&
                                                                       !f.startsWith("screenshot"));
  const contents = files.map((f) => readFileSync(join(folder, f)));
  const bytes = contents.map((b) => b.length);
  const zippedBytes = contents.map((b) => gzipSync(b, { level: 9 }).length);
  const sum = (numbers) => numbers.reduce((total, n) => total + n, 0);
  return { files, bytes, zippedBytes, raw: sum(bytes), zipped: sum(zippedBytes) };
}

// ---------------------------------------------------------------- the cases

// A first visit on a fresh profile: nothing in the console (the game's trace,
// with the ad service's failures and retries, stays in the page), and the page
// can be installed and is kept for playing offline.
async function firstVisit(browser, server) {
  const game = new Game(await browser.newPage());
  await game.open(server.url);
  const firstFrame = await game.firstFrame();
  await game.untilScene(2);
  await game.until("the ad service's retries in the trace", async () =>
    (await game.trace()).some((line) => line.includes("HandleInterstitialFailedToLoad event received with message: ")));
  if (!(await game.trace()).some((line) => line.includes("load 2")))
    fail("the trace the page keeps has no load of the main menu");
  if (game.messages.length) fail("a normal load wrote to the console:\n  " + game.messages.join("\n  "));
  if (server.requests.includes("/favicon.ico")) fail("the browser had to look for a favicon.ico");
  console.log(`web test: a first visit keeps the console quiet; the trace stays in the page; first frame at ${firstFrame} ms`);

  const manifest = await game.page.evaluate(async () => {
    const link = document.querySelector("link[rel=manifest]");
    const response = await fetch(link.href);
    return { type: response.headers.get("Content-Type"), body: await response.json(), base: link.href };
  });
  const m = manifest.body;
  const expect = { name: "Little Hangar", display: "fullscreen", orientation: "landscape" };
  for (const [field, value] of Object.entries(expect))
    if (m[field] !== value) fail(`the manifest's ${field} is ${JSON.stringify(m[field])}, not ${JSON.stringify(value)}`);
  for (const field of ["short_name", "start_url", "theme_color", "background_color"])
    if (!m[field]) fail(`the manifest has no ${field}`);
  for (const size of [192, 512]) {
    const icon = m.icons.find((i) => i.sizes === `${size}x${size}` && (i.purpose ?? "any").includes("any"));
    if (!icon) fail(`the manifest has no ${size}x${size} icon`);
  }
  for (const icon of m.icons) {
    const [width, height] = icon.sizes.split("x").map(Number);
    const loaded = await game.page.evaluate((src, base) => new Promise((done) => {
      const image = new Image();
      image.onload = () => done([image.naturalWidth, image.naturalHeight]);
      image.onerror = () => done(null);
      image.src = new URL(src, base).href;
    }), icon.src, manifest.base);
    if (!loaded || loaded[0] !== width || loaded[1] !== height)
      fail(`the icon ${icon.src} does not load as ${icon.sizes}: ${JSON.stringify(loaded)}`);
  }
  const worker = await game.until("the service worker in control", () => game.page.evaluate(async () => {
    const registration = await navigator.serviceWorker.ready;
    return registration.active?.state === "activated" && navigator.serviceWorker.controller ? registration.active.scriptURL : null;
  }));
  const cdp = await game.page.createCDPSession();
  const manifestErrors = (await cdp.send("Page.getAppManifest")).errors;
  if (manifestErrors.length) fail("the browser finds faults in the manifest: " + JSON.stringify(manifestErrors));
  const installability = (await cdp.send("Page.getInstallabilityErrors")).installabilityErrors;
  if (installability.length) fail("the browser would not install the page: " + JSON.stringify(installability));
  console.log(`web test: the page can be installed (manifest, ${m.icons.length} icons, ${worker.split("/").pop()} in control)`);
  if (game.messages.length) fail("the visit wrote to the console:\n  " + game.messages.join("\n  "));
  await game.page.close();
}

// On a slow link (a fresh visitor, nothing kept yet) the page's own bar fills as the files arrive.
async function loadingBar(browser, url) {
  const context = await browser.createBrowserContext();
  const game = new Game(await context.newPage());
  const cdp = await game.page.createCDPSession();
  await cdp.send("Network.enable");
  await cdp.send("Network.emulateNetworkConditions",
                 { offline: false, latency: 50, downloadThroughput: 200e3, uploadThroughput: 100e3 });
  await game.page.goto(url, { waitUntil: "domcontentloaded" });
  const fill = () => game.page.evaluate(() => {
    const bar = document.getElementById("loading");
    return bar.hidden ? null : parseFloat(document.getElementById("loading-fill").style.width || "0");
  });
  const seen = [];
  await game.until("the game started", async () => {
    const f = await fill();
    if (f !== null) seen.push(f);
    return game.page.evaluate(() => typeof Module !== "undefined" && !!Module.calledRun);
  });
  if (await fill() !== null) fail("the loading bar stays once the game has started");
  const between = seen.filter((f) => f > 10 && f < 90);
  if (!between.length) fail("the loading bar was never seen part filled: " + seen.join(", "));
  if (seen.some((f, i) => i > 0 && f < seen[i - 1])) fail("the loading bar went back: " + seen.join(", "));
  game.noUncaughtErrors("loading on a slow link");
  console.log(`web test: on a slow link the loading bar fills (seen part filled ${between.length} times)`);
  await context.close();
}

// A new build on the server: the next visit plays it, and only its files stay kept.
async function newVersion(browser, server) {
  const game = new Game(await browser.newPage());
  const next = "0123456789abcdef";
  server.publish(next);
  await game.open(server.url + "?trace");
  const version = await game.page.evaluate(() => kVersion);
  if (version !== next) fail(`the visit after an update plays version ${version}, not ${next}`);
  // Only the new worker makes a cache of that name, and it drops the others once it has taken over.
  await game.until("only the new version kept", () => game.page.evaluate(async (next) => {
    const names = await caches.keys();
    return names.length === 1 && names[0] === "little-hangar-" + next && !!navigator.serviceWorker.controller;
  }, next));
  await game.untilScene(2);
  game.noUncaughtErrors("after an update");
  console.log("web test: after an update the next visit plays the new version and keeps only its files");
  await game.page.close();
}

// The exit dialog on the back key, and its yes: back to the splash, the game goes on.
async function exitDialog(game) {
  await game.untilScene(2);
  await game.untilReady("play");
  await game.page.keyboard.press("Escape");
  await game.untilReady("yes");
  const splash = game.untilNewLine("load 0");
  await game.tap("yes");
  await splash;
  await game.untilScene(2);
  await game.untilReady("play");
  console.log("web test: the exit dialog's yes goes back to the splash and the menu comes again");
}

// Another tab in front hides the page: its sound is suspended until it shows again.
async function hiddenAndShown(browser, game) {
  const state = () => game.page.evaluate(() => [document.visibilityState, Module.audioContext?.state]);
  const other = await browser.newPage();
  await other.bringToFront();
  await game.until("the sound suspended while hidden", async () => {
    const [visibility, audio] = await state();
    return visibility === "hidden" && audio === "suspended";
  }, 10);
  await game.page.bringToFront();
  await game.until("the sound running again once shown", async () => {
    const [visibility, audio] = await state();
    return visibility === "visible" && audio === "running";
  }, 10);
  await other.close();
  console.log("web test: a hidden page is silent and its sound comes back when shown");
}

// As with the browser's site data blocked for the page: asking for the storage throws.
function blockStorage() {
  Object.defineProperty(window, "localStorage", {
    get() { throw new DOMException("Access is denied for this document.", "SecurityError"); },
  });
}

// Uses up the browser's quota for the page's storage, to the last character.
function fillStorage() {
  let n = 0;
  for (let size = 1 << 22; size >= 1; size >>= 1) {
    for (;;) {
      try {
        localStorage.setItem(`filler-${n++}`, "x".repeat(size));
      } catch (error) {
        if (error.name !== "QuotaExceededError") throw error;
        break;
      }
    }
  }
}

function emptyStorage() {
  for (const key of Object.keys(localStorage)) if (key.startsWith("filler-")) localStorage.removeItem(key);
}

// Storage the page cannot keep the progress in: level 1 plays to its end, level
// 2 stays open for the session (also after the menu's scenes load again), the
// notice tells a grown-up, and nothing is thrown. Storage that is full again
// takes the progress once space is freed and the page goes hidden.
const kStorageTroubles = [
  { name: "storage blocked", beforeLoad: blockStorage, noticeFromStart: true },
  { name: "storage full", afterLoad: fillStorage, freed: emptyStorage },
];

async function storageTrouble(browser, url, trouble) {
  const context = await browser.createBrowserContext();
  const game = new Game(await context.newPage());
  if (trouble.beforeLoad) await game.page.evaluateOnNewDocument(trouble.beforeLoad);
  await game.open(url);
  if (trouble.afterLoad) await game.page.evaluate(trouble.afterLoad);
  await game.untilScene(2);
  if (trouble.noticeFromStart && !(await game.noticeShown())) fail(`${trouble.name}: the notice does not show from the start`);
  await game.toLevelSelect();
  await game.tap("lock1");
  await game.untilScene(4);
  await playMolding(game);
  await game.untilLine("pref Level2Lock 1");
  const notice = await game.until(`${trouble.name}: the notice`, () => game.noticeShown(), 10);
  await game.page.screenshot({ path: join(pageFolder, `screenshot-${trouble.name.replace(" ", "-")}.png`) });
  const splash = game.untilNewLine("load 0");
  await game.page.keyboard.press("Escape");
  await splash;
  await game.toLevelSelect();
  await levelTwoOpen(game, `${trouble.name}: after level 1 and the menu again`);
  game.noUncaughtErrors(`with ${trouble.name}`);
  if (trouble.freed) {
    await game.page.evaluate(trouble.freed);
    const other = await context.newPage();
    await other.bringToFront();
    await game.until(`${trouble.name}: the progress stored once space is freed and the page hidden`, async () =>
      (await game.storage(kStoreItem)) === storeText({ Level2Lock: 1 }), 10);
    await game.page.bringToFront();
    await game.until(`${trouble.name}: the notice gone`, async () => !(await game.noticeShown()), 10);
    await other.close();
  }
  console.log(`web test: ${trouble.name}: level 1 played, level 2 stays open for the session` +
              (trouble.freed ? ", stored once space is freed" : "") + `; the notice: "${notice}"`);
  await context.close();
}

// Level 2's lock in the level select: a button, its padlock gone.
async function levelTwoOpen(game, when) {
  const lock = await game.untilReady("lock2");
  const padlock = await game.object("jindra2");
  if (lock.button !== "1" || padlock.alpha !== 0) fail(`level 2 is not open ${when}: ${JSON.stringify({ lock, padlock })}`);
}

// Writes the store's text from a page of the same site that runs no game: a game page still
// open could write its own store over it before the next visit reads it.
async function storeWithoutGame(game, text) {
  await game.page.goto(new URL("manifest.webmanifest", game.page.url()).href);
  await game.page.evaluate((item, value) => localStorage.setItem(item, value), kStoreItem, text);
}

// The parents' full-screen choice (kept from an earlier visit) is taken at the first tap.
async function fullScreenChoice(game, url) {
  await storeWithoutGame(game, storeText({ ParentFullScreen: 1 }));
  await game.open(url);
  await game.untilScene(2);
  if (await game.page.evaluate(() => !!document.fullscreenElement)) fail("full screen came before any tap");
  await game.tap("play", { touch: true });
  await game.until("full screen after the tap", () => game.page.evaluate(() => !!document.fullscreenElement), 10);
  await game.page.evaluate(() => document.exitFullscreen());
  await game.page.evaluate((item) => localStorage.removeItem(item), kStoreItem);
  console.log("web test: the parents' full-screen choice is taken at the first tap");
}

// A small screen keeps the corner button off the picture; held upright, a phone asks to be turned.
async function screenSizes(game) {
  await game.page.setViewport({ width: 320, height: 240, hasTouch: true });
  const small = await game.until("the corner button at 320x240", async () => {
    const b = await game.boxes("#full-screen");
    const near = (a, b) => Math.abs(a - b) < 1;
    return b.element && b.canvas && near(b.canvas.right - b.canvas.left, 320) && near(b.canvas.bottom - b.canvas.top, 180)
      ? b : null;
  }, 10);
  const overlaps = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
  if (overlaps(small.element, small.canvas)) fail("at 320x240 the corner button covers the picture: " + JSON.stringify(small));
  if ((await game.boxes("#turn")).element) fail("the prompt to turn the device shows in landscape");

  // A phone's viewport: the page loads again.
  await game.page.setViewport({ width: 390, height: 844, hasTouch: true, isMobile: true });
  await game.untilScene(2);
  const upright = await game.until("the prompt to turn the device", async () => {
    const b = await game.boxes("#turn");
    return b.element ? b : null;
  }, 10);
  if (upright.element.bottom > upright.canvas.top + 1) fail("the prompt covers the picture: " + JSON.stringify(upright));
  const before = await game.object("play");
  await game.until("the game running under the prompt", async () => {
    const now = await game.object("play");
    return now.scale !== before.scale || now.turn !== before.turn;
  }, 10);
  await game.page.screenshot({ path: join(pageFolder, "screenshot-portrait.png") });
  await game.page.setViewport({ width: 1280, height: 800, hasTouch: true });
  await game.untilScene(2);
  await game.until("the prompt gone in landscape", async () => !(await game.boxes("#turn")).element, 10);
  console.log("web test: at 320x240 the corner button keeps off the picture; upright, the phone asks to be turned");
}

// ---------------------------------------------------------------- the run

const server = new PageServer(pageFolder);
await server.start();
const url = server.url;
const traced = url + "?trace";   // the trace in the console too, where the cases read it
const profile = mkdtempSync(join(tmpdir(), "hangar-chromium-"));
const args = ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
              "--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run",
              `--user-data-dir=${profile}`, "--window-size=1280,800"];
if (process.getuid?.() === 0) args.push("--no-sandbox");
const browser = await puppeteer.launch({ executablePath: chromium, args, headless: true,
                                         defaultViewport: { width: 1280, height: 800, hasTouch: true } });
let failed = false;
try {
  await loadingBar(browser, url);
  await firstVisit(browser, server);

  // From here on the page plays from what the service worker kept, until the network comes back.
  await server.cut();
  const game = new Game(await browser.newPage());
  await game.open(traced);
  const offlineFirstFrame = await game.firstFrame();
  // 16:9 in the middle of the page, whatever its size and orientation.
  for (const viewport of [{ width: 600, height: 900 }, { width: 1280, height: 800 }]) {
    await game.page.setViewport({ ...viewport, hasTouch: true });
    const expected = { width: Math.min(viewport.width, viewport.height * 16 / 9) };
    expected.height = expected.width * 9 / 16;
    await game.until(`the canvas letterboxed in ${viewport.width}x${viewport.height}`, () => game.page.evaluate(
      ({ expected, viewport }) => {
        const box = document.getElementById("game").getBoundingClientRect();
        const near = (a, b) => Math.abs(a - b) < 1;
        return near(box.width, expected.width) && near(box.height, expected.height) &&
               near(box.left, (viewport.width - box.width) / 2) && near(box.top, (viewport.height - box.height) / 2);
      }, { expected, viewport }), 10);
  }
  await game.untilScene(2);
  // A touch for the menu, the mouse for the rest: both are the game's pointers.
  await game.tap("play", { touch: true });
  await game.untilScene(3);
  const audio = await game.page.evaluate(() => Module.audioContext?.state);
  if (audio !== "running") fail(`the first tap did not start the sound (the audio context is ${audio})`);
  await game.untilLine("Player Pref Lock 1  == ");
  console.log("web test: with the network cut, the page plays from its offline copy (first frame at " +
              `${offlineFirstFrame} ms); the level select shows`);
  await game.tap("lock1");
  await game.untilScene(4);
  await playMolding(game);
  await game.untilLine("pref Level2Lock 1");
  game.noUncaughtErrors("playing level 1 offline");
  console.log("web test: level 1 played to its end offline; level 2 opened");
  await server.restore();

  await game.open(traced);
  await game.toLevelSelect();
  await game.untilLine("Player Pref Lock 2  ==  1");
  await levelTwoOpen(game, "after the reload");
  await game.page.screenshot({ path: join(pageFolder, "screenshot.png") });
  console.log("web test: after a reload level 2 is still open");

  await hiddenAndShown(browser, game);

  // The level select goes back to the splash on the back key.
  const escape = game.untilNewLine("load 0");
  await game.page.keyboard.press("Escape");
  await escape;
  await game.toLevelSelect();
  const back = game.untilNewLine("load 0");
  await game.page.evaluate(() => history.back());
  await back;
  console.log("web test: Escape and the browser's back are the back key");
  await exitDialog(game);
  await screenSizes(game);

  const stored = await game.storage(kStoreItem);
  if (stored !== storeText({ Level2Lock: 1 })) fail(`the stored store is not the store's text: ${stored}`);
  await fullScreenChoice(game, traced);

  await storeWithoutGame(game, "little-hangar-prefs 1\nLevel2Lock 1\n");
  await game.open(traced);
  await game.untilLine("kept aside as little-hangar/prefs.txt.corrupt-1, starting empty");
  if ((await game.storage("little-hangar/prefs.txt.corrupt-1")) !== "little-hangar-prefs 1\nLevel2Lock 1\n" ||
      (await game.storage(kStoreItem)) !== null)
    fail("the damaged store was not kept aside whole");
  await game.toLevelSelect();
  await game.untilLine("Player Pref Lock 2  ==  0");
  console.log("web test: a damaged store is kept aside and read as empty");
  await game.page.close();

  for (const trouble of kStorageTroubles) await storageTrouble(browser, traced, trouble);
  await newVersion(browser, server);

  const bench = new Game(await browser.newPage());
  await bench.open(url + "?bench&trace");
  await bench.untilLine("bench: ");
  const benchLine = bench.lines.find((line) => line.startsWith("bench: "));
  console.log("web test: draw time: " + benchLine.slice(7));
  console.log("web test: by scene: " + bench.lines.filter((line) => line.startsWith("bench scene "))
                                                  .map((line) => line.slice(12)).join("; "));
  const unlike = Number(/(\d+) pixels at most unlike/.exec(benchLine)?.[1] ?? fail("the bench counts no pixels"));
  if (unlike > kPixelsUnlikeWhole)
    fail(`the kept picture puts back ${unlike} pixels unlike the frame drawn whole (${kPixelsUnlikeWhole} at most)`);
  const size = downloadSize(pageFolder);
  console.log(`web test: download ${size.raw} bytes (${size.zipped} gzipped): ` +
              size.files.map((f, i) => `${f} ${size.bytes[i]} (${size.zippedBytes[i]})`).join(", "));
  if (size.raw > kPageBytes) fail(`the page is ${size.raw} bytes, more than ${kPageBytes}`);
} catch (error) {
  failed = true;
  console.error("web test: FAILED: " + error.message);
} finally {
  await browser.close();
  await server.cut().catch(() => {});
  rmSync(profile, { recursive: true, force: true });
}
process.exit(failed ? 1 : 0);
