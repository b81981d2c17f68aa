// The web build played in headless Chromium at a phone's size, by touch, from the game's own web
// server: the headers it sends, the menu into a quick match, one delivery and a hit, a phone turned
// upright mid-delivery, a challenge won, the win and a setting kept over a reload, a reload with no
// network, and a new build reaching a returning player.
// With the native game's path, one headless quick match is played in both and must agree.
// Usage: node play.mjs SITE_DIR OUT_DIR [NATIVE_CRICKET]
import {execFileSync, spawn} from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {chromium} from 'playwright-core';

const [siteArg, out, native] = process.argv.slice(2);
fs.mkdirSync(out, {recursive: true});
const here = path.dirname(fileURLToPath(import.meta.url));

// A copy of the build, served by scripts/web_server.py; a "new build" is written over it later.
const site = fs.mkdtempSync(path.join(out, 'site-'));
fs.cpSync(path.resolve(siteArg), site, {recursive: true, preserveTimestamps: true});
const server = spawn('python3', [path.join(here, '../../scripts/web_server.py'), '--bind', '127.0.0.1', '--port', '0', site],
                     {stdio: ['ignore', 'pipe', 'inherit'], env: {...process.env, CRICKET_SERVE_QUIET: '1'}});
const port = await new Promise((resolve, reject) => {
  server.stdout.on('data', (d) => {
    const m = /serving .* on (\d+)/.exec(String(d));
    if (m) resolve(Number(m[1]));
  });
  server.on('exit', (code) => reject(new Error(`web_server.py ended (${code})`)));
});
const url = `http://127.0.0.1:${port}/index.html`;

// One request as a browser makes it: the status and the headers.
const request = (name, headers = {}) => new Promise((resolve, reject) => {
  http.get(`http://127.0.0.1:${port}/${name}`, {headers, agent: false}, (res) => {
    res.resume();
    res.on('end', () => resolve({status: res.statusCode, headers: res.headers}));
  }).on('error', reject);
});

// Debian's Chromium, never a downloaded one. WebGL2 runs on its software rasteriser.
const executablePath = execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser']).toString().trim();
const browser = await chromium.launch({
  executablePath,
  headless: true,
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'],
});
const failures = [];
const check = (ok, what) => {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
};

// A phone held sideways: 844x390 CSS pixels at twice the density, touch only.
const context = await browser.newContext({
  viewport: {width: 844, height: 390}, deviceScaleFactor: 2, isMobile: true, hasTouch: true,
});
const log = [];
// A page whose console goes to the log; the helpers below play whichever page is current.
async function openPage(ofContext) {
  const opened = await ofContext.newPage();
  opened.on('console', (m) => log.push(m.text()));
  opened.on('pageerror', (e) => log.push('page error: ' + e.message));
  return opened;
}
let page = await openPage(context);

const status = () => page.evaluate(() => JSON.parse(Module.ccall('cricket_status', 'string', [], [])));
const until = (fn, arg, timeout = 30000) => page.waitForFunction(fn, arg, {timeout, polling: 'raf'});
// Taps the middle of a widget (or a point of it, as fractions) by touch, in CSS pixels.
async function tap(widgetPath, fx = 0.5, fy = 0.5) {
  await until((p) => Module.ccall('cricket_widget', 'string', ['string'], [p]) !== '', widgetPath);
  const r = await page.evaluate((p) => {
    const [x, y, w, h] = Module.ccall('cricket_widget', 'string', ['string'], [p]).split(' ').map(Number);
    const c = Module.canvas, k = c.clientWidth / c.width, b = c.getBoundingClientRect();
    return {x: b.left + x * k, y: b.top + y * k, w: w * k, h: h * k};
  }, widgetPath);
  await page.touchscreen.tap(r.x + r.w * fx, r.y + r.h * fy);
  return r;
}
async function load() {
  const begin = Date.now();
  await page.goto(url);
  await until(() => typeof Module !== 'undefined' && Module.cricketFirstFrame !== undefined, null, 60000);
  return {wall: Date.now() - begin, firstFrame: await page.evaluate(() => Module.cricketFirstFrame)};
}
const statusOf = () => JSON.parse(Module.ccall('cricket_status', 'string', [], []));
const synced = (before) => until((n) => Module.cricketStorage.syncs > n && !Module.cricketStorage.syncing, before);
const syncs = () => page.evaluate(() => Module.cricketStorage.syncs);

