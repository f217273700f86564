// The page in headless Chromium, as a phone (390x844 at pixel ratio 3, touch) and as a desktop
// window (1280x720): from the splash to a level, a touch tap on the mission card's OK, a
// joystick drag that moves the character, sound running after the first touch, Share writing
// to the real clipboard, a hidden tab pausing the level, and the progress still there after a
// reload. A screenshot of each step goes into the output folder. Then, as a phone: Share
// through a share sheet (the browser's navigator.share, answered as a phone's sheet answers:
// shared, cancelled, failed) with the notice following the answer; and the game played
// offline from its service worker's cache after one visit.
//
//   node web/tests/page_test.mjs PAGE_FOLDER OUTPUT_FOLDER
import fs from 'node:fs';
import path from 'node:path';
import { serve } from './serve.mjs';
import { launch, run, traceEvents, where } from './browser.mjs';

const [pageFolder, outFolder] = process.argv.slice(2);
if (!pageFolder || !outFolder) {
  console.error('usage: page_test.mjs PAGE_FOLDER OUTPUT_FOLDER');
  process.exit(2);
}
fs.mkdirSync(outFolder, { recursive: true });

const shapes = [
  { name: 'phone', viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true },
  { name: 'desktop', viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1, isMobile: false },
];
// No ads come up (offline), so every step is the same each run.
const query = '?trace=1&arg=--ads&arg=offline&arg=--seed&arg=5';

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures += 1;
}

// A real touch, as the browser dispatches it: touchstart, moves, touchend.
async function touch(cdp, points, holdMs = 0) {
  const [first, ...rest] = points;
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [first] });
  for (const p of rest) {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [p] });
    await new Promise((r) => setTimeout(r, 30));
  }
  if (holdMs > 0) await new Promise((r) => setTimeout(r, holdMs));
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

function playerPosition(dump) {
  const player = (dump.tagged || []).find((t) => t.tag === 'Player');
  return player ? player.pos : null;
}

async function waitFor(page, predicate, what, timeoutMs = 20000) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    if (await predicate()) return true;
    if (Date.now() > deadline) {
      check(false, `${what} (timed out)`);
      return false;
    }
    await page.waitForTimeout(100);
  }
}

