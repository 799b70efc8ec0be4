// The browser build played as a person plays it, in Debian's chromium, headless: the page is served on
// 127.0.0.1, clicked, tapped, reloaded and taken offline, and what it shows is read from screenshots.
// Usage: node page-test.mjs SITE_FOLDER
import fs from 'node:fs';
import path from 'node:path';
import { decodePng } from './png.mjs';
import { launch, pagePoint, serve, started, until } from './browser.mjs';

const site = path.resolve(process.argv[2] || 'build-web/site');
// Points of the game's screen (1080 x 1920) and what is drawn there.
const SHOP_BUTTON = [200, 1820];   // the Shop button, a tan key at the bottom left
const FIRST_OFFER = [540, 570];    // the shop panel's first row: the first clerk, green while affordable
const PANEL = [540, 1500];         // inside the shop panel (dark), on the floor when it is closed (light)
const DESKTOP = { viewport: { width: 540, height: 960 } };
const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

const failures = [];
async function check(name, body) {
  const start = Date.now();
  try {
    await body();
    console.log(`ok    ${name} (${Date.now() - start} ms)`);
  } catch (err) {
    failures.push(name);
    console.log(`FAIL  ${name}: ${err.message}`);
  }
}
function expect(condition, what) {
  if (!condition) throw new Error(what);
}

async function colours(page, points, scale = 1) {
  const shot = decodePng(await page.screenshot());
  const out = [];
  for (const [x, y] of points) {
    const p = await pagePoint(page, x, y);
    out.push(shot.at(p.x * scale, p.y * scale));
  }
  return out;
}
const isTan = ([r, g, b]) => r > 200 && g > 160 && g < 225 && b > 90 && b < 170;
const isGreen = ([r, g, b]) => g > 150 && r < 120 && b < 120;
const isDark = ([r, g, b]) => r < 80 && g < 80 && b < 80;
const text = (c) => `rgb(${c.join(', ')})`;

async function openShop(page, tap = false, scale = 1) {
  const p = await pagePoint(page, ...SHOP_BUTTON);
  if (tap) await page.touchscreen.tap(p.x, p.y);
  else await page.mouse.click(p.x, p.y);
  await page.waitForTimeout(600);
  const [panel] = await colours(page, [PANEL], scale);
  expect(isDark(panel), `the shop panel did not open (${text(panel)} where it is drawn)`);
}

async function message(page) {
  await page.waitForFunction(() => document.body.dataset.state, null, { timeout: 20000 });
  expect(await page.evaluate(() => document.body.dataset.state) === 'failed', 'the page did not fail');
  const box = page.locator('#message');
  expect(await box.isVisible(), 'no message is shown');
  return box.textContent();
}

