// Plays the web build in Debian's headless chromium as a phone would: portrait viewport and
// touch events. Serves the ball with a drag on the plunger, flips with touches in the lower
// quarters, reads the score from the page, takes screenshots, and checks that the best score
// outlives a reload. Prints the download size, the time to the first frame and the frame rate.
//
//   node browser-test.mjs [--site DIR] [--out DIR] [--dpr PIXEL_RATIO (2)]
//
// Exit code 77 (skipped) when there is no web build or no chromium.

import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';

const SKIP = 77;
const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, '../../..');

function option(name, fallback) {
  const at = process.argv.indexOf(name);
  return at >= 0 && process.argv[at + 1] ? path.resolve(process.argv[at + 1]) : fallback;
}
const site = option('--site', path.join(repo, 'build/web/site'));
const out = option('--out', path.join(repo, 'build/web/test-output'));
const dprAt = process.argv.indexOf('--dpr');
const dpr = dprAt >= 0 ? Number(process.argv[dprAt + 1]) : 2;

function skip(why) {
  console.log(`browser test skipped: ${why}`);
  process.exit(SKIP);
}

if (!fs.existsSync(path.join(site, 'index.html'))) {
  skip(`no web build in ${site} (scripts/web --build-only makes it)`);
}
let chromium;
try {
  ({ chromium } = await import('playwright-core'));
} catch {
  skip(`playwright-core is not installed (npm install in ${here}; scripts/web does it)`);
}
function findOnPath(names) {
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of names) {
      const candidate = path.join(dir, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch {}
    }
  }
  return null;
}
const browserPath = findOnPath(['chromium', 'chromium-browser']);
if (!browserPath) skip('no chromium on PATH (apt-get install chromium)');

const failures = [];
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
}

// The page's files, and what they weigh as the server sends them compressed.
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream' };
const download = { raw: 0, gzip: 0, files: {} };
for (const name of fs.readdirSync(site)) {
  const bytes = fs.readFileSync(path.join(site, name));
  const gzip = zlib.gzipSync(bytes, { level: 9 }).length;
  download.raw += bytes.length;
  download.gzip += gzip;
  download.files[name] = { raw: bytes.length, gzip };
}

// A static file server on the loopback address, as `python3 -m http.server` would serve.
const server = http.createServer((request, response) => {
  const name = decodeURIComponent(new URL(request.url, 'http://x').pathname).replace(/^\/+/, '');
  const file = path.join(site, name || 'index.html');
  if (!file.startsWith(site) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
    response.writeHead(404);
    response.end();
    return;
  }
  response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                            'Cache-Control': 'no-store' });
  fs.createReadStream(file).pipe(response);
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const url = `http://127.0.0.1:${server.address().port}/index.html`;

fs.mkdirSync(out, { recursive: true });
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tractorbeam-chromium-'));
const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
              '--disable-component-update', '--disable-sync', '--enable-unsafe-swiftshader',
              '--use-angle=swiftshader'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');

// A phone in portrait.
const phone = { width: 390, height: 844 };
const context = await chromium.launchPersistentContext(profile, {
  executablePath: browserPath, headless: true, args,
  viewport: phone, deviceScaleFactor: dpr, isMobile: true, hasTouch: true,
});
const page = context.pages()[0] || (await context.newPage());
const log = [];
page.on('console', (message) => log.push(`[${message.type()}] ${message.text()}`));
page.on('pageerror', (error) => log.push(`[pageerror] ${error.message}`));
const cdp = await context.newCDPSession(page);

const state = () => page.evaluate(() => ({ ...window.tractorbeam }));
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function waitFor(what, predicate, timeoutMs) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const s = await state().catch(() => null);
    if (s && predicate(s)) return s;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await sleep(100);
  }
}

async function touch(type, x, y) {
  await cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1 }],
  });
}

// Where an object of the scene is: `world` its position, `page` where it shows on the page in
// CSS pixels from the top-left corner (null behind the camera). Null when there is no such
// object.
async function objectPoint(scenePath) {
  return page.evaluate((p) => {
    const at = Module.ccall('tb_web_object_point', 'number', ['string'], [p]);
    if (!at) return null;
    const [wx, wy, wz, x, y, z, qw, qx, qy, qz] = Module.HEAPF32.subarray(at / 4, at / 4 + 10);
    const canvas = Module.canvas.getBoundingClientRect();
    return {
      world: { x: wx, y: wy, z: wz },
      rotation: [qw, qx, qy, qz],
      page: z > 0 ? { x: canvas.left + x * canvas.width, y: canvas.top + (1 - y) * canvas.height } : null,
    };
  }, scenePath);
}
const BALL = 'Table/Balls/Ball(Clone)';