async function testShape(browser, server, shape) {
  const tag = shape.name;
  const context = await browser.newContext({
    viewport: shape.viewport, deviceScaleFactor: shape.deviceScaleFactor, isMobile: shape.isMobile,
    hasTouch: true, permissions: ['clipboard-read', 'clipboard-write'],
  });
  const page = await context.newPage();
  page.on('console', (m) => { if (m.type() === 'error') console.log(`[${tag} console] ${m.text()}`); });
  page.on('pageerror', (e) => console.log(`[${tag} page error] ${e.message}`));
  const cdp = await context.newCDPSession(page);
  const shot = (name) => page.screenshot({ path: path.join(outFolder, `${tag}-${name}.png`) });

  await page.goto(server.url + query);
  await page.evaluate(() => window.scarnfold.started);
  await page.waitForTimeout(500);
  await shot('1-splash');
  const canvas = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    return { w: c.width, h: c.height, cssW: c.clientWidth, cssH: c.clientHeight };
  });
  check(canvas.cssW === shape.viewport.width && canvas.cssH === shape.viewport.height,
        `${tag}: the canvas fills the page (${canvas.cssW}x${canvas.cssH} CSS pixels)`);
  check(canvas.w <= Math.ceil(canvas.cssW * 1.5) && canvas.h <= Math.ceil(canvas.cssH * 1.5),
        `${tag}: the pixel ratio is capped (${canvas.w}x${canvas.h} pixels)`);

  // The menu: Share with a real touch (the first touch, which also starts the sound).
  await run(page, ['until-scene Mainmenu 40', 'wait 2.5']);
  await shot('2-menu');
  const fullscreenButton = () => page.evaluate(() => getComputedStyle(document.getElementById('fullscreen')).display);
  check(await fullscreenButton() === 'block', `${tag}: the menu shows the Full screen button`);
  // Headless Chromium lets any page start its sound (a phone's browser waits for a touch), so
  // the state before the touch is only reported.
  console.log(`info ${tag}: sound before the first touch: ${await page.evaluate(() => window.scarnfold.audioState())}`);
  const share = await where(page, 'click Share');
  check(share !== null, `${tag}: the Share button can be pressed`);
  if (share) await touch(cdp, [{ x: share.x, y: share.y }], 80);
  check(await page.evaluate(() => window.scarnfold.audioState()) === 'running',
        `${tag}: the sound runs after the first touch`);
  // The notice stays up for 2.5 s of game time: watch for it first (a slow page can take that
  // long to answer a clipboard read), then read the clipboard, which keeps the text.
  let said = '';
  await waitFor(page, async () => {
    said = await page.evaluate(() => window.scarnfold.notice());
    return said === 'Copied to the clipboard: share it anywhere';
  }, `${tag}: Share shows its notice`);
  let clip = '';
  await waitFor(page, async () => {
    clip = await page.evaluate(() => navigator.clipboard.readText().catch(() => ''));
    return clip.startsWith('Let me recommend you this application ');
  }, `${tag}: Share writes the share text to the clipboard`);
  check(clip.startsWith('Let me recommend you this application ') && clip.endsWith(' Scarnfold.'),
        `${tag}: the clipboard holds the share text`);
  check(said === 'Copied to the clipboard: share it anywhere' &&
          (await traceEvents(page)).some((e) => e.ev === 'share'),
        `${tag}: the share was traced and its notice says it was copied ("${said}")`);
  const menu = await run(page, []);
  await shot('3-shared');
  check(!(menu.active || []).includes('ExitButton'), `${tag}: no Exit in a page`);

  // From the menu to a level.
  const inLevel = await run(page, [
    'click Play', 'until-scene InAppurchase 10', 'wait 1.5', 'click Play',
    'until-scene LevelSelection 10', 'wait 1.5', 'click PlayLevel 0', 'until-scene MainScene 30',
    'until-active Instruction 20', 'wait 0.5']);
  check(inLevel.scene === 'MainScene', `${tag}: splash to a level`);
  await page.waitForTimeout(300);
  check(await fullscreenButton() === 'none', `${tag}: a level keeps the Full screen button off its screen`);
  await shot('4-mission-card');

  // A touch tap on the mission card's OK.
  const ok = await where(page, 'click StartOk');
  check(ok !== null, `${tag}: the mission card's OK can be pressed`);
  if (ok) await touch(cdp, [{ x: ok.x, y: ok.y }], 80);
  let afterOk = null;
  await waitFor(page, async () => {
    afterOk = await run(page, []);
    return !(afterOk.active || []).includes('Instruction');
  }, `${tag}: the tap on OK closes the mission card`);
  check(afterOk && !(afterOk.active || []).includes('Instruction'), `${tag}: a touch tap on OK`);
  await run(page, ['wait 1']);
  await shot('5-playing');

  // A joystick drag: press its centre, push up, hold, let go.
  const before = playerPosition(await run(page, []));
  const stick = await where(page, 'stick');
  check(stick !== null, `${tag}: the joystick is on screen`);
  if (stick) {
    const reach = Math.min(shape.viewport.width, shape.viewport.height) * 0.12;
    const points = [];
    for (let k = 0; k <= 6; k += 1) points.push({ x: stick.x, y: stick.y - (reach * k) / 6 });
    await touch(cdp, points, 1500);
  }
  const after = playerPosition(await run(page, []));
  const moved = before && after ? Math.hypot(after[0] - before[0], after[2] - before[2]) : 0;
  check(moved > 1, `${tag}: the joystick drag moves the character (${moved.toFixed(2)} units)`);
  await shot('6-moved');

  // Turned sideways (a phone) or resized (a window): the canvas fills the new shape.
  const turned = { width: shape.viewport.height, height: shape.viewport.width };
  await page.setViewportSize(turned);
  await run(page, ['wait 1']);
  const sideways = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    return { cssW: c.clientWidth, cssH: c.clientHeight, w: c.width, h: c.height };
  });
  check(sideways.cssW === turned.width && sideways.cssH === turned.height &&
          sideways.w <= Math.ceil(turned.width * 1.5) && sideways.w >= turned.width,
        `${tag}: turned to ${turned.width}x${turned.height}, the canvas fills it` +
          ` (${sideways.w}x${sideways.h} pixels)`);
  await shot('6-turned');
  await page.setViewportSize(shape.viewport);
  await run(page, ['wait 0.5']);

  // A hidden tab pauses the level, as a lost focus does (the page is told it is hidden the
  // way a browser tells it: document.hidden and a visibilitychange event).
  check(await where(page, 'click Resume') === null, `${tag}: playing, not paused`);
  await page.evaluate(() => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await run(page, ['wait 0.3']);
  check(await where(page, 'click Resume') !== null, `${tag}: a hidden tab pauses the level`);
  await page.evaluate(() => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => false });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'visible' });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await shot('7-paused-when-hidden');

  // Progress: everything written to the store is there after a reload.
  const written = {};
  for (const e of await traceEvents(page)) if (e.ev === 'pref') written[e.key] = e.value;
  await page.evaluate(() => window.scarnfold.synced());
  await page.reload();
  await page.evaluate(() => window.scarnfold.started);
  const reloaded = await run(page, []);
  const kept = Object.keys(written).filter((k) => reloaded.prefs[k] === written[k]);
  check(Object.keys(written).length > 0 && kept.length === Object.keys(written).length,
        `${tag}: progress kept after a reload (${kept.length} of ${Object.keys(written).length} keys)`);
  await page.waitForTimeout(500);
  await shot('8-reloaded');
  await context.close();
}

