// The page side of the web build, linked into the module as a JavaScript library: persistence of
// the data directory to IndexedDB, the on-screen keyboard, the safe-area insets, links and
// notifications, remote configuration through fetch, and the status the browser test reads.
mergeInto(LibraryManager.library, {
  // Copies the data directory to IndexedDB when a file in it changed since the last copy (names,
  // sizes and modification times in milliseconds). One copy runs at a time; a change during a
  // copy starts another when it ends.
  tc_page_persist__deps: ['$FS', '$IDBFS', '$autoResumeAudioContext', '$dynCall'],
  tc_page_persist: function(force) {
    var page = Module.tcPage;
    var dir = page.dataDir;
    var sig = [];
    (function walk(path) {
      var names;
      try { names = FS.readdir(path); } catch (e) { return; }
      names.sort();
      for (var i = 0; i < names.length; i++) {
        var n = names[i];
        if (n === '.' || n === '..') continue;
        var p = path + '/' + n;
        var node = FS.lookupPath(p).node;
        if (FS.isDir(node.mode)) { sig.push(p + '/'); walk(p); }
        else sig.push(p + ':' + (node.usedBytes || 0) + ':' + node.timestamp);
      }
    })(dir);
    var s = sig.join('|');
    if (!force && s === page.persistedSignature) return;
    page.persistedSignature = s;
    page.persistWanted++;
    page.persist();
  },

  tc_page_first_frame: function() {
    Module.tcPage.firstFrame();
  },

  tc_page_exit: function(code) {
    Module.tcPage.exited(code);
  },

  // The hidden text field that brings up a phone's keyboard while a text input has the focus.
  tc_page_text_input: function(on) {
    Module.tcPage.textInput(!!on);
  },

  // Typed text and keys since the last call, as UTF-8 into `buf` (at most `size` bytes including
  // the terminating zero): text runs, and keys as "\u0001Name\u0001". Returns the bytes written.
  tc_page_take_input: function(buf, size) {
    var q = Module.tcPage.takeInput(size - 1);
    return stringToUTF8(q, buf, size);
  },

  // The safe-area insets in CSS pixels and the canvas's CSS size.
  tc_page_safe_area: function(out) {
    var a = Module.tcPage.safeArea();
    HEAPF32[(out >> 2) + 0] = a.left;
    HEAPF32[(out >> 2) + 1] = a.top;
    HEAPF32[(out >> 2) + 2] = a.right;
    HEAPF32[(out >> 2) + 3] = a.bottom;
    HEAPF32[(out >> 2) + 4] = a.width;
    HEAPF32[(out >> 2) + 5] = a.height;
  },

  tc_page_open_url: function(url) {
    var w = window.open(UTF8ToString(url), '_blank', 'noopener');
    return w === null ? 0 : 1;
  },

  tc_page_language: function(buf, size) {
    return stringToUTF8(navigator.language || '', buf, size);
  },

  tc_page_platform: function() {
    var ua = navigator.userAgent || '';
    if (/Android/i.test(ua)) return 3;
    if (/iPhone|iPad|iPod/i.test(ua)) return 4;
    if (/Windows/i.test(ua)) return 1;
    if (/Mac OS X|Macintosh/i.test(ua)) return 2;
    return 0;
  },

  // Shows a notification when the page may; answers 1 when shown, 0 when notifications are
  // absent or not allowed (the caller logs the reminder then).
  tc_page_notify: function(title, body) {
    if (typeof Notification === 'undefined' || Notification.permission !== 'granted') return 0;
    try {
      new Notification(UTF8ToString(title), { body: UTF8ToString(body) });
      return 1;
    } catch (e) {
      return 0;
    }
  },

  // Starts a GET of `url` with the browser's fetch; `done(context, ok, status, body, length,
  // error)` is called from the event loop, between frames. The body is limited to `maxBytes`.
  tc_page_fetch: function(url, timeoutMs, maxBytes, done, context) {
    var u = UTF8ToString(url);
    var controller = typeof AbortController !== 'undefined' ? new AbortController() : null;
    var timer = setTimeout(function() { if (controller) controller.abort(); }, timeoutMs);
    var finish = function(ok, status, bytes, error) {
      clearTimeout(timer);
      var body = _malloc(bytes.length + 1);
      HEAPU8.set(bytes, body);
      HEAPU8[body + bytes.length] = 0;
      var err = allocateUTF8(error);
      dynCall('viiiiii', done, [context, ok, status, body, bytes.length, err]);
      _free(body);
      _free(err);
    };
    fetch(u, { signal: controller ? controller.signal : undefined, cache: 'no-store' })
      .then(function(r) {
        return r.arrayBuffer().then(function(b) {
          if (b.byteLength > maxBytes) {
            finish(0, r.status, new Uint8Array(0), 'the document is larger than ' + maxBytes + ' bytes');
          } else {
            finish(r.status === 200 ? 1 : 0, r.status, new Uint8Array(b),
                   r.status === 200 ? '' : 'HTTP status ' + r.status);
          }
        });
      })
      .catch(function(e) {
        finish(0, 0, new Uint8Array(0),
               e && e.name === 'AbortError' ? 'timed out' : String(e && e.message || e));
      });
  },
});
