// Plays the browser build in headless Chromium: the loading screen, then the level (judged by pixels),
// no console errors, a changed profile value that survives a reload, and a touch drag that walks the
// player's character in a match. A screenshot of every step goes
// to the output folder.
//   node browser_test.mjs <site folder> <output folder>
// Environment: PLAYWRIGHT_CORE (module folder), CHROMIUM (browser binary).
import { createServer } from 'node:http';
import { readFile, mkdir, rm, writeFile, mkdtemp } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { extname, join, normalize } from 'node:path';
import { createRequire } from 'node:module';

const [site, out] = process.argv.slice(2);
if (!site || !out) {
  console.error('usage: node browser_test.mjs <site folder> <output folder>');
  process.exit(2);
}
const require = createRequire(import.meta.url);
const { chromium } = require(process.env.PLAYWRIGHT_CORE || 'playwright-core');

// ---- a static server on 127.0.0.1 for the built page
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream' };
function serve(root) {
  const server = createServer(async (req, res) => {
    const path = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname)).replace(/^(\.\.[/\\])+/, '');
    const file = join(root, path.endsWith('/') ? path + 'index.html' : path);
    try {
      const body = await readFile(file);
      res.writeHead(200, { 'Content-Type': types[extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-store' });
      res.end(body);
    } catch {
      res.writeHead(404);
      res.end('not found');
    }
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// ---- pixel measures of a screenshot, decoded by the page itself
async function measure(page, png) {
  const m = await page.evaluate(async (b64) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const d = g.getImageData(0, 0, c.width, c.height).data;
    const buckets = new Set();
    let sum = [0, 0, 0];
    const n = d.length / 4;
    for (let i = 0; i < d.length; i += 4) {
      sum[0] += d[i]; sum[1] += d[i + 1]; sum[2] += d[i + 2];
      buckets.add((d[i] >> 4) << 8 | (d[i + 1] >> 4) << 4 | (d[i + 2] >> 4));
    }
    // The pixels come back as base64: as an array of numbers a 720 x 1280 picture takes the page 20 seconds.
    let bytes = '';
    for (let i = 0; i < d.length; i += 0x8000) bytes += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));
    return { width: c.width, height: c.height, colours: buckets.size, mean: sum.map((s) => Math.round(s / n)),
      pixels: btoa(bytes) };
  }, png.toString('base64'));
  return { ...m, pixels: Buffer.from(m.pixels, 'base64') };
}
// Share of pixels that differ clearly between two pictures of the same size.
function difference(a, b) {
  if (a.width !== b.width || a.height !== b.height) return 1;
  let changed = 0;
  for (let i = 0; i < a.pixels.length; i += 4) {
    const d = Math.abs(a.pixels[i] - b.pixels[i]) + Math.abs(a.pixels[i + 1] - b.pixels[i + 1]) +
      Math.abs(a.pixels[i + 2] - b.pixels[i + 2]);
    if (d > 48) ++changed;
  }
  return changed / (a.pixels.length / 4);
}

// ---- the run
const failures = [];
const log = [];
function check(ok, what) {
  log.push(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
}

await rm(out, { recursive: true, force: true });
await mkdir(out, { recursive: true });
const server = await serve(site);
const url = `http://127.0.0.1:${server.address().port}/`;
const profile = await mkdtemp(join(tmpdir(), 'tamblewick-web-test-'));
const context = await chromium.launchPersistentContext(profile, {
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args: ['--headless=new', '--no-sandbox', '--use-gl=swiftshader', '--use-angle=swiftshader',
    '--enable-unsafe-swiftshader'],
  viewport: { width: 360, height: 640 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true,
});
const page = context.pages()[0] || await context.newPage();
// The loading screen lasts a few frames: the page's own frame hook keeps the first one worth seeing.
await page.addInitScript(() => {
  const grab = () => {
    const m = window.Module;
    if (window.__loadingShot || !m.calledRun) return;
    if (m.ccall('tamblewick_scene', 'string', [], []) !== 'Loading') return;
    if (m.ccall('tamblewick_frames', 'number', [], []) < 2) return;
    window.__loadingShot = m.canvas.toDataURL('image/png');
  };
  Object.defineProperty(window, 'Module', {
    configurable: true,
    set(m) {
      m.onFrame = grab;
      Object.defineProperty(window, 'Module', { value: m, writable: true, configurable: true });
    },
  });
});
const consoleErrors = [];
page.on('console', (m) => {
  if (m.type() === 'error') consoleErrors.push(m.text());
  if (process.env.TAMBLEWICK_WEB_VERBOSE) console.log(`  console.${m.type()}: ${m.text()}`);
});
page.on('pageerror', (e) => consoleErrors.push(String(e)));

const scene = () => page.evaluate(() => (window.Module && Module.ccall && Module.calledRun
  ? Module.ccall('tamblewick_scene', 'string', [], []) : ''));
const frames = () => page.evaluate(() => (window.Module && Module.calledRun
  ? Module.ccall('tamblewick_frames', 'number', [], []) : 0));
async function waitFor(what, fn, seconds) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const v = await fn();
    if (v) return v;
    if (Date.now() > end) { check(false, `${what} within ${seconds} s`); return null; }
    await page.waitForTimeout(100);
  }
}
async function shot(name) {
  const png = await page.screenshot({ path: join(out, name + '.png') });
  return measure(page, png);
}
const prefGet = (key) => page.evaluate((k) => Module.ccall('tamblewick_pref_get', 'string', ['string'], [k]), key);
const prefSet = (key, value) => page.evaluate(([k, v]) => Module.ccall('tamblewick_pref_set', 'number',
  ['string', 'string'], [k, v]), [key, value]);
const flushed = () => page.evaluate(() => new Promise((resolve) => {
  const s = Module.tamblewickStorage;
  if (!s || !s.ok) return resolve(false);
  if (!s.syncing) return resolve(true);
  Module.onStorageFlushed = () => resolve(true);
}));

// Steps in order; each names its screenshot.
const steps = [];
let loading = null;
let level = null;
steps.push(['1-loading', async () => {
  await page.goto(url);
  const data = await waitFor('the loading screen', () => page.evaluate(() => window.__loadingShot || null), 90);
  if (!data) return;
  const png = Buffer.from(data.split(',')[1], 'base64');
  await writeFile(join(out, '1-loading.png'), png);
  loading = await measure(page, png);
  check(loading.colours > 4, `loading screen has a picture (${loading.colours} colours, mean ${loading.mean})`);
  const canvas = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    return { w: c.width, h: c.height, cw: c.clientWidth, ch: c.clientHeight, dpr: devicePixelRatio };
  });
  check(canvas.w === Math.round(canvas.cw * canvas.dpr) && canvas.h === Math.round(canvas.ch * canvas.dpr) &&
    canvas.ch === 640, `canvas fills the portrait page at the pixel ratio (${JSON.stringify(canvas)})`);
}]);
steps.push(['2-level', async () => {
  const name = await waitFor('the level', async () => {
    const s = await scene();
    return s && s !== 'Loading' ? s : null;
  }, 120);
  // A few frames for the level to be drawn after the scene change.
  const at = await frames();
  await waitFor('frames after the level', async () => (await frames()) > at + 10, 30);
  level = await shot('2-level');
  check(!!name, `level scene shown (scene '${name}')`);
  const changed = loading ? difference(loading, level) : 0;
  check(level.colours > 24 && changed > 0.2,
    `level is drawn (${level.colours} colours, ${Math.round(changed * 100)}% of the pixels changed from the loading screen)`);
}]);
// Touches and the mouse as the game reads them: "id x y;" per pointer, pixels from the bottom-left.
const touches = () => page.evaluate(() => Module.ccall('tamblewick_touches', 'string', [], []));
async function pointersBecome(what, expected) {
  let seen = '';
  const ok = await waitFor(what, async () => {
    seen = await touches();
    return expected(seen.split(';').filter(Boolean).map((t) => t.split(' ').map(Number)));
  }, 10);
  return [!!ok, seen];
}
const near = (p, id, x, y) => p && p[0] === id && Math.abs(p[1] - x) <= 2 && Math.abs(p[2] - y) <= 2;
steps.push(['3-touch', async () => {
  // Two fingers: both arrive as fingers at their own places (CSS pixels x2, y from the bottom), no extra
  // mouse pointer; moving one leaves the other; lifting both leaves none.
  const cdp = await context.newCDPSession(page);
  const a = { x: 90, y: 160, id: 1 }, b = { x: 270, y: 480, id: 2 };
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [a] });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [a, b] });
  let [ok, seen] = await pointersBecome('two fingers', (p) => p.length === 2 && p[0][0] >= 0 && p[1][0] >= 0 &&
    p[0][0] !== p[1][0] && near(p[0], p[0][0], 180, 960) && near(p[1], p[1][0], 540, 320));
  check(ok, `two fingers are two touches at their places ('${seen}')`);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ ...a, x: 120, y: 200 }, b] });
  [ok, seen] = await pointersBecome('a moved finger', (p) => p.length === 2 && near(p[0], p[0][0], 240, 880) &&
    near(p[1], p[1][0], 540, 320));
  check(ok, `one finger moves, the other stays ('${seen}')`);
  await page.screenshot({ path: join(out, '3-touch.png') });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  [ok, seen] = await pointersBecome('fingers lifted', (p) => p.length === 0);
  check(ok, `lifted fingers leave no touch ('${seen}')`);
  await cdp.detach();
}]);
steps.push(['4-mouse', async () => {
  await page.mouse.move(180, 320);
  await page.mouse.down();
  let [ok, seen] = await pointersBecome('mouse pressed', (p) => p.length === 1 && near(p[0], -1, 360, 640));
  check(ok, `the held mouse button is the pointer as on desktop ('${seen}')`);
  await page.mouse.up();
  [ok, seen] = await pointersBecome('mouse released', (p) => p.length === 0);
  check(ok, `a released mouse leaves no touch ('${seen}')`);
  await page.screenshot({ path: join(out, '4-mouse.png') });
}]);
steps.push(['5-landscape', async () => {
  await page.setViewportSize({ width: 800, height: 400 });
  const box = await waitFor('the canvas refitted', () => page.evaluate(() => {
    const c = document.getElementById('canvas');
    const r = c.getBoundingClientRect();
    return r.height === 400 ? { w: c.width, h: c.height, left: r.left, cw: r.width, ch: r.height } : null;
  }), 10);
  await page.waitForTimeout(300);
  await page.screenshot({ path: join(out, '5-landscape.png') });
  check(box && box.cw === 225 && box.left === 287.5 && box.w === 450 && box.h === 800,
    `landscape letterboxes a centred 9:16 canvas (${JSON.stringify(box)})`);
  // A finger on the bars' inner edge plus a quarter of the canvas lands a quarter into the game's picture.
  const cdp = await context.newCDPSession(page);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: 287.5 + 56.25, y: 100, id: 3 }] });
  const [ok, seen] = await pointersBecome('a finger in landscape', (p) => p.length === 1 && near(p[0], p[0][0], 112, 600));
  check(ok, `in landscape a finger lands at its place on the canvas ('${seen}')`);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await pointersBecome('the landscape finger lifted', (p) => p.length === 0);
  await cdp.detach();
  await page.setViewportSize({ width: 360, height: 640 });
}]);
const key = 'web-test-value';
const value = `kept-${Date.now()}`;
let deviceId = '';
steps.push(['6-reload', async () => {
  deviceId = await prefGet('DeviceId');
  check(await prefSet(key, value) === 1, 'a profile value is written');
  check(await flushed(), 'the write reaches the browser storage');
  await page.reload();
  await waitFor('the game after the reload', async () => ((await frames()) > 2 ? 1 : 0), 60);
  await shot('6-reload');
  const back = await prefGet(key);
  check(back === value, `the value survives the reload ('${back}')`);
  if (deviceId) check(await prefGet('DeviceId') === deviceId, 'the game\'s own saved id survives the reload');
}]);

