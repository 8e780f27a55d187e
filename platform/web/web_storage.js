// Linked ahead of the program (--pre-js). The settings store, analytics and crash reports live in
// /lull-data; in the browser that folder is the page's IndexedDB (IDBFS), read back in before main
// runs and written out after changes: at most a second after a write, and when the page is hidden
// or closed, when a phone may end it without warning.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  var dir = '/lull-data';
  FS.mkdir(dir);
  FS.mount(IDBFS, {}, dir);
  // Until the stored files are in, there is nothing to save (and saving would write the empty
  // folder over them).
  var loaded = false;
  addRunDependency('lull-data');
  FS.syncfs(true, function (err) {
    if (err) console.warn('lull: stored data could not be read: ' + err);
    loaded = true;
    removeRunDependency('lull-data');
  });

  var syncing = false, again = false;
  function save() {
    if (!loaded) return;
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.warn('lull: stored data could not be written: ' + err);
      if (again) { again = false; save(); }
    });
  }
  // A write marks the folder; a timer saves marked changes, so a burst of writes is one save.
  var dirty = false;
  var write = FS.write;
  FS.write = function (stream) {
    if (stream.path && stream.path.indexOf(dir + '/') === 0) dirty = true;
    return write.apply(this, arguments);
  };
  setInterval(function () { if (dirty) { dirty = false; save(); } }, 1000);
  function flush() { dirty = false; save(); }
  document.addEventListener('visibilitychange', function () { if (document.visibilityState === 'hidden') flush(); });
  window.addEventListener('pagehide', flush);
});
