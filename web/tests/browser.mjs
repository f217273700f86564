// Debian's Chromium through playwright-core: found on PATH (or SCARNFOLD_CHROMIUM), WebGL 2 in
// software (SwiftShader), no background connections (the network here is closed).
import { execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import path from 'node:path';

// playwright-core is installed outside the repository (tools/web_ci.sh puts it in the cache
// folder and names that folder in SCARNFOLD_NPM_PREFIX); otherwise node's usual lookup.
const requireFrom = createRequire(process.env.SCARNFOLD_NPM_PREFIX
  ? path.join(process.env.SCARNFOLD_NPM_PREFIX, 'package.json') : import.meta.url);
const { chromium } = requireFrom('playwright-core');

export function chromiumPath() {
  if (process.env.SCARNFOLD_CHROMIUM) return process.env.SCARNFOLD_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch (e) { /* next */ }
  }
  throw new Error('no chromium on PATH: install Debian\'s chromium, or set SCARNFOLD_CHROMIUM');
}

export function launch() {
  return chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
           '--disable-background-networking', '--disable-component-update', '--disable-sync',
           '--disable-quic', '--no-first-run', '--autoplay-policy=document-user-activation-required'],
  });
}

// The page's test interface, from the outside.
export async function send(page, line) {
  const status = await page.evaluate((l) => window.scarnfold.send(l), line);
  if (status !== 0) throw new Error(`the game refused "${line}"`);
}

export async function traceEvents(page) {
  const text = await page.evaluate(() => window.scarnfold.trace());
  return text.split('\n').filter((l) => l.length > 0).map((l) => JSON.parse(l));
}

// Sends `lines` and waits until the game has run them all (a dump at the end marks it).
export async function run(page, lines, timeoutMs = 120000) {
  const before = (await traceEvents(page)).filter((e) => e.ev === 'dump').length;
  for (const l of [...lines, 'dump']) await send(page, l);
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const events = await traceEvents(page);
    const errors = events.filter((e) => e.ev === 'error');
    if (errors.length > 0) throw new Error(`script error: ${errors[errors.length - 1].text}`);
    const dumps = events.filter((e) => e.ev === 'dump');
    if (dumps.length > before) return dumps[dumps.length - 1];
    if (Date.now() > deadline) throw new Error(`timed out running: ${lines.join('; ')}`);
    await page.waitForTimeout(100);
  }
}

// Where a control is on the page (CSS pixels), or null.
export async function where(page, what) {
  const text = await page.evaluate((w) => window.scarnfold.where(w), what);
  if (!text) return null;
  const [x, y] = text.split(' ').map(Number);
  return { x, y };
}
