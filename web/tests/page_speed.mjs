// Speed of the page in headless Chromium (software WebGL), printed as JSON for speed.py:
// the first frame (milliseconds from the navigation to the game's first frame, the median of
// three fresh loads at 1280x720) and the frames per second in a level at 1280x720, low quality,
// pixel ratio 1, over five seconds.
//
//   node web/tests/page_speed.mjs PAGE_FOLDER > page-speed.json
import { serve } from './serve.mjs';
import { launch } from './browser.mjs';

const [pageFolder] = process.argv.slice(2);
const server = await serve(pageFolder);
const browser = await launch();
const viewport = { width: 1280, height: 720 };
try {
  const firsts = [];
  for (let i = 0; i < 3; i += 1) {
    const context = await browser.newContext({ viewport, deviceScaleFactor: 1 });
    const page = await context.newPage();
    await page.goto(server.url + '?arg=--ads&arg=offline');
    await page.evaluate(() => window.scarnfold.started);
    firsts.push(await page.evaluate(() => window.scarnfold.firstFrameMs));
    await context.close();
  }
  firsts.sort((a, b) => a - b);

  const context = await browser.newContext({ viewport, deviceScaleFactor: 1 });
  const page = await context.newPage();
  await page.goto(server.url +
    '?arg=--scene&arg=MainScene&arg=--quality&arg=low&arg=--ads&arg=offline&arg=--seed&arg=3');
  await page.evaluate(() => window.scarnfold.started);
  await page.waitForTimeout(4000);  // the level is up, with its mission card
  const fps = await page.evaluate(() => new Promise((resolve) => {
    let frames = 0;
    const begin = performance.now();
    const count = (now) => {
      frames += 1;
      if (now - begin >= 5000) resolve((frames - 1) / ((now - begin) / 1000));
      else requestAnimationFrame(count);
    };
    requestAnimationFrame(count);
  }));
  const canvas = await page.evaluate(() => [document.getElementById('canvas').width,
                                             document.getElementById('canvas').height]);
  await context.close();
  console.log(JSON.stringify({ first_frame_ms: firsts[1], first_frame_runs_ms: firsts, fps,
                               canvas }));
} finally {
  await browser.close();
  server.close();
}