// A phone's share sheet: navigator.share as the page sees it on a phone, answering as the
// test sets (window.shareSheetAnswer: 'share', 'cancel' or 'fail'), and the clipboard
// refusing when window.clipboardAnswer is 'fail'. What was offered is kept in
// window.shareSheetOffers.
function fakeShareSheet() {
  window.shareSheetAnswer = 'share';
  window.clipboardAnswer = 'write';
  window.shareSheetOffers = [];
  Object.defineProperty(Navigator.prototype, 'share', {
    configurable: true,
    value: function (data) {
      window.shareSheetOffers.push(data);
      if (window.shareSheetAnswer === 'share') return Promise.resolve();
      const name = window.shareSheetAnswer === 'cancel' ? 'AbortError' : 'NotAllowedError';
      return Promise.reject(new DOMException('the share sheet answered ' + name, name));
    },
  });
  const write = navigator.clipboard.writeText.bind(navigator.clipboard);
  navigator.clipboard.writeText = function (text) {
    if (window.clipboardAnswer === 'fail') {
      return Promise.reject(new DOMException('no clipboard', 'NotAllowedError'));
    }
    return write(text);
  };
}

async function testShareSheet(browser, server) {
  const shape = shapes[0];
  const context = await browser.newContext({
    viewport: shape.viewport, deviceScaleFactor: shape.deviceScaleFactor, isMobile: true,
    hasTouch: true, permissions: ['clipboard-read', 'clipboard-write'],
  });
  await context.addInitScript(fakeShareSheet);
  const page = await context.newPage();
  page.on('pageerror', (e) => console.log(`[share sheet page error] ${e.message}`));
  const cdp = await context.newCDPSession(page);
  await page.goto(server.url + query + '&arg=--scene&arg=Mainmenu');
  await page.evaluate(() => window.scarnfold.started);
  await run(page, ['wait 2.5']);
  const notice = () => page.evaluate(() => window.scarnfold.notice());
  // Each answer's notice differs from the one before, so a stale notice cannot pass.
  const cases = [
    { answer: 'share', clipboard: 'write', says: 'Shared', clip: false },
    { answer: 'cancel', clipboard: 'write', says: 'Not shared', clip: false },
    { answer: 'fail', clipboard: 'write', says: 'Copied to the clipboard: share it anywhere',
      clip: true },
    { answer: 'fail', clipboard: 'fail', says: 'Could not share or copy the text', clip: false },
  ];
  for (const c of cases) {
    // The clipboard starts each case holding something else.
    await page.evaluate(async ([sheet, clipboard]) => {
      window.clipboardAnswer = 'write';
      await navigator.clipboard.writeText('(nothing)');
      window.shareSheetAnswer = sheet;
      window.clipboardAnswer = clipboard;
    }, [c.answer, c.clipboard]);
    const offers = await page.evaluate(() => window.shareSheetOffers.length);
    const share = await where(page, 'click Share');
    if (share) await touch(cdp, [{ x: share.x, y: share.y }], 80);
    let said = '';
    await waitFor(page, async () => (said = await notice()) === c.says,
                  `share sheet ${c.answer}, clipboard ${c.clipboard}: the notice says "${c.says}"`);
    const offer = await page.evaluate((n) => (window.shareSheetOffers.length === n + 1
      ? window.shareSheetOffers[n] : null), offers);
    const clip = await page.evaluate(() => navigator.clipboard.readText().catch(() => ''));
    check(said === c.says && offer !== null &&
            offer.text.startsWith('Let me recommend you this application ') &&
            (clip !== '(nothing)') === c.clip,
          `share sheet ${c.answer}, clipboard ${c.clipboard}: offered the share text once, the` +
            ` notice says "${c.says}"${c.clip ? ', the clipboard holds the text' : ''}`);
    if (c.answer === 'share') await page.screenshot({ path: path.join(outFolder, 'phone-9-share-sheet.png') });
  }
  await context.close();
}

