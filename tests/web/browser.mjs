// What the page's tests and figures share: the site served on 127.0.0.1 by the project's own server,
// Debian's chromium started headless with WebGL2 on SwiftShader, and the game's screen points turned into
// the page's.
import { spawn, execFileSync } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');

export function serve(site, loud = false) {
  const server = spawn('python3', [path.join(root, 'web/serve.py'), site, '--port', '0', ...(loud ? [] : ['--quiet'])],
                       { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve, reject) => {
    server.on('error', reject);
    server.on('exit', (code) => reject(new Error('the server exited ' + code)));
    server.stdout.on('data', (chunk) => {
      const m = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(String(chunk));
      if (m) resolve({ url: m[0], stop: () => server.kill() });
    });
  });
}

// Debian's chromium on PATH; nothing is downloaded. The sandbox needs user namespaces, which root lacks.
export function launch(extraArgs = []) {
  const executablePath = execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', ...extraArgs];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return chromium.launch({ executablePath, args });
}

// Waits for the game to start (or the page to fail), and for its first frame.
export async function started(page, timeout = 30000) {
  await page.waitForFunction(() => document.body.dataset.state, null, { timeout });
  const state = await page.evaluate(() => document.body.dataset.state);
  if (state === 'playing')
    await page.waitForFunction(() => window.smithyardTimes && window.smithyardTimes.firstFrame, null, { timeout });
  return state;
}

// A point of the game's 1080 x 1920 screen, on the page.
export async function pagePoint(page, x, y) {
  const box = await page.locator('#canvas').boundingBox();
  return { x: box.x + x / 1080 * box.width, y: box.y + y / 1920 * box.height };
}

// Asks the page until `question` (an async function run in it) answers true. Unlike waitForFunction, the
// answer of an async function is awaited.
export async function until(page, question, arg, what, timeout = 20000) {
  const end = Date.now() + timeout;
  while (Date.now() < end) {
    if (await page.evaluate(question, arg)) return;
    await new Promise((resolve) => setTimeout(resolve, 250));
  }
  throw new Error('timed out waiting for ' + what);
}
