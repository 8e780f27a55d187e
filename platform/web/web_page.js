// Linked ahead of the program (--pre-js): how the page and the program meet.
//
// - window.lull: report() (the simulator's report of the program as it is now, parsed), frames(),
//   frameTimes() (what the frames cost), storage() (how the kept files stand) and audio() (the
//   state of the sound's audio contexts), for the page's checks and a curious developer.
// - Sound: browsers keep a page silent until a gesture, and only a touch's end, a click or a key
//   counts as one; the first of them resumes the program's audio contexts. A hidden page is
//   silent (its frames stop too, so no time passes in it) and sounds again when shown.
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
  var unlocked = false;
  function unlock() {
    var contexts = audioContexts();
    if (!contexts.length) return;  // the program has not opened its sound yet: the next gesture
    unlocked = true;
    contexts.forEach(function (ctx) { if (ctx.state !== 'running' && !document.hidden) ctx.resume(); });
  }
  ['touchend', 'click', 'keydown'].forEach(function (name) {
    document.addEventListener(name, function () { if (!unlocked) unlock(); }, { capture: true, passive: true });
  });
  document.addEventListener('visibilitychange', function () {
    audioContexts().forEach(function (ctx) {
      if (document.hidden) { if (ctx.state === 'running') ctx.suspend(); }
      else if (unlocked) ctx.resume();
    });
  });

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

  Module['postRun'] = Module['postRun'] || [];
  Module['postRun'].push(function () {
    var storage = Module['lullStorage'];
    if (storage && storage.refused && Module['setStatus']) {
      // After the loader's own last word, which clears the status line once the program runs.
      setTimeout(function () {
        Module['setStatus']('This browser keeps nothing for this page: your statistics and settings last until it closes.');
        setTimeout(function () { Module['setStatus'](''); }, 8000);
      }, 100);
    }
  });

  window.lull = {
    report: function () { return Module['calledRun'] ? JSON.parse(UTF8ToString(Module['_lull_report']())) : null; },
    frames: function () { var t = window.lull.frameTimes(); return t ? t.frames : 0; },
    frameTimes: function () { return Module['calledRun'] ? JSON.parse(UTF8ToString(Module['_lull_frame_times']())) : null; },
    storage: function () { return Module['lullStorage']; },
    audio: function () { return audioContexts().map(function (c) { return c.state; }); }
  };
})();
