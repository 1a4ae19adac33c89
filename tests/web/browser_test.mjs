// The browser build played in headless Chromium in a phone-shaped window: the page loads from a
// local server, a finger starts a run, the autopilot drives it for 30 s while a screenshot is
// taken and checked, and progress is still there after a reload.
//
//   node tests/web/browser_test.mjs BUILD_WEB_DIR OUT_DIR
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { Browser } from '../../web/browser.mjs';
import { serve } from '../../web/serve.mjs';

const [webDir, outDir] = process.argv.slice(2);
fs.mkdirSync(outDir, { recursive: true });
const START = 'StartPanel/SetActive/BottomButton/StartGameButton';

// The RGBA pixels of an 8-bit RGB or RGBA PNG (what Chromium writes).
function decodePng(bytes) {
  let pos = 8, width = 0, height = 0, channels = 0;
  const idat = [];
  while (pos < bytes.length) {
    const len = bytes.readUInt32BE(pos);
    const type = bytes.toString('latin1', pos + 4, pos + 8);
    const data = bytes.subarray(pos + 8, pos + 8 + len);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      assert.equal(data[8], 8, 'PNG bit depth');
      channels = { 2: 3, 6: 4 }[data[9]];
      assert.ok(channels, `PNG colour type ${data[9]}`);
    } else if (type === 'IDAT') idat.push(data);
    pos += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const out = Buffer.alloc(width * height * 4);
  const prev = Buffer.alloc(stride), cur = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    raw.copy(cur, 0, y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? cur[i - channels] : 0, b = prev[i], c = i >= channels ? prev[i - channels] : 0;
      let p = 0;
      if (filter === 1) p = a;
      else if (filter === 2) p = b;
      else if (filter === 3) p = (a + b) >> 1;
      else if (filter === 4) {
        const pa = Math.abs(b - c), pb = Math.abs(a - c), pc = Math.abs(a + b - 2 * c);
        p = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      cur[i] = (cur[i] + p) & 255;
    }
    cur.copy(prev);
    for (let x = 0; x < width; x++) {
      out[(y * width + x) * 4] = cur[x * channels];
      out[(y * width + x) * 4 + 1] = cur[x * channels + 1];
      out[(y * width + x) * 4 + 2] = cur[x * channels + 2];
      out[(y * width + x) * 4 + 3] = channels === 4 ? cur[x * channels + 3] : 255;
    }
  }
  return { width, height, pixels: out };
}

// Shares of the picture by colour family: the running track is a dark road between glowing
// walls (cyan, or whiter while a combo lasts), with the orange car in the middle.
function colourShares({ width, height, pixels }) {
  const n = width * height;
  let dark = 0, glow = 0, orange = 0, orangeMiddle = 0;
  for (let i = 0; i < n; i++) {
    const r = pixels[i * 4], g = pixels[i * 4 + 1], b = pixels[i * 4 + 2];
    if (r + g + b < 90) dark++;
    if (g > 180 && b > 180) glow++;
    if (r > 150 && g > 60 && g < 170 && b < 80) {
      orange++;
      const x = i % width, y = Math.floor(i / width);
      if (Math.abs(x - width / 2) < width / 4 && Math.abs(y - height / 2) < height / 4) orangeMiddle++;
    }
  }
  return { dark: dark / n, glow: glow / n, orange: orange / n, orangeMiddle: orangeMiddle / n };
}

const server = await serve(webDir);
const base = `http://127.0.0.1:${server.address().port}/index.html`;
const browser = await Browser.launch({ width: 540, height: 960 });
const figures = {};
const readDump = async (name) =>
  JSON.parse(await browser.evaluate(`FS.readFile('/script/${name}', { encoding: 'utf8' })`));
const dumpWritten = (name, timeoutMs) =>
  browser.waitFor(`typeof FS !== 'undefined' && FS.analyzePath('/script/${name}').exists`, timeoutMs, name);
const url = (query, lines) => `${base}?${query}&script=${encodeURIComponent(lines.join(';'))}`;