const server = await serve(site);
const browser = await launch();
let serverStopped = false;
try {
  const context = await browser.newContext(DESKTOP);
  const page = await context.newPage();
  await page.goto(server.url);

  await check('the first frame shows the shop', async () => {
    expect(await started(page) === 'playing', 'the game did not start');
    const [button, floor] = await colours(page, [SHOP_BUTTON, PANEL]);
    expect(isTan(button), `no Shop button (${text(button)})`);
    expect(!isDark(floor) && floor[0] > 100, `no lit floor (${text(floor)})`);
  });

  await check('a click on Shop opens the panel with the first clerk on offer', async () => {
    await openShop(page);
    const [offer] = await colours(page, [FIRST_OFFER]);
    expect(isGreen(offer), `the first offer is not an affordable one (${text(offer)})`);
  });

  await check('buying the first clerk is kept across a reload', async () => {
    const savedBefore = await page.evaluate(() => Number(document.body.dataset.saved || 0));
    const p = await pagePoint(page, ...FIRST_OFFER);
    await page.mouse.click(p.x, p.y);
    await page.waitForTimeout(500);
    const [after] = await colours(page, [FIRST_OFFER]);
    expect(!isGreen(after), `the first clerk was not bought (${text(after)})`);
    // The purchase reaches IndexedDB through the game's own save.
    await page.waitForFunction((n) => Number(document.body.dataset.saved || 0) > n, savedBefore,
                               { timeout: 15000 });
    await page.reload();
    expect(await started(page) === 'playing', 'the game did not start again');
    await openShop(page);
    const [again] = await colours(page, [FIRST_OFFER]);
    expect(!isGreen(again), `after the reload the first clerk is on offer again (${text(again)})`);
  });

  await check('a touch tap on a phone-sized page opens the panel', async () => {
    const phone = await browser.newContext(PHONE);
    const p = await phone.newPage();
    await p.goto(server.url);
    expect(await started(p) === 'playing', 'the game did not start');
    await openShop(p, true, PHONE.deviceScaleFactor);
    await phone.close();
  });

  await check('hiding the page saves and pauses the game; showing it goes on', async () => {
    const ctx = await browser.newContext({ ...DESKTOP, serviceWorkers: 'block' });
    const p = await ctx.newPage();
    await p.goto(server.url);
    expect(await started(p) === 'playing', 'the game did not start');
    // The tab as the browser reports it when another tab is in front, or the phone's screen is off.
    const show = (visible) => p.evaluate((visible) => {
      Object.defineProperty(document, 'visibilityState', { value: visible ? 'visible' : 'hidden', configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    }, visible);
    const saves = () => p.evaluate(() => Number(document.body.dataset.saved || 0));
    const before = await saves();
    await show(false);
    await p.waitForFunction((n) => Number(document.body.dataset.saved || 0) > n, before, { timeout: 5000 });
    const a = await p.screenshot();
    await p.waitForTimeout(1000);
    expect(a.equals(await p.screenshot()), 'the shop moved while the page was hidden');
    await show(true);
    const c = await p.screenshot();
    await p.waitForTimeout(1000);
    expect(!c.equals(await p.screenshot()), 'the shop did not go on once shown again');
    await ctx.close();
  });

  await check('a missing or cut-short wasm is told on the page', async () => {
    const wasm = fs.readFileSync(path.join(site, 'smithyard-web.wasm'));
    for (const [what, reply] of [['missing', { status: 404, body: 'not found' }],
                                 ['cut short', { status: 200, body: wasm.subarray(0, wasm.length >> 1),
                                                 contentType: 'application/wasm' }]]) {
      const ctx = await browser.newContext({ ...DESKTOP, serviceWorkers: 'block' });
      const p = await ctx.newPage();
      await p.route('**/smithyard-web.wasm', (route) => route.fulfill(reply));
      await p.goto(server.url);
      const said = await message(p);
      expect(/did not arrive whole/.test(said), `${what}: the message says "${said}"`);
      await ctx.close();
    }
  });

  await check('a save the game refuses is told and left as it was', async () => {
    const ctx = await browser.newContext({ ...DESKTOP, serviceWorkers: 'block' });
    const p = await ctx.newPage();
    await p.goto(server.url);
    expect(await started(p) === 'playing', 'the game did not start');
    // Another program's file where the save lives, in IndexedDB, as the next visit finds it.
    await p.evaluate(() => new Promise((resolve, reject) => {
      Module._smithyard_set_paused(1);
      Module.FS.writeFile('/save/save.sqlite', 'not a save, written by another program\n');
      for (const beside of ['-wal', '-journal'])
        try { Module.FS.unlink('/save/save.sqlite' + beside); } catch (e) { /* not there */ }
      Module.FS.syncfs(false, (err) => (err ? reject(err) : resolve()));
    }));
    await p.reload();
    const said = await message(p);
    expect(/save/.test(said) && /left as it was/.test(said), `the message says "${said}"`);
    const kept = await p.evaluate(() => Module.FS.readFile('/save/save.sqlite', { encoding: 'utf8' }));
    expect(kept === 'not a save, written by another program\n', 'the save was changed');
    await ctx.close();
  });

  await check('a browser that refuses to store the save is told once and the game plays on', async () => {
    const ctx = await browser.newContext({ ...DESKTOP, serviceWorkers: 'block' });
    // As in private browsing with its storage refused: IndexedDB cannot be opened.
    await ctx.addInitScript(() => {
      IDBFactory.prototype.open = () => { throw new DOMException('refused', 'InvalidStateError'); };
    });
    const p = await ctx.newPage();
    await p.goto(server.url);
    expect(await started(p) === 'playing', 'the game did not start');
    const notice = p.locator('#notice');
    expect(await notice.isVisible(), 'the refusal is not told');
    expect(/does not keep the save/.test(await notice.textContent()), 'the notice says something else');
    await openShop(p);
    await ctx.close();
  });

  await check('a page opened from a file says it must be served', async () => {
    const ctx = await browser.newContext(DESKTOP);
    const p = await ctx.newPage();
    await p.goto('file://' + path.join(site, 'index.html'));
    const said = await message(p);
    expect(/cannot run from a file/.test(said), `the message says "${said}"`);
    await ctx.close();
  });

  await check('the page loads again offline, from the service worker', async () => {
    // The worker has taken the page over and cached the whole build.
    await until(page, async () => {
      if (!navigator.serviceWorker.controller) return false;
      const names = await caches.keys();
      const cache = names.find((n) => n.startsWith('smithyard-'));
      return !!cache && (await (await caches.open(cache)).keys()).length >= 9;
    }, null, 'the service worker to cache the build');
    server.stop();
    serverStopped = true;
    await page.reload();
    expect(await started(page) === 'playing', 'the game did not start offline');
    const [button] = await colours(page, [SHOP_BUTTON]);
    expect(isTan(button), `no Shop button offline (${text(button)})`);
  });
  await context.close();
} finally {
  await browser.close();
  if (!serverStopped) server.stop();
}

await check('a browser without WebGL2 is told so', async () => {
  const plain = await launch(['--disable-webgl', '--disable-webgl2']);
  const again = await serve(site);
  try {
    const p = await (await plain.newContext(DESKTOP)).newPage();
    await p.goto(again.url);
    const said = await message(p);
    expect(/WebGL2/.test(said), `the message says "${said}"`);
  } finally {
    await plain.close();
    again.stop();
  }
});

if (failures.length) {
  console.log(`page: ${failures.length} failure(s): ${failures.join('; ')}`);
  process.exit(1);
}
console.log('page: every check passed');
