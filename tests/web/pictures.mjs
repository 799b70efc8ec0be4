// Draws the pictures the site and the README show, with the game's own renderer in the browser: the
// home-screen icons (web/site/icon-192.png, icon-512.png: the middle of a fresh shop) and the README's
// screenshot (docs/browser.png: the whole page on a phone-sized screen).
// Usage: node pictures.mjs SITE_FOLDER (run again when the shop's look changes, then rebuild the site).
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { launch, pagePoint, serve, started } from './browser.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const site = path.resolve(process.argv[2] || 'build-web/site');
const server = await serve(site);
const browser = await launch();
try {
  const context = await browser.newContext({ viewport: { width: 540, height: 960 }, serviceWorkers: 'block' });
  const page = await context.newPage();
  // The icons may not exist yet: the page does without them.
  await page.route('**/icon-*.png', (route) => route.fulfill({ status: 404, body: '' }));
  await page.goto(server.url);
  if (await started(page) !== 'playing') throw new Error('the game did not start');
  await page.waitForTimeout(1500);
  await page.screenshot({ path: path.join(root, 'docs/browser.png') });
  // The square around a forge, the crates and the anvils.
  const from = await pagePoint(page, 80, 600);
  const to = await pagePoint(page, 780, 1300);
  const square = await page.screenshot({ clip: { x: from.x, y: from.y, width: to.x - from.x, height: to.y - from.y } });
  for (const size of [192, 512]) {
    const data = await page.evaluate(async ([png, size]) => {
      const image = new Image();
      image.src = 'data:image/png;base64,' + png;
      await image.decode();
      const canvas = document.createElement('canvas');
      canvas.width = canvas.height = size;
      const g = canvas.getContext('2d');
      g.imageSmoothingQuality = 'high';
      g.drawImage(image, 0, 0, size, size);
      return canvas.toDataURL('image/png').split(',')[1];
    }, [square.toString('base64'), size]);
    fs.writeFileSync(path.join(root, `web/site/icon-${size}.png`), Buffer.from(data, 'base64'));
  }
  console.log('wrote docs/browser.png, web/site/icon-192.png and web/site/icon-512.png');
} finally {
  await browser.close();
  server.stop();
}