async function tapGround() {
  const ground = await page.evaluate(() => {
    const [x, y] = Module.ccall('cricket_ground', 'string', [], []).split(' ').map(Number);
    const c = Module.canvas, k = c.clientWidth / c.width, b = c.getBoundingClientRect();
    return {x: b.left + x * k, y: b.top + y * k};
  });
  await page.touchscreen.tap(ground.x, ground.y);
}

// Presses the right hit button from inside the page, in the animation frame in which the ball is
// seen in one of `zones`: a fingertip's touch as the game receives it, without the round trip to
// this script, which could take longer than the ball stays in a zone. The touch comes just after
// the game's frame that showed the zone, or with `beforeInput` at the start of the next one,
// just before the game reads its input. With `holdMs` the touch waits that long between its DOM
// time stamp and its dispatch, as it would behind a long frame. With `pad` the controller's
// button of that number is pressed instead (for three frames), its data stamped `holdMs` ago.
// Resolves once pressed with the page times (ms) of the watch's start, the press's stamp and
// its dispatch, or with null when the delivery ended first.
function pressInZone(zones, {holdMs = 0, beforeInput = false, pad = -1} = {}) {
  return page.evaluate(([zones, holdMs, beforeInput, pad]) => new Promise((resolve) => {
    const c = Module.canvas;
    const watched = performance.now();
    const request = window.requestAnimationFrame;
    let done = false, lastTick = -1;
    const finish = (value) => {
      done = true;
      window.requestAnimationFrame = request;
      resolve(value);
    };
    const watch = (tick) => {
      if (done || tick === lastTick) return;
      lastTick = tick;
      const s = JSON.parse(Module.ccall('cricket_status', 'string', [], []));
      if (zones.includes(s.zone) && pad >= 0) {
        const stamp = performance.now() - holdMs;
        window.testPad.set(pad, true, stamp);
        const dispatched = performance.now();
        let frames = 0;
        const release = () => (++frames < 3 ? request.call(window, release) : window.testPad.set(pad, false));
        request.call(window, release);
        finish({watched, stamp, dispatched});
      } else if (zones.includes(s.zone)) {
        const [x, y, w, h] = Module.ccall('cricket_widget', 'string', ['string'], ['Canvas/HitButtons/RightHitButton'])
          .split(' ').map(Number);
        const k = c.clientWidth / c.width, b = c.getBoundingClientRect();
        const t = new Touch({identifier: 7, target: c, clientX: b.left + (x + w / 2) * k, clientY: b.top + (y + h / 2) * k});
        const init = (touches) => ({touches, targetTouches: touches, changedTouches: [t], bubbles: true, cancelable: true});
        const down = new TouchEvent('touchstart', init([t]));
        while (performance.now() < down.timeStamp + holdMs) { /* the page's thread is busy */ }
        const dispatched = performance.now();
        c.dispatchEvent(down);
        c.dispatchEvent(new TouchEvent('touchend', init([])));
        finish({watched, stamp: down.timeStamp, dispatched});
      } else if (s.isPaused !== 0 && s.isPaused !== 2) {
        finish(null);
      }
    };
    if (beforeInput) {
      // Every callback asked for from now on (the game's next frame among them) runs the watch first.
      window.requestAnimationFrame = (callback) => request.call(window, (tick) => {
        watch(tick);
        callback(tick);
      });
    } else {
      // Asked for after the game asked for its next frame, so run after it.
      const after = (tick) => {
        watch(tick);
        if (!done) request.call(window, after);
      };
      request.call(window, after);
    }
  }), [[zones].flat(), holdMs, beforeInput, pad]);
}

// A page time (ms) on the game clock, as the frame that took an event dispatched at `dispatched`
// maps it: back from the frame's end by the real time since, scaled as the frame was, and never
// before the frame's start. Null when the frames kept do not reach the event.
function gameMomentOf(frames, pageMs, dispatched) {
  const i = frames.findIndex((f) => f[0] >= dispatched);
  if (i < 1) return null;
  const [polled, end, delta] = frames[i];
  const start = frames[i - 1][1];
  const scale = delta > 0 ? (end - start) / delta : 0;
  return Math.max(start, Math.min(end, end - (polled - pageMs) / 1000 * scale));
}
// The zone the ball was in at a game moment: the last one it entered at or before it.
const zoneAt = (entries, moment) => entries.reduce((zone, [name, at]) => (at <= moment ? name : zone), 'Zero');
const runsOfZone = {One: 1, Two: 2, Three: 3, Four: 4, Six: 6, Zero: 0};
const timingOf = () => page.evaluate(() => JSON.parse(Module.ccall('cricket_timing', 'string', [], [])));

