// Linked ahead of the program (--pre-js). The settings store, analytics and crash reports live in
// /lull-data; in the browser that folder is the page's IndexedDB (IDBFS), read back in before main
// runs and written out after every change: a write to the folder schedules one save for when the
// program's frame is over (so a settings commit, its journal and its file, is saved whole), and
// the page being hidden or closed saves at once, as a phone may end it without warning.
//
// A browser that keeps nothing for the page (private mode, storage turned off) leaves the folder
// in memory: the program runs as usual, says once that nothing will be kept, and its settings last
// until the page closes. Module.lullStorage tells the page's script (and its checks) how it stands.
Module['lullStorage'] = { loaded: false, refused: false, saving: false, pending: false, saves: 0, error: '' };
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  var state = Module['lullStorage'];
  var dir = '/lull-data';
  FS.mkdir(dir);
  function refuse(why) {
    state.refused = true;
    state.error = String(why);
    console.warn('lull: this browser keeps no files for the page (' + why + '): nothing will be kept');
  }
  var idb = null;
  try { idb = window.indexedDB; } catch (e) { idb = null; }
  if (!idb) {
    refuse('no IndexedDB');
    state.loaded = true;
    return;
  }
  FS.mount(IDBFS, {}, dir);
  // Until the stored files are in, there is nothing to save (and saving would write the empty
  // folder over them).
  addRunDependency('lull-data');
  FS.syncfs(true, function (err) {
    if (err) refuse(err && err.message ? err.message : err);
    state.loaded = true;
    removeRunDependency('lull-data');
  });

  function save() {
    if (!state.loaded || state.refused) { state.pending = false; return; }
    if (state.saving) { state.pending = true; return; }
    state.saving = true;
    state.pending = false;
    FS.syncfs(false, function (err) {
      state.saving = false;
      if (err) { state.error = String(err); console.warn('lull: stored data could not be written: ' + err); }
      else state.saves++;
      if (state.pending) save();
    });
  }
  var scheduled = false;
  function changed(path) {
    if (!path || path.indexOf(dir + '/') !== 0 || state.refused) return;
    state.pending = true;
    if (scheduled) return;
    scheduled = true;
    setTimeout(function () { scheduled = false; save(); }, 0);
  }
  ['write', 'unlink', 'rename', 'truncate', 'ftruncate'].forEach(function (name) {
    var original = FS[name];
    FS[name] = function (target) {
      var path = typeof target === 'string' ? target : (target && target.path);
      if (name === 'ftruncate') { var s = FS.getStream(target); path = s && s.path; }
      var result = original.apply(this, arguments);
      changed(path);
      if (name === 'rename') changed(arguments[1]);
      return result;
    };
  });
  document.addEventListener('visibilitychange', function () { if (document.visibilityState === 'hidden') save(); });
  window.addEventListener('pagehide', save);
});
