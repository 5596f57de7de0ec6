// The browser build played end to end in headless Chromium, with the page's
// real mouse and touch events: the main menu's play button (and the sound it
// starts), the level select, level 1 (the molding station) to its end, then a
// reload that finds level 2 still open; Escape and the browser's back as the
// back key; a damaged stored store kept aside. Prints the drawing time of the
// busiest scene (the bench page) and the page's download size; keeps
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

function fail(message) {
  throw new Error(message);
}

// ---------------------------------------------------------------- the page's server

const kTypes = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
                 ".data": "application/octet-stream", ".png": "image/png" };

function serve(folder) {
  const server = createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
    const file = join(folder, name === "/" ? "index.html" : name);
    if (!file.startsWith(folder) || !statSync(file, { throwIfNoEntry: false })?.isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { "Content-Type": kTypes[extname(file)] ?? "application/octet-stream" });
    response.end(readFileSync(file));
  });
  return new Promise((done) => server.listen(0, "127.0.0.1", () => done(server)));
}

// ---------------------------------------------------------------- the game as the page shows it

class Game {
  constructor(page) {
    this.page = page;
    this.lines = [];
    page.on("console", (message) => this.lines.push(message.text()));
    page.on("pageerror", (error) => this.lines.push("page error: " + error.message));
  }

  async open(url) {
    this.lines.length = 0;
    await this.page.goto(url);
    await this.page.waitForFunction(() => typeof Module !== "undefined" && Module.calledRun, { timeout: 60000 });
  }

  scene() {
    return this.page.evaluate(() => Module.ccall("hangar_scene", "number", [], []));
  }

  // The dump line's fields: world (x, y, z), color (r, g, b, a), button, active...
  async object(name) {
    const line = await this.page.evaluate((n) => Module.ccall("hangar_dump", "string", ["string"], [n]), name);
    if (line.endsWith(" missing")) return null;
    const fields = Object.fromEntries(line.split(" ").slice(1).map((pair) => pair.split("=")));
    const numbers = (text) => text.split(",").map(Number);
    const [x, y] = numbers(fields.world);
    return { x, y, alpha: numbers(fields.color)[3], button: fields.button, active: fields.active === "1" };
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

// ---------------------------------------------------------------- the figures

function downloadSize(folder) {
  const files = readdirSync(folder).filter((f) => !f.endsWith(".png"));
  const bytes = files.map((f) => readFileSync(join(folder, f)));
  const raw = bytes.reduce((sum, b) => sum + b.length, 0);
  const zipped = bytes.reduce((sum, b) => sum + gzipSync(b, { level: 9 }).length, 0);
  return { files, raw, zipped };
}

// ---------------------------------------------------------------- the run

const server = await serve(pageFolder);
const url = `http://127.0.0.1:${server.address().port}/`;
const profile = mkdtempSync(join(tmpdir(), "hangar-chromium-"));
const args = ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
              "--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run",
              `--user-data-dir=${profile}`, "--window-size=1280,800"];
if (process.getuid?.() === 0) args.push("--no-sandbox");
const browser = await puppeteer.launch({ executablePath: chromium, args, headless: true,
                                         defaultViewport: { width: 1280, height: 800, hasTouch: true } });
let failed = false;
try {
  const game = new Game(await browser.newPage());
  await game.open(url);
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
  console.log("web test: the level select shows");
  await game.tap("lock1");
  await game.untilScene(4);
  await playMolding(game);
  await game.untilLine("pref Level2Lock 1");
  console.log("web test: level 1 played to its end; level 2 opened");

  await game.open(url);
  await game.toLevelSelect();
  await game.untilLine("Player Pref Lock 2  ==  1");
  const lock = await game.untilReady("lock2");
  const padlock = await game.object("jindra2");
  if (lock.button !== "1" || padlock.alpha !== 0) fail(`level 2 is not open after the reload: ${JSON.stringify({ lock, padlock })}`);
  await game.page.screenshot({ path: join(pageFolder, "screenshot.png") });
  console.log("web test: after a reload level 2 is still open");

  // The level select goes back to the splash on the back key.
  const escape = game.untilNewLine("load 0");
  await game.page.keyboard.press("Escape");
  await escape;
  await game.toLevelSelect();
  const back = game.untilNewLine("load 0");
  await game.page.evaluate(() => history.back());
  await back;
  console.log("web test: Escape and the browser's back are the back key");

  const stored = await game.storage("little-hangar/prefs.txt");
  if (!stored?.startsWith("little-hangar-prefs 1\n")) fail(`the stored store is not the store's text: ${stored}`);
  await game.page.evaluate(() => localStorage.setItem("little-hangar/prefs.txt", "little-hangar-prefs 1\nLevel2Lock 1\n"));
  await game.open(url);
  await game.untilLine("kept aside as little-hangar/prefs.txt.corrupt-1, starting empty");
  if ((await game.storage("little-hangar/prefs.txt.corrupt-1")) !== "little-hangar-prefs 1\nLevel2Lock 1\n" ||
      (await game.storage("little-hangar/prefs.txt")) !== null)
    fail("the damaged store was not kept aside whole");
  await game.toLevelSelect();
  await game.untilLine("Player Pref Lock 2  ==  0");
  console.log("web test: a damaged store is kept aside and read as empty");

  const bench = new Game(await browser.newPage());
  await bench.open(url + "?bench");
  await bench.untilLine("bench: ");
  console.log("web test: draw time: " + bench.lines.find((line) => line.startsWith("bench: ")).slice(7));
  const size = downloadSize(pageFolder);
  console.log(`web test: download ${(size.raw / 1e6).toFixed(2)} MB (${(size.zipped / 1e6).toFixed(2)} MB gzipped): ` +
              size.files.join(", "));
  if (size.raw >= 2e6) fail("the page is 2 MB or more");
} catch (error) {
  failed = true;
  console.error("web test: FAILED: " + error.message);
} finally {
  await browser.close();
  server.close();
  rmSync(profile, { recursive: true, force: true });
}
process.exit(failed ? 1 : 0);
