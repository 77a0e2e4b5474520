// The web build in headless Chromium on a phone: a portrait viewport with touch, the agreement
// accepted, the daily reward collected, a gift opened on the strip, the win panel's pixels
// checked, then the page reloaded and the browser process killed mid-session: the inventory and
// the collected reward are still there when the page opens again. A second tab on the same saved
// game is refused while the first runs; the language is switched by touch in the settings.
// Run by scripts/web-test (node tests/web/browser_test.mjs BUILD_DIR); prints "N passed, N failed".
import http from 'node:http';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { createRequire } from 'node:module';

const require = createRequire(process.env.TC_NODE_MODULES + '/');
const puppeteer = require('puppeteer-core');

const buildDir = path.resolve(process.argv[2] || 'build-web');
const chromium = process.env.TC_CHROMIUM || '/usr/bin/chromium';
const phone = { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const results = [];
const figures = {};

function check(name, ok, detail = '') {
  results.push({ name, ok });
  console.log((ok ? 'ok   ' : 'FAIL ') + name + (detail ? ' — ' + detail : ''));
  return ok;
}

// ---- a static server for the build folder
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream' };
// A scenario script for the automation driver, served beside the page.
const scenario = 'wait 0.3\ntap text:Accept\nwait 0.5\ntap text:Get!\nwait 0.5\n' +
                 'dump /tmp/scripted.json\nquit\n';
const server = http.createServer((req, res) => {
  const url = new URL(req.url, 'http://x');
  if (url.pathname === '/scenario.txt') {
    res.writeHead(200, { 'Content-Type': 'text/plain' });
    res.end(scenario);
    return;
  }
  const file = path.join(buildDir, path.normalize(decodeURIComponent(url.pathname)));
  if (!file.startsWith(buildDir + path.sep) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
    res.writeHead(404);
    res.end();
    return;
  }
  res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
  fs.createReadStream(file).pipe(res);
});
await new Promise((r) => server.listen(0, '127.0.0.1', r));
const base = `http://127.0.0.1:${server.address().port}/tarnhold-cases.html`;

// ---- PNG decoding (8-bit RGB or RGBA, as Chromium writes its screenshots)
function decodePng(buf) {
  let pos = 8, width = 0, height = 0, colorType = 0;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos);
    const type = buf.toString('latin1', pos + 4, pos + 8);
    const data = buf.subarray(pos + 8, pos + 8 + len);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      if (data[8] !== 8 || data[12] !== 0) throw new Error('unexpected PNG format');
      colorType = data[9];
    } else if (type === 'IDAT') {
      idat.push(data);
    }
    pos += 12 + len;
  }
  const bpp = colorType === 6 ? 4 : 3;
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * bpp;
  const px = Buffer.alloc(height * stride);
  for (let y = 0; y < height; y++) {
    const f = raw[y * (stride + 1)];
    const src = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= bpp ? px[y * stride + x - bpp] : 0;
      const b = y > 0 ? px[(y - 1) * stride + x] : 0;
      const c = x >= bpp && y > 0 ? px[(y - 1) * stride + x - bpp] : 0;
      let v = src[x];
      if (f === 1) v += a;
      else if (f === 2) v += b;
      else if (f === 3) v += (a + b) >> 1;
      else if (f === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      px[y * stride + x] = v & 255;
    }
  }
  return { width, height, bpp, px };
}

// Share of the pixels in a canvas-unit rect (origin bottom left) that pass `test`, with the
// 1080 x 1920 canvas fitted into the viewport as the game draws it.
function share(img, rect, test) {
  const s = Math.min(phone.width / 1080, phone.height / 1920);
  const vx = (phone.width - 1080 * s) / 2, vy = (phone.height - 1920 * s) / 2;
  const k = img.width / phone.width;
  const x0 = Math.round((vx + rect.x * s) * k), x1 = Math.round((vx + (rect.x + rect.w) * s) * k);
  const y0 = Math.round((vy + (1920 - rect.y - rect.h) * s) * k);
  const y1 = Math.round((vy + (1920 - rect.y) * s) * k);
  let hit = 0, all = 0;
  for (let y = y0; y < y1; y++) {
    for (let x = x0; x < x1; x++) {
      const i = (y * img.width + x) * img.bpp;
      all++;
      if (test(img.px[i], img.px[i + 1], img.px[i + 2])) hit++;
    }
  }
  return all ? hit / all : 0;
}
const dark = (r, g, b) => r + g + b < 150;