// Challenge 14 of the menu (index 13), "Hit 6 in first ball.": a six off the first ball, then
// five balls let through. Returns the decided challenge's status.
async function playChallenge() {
  await tap('Canvas/TitleScreen/ChallengesButton');
  await tap('Canvas/ChallengeScreen/Grid/13');
  await until(() => JSON.parse(Module.ccall('cricket_status', 'string', [], [])).scene === 'Challenges');
  for (let ball = 1; ball <= 6; ++ball) {
    await until(() => JSON.parse(Module.ccall('cricket_status', 'string', [], [])).isPaused !== 0);
    if ((await status()).isPaused === 3) break;
    await tapGround();
    await until(() => JSON.parse(Module.ccall('cricket_status', 'string', [], [])).isPaused === 0);
    if (ball === 1) check((await pressInZone('Six')) !== null, 'the first ball was pressed in the six zone');
    await until((n) => JSON.parse(Module.ccall('cricket_status', 'string', [], [])).played >= n, ball, 30000);
    if (ball === 1) {
      // The six replays by itself once its table shows; a tap skips it back to that table and
      // never bowls, so the next ball takes a tap of its own.
      await until(() => Module.ccall('cricket_widget', 'string', ['string'], ['Canvas/ReplayBanner']) !== '');
      check((await status()).isPaused === 2, 'the six replayed by itself with the match held');
      await tapGround();
      await until(() => Module.ccall('cricket_widget', 'string', ['string'], ['Canvas/ReplayBanner']) === '');
      const after = await status();
      check(after.isPaused === 1 && after.played === 1, 'a tap skipped the replay back to the table without bowling');
    }
  }
  await until(() => JSON.parse(Module.ccall('cricket_status', 'string', [], [])).isPaused === 3, null, 30000);
  return status();
}

// The menu, by touch, into a quick match; a tap on the ground calls the delivery, and the left
// hit button is pressed once the ball has bounced.
async function playDelivery(shotName, {hideOnce = false, escapeOnce = false, turnOnce = false} = {}) {
  await tap('Canvas/TitleScreen/QuickMatchButton');
  await tap('Canvas/TeamScreen/Bayside Comets');
  await until(() => JSON.parse(Module.ccall('cricket_status', 'string', [], [])).scene === 'Game');
  await until(() => JSON.parse(Module.ccall('cricket_status', 'string', [], [])).isPaused === 1);
  const board = await page.evaluate(() => Module.ccall('cricket_widget', 'string', ['string'], ['Canvas/TopLeftUI/Row1']));
  const [bx, by, bw, bh] = board.split(' ').map(Number);
  const k = await page.evaluate(() => Module.canvas.clientWidth / Module.canvas.width);
  const clip = {x: bx * k, y: by * k, width: bw * k, height: bh * k};
  const before = await page.screenshot({clip});
  await tapGround();
  await until(() => JSON.parse(Module.ccall('cricket_status', 'string', [], [])).isPaused === 0);
  if (escapeOnce) {
    // A keyboard's Escape pauses the running delivery and closes the pause panel again, as on the desktop.
    await page.keyboard.press('Escape');
    await until(() => JSON.parse(Module.ccall('cricket_status', 'string', [], [])).isPaused === 2);
    check(true, 'Escape paused the running delivery');
    await page.keyboard.press('Escape');
    await until(() => JSON.parse(Module.ccall('cricket_status', 'string', [], [])).isPaused === 0);
  }
  if (turnOnce) {
    // The phone turned upright mid-delivery: the card covers the game, which pauses and stops
    // drawing; turned back, the pause panel waits for continue.
    await page.setViewportSize({width: 390, height: 844});
    await until(() => JSON.parse(Module.ccall('cricket_status', 'string', [], [])).isPaused === 2);
    const frames = (await status()).frames;
    await page.waitForTimeout(400);
    await page.screenshot({path: path.join(out, 'portrait-card.png')});
    check((await status()).frames === frames, 'upright, the match paused and nothing was drawn behind the card');
    await page.setViewportSize({width: 844, height: 390});
    await page.waitForTimeout(300);
    check((await status()).isPaused === 2, 'turned back, the match waits on the pause panel');
    await tap('Canvas/PauseMenu/ContinueButton');
    await until(() => JSON.parse(Module.ccall('cricket_status', 'string', [], [])).isPaused === 0);
  }
  if (hideOnce) {
    // The tab goes to the background mid-delivery: the match pauses, and waits for continue.
    await page.evaluate(() => {
      Object.defineProperty(document, 'hidden', {value: true, configurable: true});
      Object.defineProperty(document, 'visibilityState', {value: 'hidden', configurable: true});
      document.dispatchEvent(new Event('visibilitychange'));
    });
    await until(() => JSON.parse(Module.ccall('cricket_status', 'string', [], [])).isPaused === 2);
    await page.evaluate(() => {
      delete document.hidden;
      delete document.visibilityState;
      document.dispatchEvent(new Event('visibilitychange'));
    });
    await page.waitForTimeout(500);
    check((await status()).isPaused === 2, 'a hidden page paused the match, and it stays paused when shown');
    await tap('Canvas/PauseMenu/ContinueButton');
    await until(() => JSON.parse(Module.ccall('cricket_status', 'string', [], [])).isPaused === 0);
  }
  await until(() => JSON.parse(Module.ccall('cricket_status', 'string', [], [])).isGone, null, 30000);
  await tap('Canvas/HitButtons/LeftHitButton');
  await until(() => JSON.parse(Module.ccall('cricket_status', 'string', [], [])).played === 1, null, 30000);
  await page.waitForTimeout(300);
  const after = await page.screenshot({clip});
  await page.screenshot({path: path.join(out, shotName)});
  return {before, after, state: await status()};
}

