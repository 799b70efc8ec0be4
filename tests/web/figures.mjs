// The browser build's figures, measured and printed (not checked): the wasm's size, how long after the
// page starts loading its first frame is shown in headless chromium, and how long a fresh shop's frame
// takes in the game's code (steps, drawing and the GL calls), over two seconds of frames.
// Usage: node figures.mjs SITE_FOLDER
import fs from 'node:fs';
import path from 'node:path';
import { gzipSync } from 'node:zlib';
import { launch, serve, started } from './browser.mjs';

const site = path.resolve(process.argv[2] || 'build-web/site');
const size = (name) => fs.statSync(path.join(site, name)).size;
const mb = (bytes) => (bytes / 1e6).toFixed(2) + ' MB';
const wasm = fs.readFileSync(path.join(site, 'smithyard-web.wasm'));
console.log(`wasm               ${mb(wasm.length)} (${mb(gzipSync(wasm).length)} gzipped)`);
console.log(`js                 ${mb(size('smithyard-web.js'))}, data ${mb(size('smithyard-web.data'))}`);

const server = await serve(site);
const browser = await launch();
try {
  const loads = [];
  let frames = [];
  for (let i = 0; i < 3; ++i) {
    // A fresh browser profile each time: nothing cached, no service worker, a fresh shop.
    const context = await browser.newContext({ viewport: { width: 540, height: 960 }, serviceWorkers: 'block' });
    const page = await context.newPage();
    await page.goto(server.url);
    if (await started(page) !== 'playing') throw new Error('the game did not start');
    loads.push(await page.evaluate(() => window.smithyardTimes.firstFrame));
    if (i === 0) {
      frames = await page.evaluate(() => new Promise((resolve) => {
        const out = [];
        const end = performance.now() + 2000;
        const sample = () => {
          out.push(Module._smithyard_last_frame_ms());
          if (performance.now() < end) requestAnimationFrame(sample);
          else resolve(out.slice(1));
        };
        requestAnimationFrame(sample);
      }));
    }
    await context.close();
  }
  const sorted = [...frames].sort((a, b) => a - b);
  const mean = frames.reduce((a, b) => a + b, 0) / frames.length;
  const p95 = sorted[Math.floor(sorted.length * 0.95)];
  console.log(`first frame        ${loads.map((t) => (t / 1000).toFixed(2) + ' s').join(', ')} after the page started loading`);
  console.log(`fresh shop frame   ${mean.toFixed(2)} ms mean, ${p95.toFixed(2)} ms at the 95th percentile (${frames.length} frames)`);
} finally {
  await browser.close();
  server.stop();
}
