// Runs inside game.js before main: mounts the saves folder on the browser's persistent storage (IndexedDB)
// and loads it, so the game finds its profile where the desktop build would.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var folder = '/persistent';
  var storage = { ok: false, syncing: false, again: false };
  Module.tamblewickStorage = storage;
  // Writes back one at a time; a save asked for during a write runs right after it.
  storage.flush = function () {
    if (!storage.ok) return;
    if (storage.syncing) { storage.again = true; return; }
    storage.syncing = true;
    FS.syncfs(false, function (err) {
      storage.syncing = false;
      if (err) console.error('error: saving to the browser storage failed: ' + err);
      if (storage.again) { storage.again = false; storage.flush(); }
      else if (Module.onStorageFlushed) Module.onStorageFlushed();
    });
  };
  FS.mkdir(folder);
  var usable = false;
  try { usable = typeof indexedDB !== 'undefined' && indexedDB !== null; } catch (e) { usable = false; }
  if (!usable) return;
  try { FS.mount(IDBFS, {}, folder); } catch (e) { return; }
  addRunDependency('tamblewick-storage');
  FS.syncfs(true, function (err) {
    storage.ok = !err;
    removeRunDependency('tamblewick-storage');
  });
  if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(function () {});
});
// The page has no command line: its query string is the program's arguments, one per '&'-separated part
// ("index.html?--start&hider" runs "--start hider"); a page may set Module.arguments itself instead.
if (!Module.arguments && typeof location !== 'undefined' && location.search.length > 1) {
  Module.arguments = location.search.slice(1).split('&').filter(function (part) { return part !== ''; })
    .map(function (part) {
      try { return decodeURIComponent(part); } catch (e) { return part; }
    });
}
// The engine's log: its error lines are errors in the console too. The last line is kept for the page to
// show when the game does not start (a refused option says why).
Module.printErr = function (text) {
  Module.tamblewickLastLine = text;
  if (/^error: /.test(text)) console.error(text); else console.log(text);
};
