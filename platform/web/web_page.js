// Linked ahead of the program (--pre-js): how the page and the program meet.
//
// - window.lull: report() (the simulator's report of the program as it is now, parsed), frames(),
//   frameTimes() (what the frames cost), storage() (how the kept files stand) and audio() (the
//   state of the sound's audio contexts), for the page's checks and a curious developer.
// - Sound: browsers keep a page silent until a gesture, and only a touch's end, a click or a key
//   counts as one; the first of them resumes the program's audio contexts. A hidden page is
//   silent (its frames stop too, so no time passes in it) and sounds again when shown. While it
//   sounds, its audio session is "playback" where the browser has one (Safari): a phone's
//   silent switch then leaves it audible, as a music player; hidden, it is "auto" again.
// - Fingers: touch events where the browser sends them; where it sends a finger only as a pointer
//   event of type "touch" (touch events off, as in desktop Firefox), that pointer is the finger
//   (Module._lull_finger), and the mouse events the browser would make of it are stopped.
// - The screen wake lock while the program asks for it (Module.lullKeepAwake, a session from its
//   first touch to its close), taken again when the page comes back from the background.
// - The back gesture and the browser's back button are the program's back key: the page keeps
//   one history entry of its own, and going back from it presses the key and puts it back; the
//   program quitting leaves the page.
// - Nothing of the page scrolls, zooms or selects text under a finger.
// - A browser that keeps nothing says so once, on the page.
// - Notes of the statistics page that its canvas has no place for (a damaged store set aside, a
//   browser that may clear the diary): a line with a button under the page while it shows.
(function () {
  function audioContexts() {
    var out = [];
    if (typeof AL !== 'undefined' && AL.contexts) {
      for (var id in AL.contexts) {
        var c = AL.contexts[id];
        if (c && c.audioCtx) out.push(c.audioCtx);
      }
    }
    return out;
  }
  function audioSessionType(type) {
    try {
      if (navigator.audioSession && navigator.audioSession.type !== type) navigator.audioSession.type = type;
    } catch (e) {}
  }
  var unlocked = false;
  function unlock() {
    var contexts = audioContexts();
    if (!contexts.length) return;  // the program has not opened its sound yet: the next gesture
    unlocked = true;
    if (!document.hidden) audioSessionType('playback');
    contexts.forEach(function (ctx) { if (ctx.state !== 'running' && !document.hidden) ctx.resume(); });
  }
  ['touchend', 'pointerup', 'click', 'keydown'].forEach(function (name) {
    document.addEventListener(name, function () { if (!unlocked) unlock(); }, { capture: true, passive: true });
  });
  document.addEventListener('visibilitychange', function () {
    if (unlocked) audioSessionType(document.hidden ? 'auto' : 'playback');
    audioContexts().forEach(function (ctx) {
      if (document.hidden) { if (ctx.state === 'running') ctx.suspend(); }
      else if (unlocked) ctx.resume();
    });
  });

  // Fingers from pointer events. A browser with touch events fires touchstart right after the
  // pointerdown, in the same task: a touch pointer becomes a finger only if no touch event came
  // by the next task, and from the first touch event on touch events alone are fingers.
  var touchEventsSeen = false, fingers = {};  // pointerId -> {down, x, y}
  function finger(phase, id, f) {
    if (Module['_lull_finger']) Module['_lull_finger'](phase, id, f.x, f.y);
  }
  function place(f, e) {
    var r = Module['canvas'].getBoundingClientRect();
    f.x = r.width > 0 ? (e.clientX - r.left) / r.width : 0;
    f.y = r.height > 0 ? (e.clientY - r.top) / r.height : 0;
  }
  function dropPointerFingers() {
    for (var id in fingers) if (fingers[id].down) finger(2, +id, fingers[id]);
    fingers = {};
  }
  document.addEventListener('touchstart', function () {
    if (!touchEventsSeen) { touchEventsSeen = true; dropPointerFingers(); }
  }, { capture: true, passive: true });
  function onPointer(e) {
    if (e.pointerType !== 'touch' || touchEventsSeen) return;
    if (e.cancelable) e.preventDefault();  // no mouse events made of this finger
    var f = fingers[e.pointerId];
    if (e.type === 'pointerdown') {
      if (e.target !== Module['canvas']) return;
      f = fingers[e.pointerId] = { down: false, x: 0, y: 0 };
      place(f, e);
      setTimeout(function () {
        if (fingers[e.pointerId] === f && !touchEventsSeen) { f.down = true; finger(0, e.pointerId, f); }
      }, 0);
    } else if (!f) {
      return;
    } else if (e.type === 'pointermove') {
      place(f, e);
      if (f.down) finger(1, e.pointerId, f);
    } else {
      place(f, e);
      if (f.down) finger(2, e.pointerId, f);
      delete fingers[e.pointerId];
    }
  }
  ['pointerdown', 'pointermove', 'pointerup', 'pointercancel'].forEach(function (name) {
    document.addEventListener(name, onPointer, { capture: true, passive: false });
  });

  // The screen wake lock. A browser releases it whenever the page hides; the request is made
  // again when it shows. `generation` tells a late answer to an outdated request from a current one.
  var awake = false, lock = null, generation = 0;
  function takeLock() {
    if (!awake || lock || document.hidden || !navigator.wakeLock) return;
    var mine = ++generation;
    lock = 'asked';
    navigator.wakeLock.request('screen').then(function (l) {
      if (mine !== generation) { l.release(); return; }
      lock = l;
      l.addEventListener('release', function () { if (lock === l) lock = null; });
    }, function (e) {
      if (mine === generation) lock = null;
      console.warn('lull: the screen may sleep: ' + e);
    });
  }
  function dropLock() {
    ++generation;
    if (lock && lock !== 'asked') lock.release();
    lock = null;
  }
  Module['lullKeepAwake'] = function (on) {
    awake = on;
    if (on) takeLock(); else dropLock();
  };
  document.addEventListener('visibilitychange', function () { if (!document.hidden) takeLock(); });

  // Back: one entry of the page's own; leaving it is the back key. When the program quits (the
  // back key on its menu) the page goes back past both of its entries, to the page before it.
  var leaving = false;
  Module['lullLeave'] = function () {
    leaving = true;
    if (window.history) history.go(-2);
  };
  if (window.history && history.pushState) {
    history.pushState({ lull: true }, '');
    window.addEventListener('popstate', function () {
      if (leaving) return;
      if (Module['_lull_back']) Module['_lull_back']();
      history.pushState({ lull: true }, '');
    });
  }

  // No scrolling, zooming or selecting while touching (the canvas's touch-action covers what
  // browsers honour; these cover the rest, such as iOS's pinch and double-tap zoom).
  var stop = function (e) { if (e.cancelable) e.preventDefault(); };
  document.addEventListener('touchmove', stop, { passive: false });
  document.addEventListener('gesturestart', stop, { passive: false });
  document.addEventListener('dblclick', stop, { passive: false });
  document.addEventListener('contextmenu', stop, { passive: false });
  document.addEventListener('selectstart', stop, { passive: false });

  // A note on the status line for a while (WebPage::ShowNote). The table's line breaks are for the
  // program's texts; on the page's one line a break after full-width punctuation goes, any other
  // becomes a space. A note asked for while the program starts waits until it has run: the
  // loader's own last word clears the status line then.
  var started = false, waiting = null;
  // The table's line breaks are for the program's texts: on one line of the page a break after
  // full-width punctuation or between two CJK characters goes, any other becomes a space.
  function oneLine(text) {
    return text.replace(/([\u3000-\u303f\uff00-\uffef])\n\s*/g, '$1')
      .replace(/([\u3040-\u30ff\u3400-\u9fff])\n\s*(?=[\u3040-\u30ff\u3400-\u9fff])/g, '$1')
      .replace(/\s*\n\s*/g, ' ');
  }
  function showNote(text, ms) {
    if (!Module['setStatus']) return;
    Module['setStatus'](oneLine(text));
    setTimeout(function () { Module['setStatus'](''); }, ms);
  }
  Module['lullShowNote'] = function (text, ms) {
    if (started) showNote(text, ms);
    else waiting = [text, ms];
  };

  Module['postRun'] = Module['postRun'] || [];
  Module['postRun'].push(function () {
    setTimeout(function () {
      started = true;
      if (waiting) showNote(waiting[0], waiting[1]);
      else {
        // The program had no text for it: said in English.
        var storage = Module['lullStorage'];
        if (storage && storage.refused)
          showNote('This browser keeps nothing for this page: your statistics and settings last until it closes.', 8000);
      }
      waiting = null;
    }, 100);
  });

  // The statistics page's notes, in the program's language (lull_text), each with its button; shown
  // while the program shows its statistics page. A note told (localStorage, for every tab) stays away.
  var notes = [], bar = null;
  function told(key) { try { return localStorage.getItem('lull-told-' + key) === '1'; } catch (e) { return false; } }
  function tell(key) { try { localStorage.setItem('lull-told-' + key, '1'); } catch (e) {} }
  function programText(id) { return Module['_lull_text'] ? ccall('lull_text', 'string', ['string'], [id]) : id; }
  function noteBar() {
    if (bar) return bar;
    bar = document.createElement('div');
    bar.id = 'lull-note';
    bar.setAttribute('role', 'status');
    bar.style.cssText = 'position:fixed;left:0;right:0;bottom:0;padding:12px 16px calc(12px + env(safe-area-inset-bottom));' +
      'background:rgba(8,10,20,0.96);color:#dde;font:15px/1.4 sans-serif;display:none;flex-wrap:wrap;' +
      'align-items:center;justify-content:flex-end;gap:10px 12px;z-index:2';
    var words = document.createElement('span');
    words.style.cssText = 'flex:1 1 100%';
    var button = document.createElement('button');
    button.style.cssText = 'font:15px sans-serif;padding:8px 14px;border-radius:18px;border:1px solid #889;background:#223;color:#eef';
    var close = document.createElement('button');
    close.textContent = '\u00d7';
    close.setAttribute('aria-label', 'close');
    close.style.cssText = 'font:20px sans-serif;border:0;background:none;color:#aab;padding:4px 8px';
    bar.appendChild(words);
    bar.appendChild(button);
    bar.appendChild(close);
    bar.words = words;
    bar.button = button;
    button.addEventListener('click', function () { var n = notes[0]; if (n && bar.button.style.display !== 'none') { n.action(); done(n); } });
    close.addEventListener('click', function () { if (notes[0]) done(notes[0]); else bar.style.display = 'none'; });
    ['touchstart', 'touchend', 'touchmove', 'mousedown', 'mouseup'].forEach(function (name) {
      bar.addEventListener(name, function (e) { e.stopPropagation(); }, { passive: true });
    });
    document.body.appendChild(bar);
    return bar;
  }
  function done(note) {
    tell(note.key);
    notes.splice(notes.indexOf(note), 1);
    showNotes();
  }
  function showNotes() {
    // While writes fail the page says so first, where it is seen (the program's own line is at
    // the page's end).
    var failing = Module['_lull_store_failing'] && Module['_lull_store_failing']();
    var showing = (failing || notes.length) && Module['_lull_showing_stats'] && Module['_lull_showing_stats']();
    if (!showing) { if (bar) bar.style.display = 'none'; return; }
    var b = noteBar(), n = failing ? { text: 'id_stats_not_saved' } : notes[0];
    b.words.textContent = oneLine(programText(n.text));
    b.button.textContent = n.button ? oneLine(programText(n.button)) : '';
    b.button.style.display = n.button ? '' : 'none';
    b.style.display = 'flex';
    if (n.once) tell(n.key);
  }
  setInterval(showNotes, 250);
  // once: told when first shown; otherwise kept until its button or its close is pressed.
  function addNote(key, text, button, action, once) {
    if (told(key) || notes.some(function (n) { return n.key === key; })) return;
    notes.push({ key: key, text: text, button: button, action: action, once: once });
  }
  function download(name, bytes) {
    var url = URL.createObjectURL(new Blob([bytes], { type: 'application/vnd.sqlite3' }));
    var a = document.createElement('a');
    a.href = url;
    a.download = name;
    a.style.display = 'none';
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
  }
  Module['lullShowDamaged'] = function (name) {
    addNote('damaged-' + name, 'id_store_damaged', 'id_store_damaged_download', function () {
      Module['lullDamagedCopy'](name).then(function (bytes) { if (bytes) download(name, bytes); });
    });
  };
  Module['lullShowMayClear'] = function () {
    addNote('may-clear', 'id_storage_may_clear', 'id_diary_export', function () {
      if (Module['_lull_export_diary']) Module['_lull_export_diary']();
    }, true);
  };

  window.lull = {
    report: function () { return Module['calledRun'] ? JSON.parse(UTF8ToString(Module['_lull_report']())) : null; },
    frames: function () { var t = window.lull.frameTimes(); return t ? t.frames : 0; },
    frameTimes: function () { return Module['calledRun'] ? JSON.parse(UTF8ToString(Module['_lull_frame_times']())) : null; },
    storage: function () { return Module['lullStorage']; },
    note: function () { return bar && bar.style.display !== 'none' ? bar.words.textContent + ' | ' + bar.button.textContent : ''; },
    audio: function () { return audioContexts().map(function (c) { return c.state; }); },
    // A gesture has asked the audio contexts to run.
    soundUnlocked: function () { return unlocked; },
    // 'playback' or 'auto'; null where the browser has no audio session.
    audioSession: function () { return navigator.audioSession ? navigator.audioSession.type : null; },
    // 'held', 'asked' (the browser has not answered yet) or 'none'; wanted: the program asks for it.
    wakeLock: function () { return { state: lock === null ? 'none' : lock === 'asked' ? 'asked' : 'held', wanted: awake }; }
  };
})();