// A match from the page's query string: one finger on the stick walks the player's character;
// a second finger elsewhere neither takes the stick over nor stops it; lifting the stick's finger stops it.
const position = (name) => page.evaluate((n) => {
  const t = Module.ccall('tamblewick_object_position', 'string', ['string'], [n]);
  return t ? t.split(' ').map(Number) : null;
}, name);
// Ground-plane motion since `from`: screen right is +z, screen up is -x.
const motion = (from, to) => ({ dx: to[0] - from[0], dz: to[2] - from[2] });
const fmt = (m) => `dx ${m.dx.toFixed(2)}, dz ${m.dz.toFixed(2)}`;
async function moves(what, from, ok, seconds) {
  let last = { dx: 0, dz: 0 };
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    const p = await position('Player');
    if (p) {
      last = motion(from, p);
      if (ok(last)) return [true, last];
    }
    await page.waitForTimeout(40);
  }
  return [false, last];
}
async function standsStill(ms) {
  const a = await position('Player');
  await page.waitForTimeout(ms);
  const b = await position('Player');
  const m = a && b ? motion(a, b) : { dx: NaN, dz: NaN };
  return [Math.hypot(m.dx, m.dz) < 0.05, m, b];
}
steps.push(['7-drag', async () => {
  // Seeded: the same level and start, with room to walk down. As the seeker, so that no catch stops the
  // player in the middle of the drags (a level lasts 18 s).
  await page.goto(url + '?--start&seeker&--seed&1');
  const found = await waitFor('the player in a match', async () => (await scene()) === 'Game' && await position('Player'), 120);
  if (!found) return;
  // The match starts half a second after the level is built; the character may still be landing.
  await page.waitForTimeout(1500);
  let [still, m, at] = await standsStill(500);
  check(still, `before a touch the player stands still (${fmt(m)})`);
  // The stick's ring sits at the bottom centre: 330 of 1920 reference pixels up, radius 170 (57 CSS px).
  const ring = { x: 180, y: 640 - 110 };
  const a = { x: ring.x, y: ring.y, id: 11 };
  // The second finger lands in the stick's area (the lower 55 %), away from the ring, as a resting thumb.
  const b = { x: 60, y: 400, id: 12 };
  const cdp = await context.newCDPSession(page);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [a] });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ ...a, x: ring.x + 45 }] });
  let ok;
  [ok, m] = await moves('right', at, (d) => d.dz > 0.3 && Math.abs(d.dx) < d.dz / 2, 5);
  check(ok, `a drag to the right walks the player to screen right (${fmt(m)})`);
  await page.screenshot({ path: join(out, '7-drag.png') });
  // The second finger lands and moves up; the first turns the stick left, back over the ground just walked,
  // so no wall can stop it however far a slow machine let it walk right.
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ ...a, x: ring.x + 45 }, b] });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ ...a, x: ring.x - 45 }, { ...b, y: 380 }] });
  at = await position('Player');
  [ok, m] = await moves('left', at, (d) => d.dz < -0.3 && Math.abs(d.dx) < -d.dz / 2, 5);
  check(ok, `with a second finger elsewhere the stick's finger still steers: left walks screen left (${fmt(m)})`);
  // Lifting the stick's finger (at once, while the player walks) stops the player; the other finger stays
  // down and moves. The browser's own input lifts only all fingers at once, so this one is a page event.
  await page.evaluate(([lift, stay]) => {
    const c = document.getElementById('canvas');
    const touch = (p) => new Touch({ identifier: p.id, target: c, clientX: p.x, clientY: p.y });
    c.dispatchEvent(new TouchEvent('touchend', { bubbles: true, cancelable: true, touches: [touch(stay)],
      targetTouches: [touch(stay)], changedTouches: [touch(lift)] }));
  }, [{ ...a, x: ring.x - 45 }, { ...b, y: 380 }]);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ ...a, x: ring.x - 45 }, { ...b, y: 390 }] });
  await page.waitForTimeout(200);
  [still, m] = await standsStill(500);
  const left = await touches();
  check(still && left === '12 120 500;',
    `lifting the stick's finger stops the player while the other stays down (${fmt(m)}, touches '${left}')`);
  // A new push walks again: the stop was the lift. Right, back the way the player just came, so no wall can
  // be what stops it.
  at = await position('Player');
  // A new finger: the browser still counts the page-lifted one as down.
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart',
    touchPoints: [{ ...a, x: ring.x - 45 }, { ...b, y: 390 }, { x: ring.x + 45, y: ring.y, id: 13 }] });
  [ok, m] = await moves('right again', at, (d) => d.dz > 0.3, 5);
  check(ok, `pressing the stick again walks on: right walks screen right (${fmt(m)})`);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}]);
