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
  function showNote(text, ms) {
    if (!Module['setStatus']) return;
    Module['setStatus'](text.replace(/([\u3000-\u303f\uff00-\uffef])\n\s*/g, '$1').replace(/\s*\n\s*/g, ' '));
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

  window.lull = {
    report: function () { return Module['calledRun'] ? JSON.parse(UTF8ToString(Module['_lull_report']())) : null; },
    frames: function () { var t = window.lull.frameTimes(); return t ? t.frames : 0; },
    frameTimes: function () { return Module['calledRun'] ? JSON.parse(UTF8ToString(Module['_lull_frame_times']())) : null; },
    storage: function () { return Module['lullStorage']; },
    audio: function () { return audioContexts().map(function (c) { return c.state; }); },
    // A gesture has asked the audio contexts to run.
    soundUnlocked: function () { return unlocked; },
    // 'playback' or 'auto'; null where the browser has no audio session.
    audioSession: function () { return navigator.audioSession ? navigator.audioSession.type : null; },
    // 'held', 'asked' (the browser has not answered yet) or 'none'; wanted: the program asks for it.
    wakeLock: function () { return { state: lock === null ? 'none' : lock === 'asked' ? 'asked' : 'held', wanted: awake }; }
  };
})();
