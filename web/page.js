// The page around the game: it checks the browser, sets up the files (the shipped
// ones, the run directory and the settings file kept in the browser's storage), takes
// a board from the address (index.html?board=...), starts the program compiled to
// WebAssembly, and serves its backend: the canvas, the key events (from the keyboard,
// gamepads and the on-screen keys), the clock's waits, the square-wave loudspeaker,
// the level and settings panels and, for tests, the key timeline given in the address
// (index.html?keys=...). Its service worker keeps it all for play without a network.
'use strict';

(function () {
  const $ = (id) => document.getElementById(id);
  const params = new URLSearchParams(location.search);
  const timeline = params.get('keys');
  const boardData = params.get('board');
  const RUN = '/run';
  const SETTINGS = '/settings';  // the configuration home, where quarrytod/quarrytod.ini is
  const SHIPPED = '/data';
  const MARKS = RUN + '/.shipped';  // the shipped version of each level, to see changes
  const LEVEL_NAME = /^TOD\d\d\.SCR$/i;

  function say(text, problem) {
    const status = $('status');
    status.textContent = text;
    status.classList.toggle('problem', !!problem);
  }

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    say('This browser cannot run WebAssembly, which the game needs. ' +
        'A current desktop browser runs it.', true);
    return;
  }

  // ---- Waiting for the browser --------------------------------------------------------
  // Headless test browsers run a page on a virtual clock that leaps ahead whenever no
  // timer is due, even while the browser compiles the game or reaches its storage; a
  // light timer kept running through such waits keeps that clock in step.
  let browserWaits = 0;
  let heartbeat = null;
  function waitingForBrowser(starts) {
    if (starts && browserWaits++ === 0) heartbeat = setInterval(() => {}, 10);
    if (!starts && --browserWaits === 0) clearInterval(heartbeat);
  }
  waitingForBrowser(true);  // until the program runs

  // ---- The screen -------------------------------------------------------------------
  const canvas = $('screen');
  const context = canvas.getContext('2d', {alpha: false});
  let frame = context.createImageData(canvas.width, canvas.height);
  let cssPixel = 1;  // CSS pixels per screen pixel

  // The largest whole factor of device pixels that fits, so every pixel stays square
  // and sharp.
  // With the on-screen keys the game takes what they leave of the screen's width and
  // of its height below the page's top line (in full screen, of the whole screen:
  // the keys are there too).
  function fitScreen() {
    const box = $('screen-box');
    const full = document.fullscreenElement === box;
    const ratio = window.devicePixelRatio || 1;
    const touch = document.body.classList.contains('touch-on');
    let width = full ? window.innerWidth : box.clientWidth;
    let height = full ? window.innerHeight : Math.max(200, window.innerHeight - 160);
    if (touch) {
      const pads = $('touch-pad').offsetWidth + $('touch-keys').offsetWidth;
      const beside = window.innerWidth > window.innerHeight;
      const top = full ? 0 : $('status').offsetHeight;
      width = Math.max(160, beside ? width - pads - 16 : width);
      height = Math.max(100, window.innerHeight - top -
                                 (beside ? 16 : $('touch-keys').offsetHeight + 16));
    }
    // On a touch screen (small pixels) the game takes all the room it has.
    const most = Math.min(width * ratio / 320, height * ratio / 200);
    const factor = Math.max(1, touch ? most : Math.floor(most));
    cssPixel = factor / ratio;
    canvas.style.width = (320 * cssPixel) + 'px';
    canvas.style.height = (200 * cssPixel) + 'px';
    const banner = $('paused');
    banner.style.width = (banner.width * cssPixel) + 'px';
    banner.style.height = (banner.height * cssPixel) + 'px';
  }

  // The "PAUSED" banner or a hint's overlay over the screen (pixels 0xAARRGGBB), or
  // none; the sound holds while a held one shows.
  function showPaused(pixels, width, height, hold) {
    const banner = $('paused');
    banner.hidden = !pixels;
    if (audio) {
      if (pixels && hold) audio.suspend(); else if (!document.hidden) audio.resume();
    }
    if (!pixels) return;
    banner.width = width;
    banner.height = height;
    const c = banner.getContext('2d');
    const image = c.createImageData(width, height);
    for (let i = 0; i < width * height; ++i) {
      const p = pixels[i];
      image.data.set([(p >>> 16) & 255, (p >>> 8) & 255, p & 255, p >>> 24], i * 4);
    }
    c.putImageData(image, 0, 0);
    fitScreen();
  }

  // A rectangle of the picture (rgba: its pixels, row by row) onto the canvas.
  function showRect(rgba, width, height, x, y, w, h) {
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
      frame = context.createImageData(width, height);
    }
    for (let row = 0; row < h; ++row) {
      frame.data.set(rgba.subarray(row * w * 4, (row + 1) * w * 4), ((y + row) * width + x) * 4);
    }
    context.putImageData(frame, 0, 0, x, y, w, h);
  }

  // A phone's browser may have no full screen for a page at all.
  function toggleFullScreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else if ($('screen-box').requestFullscreen) {
      $('screen-box').requestFullscreen().catch(() => say('This browser refused full screen.'));
    } else {
      say('This browser refused full screen.');
    }
  }

  // ---- Waiting ----------------------------------------------------------------------
  // The game's waits return to the browser. A message first ends the chain of timers,
  // which browsers would otherwise stretch to several milliseconds each.
  const hop = new MessageChannel();
  const hopQueue = [];
  hop.port1.onmessage = () => hopQueue.shift()();
  function wait(ms) {
    return new Promise((resolve) => {
      hopQueue.push(ms > 0 ? () => setTimeout(resolve, ms) : resolve);
      hop.port2.postMessage(0);
    });
  }

  function visible() {
    return new Promise((resolve) => {
      const check = () => {
        if (document.hidden) return;
        document.removeEventListener('visibilitychange', check);
        resolve();
      };
      document.addEventListener('visibilitychange', check);
      check();
    });
  }

  // ---- Sound ------------------------------------------------------------------------
  // One square wave runs all the time; each note sets its pitch and opens its gain.
  const AudioContextClass = window.AudioContext || window.webkitAudioContext;
  const LEVEL = 0.08;
  const LEAD = 0.03;  // seconds between scheduling a note and the earliest it can sound
  let audio = null;
  let wave = null;
  let gain = null;
  let queuedEnd = 0;  // where the last queued note ends on the audio clock
  let volume = 100;   // the settings' loudness, 0 to 100

  if (!AudioContextClass) {
    $('sound').textContent = 'This browser has no Web Audio: the game plays without sound.';
    $('sound').classList.add('problem');
  }

  // Browsers let sound start only from a key press or a click: each one tries.
  function startSound() {
    if (audio && audio.state === 'suspended' && !document.hidden) audio.resume();
    if (audio || !AudioContextClass) return;
    try {
      audio = new AudioContextClass();
      wave = audio.createOscillator();
      wave.type = 'square';
      gain = audio.createGain();
      gain.gain.value = 0;
      wave.connect(gain);
      gain.connect(audio.destination);
      wave.start();
      audio.onstatechange = () => {
        $('sound').textContent = audio.state === 'running' ? 'Sound is on (N switches it in play).' :
                                                             'Sound starts with a key press.';
      };
      audio.resume();
    } catch (e) {
      audio = null;
      $('sound').textContent = 'The sound could not be started: the game plays without it.';
      $('sound').classList.add('problem');
    }
  }

  // A note at its place on the machine clock, as the window queues it: a gap before
  // it stays silent (up to two seconds); after a dry spell it starts at once.
  function note(startMs, soundMs, totalMs, frequency, nowMs) {
    if (!audio || audio.state !== 'running') return;
    const now = audio.currentTime;
    if (queuedEnd < now + LEAD) queuedEnd = now + LEAD;
    const gapMs = startMs - (nowMs + (queuedEnd - now) * 1000);
    const at = queuedEnd + (gapMs > 1 ? Math.min(gapMs, 2000) / 1000 : 0);
    if (frequency > 0 && soundMs > 0) {
      wave.frequency.setValueAtTime(frequency, at);
      gain.gain.setValueAtTime(LEVEL * volume / 100, at);
      gain.gain.setValueAtTime(0, at + soundMs / 1000);
    }
    queuedEnd = at + totalMs / 1000;
  }

  document.addEventListener('visibilitychange', () => {
    if (!audio) return;
    if (document.hidden) audio.suspend(); else audio.resume();
  });

  // ---- Keys -------------------------------------------------------------------------
  const keyQueue = [];
  let keyWaiters = [];  // the game waits for the next key event (a pause)

  // Resolves once a key event is queued, or after ms milliseconds (ms < 0: no limit).
  function keyQueued(ms) {
    if (keyQueue.length > 0) return Promise.resolve();
    return new Promise((resolve) => {
      keyWaiters.push(resolve);
      if (ms >= 0) {
        wait(ms).then(() => {
          keyWaiters = keyWaiters.filter((waiter) => waiter !== resolve);
          resolve();
        });
      }
    });
  }

  // Ends the game's wait for a key event, so that it looks at the page again.
  function wake() {
    const waiters = keyWaiters;
    keyWaiters = [];
    for (const resolve of waiters) resolve();
  }

  function queueKey(event) {
    keyQueue.push(event);
    wake();
  }

  // A key pressed and let go at once (the on-screen keys).
  function pressKey(code) {
    startSound();
    if (timeline !== null) return;
    queueKey({code, down: true, repeat: false, shifts: 0});
    queueKey({code, down: false, repeat: false, shifts: 0});
  }

  // The panels' requests, which the game takes between its events.
  const SETTINGS_CHANGED = 1;
  const STATE_WANTED = 2;
  let requests = 0;
  let stateWaiters = [];
  function ask(request) {
    requests |= request;
    wake();
  }
  function takeRequests() {
    const taken = requests;
    requests = 0;
    return taken;
  }
  function requestState() {
    return new Promise((resolve) => {
      stateWaiters.push(resolve);
      ask(STATE_WANTED);
    });
  }
  function giveState(state) {
    const waiters = stateWaiters;
    stateWaiters = [];
    for (const resolve of waiters) resolve(state);
  }
  let leftShift = false;
  let rightShift = false;

  function shifts(e) {
    if (e.code === 'ShiftLeft') leftShift = e.type === 'keydown';
    if (e.code === 'ShiftRight') rightShift = e.type === 'keydown';
    if (!e.shiftKey) leftShift = rightShift = false;
    if (e.shiftKey && !leftShift && !rightShift) leftShift = true;
    return (rightShift ? 1 : 0) | (leftShift ? 2 : 0) | (e.ctrlKey ? 4 : 0) | (e.altKey ? 8 : 0);
  }

  // The page's own fields (the level number, the settings file's text) keep their keys.
  function onKey(e) {
    const target = e.target;
    if (target && ['INPUT', 'SELECT', 'TEXTAREA'].includes(target.tagName)) return;
    const down = e.type === 'keydown';
    if (down) startSound();
    if (down && e.altKey && (e.code === 'Enter' || e.code === 'NumpadEnter')) {
      toggleFullScreen();
      e.preventDefault();
      return;
    }
    if (timeline === null) queueKey({code: e.code, down, repeat: e.repeat, shifts: shifts(e)});
    // The browser keeps its own shortcuts (with Ctrl or the system key, F11, F12);
    // every other key is the game's alone.
    if (!e.ctrlKey && !e.metaKey && e.code !== 'F11' && e.code !== 'F12') e.preventDefault();
  }
  document.addEventListener('keydown', onKey);
  document.addEventListener('keyup', onKey);
  // Keys held when the page loses the focus are let go.
  window.addEventListener('blur', () => {
    leftShift = rightShift = false;
    queueKey({code: '', down: false, repeat: false, shifts: 0});
  });

  // The oldest key event, or undefined.
  function nextKey() {
    return keyQueue.shift();
  }

  // ---- Files ------------------------------------------------------------------------
  let FS = null;

  function exists(path) {
    return FS.analyzePath(path).exists;
  }

  function sameFile(a, b) {
    if (!exists(a) || !exists(b)) return false;
    const x = FS.readFile(a);
    const y = FS.readFile(b);
    return x.length === y.length && x.every((v, i) => v === y[i]);
  }

  function copyFile(from, to) {
    FS.writeFile(to, FS.readFile(from));
  }

  // The shipped files join what the browser kept: pictures and help are always the
  // shipped ones; a level the designer saved stays, a level he never changed follows
  // the shipped one.
  function installShippedFiles() {
    if (!exists(MARKS)) FS.mkdir(MARKS);
    for (const name of FS.readdir(SHIPPED)) {
      if (name === '.' || name === '..') continue;
      const shipped = SHIPPED + '/' + name;
      const target = RUN + '/' + name;
      if (!LEVEL_NAME.test(name)) {
        if (!sameFile(shipped, target)) copyFile(shipped, target);
        continue;
      }
      const mark = MARKS + '/' + name;
      const untouched = !exists(target) || (exists(mark) && sameFile(target, mark));
      if (untouched && !sameFile(shipped, target)) copyFile(shipped, target);
      if (untouched && !sameFile(shipped, mark)) copyFile(shipped, mark);
    }
  }

  // Every write of the run directory or the settings to the browser's storage, the
  // game's own and the page's, is said on the page; what another tab wrote comes in
  // (the levels listed again, the settings read again).
  function watchStorage() {
    QtodStorage(FS, FS.filesystems.IDBFS, {
      busy: waitingForBrowser,
      written(point, error) {
        if (point === RUN) storageWritten(error);
        if (point === SETTINGS) settingsWritten(error);
      },
      readIn(point) {
        if (point === RUN) listLevels();
        if (point === SETTINGS) ask(SETTINGS_CHANGED);
      },
      players(path) {
        const name = path.slice(RUN.length + 1);
        return !path.startsWith(RUN + '/') || LEVEL_NAME.test(name) || !exists(SHIPPED + '/' + name);
      },
    });
  }

  function storageWritten(error) {
    const storage = $('storage');
    if (error) {
      storage.textContent = 'This browser did not keep the levels: download them to keep them.';
      storage.classList.add('problem');
    } else {
      storage.textContent = 'Levels kept in this browser at ' + new Date().toLocaleTimeString() + '.';
      storage.classList.remove('problem');
      storage.dataset.kept = String(Number(storage.dataset.kept || 0) + 1);
    }
    listLevels();
  }

  function settingsWritten(error) {
    const panel = $('settings');
    if (error) {
      $('settings-where').textContent = 'This browser did not keep the settings.';
    } else {
      panel.dataset.kept = String(Number(panel.dataset.kept || 0) + 1);
    }
  }

  function levelNames() {
    return FS.readdir(RUN).filter((name) => LEVEL_NAME.test(name)).sort();
  }

  function listLevels() {
    const list = $('level-list');
    const chosen = list.value;
    list.replaceChildren(...levelNames().map((name) => new Option(name, name)));
    if (chosen) list.value = chosen;
  }

  function download() {
    const name = $('level-list').value;
    if (!name) return;
    const blob = new Blob([FS.readFile(RUN + '/' + name)], {type: 'application/octet-stream'});
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
  }

  const MAX_LEVEL_BYTES = 65536;  // a level file is a few kilobytes

  async function upload() {
    const file = $('upload-file').files[0];
    const number = Number($('upload-number').value);
    if (!file) {
      say('Choose a level file to upload first.', true);
      return;
    }
    if (!Number.isInteger(number) || number < 0 || number > 99) {
      say('A level number is 0 to 99.', true);
      return;
    }
    if (file.size > MAX_LEVEL_BYTES) {
      say(file.name + ' is too large to be a level file.', true);
      return;
    }
    const name = 'TOD' + String(number).padStart(2, '0') + '.SCR';
    const existing = levelNames().find((n) => n.toUpperCase() === name);
    if (existing && !window.confirm('Replace level ' + name + '?')) return;
    waitingForBrowser(true);
    let bytes;
    try {
      bytes = new Uint8Array(await file.arrayBuffer());
    } finally {
      waitingForBrowser(false);
    }
    if (existing && existing !== name) FS.unlink(RUN + '/' + existing);
    FS.writeFile(RUN + '/' + name, bytes);
    listLevels();
    keep();
    say(name + ' is in the run directory: the editor loads it with D, L.');
  }

  // Writes the browser's files out to its storage.
  function keep() {
    FS.syncfs(false, () => {});
  }

  // ---- Buttons ----------------------------------------------------------------------
  // A button gives the focus back, so Space and Enter go on reaching the game.
  function button(id, action) {
    $(id).addEventListener('click', (e) => {
      action();
      e.currentTarget.blur();
    });
  }
  button('fullscreen', toggleFullScreen);
  button('download', download);
  const boards = QtodBoardLinks({FS: () => FS, RUN, say, levelNames, keep,
                                 requestState, waitingForBrowser, playsTimeline: timeline !== null});
  button('level-link', boards.linkLevel);
  button('editor-link', boards.linkEditorsBoard);
  button('link-copy', boards.copyLink);
  button('upload', () => upload().catch((e) => say('The upload failed: ' + e, true)));
  window.addEventListener('resize', fitScreen);
  document.addEventListener('fullscreenchange', fitScreen);
  fitScreen();

  // ---- The timeline's end (tests) ---------------------------------------------------
  function timelineEnded(state) {
    const dump = $('state');
    dump.textContent = state;
    dump.hidden = false;
    const shot = $('shot');
    shot.src = canvas.toDataURL('image/png');
    shot.hidden = false;
    document.body.dataset.timeline = 'ended';
    say('The key timeline has ended.');
  }

  function programEnded(status, early) {
    if (timeline !== null && early) {
      say('The game ended before its key timeline did.', true);
    } else {
      say('The game has ended. Reload the page to play again.');
    }
    document.body.dataset.program = 'ended';
  }

  function writePng(path, heap, index, width, height) {
    const picture = document.createElement('canvas');
    picture.width = width;
    picture.height = height;
    const c = picture.getContext('2d');
    const image = c.createImageData(width, height);
    const rgba = image.data;
    for (let i = 0; i < width * height; ++i) {
      const p = heap[index + i];
      rgba[4 * i] = (p >> 16) & 255;
      rgba[4 * i + 1] = (p >> 8) & 255;
      rgba[4 * i + 2] = p & 255;
      rgba[4 * i + 3] = 255;
    }
    c.putImageData(image, 0, 0);
    const data = atob(picture.toDataURL('image/png').split(',')[1]);
    try {
      FS.writeFile(path, Uint8Array.from(data, (ch) => ch.charCodeAt(0)));
      return true;
    } catch (e) {
      return false;
    }
  }

  // ---- Settings, gamepads, the on-screen keys ---------------------------------------
  const settings = QtodSettings({FS: () => FS, keep, ask, SETTINGS_CHANGED});
  function showSettings(file, values) {
    volume = Number(values.volume);
    settings.show(file, values);
  }
  // A gamepad's press may also start the sound, where the browser lets it.
  const padPressed = (event) => {
    startSound();
    if (timeline === null) queueKey(event);
  };
  QtodGamepads(padPressed, (count) => {
    $('gamepad').textContent = count === 0 ? '' :
        count === 1 ? 'A gamepad is ready.' : count + ' gamepads are ready.';
  });
  QtodTouch(pressKey, fitScreen);

  window.QtodPage = {wait, visible, nextKey, keyQueued, showRect, showPaused, note, timelineEnded,
                     programEnded, writePng, takeRequests, giveState, showSettings, requestState};

  // ---- Play without a network -------------------------------------------------------
  // The service worker keeps the page's files; the page says when it is ready to start
  // again without a network. (A new build's worker, which the browser finds on a visit,
  // fills a cache of its own and drops the old one.)
  if ('serviceWorker' in navigator && window.isSecureContext) {
    waitingForBrowser(true);
    navigator.serviceWorker.register('service-worker.js')
        .then(() => navigator.serviceWorker.ready)
        .then(() => { document.body.dataset.offline = 'ready'; })
        .catch(() => { document.body.dataset.offline = 'none'; })
        .finally(() => waitingForBrowser(false));
  }

  // ---- Starting the program ---------------------------------------------------------
  const args = [];
  if (timeline !== null) {
    args.push('--headless', '--keys', timeline);
    if (params.get('time')) args.push('--time', params.get('time'));
  }
  if (params.get('args')) args.push(...params.get('args').split(' ').filter((a) => a));

  if (timeline !== null) settings.timeline();

  // The game starts once the board of the address (if any) is settled.
  async function start() {
    if (boardData !== null) await boards.takeBoard(boardData);
    FS.chdir(RUN);
    listLevels();
    waitingForBrowser(false);
    document.body.dataset.program = 'running';
    if (boardData === null || timeline !== null) {
      say(timeline === null ? 'The game is running; its keys are below.' :
                              'Running the key timeline…');
    }
    Module.callMain(args);
  }

  window.Module = {
    noInitialRun: true,
    preRun: [() => {
      FS = Module.FS;
      Module.ENV.XDG_CONFIG_HOME = SETTINGS;
      watchStorage();
      FS.mkdir(RUN);
      FS.mkdir(SETTINGS);
      FS.mount(FS.filesystems.IDBFS, {}, RUN);
      FS.mount(FS.filesystems.IDBFS, {}, SETTINGS);
      Module.addRunDependency('run-directory');
      FS.syncfs(true, (error) => {
        if (error) {
          // Without the storage the files live in memory alone, so that saving still
          // works (the game's fsync would fail on the storage).
          for (const folder of [RUN, SETTINGS]) {
            FS.unmount(folder);
            FS.mount(FS.filesystems.MEMFS, {}, folder);
          }
          $('storage').textContent = 'This browser keeps no files: download your levels to keep them.';
          $('storage').classList.add('problem');
        }
        installShippedFiles();
        Module.removeRunDependency('run-directory');
      });
    }],
    onRuntimeInitialized: () => {
      start().catch((e) => say('The game could not start: ' + e, true));
    },
    print: (text) => console.log(text),
    printErr: (text) => {
      console.error(text);
      if (text.startsWith('quarrytod:')) say(text, true);
    },
    onAbort: (what) => say('The game stopped with an error: ' + what, true),
  };

  const script = document.createElement('script');
  script.src = 'quarrytod.js';
  script.onerror = () => say('The game could not be loaded from the server.', true);
  document.body.appendChild(script);
})();
