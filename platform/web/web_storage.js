// Linked ahead of the program (--pre-js). The settings store, analytics and crash reports live in
// /lull-data, a folder in memory; what is kept of it lives in the page's IndexedDB ("lull-store"),
// shared by every tab and installed window of the site:
//
// - "settings": the store's whole file (its write-ahead log folded in) and the name of that write.
//   Read into the folder before main runs. After every change (at the end of the program's frame)
//   and whenever another tab says it wrote, this tab takes the Web Lock "lull-store", reads the
//   record, lets the program merge what other tabs wrote since it last agreed with it
//   (lull_store_prepare, SharedStoreCopy) and writes its file back in one transaction; only when
//   the browser confirms the transaction (complete) does the program count the change as saved
//   (lull_store_done), and other tabs hear of it on the BroadcastChannel "lull-store".
// - "logs": the analytics and crash-report lines of every tab, each tab appending its own.
// - "damaged-<time>": a store file that could not be read, set aside (never deleted) for download.
//
// A write that fails (the quota, storage cleared or closing, a lock or a transaction that never
// ends: each waited for at most kWaitMs) leaves the change in memory, the statistics page saying
// they could not be saved, and is tried again a second later and at the next change.
//
// A browser that keeps nothing for the page (private mode, storage turned off) leaves the folder
// in memory: the program runs as usual, says once that nothing will be kept, and its settings last
// until the page closes. Module.lullStorage tells the page's script (and its checks) how it stands.
Module['lullStorage'] = { loaded: false, refused: false, saving: false, pending: false, saves: 0, failures: 0,
                          error: '', damaged: [], persisted: null };
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  var state = Module['lullStorage'];
  var dir = '/lull-data', shared = '/lull-shared';
  var storeFile = dir + '/settings.db';
  var logFiles = ['analytics.jsonl', 'crashes.jsonl'];
  var kWaitMs = 5000, kRetryMs = 1000;
  FS.mkdir(dir);
  FS.mkdir(shared);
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
    Module['postRun'] = Module['postRun'] || [];
    Module['postRun'].push(function () { ccall('lull_store_not_kept', null, ['string'], [state.error]); });
    return;
  }

  function message(e) { return e && e.name ? e.name + (e.message ? ': ' + e.message : '') : String(e); }
  function within(promise, what, onTimeout) {
    return new Promise(function (resolve, reject) {
      var timer = setTimeout(function () {
        if (onTimeout) onTimeout();
        reject(new Error(what + ' took longer than ' + kWaitMs / 1000 + ' s'));
      }, kWaitMs);
      promise.then(function (v) { clearTimeout(timer); resolve(v); }, function (e) { clearTimeout(timer); reject(e); });
    });
  }

  // The connection, opened again after the browser closed it (storage cleared, another version).
  var opening = null;
  function database() {
    if (!opening) {
      opening = within(new Promise(function (resolve, reject) {
        var req = idb.open('lull-store', 1);
        req.onupgradeneeded = function () { req.result.createObjectStore('files'); };
        req.onsuccess = function () {
          var db = req.result;
          var drop = function () { try { db.close(); } catch (e) {} if (opening && opening.db === db) opening = null; };
          db.onclose = drop;
          db.onversionchange = drop;
          if (opening) opening.db = db;
          resolve(db);
        };
        req.onerror = function () { reject(req.error); };
        req.onblocked = function () { reject(new Error('the store is blocked by another version')); };
      }), 'opening the store');
      opening.catch(function () { opening = null; });
    }
    return opening;
  }
  function transaction(db, mode, work, onTimeout) {
    return new Promise(function (resolve, reject) {
      var tx = db.transaction('files', mode);
      var out = {};
      tx.oncomplete = function () { resolve(out); };
      tx.onabort = function () { reject(tx.error || new Error('the write was abandoned')); };
      tx.onerror = function (e) { e.preventDefault(); };
      work(tx.objectStore('files'), out);
      if (onTimeout) onTimeout.abort = function () { try { tx.abort(); } catch (e) {} };
    });
  }
  function read(keys) {
    return database().then(function (db) {
      return within(transaction(db, 'readonly', function (files, out) {
        keys.forEach(function (k) { var r = files.get(k); r.onsuccess = function () { out[k] = r.result; }; });
      }), 'reading the store');
    });
  }

  // Stores of the page's earlier versions (the whole folder kept file by file) are taken over once.
  function earlierFiles() {
    return within(new Promise(function (resolve) {
      var req = idb.open(dir);
      req.onupgradeneeded = function () { req.transaction.abort(); };
      req.onerror = function () { resolve({}); };
      req.onsuccess = function () {
        var db = req.result, out = {};
        if (!db.objectStoreNames.contains('FILE_DATA')) { db.close(); resolve(out); return; }
        var tx = db.transaction('FILE_DATA', 'readonly'), files = tx.objectStore('FILE_DATA');
        ['settings.db', 'settings.db-wal'].concat(logFiles).forEach(function (name) {
          var r = files.get(dir + '/' + name);
          r.onsuccess = function () { if (r.result && r.result.contents) out[name] = r.result.contents; };
        });
        tx.oncomplete = function () { db.close(); resolve(out); };
        tx.onabort = function () { db.close(); resolve(out); };
      };
    }), 'reading the earlier store').catch(function () { return {}; });
  }

  var baseId = null;     // the name of the shared write this tab last agreed with
  var logsKept = {};     // characters of each log file already in the shared record
  var earlierLogs = {};  // the log files of an earlier version's store, for the first write
  var sharedDamaged = false;  // the record holds a file the program could not read: replaced whole
  addRunDependency('lull-data');
  read(['settings', 'logs']).then(function (got) {
    var rec = got.settings;
    if (rec && rec.db) {
      FS.writeFile(storeFile, new Uint8Array(rec.db));
      baseId = rec.id;
      return;
    }
    return earlierFiles().then(function (old) {
      for (var name in old) {
        if (logFiles.indexOf(name) < 0) FS.writeFile(dir + '/' + name, new Uint8Array(old[name]));
        else earlierLogs[name] = new TextDecoder().decode(new Uint8Array(old[name]));
      }
    });
  }).then(function () {
    // Damaged copies set aside before: still offered on the statistics page until dismissed.
    return database().then(function (db) {
      return transaction(db, 'readonly', function (files, out) {
        var r = files.getAllKeys();
        r.onsuccess = function () { out.keys = r.result; };
      });
    }).then(function (out) {
      (out.keys || []).forEach(function (k) {
        if (String(k).indexOf('damaged-') !== 0) return;
        state.damaged.push(String(k).slice(8));
        if (Module['lullShowDamaged']) Module['lullShowDamaged'](String(k).slice(8));
      });
    });
  }).catch(function (err) {
    refuse(message(err));
  }).then(function () {
    state.loaded = true;
    removeRunDependency('lull-data');
  });

  // A write (or a merge of others' writes) at a time in this tab; a change meanwhile asks for one more.
  var running = false, again = false, dirty = false, retry = null;
  function requestSync() {
    if (!state.loaded || state.refused || !Module['calledRun']) { state.pending = true; return; }
    if (running) { again = true; return; }
    running = true;
    again = false;
    state.saving = true;
    var wasDirty = dirty;
    dirty = false;
    sync().then(function () {
      state.error = '';
    }, function (err) {
      state.failures++;
      state.error = message(err);
      console.warn('lull: stored data could not be written: ' + state.error);
      if (wasDirty) dirty = true;
      if (dirty) ccall('lull_store_not_kept', null, ['string'], [state.error]);
      if (!retry) retry = setTimeout(function () { retry = null; requestSync(); }, kRetryMs);
    }).then(function () {
      running = false;
      state.saving = false;
      state.pending = again || dirty;
      if (again) requestSync();
    });
  }
  function locked(work) {
    if (!navigator.locks) return work();  // no Web Locks (an insecure address): the transaction alone
    var abort = new AbortController();
    var timer = setTimeout(function () { abort.abort(); }, kWaitMs);
    return navigator.locks.request('lull-store', { signal: abort.signal }, function () {
      clearTimeout(timer);
      return work();
    }).catch(function (e) {
      clearTimeout(timer);
      throw e && e.name === 'AbortError' ? new Error('another tab held the store for ' + kWaitMs / 1000 + ' s') : e;
    });
  }
  function newId() { return Date.now().toString(36) + '-' + Math.random().toString(36).slice(2); }

  function sync() {
    return locked(function () {
      var asked = false;
      return read(['settings', 'logs']).then(function (got) {
        var rec = got.settings;
        var kind = 0, path = '';
        if (!rec || !rec.db || sharedDamaged) kind = 1;
        else if (rec.id !== baseId) {
          kind = 2;
          path = shared + '/settings.db';
          FS.writeFile(path, new Uint8Array(rec.db));
        }
        // The merge's own writes to the folder are this write's, not a change to write again.
        preparing = true;
        var r;
        try { r = ccall('lull_store_prepare', 'number', ['number', 'string'], [kind, path]); } finally { preparing = false; }
        if (r & 2) keepDamaged(new Uint8Array(rec.db));
        if (!(r & 1) && rec && rec.db && !(r & 2)) baseId = rec.id;
        var logs = got.logs || earlierLogs, added = {};
        logFiles.forEach(function (name) {
          var mine = null;
          try { mine = FS.readFile(dir + '/' + name, { encoding: 'utf8' }); } catch (e) { return; }
          var from = logsKept[name] || 0;
          if (mine.length > from) {
            logs[name] = (logs[name] || '') + mine.slice(from);
            added[name] = mine.length;
          }
        });
        if (!(r & 1) && !Object.keys(added).length) return;
        asked = !!(r & 1);
        var bytes = asked ? FS.readFile(storeFile) : null;
        var id = newId();
        var timeout = {};
        return within(database().then(function (db) {
          return transaction(db, 'readwrite', function (files) {
            if (bytes) files.put({ db: bytes, id: id, build: Module['lullBuild'] || '' }, 'settings');
            files.put(logs, 'logs');
          }, timeout);
        }), 'writing the store', function () { if (timeout.abort) timeout.abort(); }).then(function () {
          for (var name in added) logsKept[name] = added[name];
          if (!bytes) return;
          baseId = id;
          sharedDamaged = false;
          ccall('lull_store_done', null, ['number', 'string'], [1, '']);
          state.saves++;
          if (channel) channel.postMessage({ wrote: id });
          askToKeep();
        });
      }).catch(function (err) {
        if (asked) ccall('lull_store_done', null, ['number', 'string'], [0, message(err)]);
        throw err;
      });
    });
  }

  // A store that could not be read, set aside in the folder by the program or found in the shared
  // record: kept under its own name for the statistics page's download.
  function keepDamaged(bytes, name) {
    name = name || ('settings.db.damaged-' + new Date().toISOString().replace(/[-:]/g, '').replace(/\..*/, 'Z'));
    state.damaged.push(name);
    database().then(function (db) {
      return transaction(db, 'readwrite', function (files) { files.put({ db: bytes, name: name }, 'damaged-' + name); });
    }).catch(function (e) { console.warn('lull: the damaged store could not be kept: ' + message(e)); });
    if (Module['lullShowDamaged']) Module['lullShowDamaged'](name);
  }
  Module['lullStoreDamaged'] = function (path) {
    var bytes = null;
    try { bytes = FS.readFile(path); } catch (e) { bytes = new Uint8Array(0); }
    keepDamaged(bytes, path.slice(path.lastIndexOf('/') + 1));
    sharedDamaged = true;  // the record holds the damaged file: the first write replaces it
  };
  Module['lullDamagedCopy'] = function (name) {
    return database().then(function (db) {
      return transaction(db, 'readonly', function (files, o) {
        var r = files.get('damaged-' + name);
        r.onsuccess = function () { o.rec = r.result; };
      }).then(function (o) { return o.rec ? o.rec.db : null; });
    });
  };

  // Kept for good: asked once a session is kept (or at the start of a page whose store has one); a
  // browser that does not grant it, outside an installed app, may clear the diary (Safari does
  // after seven days without a visit).
  var askedToKeep = false;
  function askToKeep() {
    if (askedToKeep || !navigator.storage || !navigator.storage.persist) return;
    if (!Module['_lull_store_sessions'] || Module['_lull_store_sessions']() < 1) return;
    askedToKeep = true;
    navigator.storage.persisted().then(function (already) {
      return already || navigator.storage.persist();
    }).then(function (granted) {
      state.persisted = !!granted;
      var installed = window.matchMedia && (matchMedia('(display-mode: standalone)').matches ||
                                            matchMedia('(display-mode: fullscreen)').matches);
      if (!granted && !installed && Module['lullShowMayClear']) Module['lullShowMayClear']();
    }).catch(function () {});
  }

  var channel = null;
  try { channel = new BroadcastChannel('lull-store'); } catch (e) { channel = null; }
  if (channel) channel.onmessage = function () { requestSync(); };

  var scheduled = false, preparing = false;
  function changed(path) {
    if (preparing || !path || path.indexOf(dir + '/') !== 0 || state.refused) return;
    dirty = true;
    state.pending = true;
    if (scheduled) return;
    scheduled = true;
    setTimeout(function () { scheduled = false; requestSync(); }, 0);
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
  Module['lullStoreSync'] = requestSync;
  document.addEventListener('visibilitychange', function () { requestSync(); });
  window.addEventListener('pagehide', requestSync);
  Module['postRun'] = Module['postRun'] || [];
  Module['postRun'].push(function () {
    if (state.refused) { ccall('lull_store_not_kept', null, ['string'], ['this browser keeps nothing for the page']); return; }
    requestSync();
    askToKeep();
  });
});