// ---- the browser
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tc-browser-'));
async function launch() {
  return puppeteer.launch({
    executablePath: chromium,
    headless: true,
    userDataDir: profile,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
           '--ignore-gpu-blocklist', '--autoplay-policy=no-user-gesture-required'],
  });
}

async function newTab(browser) {
  const page = await browser.newPage();
  await page.emulate({ viewport: phone, userAgent:
    'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) ' +
    'Chrome/156.0.0.0 Mobile Safari/537.36' });
  page.on('pageerror', (e) => console.log('page error: ' + e.message));
  return page;
}

async function open(browser, query) {
  const page = await newTab(browser);
  const t0 = Date.now();
  await page.goto(base + query, { waitUntil: 'load' });
  await page.waitForFunction(() => window.tcPage && (window.tcPage.firstFrameMs !== null ||
                                                     window.tcPage.exitCode !== null),
                             { timeout: 120000, polling: 100 });
  const firstFrame = await page.evaluate(() => window.tcPage.firstFrameMs);
  if (firstFrame === null) {
    const state = await page.evaluate(() => ({ code: window.tcPage.exitCode,
                                               log: window.tcPage.log.slice(-20) }));
    console.log(`the game ended before its first frame (exit ${state.code}):\n  ` +
                state.log.join('\n  '));
  }
  return { page, firstFrameMs: firstFrame, wallMs: Date.now() - t0 };
}

async function locate(page, target) {
  return page.evaluate((t) => {
    const out = Module._malloc(8);
    const ok = Module.ccall('tc_locate', 'number', ['string', 'number'], [t, out]);
    const p = ok ? { x: Module.HEAPF32[out >> 2], y: Module.HEAPF32[(out >> 2) + 1] } : null;
    Module._free(out);
    return p;
  }, target);
}

// Waits until the target is shown, then taps it with a finger.
async function tap(page, target, timeoutMs = 20000) {
  const until = Date.now() + timeoutMs;
  for (;;) {
    const p = await locate(page, target);
    if (p) {
      await page.touchscreen.tap(p.x, p.y);
      await new Promise((r) => setTimeout(r, 400));
      return true;
    }
    if (Date.now() > until) return false;
    await new Promise((r) => setTimeout(r, 100));
  }
}

async function waitShown(page, target, timeoutMs) {
  const until = Date.now() + timeoutMs;
  while (Date.now() < until) {
    if (await locate(page, target)) return true;
    await new Promise((r) => setTimeout(r, 200));
  }
  return false;
}

async function dump(page) {
  return page.evaluate(() => {
    Module.ccall('tc_dump', 'number', ['string'], ['/tmp/dump.json']);
    return JSON.parse(Module.FS.readFile('/tmp/dump.json', { encoding: 'utf8' }));
  });
}

const visibleTexts = (d, prefix) =>
  d.filter((n) => n.visible && n.text !== undefined && n.path.startsWith(prefix)).map((n) => n.text);

// The names on the inventory's tiles (a tile also shows its price).
const itemNames = (d) =>
  d.filter((n) => n.visible && n.text !== undefined &&
                  n.path.startsWith('Canvas/InventoryPanel/Content/List/') &&
                  n.path.endsWith('/Name')).map((n) => n.text);

// Everything written so far has reached IndexedDB.
async function waitPersisted(page) {
  await page.waitForFunction(() => {
    const p = window.tcPage;
    return !p.busy && p.persistedCount === p.persistWanted && p.persistErrors === 0;
  }, { timeout: 20000, polling: 50 });
}

