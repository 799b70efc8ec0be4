// The page around the game: it checks the browser can run it, shows a loading bar while the wasm and the
// shop download, fits the 1080 x 1920 portrait canvas to the window, keeps the save in IndexedDB (after
// every save the game makes and when the page is hidden or closed), pauses while hidden, registers the
// service worker that keeps the game playable offline, and says clearly what went wrong instead of
// leaving a blank canvas.
(function () {
  'use strict';
  const $ = (id) => document.getElementById(id);
  const canvas = $('canvas');
  const WASM = 'smithyard-web.wasm';
  let started = false;
  let failed = false;

  function fail(text) {
    if (failed) return;
    failed = true;
    $('loading').style.display = 'none';
    canvas.style.visibility = 'hidden';
    const box = $('message');
    box.textContent = text;
    box.style.display = 'block';
    document.body.dataset.state = 'failed';
  }

  const told = new Set();
  function notice(text) {
    if (told.has(text)) return;
    told.add(text);
    const box = $('notice');
    box.textContent = text;
    box.style.display = 'block';
    setTimeout(() => { box.style.display = 'none'; }, 8000);
  }

  if (location.protocol === 'file:') {
    fail('Smithyard cannot run from a file opened in the browser: browsers load WebAssembly and keep ' +
         'saves only for pages served over http. Serve the folder (make web-serve prints the address) ' +
         'and open that address instead.');
    return;
  }
  if (typeof WebAssembly !== 'object') {
    fail('This browser cannot run WebAssembly, which Smithyard needs. Try a current browser.');
    return;
  }
  if (!document.createElement('canvas').getContext('webgl2')) {
    fail('This browser offers no WebGL2, which Smithyard needs to draw the shop. Turn on hardware ' +
         'acceleration or try a current browser.');
    return;
  }

  // No page scrolling, pinch-zoom, double-tap zoom or text selection while playing.
  const stop = (e) => e.preventDefault();
  document.addEventListener('touchmove', stop, { passive: false });
  document.addEventListener('gesturestart', stop);
  document.addEventListener('dblclick', stop);
  document.addEventListener('selectstart', stop);

  // The canvas's own pixels: the fitted box at the screen's density, at most 1080 x 1920, always 9:16.
  function canvasSize() {
    const scale = window.devicePixelRatio || 1;
    const height = Math.min(window.innerHeight, window.innerWidth * 16 / 9) * scale;
    const h = Math.max(320, Math.min(1920, Math.round(height / 16) * 16));
    return { width: h * 9 / 16, height: h };
  }
  const size = canvasSize();

  // Progress of the two downloads, the wasm (fetched here) and the shop's data (by the loader).
  const progress = { wasm: [0, 1], data: [0, 1] };
  function showProgress() {
    const done = progress.wasm[0] + progress.data[0];
    const total = progress.wasm[1] + progress.data[1];
    $('fill').style.width = Math.min(100, Math.round(100 * done / Math.max(total, 1))) + '%';
  }

  function damaged(what) {
    fail('The game\'s files did not arrive whole (' + what + '). Reload the page; if that does not ' +
         'help, the site was not built completely (make web).');
  }

  async function fetchWasm() {
    const response = await fetch(WASM);
    if (!response.ok) throw new Error(WASM + ' is missing (' + response.status + ')');
    const expected = Number(response.headers.get('Content-Length')) || 0;
    progress.wasm[1] = expected || 4000000;
    const reader = response.body.getReader();
    const chunks = [];
    let received = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      chunks.push(value);
      received += value.length;
      progress.wasm[0] = received;
      showProgress();
    }
    if (expected && received !== expected)
      throw new Error(WASM + ' is cut short (' + received + ' of ' + expected + ' bytes)');
    const bytes = new Uint8Array(received);
    let at = 0;
    for (const c of chunks) { bytes.set(c, at); at += c.length; }
    return bytes;
  }

  // The save folder lives in IndexedDB. Writing it back is queued: one copy at a time, the last one wins.
  let storeRefused = false;
  let syncing = false;
  let again = false;
  function refusedSave(err) {
    storeRefused = true;
    console.warn('smithyard: the browser refused the save', err);
    notice('This browser does not keep the save (private browsing, or its storage is full): the game ' +
           'plays on, but progress is lost when the page closes.');
  }
  function keepSave() {
    if (!started || storeRefused) return;
    if (syncing) { again = true; return; }
    syncing = true;
    Module.FS.syncfs(false, (err) => {
      syncing = false;
      if (err) { refusedSave(err); return; }
      document.body.dataset.saved = String(Number(document.body.dataset.saved || 0) + 1);
      if (again) { again = false; keepSave(); }
    });
  }
  function mountSave() {
    const FS = Module.FS;
    FS.mkdir('/save');
    FS.mount(FS.filesystems.IDBFS, {}, '/save');
    Module.addRunDependency('save');
    try {
      FS.syncfs(true, (err) => {
        if (err) refusedSave(err);
        Module.removeRunDependency('save');
      });
    } catch (err) {
      refusedSave(err);
      Module.removeRunDependency('save');
    }
  }

  const errorLines = [];
  window.Module = {
    canvas: canvas,
    smithyardCanvasWidth: size.width,
    smithyardCanvasHeight: size.height,
    preRun: [mountSave],
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    setStatus: (text) => {
      const m = /\((\d+)\/(\d+)\)/.exec(text || '');
      if (m) { progress.data = [Number(m[1]), Number(m[2])]; showProgress(); }
    },
    instantiateWasm: (imports, receive) => {
      fetchWasm()
        .then((bytes) => WebAssembly.instantiate(bytes, imports))
        .then((result) => receive(result.instance, result.module))
        .catch((err) => damaged(err.message || String(err)));
      return {};
    },
    onAbort: (what) => damaged(String(what)),
    smithyardError: (text) => {
      for (const line of text.split('\n')) if (line) errorLines.push(line);
      if (started) for (const line of errorLines.splice(0)) notice(line);
    },
    smithyardFailed: () => {
      fail('The game could not start: ' + (errorLines.join(' ') || 'no reason given') +
           (storeRefused ? '' : ' The save in this browser was left as it was.'));
    },
    smithyardStarted: () => {
      started = true;
      $('loading').style.display = 'none';
      if (document.fullscreenEnabled) $('fullscreen').style.display = 'block';
      document.body.dataset.state = 'playing';
      window.smithyardTimes = { started: performance.now() };
      requestAnimationFrame(() => { window.smithyardTimes.firstFrame = performance.now(); });
      for (const line of errorLines.splice(0)) notice(line);
      keepSave();
      checkForNewBuild();
    },
    smithyardSaved: keepSave,
  };
  window.addEventListener('error', (e) => {
    if (!started) damaged(e.message || 'a script failed');
  });
  window.addEventListener('unhandledrejection', (e) => {
    if (!started) damaged(String(e.reason && e.reason.message || e.reason));
  });

  // Hidden: save, copy to IndexedDB and pause; shown again: go on from where it was.
  function hidden() {
    if (!started) return;
    Module._smithyard_save_now();
    Module._smithyard_set_paused(1);
    keepSave();
  }
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') hidden();
    else if (started) Module._smithyard_set_paused(0);
  });
  window.addEventListener('pagehide', hidden);

  $('fullscreen').addEventListener('click', () => {
    const stage = $('stage');
    if (document.fullscreenElement) document.exitFullscreen();
    else if (stage.requestFullscreen) stage.requestFullscreen({ navigationUI: 'hide' }).catch(() => {});
    canvas.focus();
  });
  canvas.addEventListener('pointerdown', () => canvas.focus());

  // Once the game runs: whether a new build is served. The browser asks by itself too, but may wait hours.
  function checkForNewBuild() {
    if (!('serviceWorker' in navigator)) return;
    navigator.serviceWorker.getRegistration()
      .then((registration) => registration && registration.update())
      .catch((err) => console.warn('smithyard: no update', err));
  }
  if ('serviceWorker' in navigator) {
    const hadWorker = !!navigator.serviceWorker.controller;
    navigator.serviceWorker.register('sw.js', { updateViaCache: 'none' })
      .catch((err) => console.warn('smithyard: no offline copy', err));

    navigator.serviceWorker.addEventListener('controllerchange', () => {
      if (hadWorker) notice('A new version of Smithyard is ready: reload the page to play it.');
    });
  }

  const script = document.createElement('script');
  script.src = 'smithyard-web.js';
  script.onerror = () => damaged('smithyard-web.js is missing');
  document.body.appendChild(script);
})();