try {
  // What the server sends: each file compressed when the browser takes it, with the right type
  // and caching (the game's versioned files long, the page and the worker revalidated).
  const build = /const BUILD = '([0-9a-f]+)'/.exec(fs.readFileSync(path.join(site, 'index.html'), 'utf8'))[1];
  const served = [
    ['index.html', 'br, gzip', 'br', /^text\/html/, /no-cache/],
    ['sw.js', 'gzip, deflate, br', 'br', /^text\/javascript/, /no-cache/],
    [`cricket.wasm?v=${build}`, 'gzip, deflate, br', 'br', /^application\/wasm$/, /max-age=31536000/],
    [`cricket.js?v=${build}`, 'gzip', 'gzip', /^text\/javascript/, /max-age=31536000/],
    [`cricket.data?v=${build}`, 'identity', undefined, /^application\/octet-stream$/, /max-age=31536000/],
  ];
  for (const [name, accept, encoding, type, caching] of served) {
    const {status, headers} = await request(name, {'Accept-Encoding': accept});
    check(status === 200 && headers['content-encoding'] === encoding && type.test(headers['content-type']) &&
          caching.test(headers['cache-control']) && /Accept-Encoding/.test(headers.vary || ''),
          `${name.split('?')[0]} (accepting ${accept}) is served ${encoding || 'as it is'} as ${headers['content-type']}, ` +
          `${headers['cache-control']}`);
  }
  const wasmSize = fs.statSync(path.join(site, 'cricket.wasm')).size;
  const brSize = Number((await request(`cricket.wasm?v=${build}`, {'Accept-Encoding': 'br'})).headers['content-length']);
  check(brSize < wasmSize / 2, `cricket.wasm goes as ${brSize} bytes of ${wasmSize}`);

  // A first visit opens on the "How to bat" lesson; SKIP goes to the menu, and later visits open there.
  const first = await load();
  check((await status()).scene === 'Lesson', 'a first visit opens on the lesson');
  await page.waitForTimeout(500);
  await page.screenshot({path: path.join(out, 'lesson.png')});
  await tap('Canvas/SkipButton');
  await until(() => JSON.parse(Module.ccall('cricket_status', 'string', [], [])).scene === 'Menu');
  await page.screenshot({path: path.join(out, 'menu.png')});
  check(await page.evaluate(() => Module.ccall('cricket_widget', 'string', ['string'], ['Canvas/TitleScreen/ExitButton']) === ''),
        'a page, which cannot close itself, shows no EXIT');
  const played = await playDelivery('delivery.png', {escapeOnce: true, turnOnce: true});
  check(played.state.runs + played.state.outs > 0, `the delivery scored (${played.state.runs}/${played.state.outs})`);
  check(!played.before.equals(played.after), 'the scoreboard shows the new score');
  check(log.some((l) => /delivery reported: 1 played, score \d+\/\d+/.test(l)), 'the game logged the delivery and score');
  // The taps woke the page's sound: the crowd, the bat and a boundary's roar are heard, as in the window.
  check(await page.evaluate(() => !!(Module.SDL2 && Module.SDL2.audioContext) && Module.SDL2.audioContext.state === 'running'),
        'the sound plays after the first tap');

  // Frame time while a match runs.
  await page.waitForTimeout(2000);
  const timing = await status();

  // The first match picked the graphics quality and stored it.
  const probed = await status();
  check(probed.qualityStored, `the first match picked graphics quality ${probed.quality}`);
  const picked = log.find((l) => l.startsWith('graphics quality'));

  // A challenge won by touch is saved at once and copied to IndexedDB.
  await load();
  check((await status()).scene === 'Menu', 'the next visit opens on the menu: the skipped lesson is not shown again');
  let n = await syncs();
  const challenge = await playChallenge();
  check(challenge.challengeResult === 1 && challenge.golden.includes(13),
        `challenge 14 won (${challenge.runs} runs, ${challenge.outs} out; completed ${JSON.stringify(challenge.golden)})`);
  await synced(n);
  await page.screenshot({path: path.join(out, 'challenge-won.png')});
  // The decided challenge waits for a tap, which goes to the menu.
  await tapGround();
  await until(() => JSON.parse(Module.ccall('cricket_status', 'string', [], [])).scene === 'Menu');
  // Back from a challenge, the grid it was chosen from.
  await until(() => Module.ccall('cricket_widget', 'string', ['string'], ['Canvas/ChallengeScreen/Grid/13']) !== '');
  check(true, 'back from the challenge, the menu shows the challenge grid');
  await tap('Canvas/ChallengeScreen/BackButton');

  // In the settings, the music slider to its low end.
  await tap('Canvas/TitleScreen/SettingsButton');
  n = await syncs();
  await tap('Canvas/SettingsPanel/Music', 0.05, 0.5);
  await synced(n);
  const music = (await status()).music;
  check(music < 0.5, `the music slider moved (${music})`);
  await page.screenshot({path: path.join(out, 'settings.png')});

  // A reload keeps the win (its tile starred on the challenge screen), the setting and the quality.
  await load();
  const kept = await status();
  check(Math.abs(kept.music - music) < 1e-4, `the music setting survived a reload (${kept.music})`);
  check(kept.qualityStored && kept.quality === probed.quality, `the picked quality survived a reload (${kept.quality})`);
  await tap('Canvas/TitleScreen/ChallengesButton');
  const golden = (await status()).golden;
  check(golden.includes(13), `the won challenge survived a reload (completed ${JSON.stringify(golden)})`);
  await page.screenshot({path: path.join(out, 'challenges.png')});
  await tap('Canvas/ChallengeScreen/BackButton');

  // No network: the service worker's copy plays.
  await until(() => navigator.serviceWorker.controller !== null, null, 30000).catch(() => {});
  await context.setOffline(true);
  const offline = await load();
  const replay = await playDelivery('offline.png', {hideOnce: true});
  check(replay.state.played === 1, 'a delivery played offline');

  // A new build on the server, as a deploy writes it: another cricket.js, the page and the worker
  // stamped with its digest. The browser's HTTP cache still holds the old files.
  await context.setOffline(false);
  const newBuild = crypto.randomBytes(8).toString('hex');
  const sha = (file) => crypto.createHash('sha256').update(fs.readFileSync(path.join(site, file))).digest('hex');
  const oldDigests = {js: sha('cricket.js'), page: sha('index.html')};
  for (const f of ['cricket.js', 'index.html', 'sw.js'])
    for (const copy of ['.br', '.gz']) fs.rmSync(path.join(site, f + copy), {force: true});
  fs.appendFileSync(path.join(site, 'cricket.js'), '\nwindow.cricketBuildMarker = 2;\n');
  const restamp = (file, edit) => fs.writeFileSync(path.join(site, file), edit(fs.readFileSync(path.join(site, file), 'utf8')));
  restamp('index.html', (t) => t.replaceAll(build, newBuild));
  restamp('sw.js', (t) => t.replaceAll(build, newBuild).replaceAll(oldDigests.js, sha('cricket.js'))
    .replaceAll(oldDigests.page, sha('index.html')));
  // The player comes back: this start finds the new build and fetches it in the background.
  await load();
  await until(() => document.getElementById('update').classList.contains('shown'), null, 30000);
  check(await page.evaluate(async (name) => {
    const js = await (await caches.open('cricket-' + name)).match('./cricket.js');
    return js !== undefined && (await js.text()).includes('cricketBuildMarker');
  }, newBuild), 'the new build\'s cache holds its own cricket.js, not the HTTP cache\'s old one');
  check(await page.evaluate(() => window.cricketBuildMarker === undefined), 'the old build plays on until the player restarts');
  await page.screenshot({path: path.join(out, 'update-offered.png')});
  await tap('Canvas/TitleScreen/QuickMatchButton');
  await tap('Canvas/TeamScreen/Bayside Comets');
  await until(() => JSON.parse(Module.ccall('cricket_status', 'string', [], [])).scene === 'Game');
  const sharedCode = (await status()).code;
  await page.waitForTimeout(700);
  check(await page.evaluate(() => !document.getElementById('update').classList.contains('shown')),
        'no restart is offered in a match');
  await tap('Canvas/Table/Footer/QuitButton');
  await tap('Canvas/LeavePrompt/LeaveButton');
  await until(() => document.getElementById('update').classList.contains('shown'));
  await page.tap('#update');
  await page.waitForFunction(() => window.cricketBuildMarker === 2, null, {timeout: 30000});
  await until(() => typeof Module !== 'undefined' && Module.cricketFirstFrame !== undefined, null, 60000);
  const caches = await page.evaluate(() => caches.keys());
  check(caches.length === 1 && caches[0] === 'cricket-' + newBuild, `after the restart the new build plays (caches ${caches})`);
  check((await status()).golden.includes(13), 'the saves came over to the new build');

  // A shared link (#m=CODE, typed any case) opens PLAY A CODE with the code in; PLAY plays its match.
  await page.goto(`${url}?from=link#m=${sharedCode.toLowerCase()}`);
  await until(() => typeof Module !== 'undefined' && Module.cricketFirstFrame !== undefined, null, 60000);
  await tap('Canvas/CodePanel/PlayButton');
  await until(() => JSON.parse(Module.ccall('cricket_status', 'string', [], [])).scene === 'Game');
  check(/^[0-9A-Z]{4}-[0-9A-Z]{4}$/.test(sharedCode) && (await status()).code === sharedCode,
        `the link #m=${sharedCode} offers its match and PLAY plays it`);

  // A phone at three device pixels to the CSS pixel, where software WebGL draws a delivery
  // slowly and a touch can wait out a long frame before the game's handler sees it. Each press
  // is held back so; its zone must be the one the ball was in at the touch's own DOM time stamp
  // (mapped onto the game clock by the frames' clock readings), not the one the ball had reached
  // by the time the touch was handled.
  const dense = await browser.newContext({
    viewport: {width: 844, height: 390}, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
  });
  // A game controller, as the browser's Gamepad API shows one: the standard layout, whose
  // buttons the page sets (window.testPad.set(button, down)).
  await dense.addInitScript(() => {
    const buttons = Array.from({length: 17}, () => ({pressed: false, touched: false, value: 0}));
    const pad = {id: 'Test pad (STANDARD GAMEPAD)', index: 0, connected: true, mapping: 'standard',
                 timestamp: performance.now(), axes: [0, 0, 0, 0], buttons};
    navigator.getGamepads = () => [pad, null, null, null];
    window.testPad = {set(button, down, stamp = performance.now()) {
      buttons[button] = {pressed: down, touched: down, value: down ? 1 : 0};
      pad.timestamp = stamp;
    }};
  });
  page = await openPage(dense);
  await load();
  await tap('Canvas/SkipButton');
  await tap('Canvas/TitleScreen/QuickMatchButton');
  await tap('Canvas/TeamScreen/Bayside Comets');
  await until(() => JSON.parse(Module.ccall('cricket_status', 'string', [], [])).scene === 'Game');
  check(await page.evaluate(() => Module.canvas.width === 844 * 3), 'the canvas is drawn at three device pixels to the CSS pixel');
  // A ball the page never sees in an early zone between two frames (a fast one) is let go.
  const presses = [];
  const movedOn = (p) => zoneAt(p.timing.entries, gameMomentOf(p.timing.frames, p.dispatched, p.dispatched)) !==
    zoneAt(p.timing.entries, gameMomentOf(p.timing.frames, p.stamp, p.dispatched));
  for (let ball = 1; ball <= 8 && (presses.length < 3 || !presses.some(movedOn)); ++ball) {
    await until(() => JSON.parse(Module.ccall('cricket_status', 'string', [], [])).isPaused === 1);
    const before = await status();
    await tapGround();
    await until(() => JSON.parse(Module.ccall('cricket_status', 'string', [], [])).isPaused === 0);
    const press = await pressInZone(['One', 'Two', 'Three'], {holdMs: 60, beforeInput: true});
    if (!press) {
      await until((n) => JSON.parse(Module.ccall('cricket_status', 'string', [], [])).played > n, before.played);
      continue;
    }
    await until(() => JSON.parse(Module.ccall('cricket_timing', 'string', [], [])).pressAt !== null);
    const timing = await timingOf();
    await until((n) => JSON.parse(Module.ccall('cricket_status', 'string', [], [])).played > n, before.played);
    const after = await status();
    presses.push({...press, timing, runs: after.runs - before.runs, out: after.outs > before.outs});
  }
  check(presses.length >= 3, `three deliveries or more were pressed (${presses.length})`);
  for (const p of presses) {
    const {entries, frames, pressAt} = p.timing;
    const atStamp = gameMomentOf(frames, p.stamp, p.dispatched);
    if (atStamp === null) {
      check(false, 'the frames kept reach the press');
      continue;
    }
    // The game's clock keeps whole milliseconds of an event's age, and on a loaded machine the
    // game may read its clock some milliseconds after the frame noted the page's time: a press
    // that close to a zone's edge may take either side. A press judged at its handling instead
    // would be off by the whole hold.
    const slack = 0.02;
    const zones = new Set([zoneAt(entries, atStamp - slack),
      ...entries.filter(([, at]) => at > atStamp - slack && at <= atStamp + slack).map(([name]) => name)]);
    const scored = p.out ? 'Zero' : Object.keys(runsOfZone).find((z) => z !== 'Zero' && runsOfZone[z] === p.runs);
    const near = frames.filter((f) => f[0] >= p.stamp - 300 && f[0] <= p.dispatched + 300)
      .map(([polled, game, delta]) => `${(polled - p.stamp).toFixed(1)}:${game.toFixed(3)}/${delta.toFixed(3)}`);
    const ok = Math.abs(pressAt - atStamp) <= slack && zones.has(scored);
    check(ok, `a press held ${(p.dispatched - p.stamp).toFixed(0)} ms is judged at its stamp (game ${atStamp.toFixed(3)} s, ` +
          `judged ${pressAt.toFixed(3)} s): zone ${[...zones].join('/')} scored ${p.out ? 'out' : p.runs}` +
          (ok ? '' : `; frames (ms from the stamp: game s/real s) ${near.join(' ')}; zones ${JSON.stringify(entries)}`));
  }
  const moved = presses.filter(movedOn).length;
  check(moved > 0, `the ball had moved to another zone by the handling of ${moved} of ${presses.length} presses`);
  // The frame rate of a delivery at this density, from the bowler's run to the press: reported.
  const intervals = presses.flatMap((p) => {
    const polls = p.timing.frames.map((f) => f[0]).filter((t) => t >= p.watched && t <= p.stamp);
    return polls.slice(1).map((t, i) => t - polls[i]);
  });
  const deliveryFps = intervals.length ? 1000 * intervals.length / intervals.reduce((a, b) => a + b, 0) : 0;
  await page.screenshot({path: path.join(out, 'dense-delivery.png')});

  // The controller plays as on the desktop: South bowls (a tap on the ground), Start pauses and
  // goes on again, a shoulder button hits, judged at the moment the pad's data says it was
  // pressed, not when the game sampled the pad. Each button is held for three frames.
  const padPress = (button) => page.evaluate((button) => new Promise((resolve) => {
    window.testPad.set(button, true);
    let frames = 0;
    const hold = () => {
      if (++frames < 3) return requestAnimationFrame(hold);
      window.testPad.set(button, false);
      requestAnimationFrame(() => resolve());
    };
    requestAnimationFrame(hold);
  }), button);
  const [south, rightShoulder, start] = [0, 5, 9];
  await until(() => JSON.parse(Module.ccall('cricket_status', 'string', [], [])).isPaused === 1);
  const beforePad = await status();
  await padPress(south);
  await until(() => JSON.parse(Module.ccall('cricket_status', 'string', [], [])).isPaused === 0, null, 10000);
  check(true, 'the controller\'s South button bowled the next ball');
  await padPress(start);
  await until(() => JSON.parse(Module.ccall('cricket_status', 'string', [], [])).isPaused === 2, null, 10000);
  await page.screenshot({path: path.join(out, 'pad-paused.png')});
  check(true, 'Start paused the running delivery');
  await padPress(start);
  await until(() => JSON.parse(Module.ccall('cricket_status', 'string', [], [])).isPaused === 0, null, 10000);
  const padHit = await pressInZone(['One', 'Two', 'Three', 'Four'], {holdMs: 60, beforeInput: true, pad: rightShoulder});
  await until((n) => JSON.parse(Module.ccall('cricket_status', 'string', [], [])).played > n, beforePad.played);
  const padTiming = await timingOf();
  const padMoment = padHit && gameMomentOf(padTiming.frames, padHit.stamp, padHit.dispatched);
  check(padMoment !== null && padTiming.pressAt !== null && Math.abs(padTiming.pressAt - padMoment) <= 0.02,
        `the right shoulder button hit the ball, judged at the pad's stamp 60 ms before the frame sampled it ` +
        `(game ${padMoment && padMoment.toFixed(3)} s, judged ${padTiming.pressAt && padTiming.pressAt.toFixed(3)} s)`);

  if (native) {
    // The same seed and bot in the browser and natively: the same match, ball by ball.
    const seed = 5, bot = 'random';
    const expected = JSON.parse(execFileSync(native, ['sim', 'quick', '--seed', String(seed), '--bot', bot, '--json',
      '--data-dir', fs.mkdtempSync(path.join(out, 'native-'))]).toString());
    const line = new Promise((resolve) => page.on('console', (m) => m.text().startsWith('sim') && resolve(m.text())));
    await page.goto(`${url}?sim=${seed}&bot=${bot}`);
    const text = await Promise.race([line, new Promise((r) => setTimeout(() => r('sim: timed out'), 120000))]);
    const got = text.startsWith('sim: {') ? JSON.parse(text.slice(5)) : null;
    const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);
    check(got !== null && same(got, expected),
          `seed ${seed} plays the same quick match in the browser as natively (${got ? got.total + '/' + got.wickets : text}` +
          ` vs ${expected.total}/${expected.wickets})`);
  }

  console.log(`first frame ${first.firstFrame.toFixed(0)} ms after navigation (page load to frame, wall ${first.wall} ms); ` +
              `offline ${offline.firstFrame.toFixed(0)} ms`);
  console.log(picked || 'no graphics quality picked');
  console.log(`a delivery at 844x390, device pixel ratio 3: ${deliveryFps.toFixed(1)} fps over ${intervals.length} frames`);
  console.log(`frame interval ${timing.meanFrameMs.toFixed(2)} ms, game work ${timing.meanWorkMs.toFixed(2)} ms per frame ` +
              `over ${timing.frames} frames (headless, software WebGL)`);
} catch (e) {
  failures.push(String(e));
  console.log('FAIL ' + e);
  await page.screenshot({path: path.join(out, 'failure.png')}).catch(() => {});
} finally {
  fs.writeFileSync(path.join(out, 'console.log'), log.join('\n') + '\n');
  await browser.close();
  server.kill();
}
if (failures.length) {
  console.log('the game said:\n' + log.slice(-30).join('\n'));
  process.exit(1);
}
console.log('played in the browser: menu, delivery, challenge won, win and setting kept, offline, updated');
// Nothing is left to wait for; an idle socket or pipe must not keep the test running.
process.exit(0);