let browser;
try {
  const query = '?seed=7&now=2026-12-23T10:00:00';
  browser = await launch();
  let run = await open(browser, query);
  let page = run.page;
  figures.firstInteractiveFrameMs = Math.round(run.firstFrameMs);
  check('the game reaches its first frame in a phone viewport', run.firstFrameMs !== null,
        `first interactive frame ${Math.round(run.firstFrameMs)} ms after navigation`);
  const size = await page.evaluate(() => [document.getElementById('canvas').width,
                                           document.getElementById('canvas').height]);
  check('the canvas is drawn at the device pixel ratio', size[0] === 780 && size[1] === 1688,
        `canvas ${size[0]}x${size[1]}`);

  // The day's backup of the save is made in the page's file system too (and kept in IndexedDB).
  const backups = await page.evaluate(() => {
    try { return Module.FS.readdir('/data/backups').filter((n) => n !== '.' && n !== '..'); }
    catch (e) { return []; }
  });
  check('the start makes the day\'s backup of the save', backups.length === 1,
        JSON.stringify(backups));

  check('the agreement is accepted with a tap', await tap(page, 'text:Accept'));
  check('the daily reward is collected with a tap', await tap(page, 'text:Get!'));
  await new Promise((r) => setTimeout(r, 800));
  let d = await dump(page);
  const before = itemNames(d).filter((t) => t === 'Gift');
  check('the reward is in the inventory', before.length === 2, `gifts: ${before.length}`);

  check('a gift is opened from the inventory', await tap(page, 'text:Gift') &&
        await tap(page, 'text:OPEN') && await tap(page, 'Canvas/OpenCasePanel/OpenButton'));
  const won = await waitShown(page, 'Canvas/WinPanel/BackButton', 60000);
  check('the strip stops on a prize and the win panel shows', won);
  await new Promise((r) => setTimeout(r, 1000));
  d = await dump(page);
  const prize = visibleTexts(d, 'Canvas/WinPanel/Name')[0] || '';
  const shot = decodePng(Buffer.from(await page.screenshot({ type: 'png' })));
  fs.writeFileSync(path.join(buildDir, 'browser_win_panel.png'), await page.screenshot({ type: 'png' }));
  // The prize stands out from the dark backdrop in the middle; the bars beside the canvas are dark.
  const middle = share(shot, { x: 140, y: 700, w: 800, h: 600 }, (r, g, b) => !dark(r, g, b));
  check('the win panel shows the prize (pixels)', prize.length > 0 && middle > 0.2,
        `"${prize}", ${Math.round(middle * 100)}% lit in the middle`);
  check('the continue button leaves the win panel', await tap(page, 'Canvas/WinPanel/BackButton'));
  await new Promise((r) => setTimeout(r, 800));

  // The browser's back goes back one panel in the game, as the settings' own way back does, and
  // the page stays.
  await tap(page, 'Canvas/InventoryPanel/TabBar/TabSettings');
  await page.evaluate(() => history.back());
  await new Promise((r) => setTimeout(r, 800));
  d = await dump(page);
  const shown = (p) => d.some((n) => n.path === p && n.visible);
  check('the browser\'s back goes from the settings to the inventory and stays on the page',
        shown('Canvas/InventoryPanel') && !shown('Canvas/SettingsPanel') &&
        (await page.evaluate(() => location.href)).includes('seed=7'));

  // A second tab on the same saved game is refused while the first one runs: each tab would
  // write back its own copy of the files.
  {
    const other = await newTab(browser);
    await other.goto(base + query, { waitUntil: 'load' });
    const refused = await other.waitForFunction(() => window.tcPage && window.tcPage.lockRefused,
                                                { timeout: 20000, polling: 100 })
      .then(() => true, () => false);
    const state = await other.evaluate(() => ({
      started: window.tcPage.firstFrameMs !== null || !!(window.Module && Module.calledRun),
      text: document.getElementById('status').textContent,
    }));
    check('a second tab on the same saved game is refused and says why',
          refused && !state.started && /already open in another tab/.test(state.text),
          `"${state.text}"`);
    await other.close();
  }

  // The automation driver in the page: the same script commands, options from the address, its
  // own data directory.
  {
    const scripted = await open(browser, query + '&script=scenario.txt&data-dir=/scripted');
    await scripted.page.waitForFunction(() => window.tcPage.exitCode !== null,
                                        { timeout: 60000, polling: 100 });
    const out = await scripted.page.evaluate(() => ({
      code: window.tcPage.exitCode,
      dump: JSON.parse(Module.FS.readFile('/tmp/scripted.json', { encoding: 'utf8' })),
    }));
    const gifts = itemNames(out.dump)
                      .filter((t) => t === 'Gift').length;
    check('a script given in the address runs in the page and quits with 0',
          out.code === 0 && gifts === 2, `exit ${out.code}, gifts ${gifts}`);
    await scripted.page.close();
  }

  // The language chosen in the settings by touch, on a saved game of its own: the settings and
  // the inventory in Russian, then in Ukrainian (screenshots beside the build for a look).
  {
    const other = await open(browser, query + '&data-dir=/languages');
    const p = other.page;
    let ok = await tap(p, 'text:Accept') && await tap(p, 'text:Get!');
    for (const [language, current, choice, title] of [['ru', 'English', 'Русский', 'Настройки'],
                                                     ['uk', 'Русский', 'Українська',
                                                      'Налаштування']]) {
      ok = ok && await tap(p, 'Canvas/InventoryPanel/TabBar/TabSettings') &&
           await tap(p, 'text:' + current) && await tap(p, 'text:' + choice) &&
           await waitShown(p, 'text:' + title, 5000);
      await new Promise((r) => setTimeout(r, 500));
      fs.writeFileSync(path.join(buildDir, `browser_settings_${language}.png`),
                       await p.screenshot({ type: 'png' }));
      ok = ok && await tap(p, 'Canvas/SettingsPanel/TabBar/TabInventory');
      await new Promise((r) => setTimeout(r, 500));
      fs.writeFileSync(path.join(buildDir, `browser_inventory_${language}.png`),
                       await p.screenshot({ type: 'png' }));
    }
    check('the language is switched by touch in the settings (Russian, then Ukrainian)', ok);
    await p.close();
  }

  // Reload: the progress comes back from IndexedDB.
  await waitPersisted(page);
  await page.close();
  run = await open(browser, query);
  page = run.page;
  await tap(page, 'Canvas/InventoryPanel/TabBar/TabInventory', 5000);
  d = await dump(page);
  let items = itemNames(d);
  check('after a reload the prize and the other gift are in the inventory',
        items.includes(prize) && items.filter((t) => t === 'Gift').length === 1,
        JSON.stringify(items));
  check('after a reload the agreement is not asked again',
        !(await locate(page, 'text:Accept')));

  // A session killed without warning: the last committed state is what the next start finds.
  // The other gift is opened first, so that state differs from the one the reload found.
  check('the second gift is opened', await tap(page, 'text:Gift') &&
        await tap(page, 'text:OPEN') && await tap(page, 'Canvas/OpenCasePanel/OpenButton') &&
        await waitShown(page, 'Canvas/WinPanel/BackButton', 60000));
  d = await dump(page);
  const second = visibleTexts(d, 'Canvas/WinPanel/Name')[0] || '';
  await waitPersisted(page);
  browser.process().kill('SIGKILL');
  await new Promise((r) => setTimeout(r, 500));
  browser = await launch();
  run = await open(browser, query);
  page = run.page;
  await tap(page, 'Canvas/InventoryPanel/TabBar/TabInventory', 5000);
  d = await dump(page);
  items = itemNames(d);
  check('after the browser was killed the last committed inventory is there',
        second.length > 0 && items.length === 2 && !items.includes('Gift') &&
        items.includes(prize) && items.includes(second), JSON.stringify(items));
} catch (e) {
  check('the browser test ran to its end', false, String(e && e.stack || e));
} finally {
  if (browser) await browser.close().catch(() => {});
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}

const failed = results.filter((r) => !r.ok).length;
if (Object.keys(figures).length) console.log('figures: ' + JSON.stringify(figures));
console.log(`${results.length - failed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
