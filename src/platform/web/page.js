// The page's side of the web build's display, art and storage (an emscripten library).
mergeInto(LibraryManager.library, {
  // A library's objects are written out as literals: what they hold is made when the page runs.
  $MDPage__postset: 'MDPage.art = new Map(); MDPage.texts = new Map(); Module.artStats = MDPage.stats;' +
      '["pointerdown", "pointermove"].forEach(function(k) {' +
      ' addEventListener(k, function(e) { if (e.buttons) MDPage.touched = performance.now(); },' +
      ' true); });',
  $MDPage: {
    art: null,          // drawing id -> {svg, length, x, y, w, h, state, img, rasters}
    decoded: 0,
    rasterPixels: 0,
    rasterBudget: 0,    // pixels of art kept drawn, set as the canvas is sized
    texts: null,        // a text's look -> {canvas, used}
    layers: [],
    measure: null,
    use: 0,             // a count of whole pictures drawn, for letting go of the art used longest ago
    ahead: [],          // drawings of the screens likely next, {id, look}, to draw while idle
    aheadRest: [],      // and the rest of their art (hidden, other frames), only decoded
    aheadBusy: false,   // an idle call is asked for
    touched: -1e9,      // when a finger (or a pressed mouse) last came down or moved
    round: 0,           // counts the lists of screens likely next: what they show, drawn, stays
    painting: false,
    made: 0,            // pixels of art drawn while painting, in all

    // For tests and benchmarks.
    stats: function() {
      return {ahead: MDPage.ahead.length + MDPage.aheadRest.length, use: MDPage.use,
              made: MDPage.made, rasterPixels: MDPage.rasterPixels,
              budget: MDPage.budget()};
    },

    // The root element sized in user units, so that the browser draws the whole viewBox at the
    // size it is asked for.
    sized: function(svg, w, h) {
      return svg.replace(/<svg\b[^>]*>/, function(tag) {
        tag = tag.replace(/\s(width|height)\s*=\s*("[^"]*"|'[^']*')/g, '');
        return tag.replace(/^<svg/, '<svg width="' + w + '" height="' + h + '"');
      });
    },

    decode: function(e) {
      e.state = 1;
      var svg = UTF8ToString(e.svg, e.length);
      var url = URL.createObjectURL(new Blob([MDPage.sized(svg, e.w, e.h)], {type: 'image/svg+xml'}));
      var img = new Image();
      img.src = url;
      img.decode().then(function() {
        e.img = img;
        e.state = 2;
      }, function() {
        e.state = 3;
        console.warn('mibbet-dorran: a drawing could not be drawn (' + svg.slice(0, 60) + '...)');
      }).finally(function() {
        URL.revokeObjectURL(url);
        MDPage.decoded++;
      });
    },

    // Pixels per unit that art is kept drawn at: a quarter octave at or above what it is shown at.
    bucket: function(s) {
      return Math.pow(2, Math.ceil(Math.log2(s) * 4 - 0.001) / 4);
    },

    largestScale: function(a, b, c, d) {
      var t = a * a + b * b + c * c + d * d, det = a * d - b * c;
      return Math.sqrt(Math.max(0, (t + Math.sqrt(Math.max(0, t * t - 4 * det * det))) / 2));
    },

    // The picture of a drawing drawn `sx` by `sy` pixels a unit, under `key`.
    raster: function(e, key, sx, sy) {
      var r = e.rasters.get(key);
      if (!r) {
        var w = Math.max(1, Math.ceil(e.w * sx)), h = Math.max(1, Math.ceil(e.h * sy));
        if (w * h > 16384 * 4096) return null;
        var canvas = new OffscreenCanvas(w, h);
        canvas.getContext('2d').drawImage(e.img, 0, 0, e.w * sx, e.h * sy);
        r = {canvas: canvas, pixels: w * h, used: 0, round: -1};
        if (MDPage.painting) MDPage.made += r.pixels;
        e.rasters.set(key, r);
        MDPage.rasterPixels += r.pixels;
      }
      r.used = MDPage.use;
      return r;
    },

    // How art under the linear map a b c d is drawn: resting, neither turned nor mirrored, at
    // exactly its size, to be copied pixel for pixel; else at a quarter octave at or above its
    // size, to be drawn under the map.
    look: function(a, b, c, d, resting) {
      if (resting && b === 0 && c === 0 && a > 0 && d > 0) {
        return {key: a.toFixed(6) + ' ' + d.toFixed(6), sx: a, sy: d, exact: true};
      }
      var s = MDPage.largestScale(a, b, c, d);
      if (!(s > 0)) return null;
      var k = MDPage.bucket(s);
      return {key: k, sx: k, sy: k, exact: false};
    },

    // Draws the art of the screens likely next while the page has nothing else to do, nearest
    // first, as far as the budget allows without letting go of any; art still decoding waits.
    idle: function(callback) {
      if (window.requestIdleCallback) {
        requestIdleCallback(callback, {timeout: 500});
      } else {
        setTimeout(function() {
          var until = performance.now() + 8;
          callback({timeRemaining: function() { return until - performance.now(); }});
        }, 50);
      }
    },

    workAhead: function() {
      if (MDPage.aheadBusy || MDPage.ahead.length + MDPage.aheadRest.length === 0) return;
      // A finger on the screen comes first: a drawing can take longer than a frame to make.
      if (performance.now() - MDPage.touched < 1000) {
        setTimeout(MDPage.workAhead, 250);
        return;
      }
      MDPage.aheadBusy = true;
      MDPage.idle(function(deadline) {
        MDPage.aheadBusy = false;
        var waiting = [], waitingRest = [];
        while (deadline.timeRemaining() > 2) {
          var shown = MDPage.ahead.length > 0;
          var item = shown ? MDPage.ahead.shift() : MDPage.aheadRest.shift();
          if (!item) break;
          var e = MDPage.art.get(item.id);
          if (!e || e.state === 3) continue;
          var made = e.rasters.get(item.look.key);
          if (made) {
            if (shown) made.round = MDPage.round;
            continue;
          }
          if (e.state < 2) {
            if (e.state === 0) MDPage.decode(e);
            (shown ? waiting : waitingRest).push(item);
            continue;
          }
          if (!shown) continue;  // the rest is only decoded
          // Past the budget what would show is no longer drawn ahead.
          var pixels = Math.ceil(e.w * item.look.sx) * Math.ceil(e.h * item.look.sy);
          if (!MDPage.letGo(MDPage.budget() - pixels)) {
            MDPage.ahead = [];
            continue;
          }
          var r = MDPage.raster(e, item.look.key, item.look.sx, item.look.sy);
          if (r) r.round = MDPage.round;
        }
        MDPage.ahead = waiting.concat(MDPage.ahead);
        MDPage.aheadRest = waitingRest.concat(MDPage.aheadRest);
        if (MDPage.ahead.length + MDPage.aheadRest.length) {
          setTimeout(MDPage.workAhead, waiting.length + waitingRest.length ? 30 : 0);
        }
      });
    },

    // Pixels of art kept drawn, for the picture shown and the screens likely next: ten
    // canvases' worth (a screen's art is four or five), but never more than 96 MB of them.
    budget: function() {
      var canvas = Module.canvas.width * Module.canvas.height;
      return Math.max(4 << 20, Math.min(24 << 20, 10 * canvas));
    },

    // Lets go of art drawn for earlier pictures, longest ago first, until at most `limit`
    // pixels are kept; what the picture shown uses and what is made ready for the screens
    // likely next stay. Whether that came within the limit.
    letGo: function(limit) {
      if (MDPage.rasterPixels <= limit) return true;
      var all = [];
      MDPage.art.forEach(function(e) {
        e.rasters.forEach(function(r, scale) {
          if (r.used !== MDPage.use && r.round !== MDPage.round) all.push([r.used, e, scale, r]);
        });
      });
      all.sort(function(x, y) { return x[0] - y[0]; });
      for (var i = 0; i < all.length && MDPage.rasterPixels > limit; i++) {
        all[i][1].rasters.delete(all[i][2]);
        MDPage.rasterPixels -= all[i][3].pixels;
      }
      return MDPage.rasterPixels <= limit;
    },

    trim: function() {
      MDPage.rasterBudget = MDPage.budget();
      MDPage.letGo(MDPage.rasterBudget);
      var texts = [];
      MDPage.texts.forEach(function(t, key) { if (t.used !== MDPage.use) texts.push(key); });
      if (MDPage.texts.size > 64) texts.forEach(function(key) { MDPage.texts.delete(key); });
    },

    // A printed word holds a letter or a digit; the read-along counts only those.
    printed: function(token) { return /[\p{L}\p{N}]/u.test(token); },

    font: function(size) { return size + 'px Andika, sans-serif'; },

    // The text's lines for its box: words wrapped at the box's width, then the narrowest measure
    // that keeps as many lines, so that every line is about as long as the others.
    layout: function(text, width, size, align) {
      var m = MDPage.measure || (MDPage.measure = new OffscreenCanvas(1, 1).getContext('2d'));
      m.font = MDPage.font(size);
      var widthOf = function(s) { return m.measureText(s).width; };
      var wrap = function(limit) {
        var lines = [];
        text.split('\n').forEach(function(para) {
          var line = '';
          para.split(' ').forEach(function(word) {
            if (word === '') return;
            var longer = line === '' ? word : line + ' ' + word;
            if (line !== '' && widthOf(longer) > limit) {
              lines.push(line);
              line = word;
            } else {
              line = longer;
            }
          });
          lines.push(line);
        });
        return lines;
      };
      var lines = wrap(width), fits = width;
      if (lines.length > 1) {
        var tooNarrow = width / lines.length - 1;
        while (fits - tooNarrow > 0.25) {
          var mid = tooNarrow + (fits - tooNarrow) / 2;
          if (wrap(mid).length === lines.length) fits = mid; else tooNarrow = mid;
        }
        lines = wrap(fits);
      }
      var spare = width - fits;
      var shift = align === 1 ? spare / 2 : align === 2 ? spare : 0;
      var metrics = m.measureText('Hg');
      var ascent = metrics.fontBoundingBoxAscent, descent = metrics.fontBoundingBoxDescent;
      var out = {lines: [], ascent: ascent, height: ascent + descent, font: m.font};
      var start = 0;
      lines.forEach(function(line, i) {
        var w = widthOf(line);
        var x = shift + (align === 1 ? (fits - w) / 2 : align === 2 ? fits - w : 0);
        out.lines.push({text: line, x: x, y: i * out.height, width: w, start: start});
        start += line.split(' ').filter(MDPage.printed).length;
      });
      out.wordBox = function(n) {
        for (var i = 0; i < out.lines.length; i++) {
          var l = out.lines[i], words = l.text.split(' ');
          var index = 0, at = 0;
          for (var j = 0; j < words.length; j++) {
            if (!MDPage.printed(words[j])) { at += words[j].length + 1; continue; }
            if (l.start + index + 1 === n) {
              var before = widthOf(l.text.slice(0, at));
              var word = words[j].replace(/^[^\p{L}\p{N}]+|[^\p{L}\p{N}]+$/gu, '');
              var lead = words[j].indexOf(word);
              var left = widthOf(l.text.slice(0, at + lead));
              return {x: l.x + left, y: l.y, w: widthOf(word), h: out.height, before: before};
            }
            index++;
            at += words[j].length + 1;
          }
        }
        return null;
      };
      return out;
    },

    text: function(value, w, h, size, colour, align, scale) {
      var key = [value, w, h, size, colour, align, scale].join('\u0001');
      var t = MDPage.texts.get(key);
      if (!t) {
        var layout = MDPage.layout(value, w, size, align);
        var canvas = new OffscreenCanvas(Math.max(1, Math.ceil(w * scale)), Math.max(1, Math.ceil(h * scale)));
        var c = canvas.getContext('2d');
        c.scale(scale, scale);
        c.font = layout.font;
        c.fillStyle = '#' + ('000000' + colour.toString(16)).slice(-6);
        c.textBaseline = 'alphabetic';
        layout.lines.forEach(function(l) { c.fillText(l.text, l.x, l.y + layout.ascent); });
        t = {canvas: canvas, layout: layout, used: 0};
        MDPage.texts.set(key, t);
      }
      t.used = MDPage.use;
      return t;
    },

    // The read-along's marker: a soft honey box a little past the word's letters, within the
    // text's box.
    marker: function(ctx, word, w, h, size) {
      var across = 0.14 * size, up = 0.02 * size, down = 0.04 * size;
      var left = Math.max(0, word.x - across), top = Math.max(0, word.y + up);
      var right = Math.min(w, word.x + word.w + across), bottom = Math.min(h, word.y + word.h + down);
      var bw = Math.max(0, right - left), bh = Math.max(0, bottom - top);
      var r = Math.min(bw, bh) * 0.3;
      ctx.beginPath();
      ctx.moveTo(left + r, top);
      ctx.arcTo(left + bw, top, left + bw, top + bh, r);
      ctx.arcTo(left + bw, top + bh, left, top + bh, r);
      ctx.arcTo(left, top + bh, left, top, r);
      ctx.arcTo(left, top, left + bw, top, r);
      ctx.closePath();
      ctx.fillStyle = 'rgba(255, 204, 92, 0.75)';
      ctx.fill();
    },

    layer: function(depth, which, w, h) {
      var l = MDPage.layers[depth] || (MDPage.layers[depth] = {});
      var c = l[which];
      if (!c || c.width < w || c.height < h) {
        c = l[which] = new OffscreenCanvas(Math.max(w, c ? c.width : 0), Math.max(h, c ? c.height : 0));
      }
      var ctx = c.getContext('2d');
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.globalAlpha = 1;
      ctx.globalCompositeOperation = 'source-over';
      ctx.clearRect(0, 0, w, h);
      return c;
    },
  },

  md_canvas_width__deps: ['$MDPage'],
  md_canvas_width: function() { return Module.canvas.width; },
  md_canvas_height: function() { return Module.canvas.height; },

  md_art_define__deps: ['$MDPage'],
  md_art_define: function(id, svg, length, x, y, w, h) {
    // The drawing's text stays in the program's memory, where its library keeps it for the whole
    // run; it is read when the drawing is first decoded.
    MDPage.art.set(id, {svg: svg, length: length, x: x, y: y, w: w, h: h, state: 0,
                        img: null, rasters: new Map()});
  },

  md_art_request__deps: ['$MDPage'],
  md_art_request: function(id) {
    var e = MDPage.art.get(id);
    if (!e) return 1;
    if (e.state === 0) MDPage.decode(e);
    return e.state >= 2 ? 1 : 0;
  },

  md_art_ahead__deps: ['$MDPage'],
  md_art_ahead: function(shown, shownCount, rest, restCount) {
    if (shownCount + restCount === 0) {
      MDPage.ahead = [];
      MDPage.aheadRest = [];
      MDPage.round++;
      return;
    }
    var add = function(ptr, count, to) {
      var c = HEAPF64.subarray(ptr >> 3, (ptr >> 3) + count);
      for (var i = 0; i + 5 <= count; i += 5) {
        var look = MDPage.look(c[i + 1], c[i + 2], c[i + 3], c[i + 4], true);
        if (look) to.push({id: c[i], look: look});
      }
    };
    add(shown, shownCount, MDPage.ahead);
    add(rest, restCount, MDPage.aheadRest);
    MDPage.workAhead();
  },

  md_art_decoded__deps: ['$MDPage'],
  md_art_decoded: function() { return MDPage.decoded; },

  md_art_mask__deps: ['$MDPage'],
  md_art_mask: function(id, alpha, w, h) {
    var e = MDPage.art.get(id);
    if (!e) return -1;
    if (e.state === 0) MDPage.decode(e);
    if (e.state === 1) return 0;
    if (e.state === 3) return -1;
    var c = new OffscreenCanvas(w, h).getContext('2d', {willReadFrequently: true});
    c.drawImage(e.img, 0, 0, w, h);
    var pixels = c.getImageData(0, 0, w, h).data;
    for (var i = 0, n = w * h; i < n; i++) HEAPU8[alpha + i] = pixels[i * 4 + 3];
    return 1;
  },

  md_canvas_paint__deps: ['$MDPage'],
  md_canvas_paint: function(ptr, count, px, py, pw, ph, whole) {
    var c = HEAPF64.subarray(ptr >> 3, (ptr >> 3) + count);
    var canvas = Module.canvas;
    var main = Module.canvasContext || (Module.canvasContext = canvas.getContext('2d', {alpha: false}));
    // A picture painted in part shows the art of the whole one before it: they count as one.
    if (whole) MDPage.use++;
    MDPage.painting = true;
    var W = canvas.width, H = canvas.height;
    var target = {ctx: main, x: 0, y: 0};
    var stack = [];
    main.save();
    main.setTransform(1, 0, 0, 1, 0, 0);
    main.globalAlpha = 1;
    main.globalCompositeOperation = 'source-over';
    main.fillStyle = '#000';
    if (whole) {
      main.fillRect(0, 0, W, H);
    } else {
      // Only the part that changed: the rest of the canvas keeps the last picture's pixels.
      main.beginPath();
      main.rect(px, py, pw, ph);
      main.clip();
      main.fillRect(px, py, pw, ph);
    }
    for (var i = 0; i < count;) {
      var code = c[i];
      if (code === 1) {
        var e = MDPage.art.get(c[i + 1]);
        if (e && e.state === 2) {
          var a = c[i + 2], b = c[i + 3], cc = c[i + 4], d = c[i + 5];
          var tx = c[i + 6] - target.x, ty = c[i + 7] - target.y;
          var look = MDPage.look(a, b, cc, d, c[i + 9] === 1);
          var r = look ? MDPage.raster(e, look.key, look.sx, look.sy) : null;
          if (r) {
            var ctx = target.ctx;
            ctx.globalAlpha = c[i + 8];
            if (look.exact) {
              // To the nearest whole pixel: a copy, with nothing resampled.
              ctx.setTransform(1, 0, 0, 1, 0, 0);
              ctx.drawImage(r.canvas, Math.round(a * e.x + tx), Math.round(d * e.y + ty));
            } else {
              ctx.setTransform(a, b, cc, d, tx, ty);
              ctx.drawImage(r.canvas, e.x, e.y, r.canvas.width / look.sx, r.canvas.height / look.sy);
            }
          }
        }
        i += 10;
      } else if (code === 2) {
        var value = UTF8ToString(c[i + 1], c[i + 2]);
        var w = c[i + 3], h = c[i + 4], size = c[i + 5], colour = c[i + 6], align = c[i + 7], lit = c[i + 8];
        var s2 = MDPage.largestScale(c[i + 9], c[i + 10], c[i + 11], c[i + 12]);
        if (s2 > 0) {
          var k2 = MDPage.bucket(s2);
          var t = MDPage.text(value, w, h, size, colour, align, k2);
          var tctx = target.ctx;
          tctx.setTransform(c[i + 9], c[i + 10], c[i + 11], c[i + 12], c[i + 13] - target.x, c[i + 14] - target.y);
          tctx.globalAlpha = c[i + 15];
          if (lit > 0) {
            var word = t.layout.wordBox(lit);
            if (word) MDPage.marker(tctx, word, w, h, size);
          }
          tctx.drawImage(t.canvas, 0, 0, t.canvas.width / k2, t.canvas.height / k2);
        }
        i += 16;
      } else if (code === 3) {
        var lx = c[i + 1], ly = c[i + 2], lw = c[i + 3], lh = c[i + 4];
        var depth = stack.length;
        var content = MDPage.layer(depth, 'content', lw, lh);
        stack.push({outer: target, x: lx, y: ly, w: lw, h: lh, content: content, depth: depth});
        target = {ctx: content.getContext('2d'), x: lx, y: ly};
        i += 5;
      } else if (code === 4) {
        var top = stack[stack.length - 1];
        top.mask = MDPage.layer(top.depth, 'mask', top.w, top.h);
        target = {ctx: top.mask.getContext('2d'), x: top.x, y: top.y};
        i += 1;
      } else if (code === 5) {
        var l = stack.pop();
        var cc = l.content.getContext('2d');
        cc.setTransform(1, 0, 0, 1, 0, 0);
        cc.globalAlpha = 1;
        cc.globalCompositeOperation = 'destination-in';
        cc.drawImage(l.mask, 0, 0);
        cc.globalCompositeOperation = 'source-over';
        target = l.outer;
        target.ctx.setTransform(1, 0, 0, 1, 0, 0);
        target.ctx.globalAlpha = 1;
        target.ctx.drawImage(l.content, 0, 0, l.w, l.h, l.x - target.x, l.y - target.y, l.w, l.h);
        i += 1;
      } else {
        i += 1;
      }
    }
    main.restore();
    MDPage.painting = false;
    MDPage.trim();
  },

  md_page_log: function(line) { console.log('mibbet-dorran: ' + UTF8ToString(line)); },
  md_page_notice: function(text) { if (Module.notice) Module.notice(UTF8ToString(text)); },
  md_page_first_picture: function() { if (Module.onFirstPicture) Module.onFirstPicture(); },
  md_page_failed: function(why) { if (Module.onFailure) Module.onFailure(UTF8ToString(why)); },

  md_store_read__deps: ['malloc'],
  md_store_read: function(name) {
    var s = null;
    try { s = window.localStorage.getItem(UTF8ToString(name)); } catch (e) { s = null; }
    if (s === null) return 0;
    var n = lengthBytesUTF8(s) + 1, p = _malloc(n);
    stringToUTF8(s, p, n);
    return p;
  },
  md_store_write: function(name, text) {
    try {
      window.localStorage.setItem(UTF8ToString(name), UTF8ToString(text));
      return 1;
    } catch (e) {
      return 0;
    }
  },
});
