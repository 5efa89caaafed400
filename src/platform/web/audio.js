// The page's side of the web build's sound (an emscripten library): Web Audio plays, each a
// buffer source through a gain of its own.
mergeInto(LibraryManager.library, {
  $MDAudio__postset: 'MDAudio.plays = new Map();',
  $MDAudio: {
    sounds: [],
    plays: null,
    ended: [],
    decodedBytes: 0,
    budget: 20 << 20,  // decoded samples kept (32-bit): a song and a screen's voices
    clock: 0,

    context: function() { return Module.audioContext; },

    // A sound file of the build's manifest, as the site serves it beside the page.
    url: function(file) { return file.replace(/^\/data\/generated\/sounds\//, 'sounds/'); },

    load: function(s) {
      if (s.buffer) return Promise.resolve(s.buffer);
      if (!s.loading) {
        s.loading = fetch(s.url).then(function(r) {
          if (!r.ok) throw new Error(s.url + ': ' + r.status);
          return r.arrayBuffer();
        }).then(function(bytes) {
          return new Promise(function(resolve, reject) {
            MDAudio.context().decodeAudioData(bytes, resolve, reject);
          });
        }).then(function(buffer) {
          s.buffer = buffer;
          s.bytes = buffer.length * buffer.numberOfChannels * 4;
          MDAudio.decodedBytes += s.bytes;
          MDAudio.fit();
          return buffer;
        }).finally(function() { s.loading = null; });
      }
      return s.loading;
    },

    // Past the budget, the sounds played longest ago that nothing plays now are let go.
    fit: function() {
      if (MDAudio.decodedBytes <= MDAudio.budget) return;
      var idle = MDAudio.sounds.filter(function(s) { return s.buffer && s.sounding === 0; });
      idle.sort(function(a, b) { return a.used - b.used; });
      for (var i = 0; i < idle.length && MDAudio.decodedBytes > MDAudio.budget; i++) {
        idle[i].buffer = null;
        MDAudio.decodedBytes -= idle[i].bytes;
      }
    },

    start: function(id, p) {
      var ctx = MDAudio.context(), buffer = p.sound.buffer;
      var source = ctx.createBufferSource();
      source.buffer = buffer;
      source.connect(p.gain);
      p.source = source;
      p.started = ctx.currentTime;
      source.onended = function() { MDAudio.finish(id, p); };
      if (p.loops > 1) {
        source.loop = true;
        source.start();
        if (p.loops < 2147483647) source.stop(ctx.currentTime + p.loops * buffer.duration);
      } else {
        source.start();
      }
    },

    finish: function(id, p) {
      if (p.done) return;
      p.done = true;
      p.sound.sounding--;
      if (p.gain) p.gain.disconnect();
      if (!p.stopped) MDAudio.ended.push(id);
      MDAudio.plays.delete(id);
    },
  },

  md_audio_define__deps: ['$MDAudio'],
  md_audio_define: function(sound, file, seconds) {
    var path = UTF8ToString(file);
    MDAudio.sounds[sound] = {url: MDAudio.url(path), seconds: seconds, buffer: null, loading: null,
                             bytes: 0, used: 0, sounding: 0};
  },

  md_audio_play__deps: ['$MDAudio'],
  md_audio_play: function(id, sound, loops, volume) {
    var ctx = MDAudio.context(), s = MDAudio.sounds[sound];
    if (!s) return;
    var gain = null;
    if (ctx) {
      gain = ctx.createGain();
      gain.gain.value = volume;
      gain.connect(ctx.destination);
    }
    var p = {sound: s, gain: gain, source: null, started: null, loops: loops, stopped: false, done: false};
    MDAudio.plays.set(id, p);
    s.sounding++;
    s.used = ++MDAudio.clock;
    // A sound that cannot be had (no sound in this browser, a file that cannot be fetched or
    // decoded) plays silently for its length, so that what waits on its end goes on.
    var silently = function(why) {
      console.warn('mibbet-dorran: sound ' + s.url + ' plays silently (' + why + ')');
      if (loops < 2147483647) {
        setTimeout(function() { MDAudio.finish(id, p); }, s.seconds * Math.max(1, loops) * 1000);
      }
    };
    if (!ctx) {
      silently('this browser has no Web Audio');
      return;
    }
    MDAudio.load(s).then(function() {
      if (!p.done) MDAudio.start(id, p);
    }, silently);
  },

  md_audio_stop__deps: ['$MDAudio'],
  md_audio_stop: function(id) {
    var p = MDAudio.plays.get(id);
    if (!p) return;
    p.stopped = true;
    if (p.source) {
      try { p.source.stop(); } catch (e) {}
    }
    MDAudio.finish(id, p);
  },

  md_audio_volume__deps: ['$MDAudio'],
  md_audio_volume: function(id, volume) {
    var p = MDAudio.plays.get(id);
    if (p && p.gain) p.gain.gain.value = volume;
  },

  md_audio_elapsed__deps: ['$MDAudio'],
  md_audio_elapsed: function(id) {
    var p = MDAudio.plays.get(id), ctx = MDAudio.context();
    if (!p || p.started === null || !ctx) return 0;
    // What the listener hears: the time since the start less the output's own delay.
    var delay = (ctx.outputLatency || 0) + (ctx.baseLatency || 0);
    return Math.max(0, ctx.currentTime - p.started - delay);
  },

  md_audio_take_ended__deps: ['$MDAudio'],
  md_audio_take_ended: function(ids, most) {
    var n = Math.min(most, MDAudio.ended.length);
    for (var i = 0; i < n; i++) HEAPF64[(ids >> 3) + i] = MDAudio.ended[i];
    MDAudio.ended.splice(0, n);
    return n;
  },
});