// The sound contexts' states, read without the user gesture page.evaluate would lend the page.
async function soundState() {
  const result = await cdp.send('Runtime.evaluate', {
    expression: "tbAudioContexts().map((a) => a.state).join(',')", userGesture: false, returnByValue: true,
  });
  return result.result.value;
}
const distance = (a, b) => Math.hypot(a.x - b.x, a.y - b.y, a.z - b.z);
// Degrees between two rotations.
const turned = (a, b) =>
  (2 * Math.acos(Math.min(1, Math.abs(a.reduce((sum, v, i) => sum + v * b[i], 0))))) * (180 / Math.PI);
const LEFT_FLIPPER = 'Table/Flippers/FlipperLeft';
const RIGHT_FLIPPER = 'Table/Flippers/FlipperRight';

// How far a flipper turns from rest while `press` holds it.
async function strokeWhile(flipper, press, release) {
  const rest = (await objectPoint(flipper)).rotation;
  await press();
  await sleep(700);
  const up = (await objectPoint(flipper)).rotation;
  await release();
  await sleep(500);
  return turned(rest, up);
}

async function loadPage(label) {
  const started = Date.now();
  await page.goto(url, { waitUntil: 'load' });
  const first = await waitFor(`the first frame (${label})`, (s) => s.frames > 0, 90000);
  return { ...first, wallMs: Date.now() - started };
}