// A tap on a button joins here once a screen with buttons (the main menu) is in the game.

// Last: a page without the browser's storage (as in private mode) plays on and says saves are off.
steps.push(['8-no-storage', async () => {
  const other = await context.newPage();
  const lines = [];
  other.on('console', (m) => lines.push(m.text()));
  other.on('pageerror', (e) => lines.push('page error: ' + e));
  await other.addInitScript(() => Object.defineProperty(window, 'indexedDB', { value: undefined }));
  await other.goto(url);
  const end = Date.now() + 120000;
  let name = '';
  while (Date.now() < end && name !== 'Game') {
    await other.waitForTimeout(200);
    name = await other.evaluate(() => (window.Module && Module.calledRun
      ? Module.ccall('tamblewick_scene', 'string', [], []) : ''));
  }
  await other.waitForTimeout(500);
  await other.screenshot({ path: join(out, '8-no-storage.png') });
  check(name === 'Game', `without browser storage the game still reaches the level (scene '${name}')`);
  check(lines.some((l) => /^error: .*storage is unavailable/.test(l)),
    'without browser storage the notice names it');
  check(!lines.some((l) => l.startsWith('page error')), 'without browser storage nothing throws');
  await other.close();
}]);

// A refused option in the query string stops the start with the reason on the page.
steps.push(['9-refused', async () => {
  const other = await context.newPage();
  await other.goto(url + '?--start&nobody');
  let text = '';
  const end = Date.now() + 60000;
  while (Date.now() < end && !/did not start/.test(text)) {
    await other.waitForTimeout(200);
    text = await other.evaluate(() => document.getElementById('status').textContent);
  }
  await other.screenshot({ path: join(out, '9-refused.png') });
  check(/did not start: .*--start needs hider or seeker/.test(text), `a refused option is shown on the page ('${text}')`);
  await other.close();
}]);

try {
  for (const [name, step] of steps) {
    const start = Date.now();
    try {
      await step();
      console.log(`step ${name}: ${((Date.now() - start) / 1000).toFixed(1)} s`);
    } catch (e) {
      check(false, `${name}: ${e.message.split('\n')[0]}`);
      await page.screenshot({ path: join(out, name + '-failed.png') }).catch(() => {});
    }
  }
  check(consoleErrors.length === 0, `no console errors${consoleErrors.length ? ': ' + consoleErrors.slice(0, 5).join(' | ') : ''}`);
} finally {
  await writeFile(join(out, 'result.txt'), log.join('\n') + '\n');
  await context.close().catch(() => {});
  server.close();
  await rm(profile, { recursive: true, force: true });
}
if (failures.length) {
  console.error(`web test: ${failures.length} check(s) failed; screenshots in ${out}`);
  process.exit(1);
}
console.log(`web test: all checks passed; screenshots in ${out}`);