// One visit installs the service worker; then, with the network gone, a reload starts the
// game from its cache and it plays: the menu, the shop, the level selection, a level.
async function testOffline(browser, server) {
  const shape = shapes[0];
  const context = await browser.newContext({
    viewport: shape.viewport, deviceScaleFactor: shape.deviceScaleFactor, isMobile: true,
    hasTouch: true,
  });
  const page = await context.newPage();
  page.on('pageerror', (e) => console.log(`[offline page error] ${e.message}`));
  await page.goto(server.url + query);
  await page.evaluate(() => window.scarnfold.started);
  const controlled = await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller) {
      await new Promise((resolve) => navigator.serviceWorker.addEventListener('controllerchange', resolve));
    }
    return navigator.serviceWorker.controller !== null;
  });
  check(controlled, 'offline: the service worker controls the page after one visit');
  await context.setOffline(true);
  const network = await page.evaluate(() => fetch('build-id.txt?' + Date.now(), { cache: 'no-store' })
    .then(() => 'reached', () => 'gone'));
  check(network === 'gone', `offline: the network is gone (a file outside the cache: ${network})`);
  await page.reload();
  await page.evaluate(() => window.scarnfold.started);
  const played = await run(page, [
    'until-scene Mainmenu 40', 'wait 2.5', 'click Play', 'until-scene InAppurchase 10', 'wait 1.5',
    'click Play', 'until-scene LevelSelection 10', 'wait 1.5', 'click PlayLevel 0',
    'until-scene MainScene 30', 'until-active Instruction 20', 'click StartOk', 'wait 1']);
  check(played.scene === 'MainScene' && !(played.active || []).includes('Instruction'),
        'offline: reloaded with no network, the game starts and plays a level');
  await page.screenshot({ path: path.join(outFolder, 'phone-10-offline.png') });
  await context.close();
}

const server = await serve(pageFolder);
const browser = await launch();
try {
  for (const shape of shapes) await testShape(browser, server, shape);
  await testShareSheet(browser, server);
  await testOffline(browser, server);
} finally {
  await browser.close();
  server.close();
}
console.log(failures === 0 ? 'page test: all passed' : `page test: ${failures} failed`);
process.exit(failures === 0 ? 0 : 1);