let figures = {};
try {
  const first = await loadPage('first load');
  check(first.storageReady && first.storageError === '', 'stored settings folder mounted from IndexedDB');
  const canvas = await page.evaluate(() => {
    const c = Module.canvas;
    const r = c.getBoundingClientRect();
    return { width: c.width, height: c.height, cssWidth: r.width, cssHeight: r.height };
  });
  check(canvas.cssWidth === phone.width && canvas.cssHeight === phone.height,
        `the canvas fills the portrait screen (${canvas.cssWidth}x${canvas.cssHeight} CSS px, ` +
        `${canvas.width}x${canvas.height} pixels)`);

  // Frame rate once the table runs.
  await sleep(1500);
  const a = await state();
  const t0 = Date.now();
  await sleep(5000);
  const b = await state();
  const fps = ((b.frames - a.frames) * 1000) / (Date.now() - t0);
  await page.screenshot({ path: path.join(out, 'start.png') });

  check(first.score >= 0, `the page shows a score (${first.score}), best ${first.best}`);
  const bestBefore = first.best;

  // Serve: hold the plunger with a finger (on its body, between its end and the ball resting
  // on it), then let go.
  // Headless chromium lets sound start without a gesture; a phone's browser holds it
  // suspended, as it is here until the first touch.
  await cdp.send('Runtime.evaluate', { expression: 'tbAudioContexts().forEach((a) => a.suspend())' });
  await sleep(300);
  const soundBefore = await soundState();
  const plunger = await objectPoint('Table/PlungerLane/Plunger');
  const resting = await objectPoint(BALL);
  check(plunger?.page && resting?.page, 'the plunger and the ball are on screen');
  let served = false;
  for (let attempt = 0; attempt < 3 && plunger?.page && resting?.page && !served; ++attempt) {
    const aim = { x: (plunger.page.x + resting.page.x) / 2, y: (plunger.page.y + resting.page.y) / 2 };
    await touch('touchStart', aim.x, aim.y);
    await sleep(1500);
    await touch('touchMove', aim.x, aim.y + 20);
    await sleep(300);
    await page.screenshot({ path: path.join(out, 'plunger.png') });
    await touch('touchEnd', aim.x, aim.y + 20);
    await sleep(2500);
    const ball = await objectPoint(BALL);
    const moved = ball ? distance(ball.world, resting.world) : 0;
    console.log(`serve ${attempt + 1}: touched at ${JSON.stringify(aim)}, the ball moved ${moved.toFixed(2)}`);
    served = moved > 2;
  }
  check(served, 'a drag on the plunger serves the ball');
  const sound = await soundState();
  check(soundBefore === 'suspended' && sound === 'running',
        `sound starts at the first touch (${soundBefore} before it, ${sound} after)`);

  // Touches in the lower quarters hold the flippers up.
  const left = { x: phone.width * 0.25, y: phone.height * 0.85 };
  const right = { x: phone.width * 0.75, y: phone.height * 0.85 };
  const leftStroke = await strokeWhile(LEFT_FLIPPER, () => touch('touchStart', left.x, left.y),
                                       () => touch('touchEnd', left.x, left.y));
  const rightStroke = await strokeWhile(RIGHT_FLIPPER, () => touch('touchStart', right.x, right.y),
                                        () => touch('touchEnd', right.x, right.y));
  check(leftStroke > 30 && rightStroke > 30,
        `touches in the lower quarters flip (left ${leftStroke.toFixed(0)}°, right ${rightStroke.toFixed(0)}°)`);

  // Then play on, flipping in turn.
  const deadline = Date.now() + 20000;
  let flips = 0;
  while (Date.now() < deadline) {
    const side = flips % 2 === 0 ? left : right;
    await touch('touchStart', side.x, side.y);
    if (flips === 1) await page.screenshot({ path: path.join(out, 'flip.png') });
    await sleep(250);
    await touch('touchEnd', side.x, side.y);
    await sleep(350);
    ++flips;
  }
  await page.screenshot({ path: path.join(out, 'play.png') });
  const played = await state();
  check(played.score > first.score, `the score rose while playing (${first.score} -> ${played.score})`);
  check(played.best >= played.score, `the best score follows the running score (${played.best})`);

  // The best score is stored by the periodic save (and at game over); the page hands the
  // store's files to IndexedDB in the frame they change. Hiding the page saves at once.
  await page.evaluate(() => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await sleep(500);
  const hidden = await waitFor('the stored settings to reach IndexedDB', (s) => !s.storageBusy, 10000);
  check(hidden.storageSyncs > 0 && hidden.storageError === '',
        `the stored settings reached IndexedDB (${hidden.storageSyncs} writes, errors: '${hidden.storageError}')`);
  const audio = await soundState();
  check(audio === 'suspended', `sound stops while the page is hidden (${audio})`);
  check(hidden.timeScale === 0, `a hidden page pauses the game (time scale ${hidden.timeScale})`);
  const pausedScore = hidden.score;

  const reloaded = await loadPage('reload');
  await sleep(500);
  const after = await state();
  check(after.best === played.best && after.best > bestBefore,
        `the best score survives a reload (${bestBefore} before play, ${played.best} after, ` +
        `${after.best} after the reload)`);
  check(after.score === 0 || after.score < pausedScore, `a reload starts a new game (score ${after.score})`);
  await page.screenshot({ path: path.join(out, 'reloaded.png') });

  // Keys work too: the first key press hands the flippers to the keys, the next touch back.
  const keyStroke = await strokeWhile(LEFT_FLIPPER, () => page.keyboard.down('z'), () => page.keyboard.up('z'));
  check(keyStroke > 30, `the Z key flips the left flipper (${keyStroke.toFixed(0)}°)`);
  const backToTouch = await strokeWhile(RIGHT_FLIPPER, () => touch('touchStart', right.x, right.y),
                                        () => touch('touchEnd', right.x, right.y));
  check(backToTouch > 30, `a touch after the keys flips again (${backToTouch.toFixed(0)}°)`);

  // Turned to landscape, the canvas follows the screen.
  await page.setViewportSize({ width: phone.height, height: phone.width });
  await sleep(1500);
  const turnedCanvas = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  check(turnedCanvas[0] === phone.height * dpr && turnedCanvas[1] === phone.width * dpr,
        `the canvas follows a turn to landscape (${turnedCanvas.join('x')} pixels)`);
  await page.screenshot({ path: path.join(out, 'landscape.png') });

  figures = {
    downloadBytes: download.raw, downloadGzipBytes: download.gzip, files: download.files,
    firstFrameMs: Math.round(first.firstFrameMs), firstFrameAfterReloadMs: Math.round(reloaded.firstFrameMs),
    fps: Number(fps.toFixed(1)), viewport: `${phone.width}x${phone.height}@${dpr}x`,
    canvasPixels: `${canvas.width}x${canvas.height}`, flips, finalScore: played.score, best: after.best,
  };
} catch (error) {
  failures.push(String(error));
  console.log(`FAIL ${error}`);
  await page.screenshot({ path: path.join(out, 'failure.png') }).catch(() => {});
} finally {
  fs.writeFileSync(path.join(out, 'console.log'), log.join('\n') + '\n');
  await context.close();
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}

console.log(`figures ${JSON.stringify(figures)}`);
console.log(`screenshots and the page's console in ${out}`);
if (failures.length > 0) {
  console.log(`browser test failed: ${failures.length} check(s)`);
  process.exit(1);
}
console.log('browser test passed');