// The centre of a button of a dump, in page pixels: dumps are in 1080 x 1920 canvas units.
async function pagePoint(dump, button) {
  const b = dump.buttons[button];
  assert.ok(b, `${button} is not among the dump's buttons: ${Object.keys(dump.buttons).join(', ')}`);
  const c = await browser.evaluate(
    "(() => { const r = document.getElementById('canvas').getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; })()");
  const [x, y, w, h] = b.rect;
  return [c[0] + ((x + w / 2) * c[2]) / 1080, c[1] + ((y + h / 2) * c[3]) / 1920];
}

let failed = false;
try {
  // 1. No driver, a finger only: START is visible; the settings open, one tap on a toggle flips
  // it once (a touch that also arrived as a mouse press would flip it back), they close, and
  // a tap on START begins the run.
  const t0 = Date.now();
  await browser.navigate(url('seed=1', [
    `wait until visible ${START} timeout 120`, 'dump home.json',
    'wait until visible SettingPanel timeout 60', 'after 1 dump settings.json',
    'wait until hidden SettingPanel timeout 60', 'after 1 dump closed.json',
    'wait until hidden StartPanel timeout 60', 'dump started.json']));
  await dumpWritten('home.json', 120000);
  figures.loadToStartMs = Date.now() - t0;
  const home = await readDump('home.json');
  assert.equal(home.screens.StartPanel, true);
  assert.equal(await browser.evaluate("document.getElementById('loading').style.display"), 'none',
    'the loading bar is still up');
  await browser.tap(...(await pagePoint(home, 'StartPanel/SetActive/TopImg/SettingButton')));
  await dumpWritten('settings.json', 30000);
  const settings = await readDump('settings.json');
  const toggle = 'SettingPanel/SetActive/VibrateToggle';
  assert.equal(settings.buttons[toggle]?.isOn, true, 'vibration starts on');
  await browser.tap(...(await pagePoint(settings, toggle)));
  await new Promise((r) => setTimeout(r, 500));
  await browser.tap(...(await pagePoint(settings, 'SettingPanel/SetActive/CloseButton')));
  await dumpWritten('closed.json', 30000);
  const closed = await readDump('closed.json');
  assert.equal(closed.prefs.Vibrate, 0, 'one tap turned vibration off, once');
  assert.equal(closed.screens.StartPanel, true);
  await browser.tap(...(await pagePoint(closed, START)));
  await dumpWritten('started.json', 30000);
  const started = await readDump('started.json');
  assert.equal(started.screens.StartPanel, false);
  assert.equal(started.screens.RunningPanel, true, 'the run screen is up after the tap');

  // 2. The autopilot drives a run for 30 s; a screenshot of the running track is checked.
  // Diamonds lie where the track puts them: later dumps are there for a slow machine's run.
  const later = ['run.json', 'run-45.json', 'run-60.json', 'run-90.json'];
  await browser.navigate(url('autoplay=good&seed=1', [
    `wait until visible ${START} timeout 120`,
    'wait until hidden StartPanel timeout 60', 'prefs set bestScore 4321', 'dump run-start.json',
    'after 25 dump shot-now.json', 'after 5 dump run.json', 'after 15 dump run-45.json',
    'after 15 dump run-60.json', 'after 30 dump run-90.json']));
  await dumpWritten('run-start.json', 120000);
  figures.frameMs = await browser.evaluate(`new Promise((done) => {
    const times = [];
    const tick = (t) => { times.push(t); if (times.length < 121) requestAnimationFrame(tick);
      else { const d = times.slice(1).map((v, i) => v - times[i]).sort((a, b) => a - b);
             done({ median: d[d.length >> 1], p95: d[Math.floor(d.length * 0.95)] }); } };
    requestAnimationFrame(tick); })`);
  await dumpWritten('shot-now.json', 60000);
  const shotFile = await browser.screenshot(path.join(outDir, 'web-run.png'));
  const shares = colourShares(decodePng(fs.readFileSync(shotFile)));
  figures.screenshotShares = shares;
  assert.ok(shares.dark > 0.3, `the road and night are dark: ${JSON.stringify(shares)}`);
  assert.ok(shares.glow > 0.03, `the track's walls glow: ${JSON.stringify(shares)}`);
  assert.ok(shares.orangeMiddle > 0.001, `the orange car is in the middle: ${JSON.stringify(shares)}`);
  await dumpWritten('run.json', 60000);
  const run = await readDump('run.json');
  assert.equal(run.game.IsStartGame, true, 'the run is still on after 30 s');
  assert.ok(run.game.Score > 0, `the autopilot scored: ${run.game.Score}`);
  assert.ok(run.clock.unscaledTime >= 30, 'the run went on for 30 s');
  let diamonds = 0;
  for (const name of later) {
    await dumpWritten(name, 120000);
    diamonds = (await readDump(name)).prefs.diamond;
    if (diamonds > 0) break;
  }
  assert.ok(diamonds > 0, `diamonds were picked up in 90 s of play: ${diamonds}`);
  figures.tabMemory = await browser.evaluate(
    "({ wasmHeapMB: HEAP8.length / 1048576, jsHeapMB: performance.memory ? performance.memory.usedJSHeapSize / 1048576 : null })");
  figures.rendererRssMB = browser.rendererRssMB();
  // The game stops so no more diamonds come; what its last save wrote is in the browser's
  // storage once the page has copied it there.
  await browser.evaluate('Module.pauseMainLoop()');
  await new Promise((r) => setTimeout(r, 300));
  await browser.waitFor('Module.skidlineStoredAll()', 10000, 'the last save stored');
  const saved = JSON.parse(await browser.evaluate("FS.readFile('/data/prefs.json', { encoding: 'utf8' })"));
  assert.ok(saved.diamond >= diamonds, `the saved diamonds ${saved.diamond} are those picked up (${diamonds})`);
  diamonds = saved.diamond;

  // 3. A reload: the home screen shows the best score and the diamonds again.
  await browser.navigate(url('seed=1', [`wait until visible ${START} timeout 120`, 'after 2 dump again.json']));
  await dumpWritten('again.json', 120000);
  const again = await readDump('again.json');
  assert.equal(again.prefs.bestScore, 4321, 'the best score survived the reload');
  assert.equal(again.prefs.diamond, diamonds, 'the diamonds survived the reload');
  assert.equal(again.game.bestScore, 4321, 'the game reads the best score');
  assert.equal(again.game.diamond, diamonds, 'the game reads the diamonds');
  const shown = Object.values(again.texts);
  assert.ok(shown.includes('4321'), `the home screen shows the best score: ${JSON.stringify(again.texts)}`);
  assert.ok(shown.includes(String(diamonds)), `the home screen shows the diamonds: ${JSON.stringify(again.texts)}`);
  const errors = browser.console.filter((l) => /^exception|could not|error/i.test(l));
  assert.deepEqual(errors, [], 'the page logged errors');
} catch (e) {
  failed = true;
  console.error(`FAILED: ${e.message}`);
  console.error('page console (last 30 lines):\n' + browser.console.slice(-30).join('\n'));
  await browser.screenshot(path.join(outDir, 'web-failure.png')).catch(() => {});
} finally {
  await browser.close();
  server.close();
}
const sizes = {};
for (const f of ['index.html', 'index.js', 'index.wasm', 'index.data']) {
  const bytes = fs.readFileSync(path.join(webDir, f));
  sizes[f] = { bytes: bytes.length, gzip: zlib.gzipSync(bytes, { level: 9 }).length };
}
figures.download = sizes;
fs.writeFileSync(path.join(outDir, 'web-figures.json'), JSON.stringify(figures, null, 2) + '\n');
console.log(JSON.stringify(figures));
console.log(failed ? '0 passed, 1 failed' : '1 passed, 0 failed');
process.exit(failed ? 1 : 0);
