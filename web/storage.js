// The data directory on IndexedDB. The game writes its saves as it does natively (a temporary
// file renamed over the old one); each rename into the directory is copied to IndexedDB right
// after, so a reload or a closed tab keeps them. A failed copy is logged and leaves the copy
// already in IndexedDB as it was (the transaction is dropped whole).
Module['cricketStorage'] = {
  ready: false,
  syncing: false,
  again: false,
  syncs: 0,
  failures: 0,
  // How long the last copy took, from the save to IndexedDB's commit.
  lastSyncMs: 0,

  // Mounts `dir`, reads what IndexedDB holds into it, then sets `ready`.
  mount: function (dir) {
    var storage = this;
    FS.mkdirTree(dir);
    FS.mount(IDBFS, {}, dir);
    FS.syncfs(true, function (err) {
      if (err) console.error('cricket: cannot read the saves from IndexedDB (' + err + '); starting without them');
      storage.watch(dir);
      storage.listen();
      storage.ready = true;
    });
  },

  watch: function (dir) {
    var storage = this;
    var rename = FS.rename;
    FS.rename = function (oldPath, newPath) {
      var result = rename.apply(FS, arguments);
      if (String(newPath).indexOf(dir) === 0) storage.schedule();
      return result;
    };
  },

  // Another tab's saves are read into this tab's files after each copy it makes, so a save here
  // merges with them (as the game's saves do with the file on disk) instead of writing over them.
  // Never while this tab has a copy of its own to make: that would drop its newest save.
  listen: function () {
    var storage = this;
    if (typeof BroadcastChannel === 'undefined') return;
    storage.channel = new BroadcastChannel('cricket-saves');
    storage.channel.onmessage = function () { storage.pull(); };
  },

  pull: function () {
    var storage = this;
    if (storage.syncing) {
      storage.pullAfter = true;
      return;
    }
    storage.syncing = true;
    FS.syncfs(true, function (err) {
      storage.syncing = false;
      if (err) console.error('cricket: cannot read another tab\'s saves from IndexedDB (' + err + ')');
      if (storage.again) {
        storage.again = false;
        storage.schedule();
      }
    });
  },

  // A save is copied at once, not after the frame that made it (which can take longer than a
  // phone gives a page it closes); a save during a copy makes one more copy after it.
  schedule: function () {
    var storage = this;
    if (storage.syncing) {
      storage.again = true;
      return;
    }
    storage.syncing = true;
    var begun = performance.now();
    FS.syncfs(false, function (err) {
      storage.syncing = false;
      storage.lastSyncMs = performance.now() - begun;
      if (err) {
        storage.failures++;
        console.error('cricket: saving to IndexedDB failed (' + err + '); the saves stored before are kept');
      } else {
        storage.syncs++;
        if (storage.channel) storage.channel.postMessage('saved');
      }
      if (storage.again) {
        storage.again = false;
        storage.schedule();
      } else if (storage.pullAfter) {
        storage.pullAfter = false;
        storage.pull();
      }
    });
  },

  // The page is going away: whatever the data directory holds now is copied.
  flush: function () {
    if (this.ready) this.schedule();
  }
};

addEventListener('pagehide', function () { Module['cricketStorage'].flush(); });
