// Starts the game on the page: the canvas, the touch, the sound's first touch, the program's
// download, and the plain messages a parent reads when something stops it.
'use strict';
(function () {
  var CANVAS_WIDTH = 1152, CANVAS_HEIGHT = 768;
  var canvas = document.getElementById('stage');
  var invite = document.getElementById('invite');
  var loading = document.getElementById('loading');
  var started = false, failed = false, running = false;

  function show(text) {
    if (failed) return;
    failed = true;
    loading.hidden = true;
    invite.hidden = true;
    var box = document.getElementById('message');
    box.textContent = text;
    box.hidden = false;
  }

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    show('This browser cannot run Mibbet & Dorran: it does not run WebAssembly. ' +
         'Please open this page in a current browser (Safari, Chrome, Firefox or Edge).');
    return;
  }
  var LOAD_FAILED = 'Mibbet & Dorran could not be loaded. Please check the connection to the ' +
                    'internet and reload the page.';

  // The canvas covers the window (within its safe area), its pixels the screen's own (sharp on a
  // high-density screen); the picture is stretched on both axes, anchored top-left.
  function fit() {
    var ratio = window.devicePixelRatio || 1;
    var w = Math.max(1, Math.round(canvas.clientWidth * ratio));
    var h = Math.max(1, Math.round(canvas.clientHeight * ratio));
    var most = 4096 / Math.max(w, h);
    if (most < 1) { w = Math.round(w * most); h = Math.round(h * most); }
    if (canvas.width !== w || canvas.height !== h) { canvas.width = w; canvas.height = h; }
  }
  fit();
  window.addEventListener('resize', fit);

  // The child's progress is kept in the site's storage: asked to be kept under storage pressure
  // too, where the browser lets a site ask.
  if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(function () {});

  var AudioContextClass = window.AudioContext || window.webkitAudioContext;
  var audio = null;
  try { audio = AudioContextClass ? new AudioContextClass({latencyHint: 'interactive'}) : null; } catch (e) { audio = null; }

  // The game's clock starts with the first touch that lets the page sound (a browser plays
  // nothing before one), so the intro and its song are heard from their start. A browser that
  // lets the page sound at once starts at once.
  function begin() {
    if (started || !running) return;
    started = true;
    invite.hidden = true;
    Module._md_begin();
    followPage();
  }
  function unlock(event) {
    if (event) event.preventDefault();
    if (audio && audio.state !== 'running') {
      audio.resume().then(begin, begin);
    } else {
      begin();
    }
  }
  // A touch lets the page sound only once the finger lifts; a mouse, once it is pressed.
  invite.addEventListener('pointerdown', unlock);
  invite.addEventListener('pointerup', unlock);
  function offerStart() {
    running = true;
    loading.hidden = true;
    if (!audio || audio.state === 'running') { begin(); return; }
    invite.hidden = false;
  }

  // Touch and mouse: the primary pointer only, in canvas units.
  var down = false;
  function point(event) {
    var box = canvas.getBoundingClientRect();
    return [(event.clientX - box.left) * CANVAS_WIDTH / box.width,
            (event.clientY - box.top) * CANVAS_HEIGHT / box.height];
  }
  canvas.addEventListener('pointerdown', function (event) {
    if (!event.isPrimary || event.button !== 0) return;
    event.preventDefault();
    if (!started) { unlock(); return; }
    down = true;
    try { canvas.setPointerCapture(event.pointerId); } catch (e) {}
    var p = point(event);
    Module._md_touch(0, p[0], p[1]);
  });
  canvas.addEventListener('pointermove', function (event) {
    if (!event.isPrimary || !down) return;
    event.preventDefault();
    var p = point(event);
    Module._md_touch(1, p[0], p[1]);
  });
  function up(event) {
    if (!started && event.isPrimary) unlock();
    if (!event.isPrimary || !down) return;
    event.preventDefault();
    down = false;
    var p = point(event);
    Module._md_touch(2, p[0], p[1]);
  }
  canvas.addEventListener('pointerup', up);
  canvas.addEventListener('pointercancel', up);
  ['contextmenu', 'selectstart', 'dragstart', 'gesturestart', 'dblclick'].forEach(function (name) {
    document.addEventListener(name, function (event) { event.preventDefault(); }, {passive: false});
  });
  document.addEventListener('touchmove', function (event) { event.preventDefault(); }, {passive: false});

  // The page hidden is the game gone to the background; shown again, it comes back. A device
  // held upright shows the turn picture over the book, which waits as in the background.
  var upright = window.matchMedia('(orientation: portrait)');
  var away = false;
  function followPage() {
    var now = document.hidden || upright.matches;
    if (!started || now === away) return;
    away = now;
    Module._md_lifecycle(away ? 0 : 1);
    if (audio) {
      if (away) audio.suspend(); else audio.resume();
    }
  }
  document.addEventListener('visibilitychange', followPage);
  upright.addEventListener('change', followPage);

  // Once the first picture is up, the service worker keeps the whole book in the background for
  // the next start without a network; a browser without one plays online as before.
  function keepForOffline() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker.register('service-worker.js', {updateViaCache: 'none'})
        .catch(function (e) { console.warn('the book is not kept for offline play: ' + e); });
  }

  var noticeTimer = null;
  var firstPicture;
  var firstPictureShown = new Promise(function (resolve) { firstPicture = resolve; });

  window.Module = {
    canvas: canvas,
    audioContext: audio,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    preRun: [function () {
      // The texts are drawn in Andika from their first picture.
      Module.addRunDependency('font');
      document.fonts.load('36px Andika').then(function () {}, function () {}).then(function () {
        Module.removeRunDependency('font');
      });
    }],
    onFirstPicture: function () {
      firstPicture(performance.now());
      offerStart();
      keepForOffline();
    },
    onFailure: function (why) {
      show('Mibbet & Dorran could not start: ' + why + '. Reloading the page may help.');
    },
    onAbort: function () { show(LOAD_FAILED); },
    notice: function (text) {
      var box = document.getElementById('notice');
      box.textContent = text;
      box.hidden = false;
      clearTimeout(noticeTimer);
      noticeTimer = setTimeout(function () { box.hidden = true; }, 10000);
    },
  };

  window.addEventListener('error', function (event) {
    if (!started) show(LOAD_FAILED);
  });
  window.addEventListener('unhandledrejection', function (event) {
    if (!started && !running) show(LOAD_FAILED);
  });

  // For outside tests and for whoever looks into the running game: the simulator's queries.
  window.mibbetDorran = {
    query: function (line) {
      if (!window.Module || !Module.calledRun) return 'error: the game has not started';
      return Module.ccall('md_query', 'string', ['string'], [String(line)]);
    },
    firstPicture: firstPictureShown,
    // The main thread's work so far: ticks, pictures drawn, their milliseconds.
    stats: function () { return JSON.parse(Module.ccall('md_stats', 'string', [], [])); },
    art: function () { return Module.artStats(); },
    started: function () { return started; },
  };

  var script = document.createElement('script');
  script.src = 'mibbet-dorran.js';
  script.onerror = function () { show(LOAD_FAILED); };
  document.body.appendChild(script);
})();
