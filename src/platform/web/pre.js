// The page's side of the game, run before it starts.
//
// - The stored settings live in /data (the game's --data-dir), an IndexedDB folder: filled
//   from IndexedDB before the game starts, written back in the frame in which a file in it
//   changed (each Save commits to the store's files), and when the page is hidden.
// - Sound starts on the first touch, click or key (browsers keep it suspended until then) and
//   stops while the page is hidden.
// - window.tractorbeam shows the game's state to scripts (tests): frames drawn, running and
//   best score, the time scale (0 while paused), when the first frame came.
var tractorbeam = { frames: 0, timeScale: 1, score: -1, best: -1, firstFrameMs: -1, stopped: false,
                    storageReady: false, storageBusy: false, storageSyncs: 0, storageError: '' };
window.tractorbeam = tractorbeam;

var TB_DATA = '/data';
Module.arguments = (Module.arguments || []).concat(['--data-dir', TB_DATA]);

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir(TB_DATA);
  FS.mount(IDBFS, {}, TB_DATA);
  addRunDependency('tb-storage');
  FS.syncfs(true, function (err) {
    if (err) tbStorageFailed('cannot be read back', err);
    tractorbeam.storageReady = true;
    removeRunDependency('tb-storage');
  });
});

var tbStorage = { stamps: '', busy: false, again: false };

// Without IndexedDB (some private windows) the game runs on, its settings lost at the reload.
function tbStorageFailed(what, err) {
  tractorbeam.storageError = String(err);
  console.warn('Tractor Beam: the stored settings ' + what + ' (IndexedDB: ' + err + ')');
}

function tbStorageStamps() {
  var parts = [];
  FS.readdir(TB_DATA).forEach(function (name) {
    if (name === '.' || name === '..') return;
    var stat = FS.stat(TB_DATA + '/' + name);
    parts.push(name + ':' + stat.size + ':' + stat.mtime.getTime());
  });
  return parts.join(',');
}

function tbPersist() {
  if (tbStorage.busy) { tbStorage.again = true; return; }
  tbStorage.busy = tractorbeam.storageBusy = true;
  FS.syncfs(false, function (err) {
    tbStorage.busy = tractorbeam.storageBusy = tbStorage.again;
    if (err) tbStorageFailed('cannot be kept', err);
    else tractorbeam.storageSyncs++;
    if (tbStorage.again) { tbStorage.again = false; tbPersist(); }
  });
}

function tbPersistIfChanged() {
  var stamps = tbStorageStamps();
  if (stamps === tbStorage.stamps) return;
  tbStorage.stamps = stamps;
  tbPersist();
}

Module.tbAfterFrame = function (frames, timeScale, score, best) {
  if (tractorbeam.frames === 0) {
    tractorbeam.firstFrameMs = performance.now();
    var status = document.getElementById('status');
    if (status && !status.classList.contains('error')) status.remove();
  }
  tractorbeam.frames = frames;
  tractorbeam.timeScale = timeScale;
  if (score !== tractorbeam.score || best !== tractorbeam.best) {
    tractorbeam.score = score;
    tractorbeam.best = best;
    document.title = score >= 0 ? 'Tractor Beam \u2014 ' + score : 'Tractor Beam';
  }
  tbPersistIfChanged();
};

// The game was quit (Escape or the back key twice): the page says how to play again.
Module.tbStopped = function () {
  tractorbeam.stopped = true;
  tbPersistIfChanged();
  var status = document.createElement('div');
  status.id = 'status';
  status.textContent = 'Reload the page to play again.';
  document.body.appendChild(status);
};

function tbAudioContexts() {
  var found = [];
  if (typeof AL !== 'undefined' && AL.contexts) {
    for (var id in AL.contexts) {
      var context = AL.contexts[id];
      if (context && context.audioCtx) found.push(context.audioCtx);
    }
  }
  return found;
}

function tbResumeSound() {
  if (document.hidden) return;
  tbAudioContexts().forEach(function (audio) {
    if (audio.state === 'suspended') audio.resume();
  });
}

['touchstart', 'touchend', 'mousedown', 'keydown'].forEach(function (type) {
  window.addEventListener(type, tbResumeSound, { capture: true, passive: true });
});

document.addEventListener('visibilitychange', function () {
  if (document.hidden) {
    tbAudioContexts().forEach(function (audio) { audio.suspend(); });
    // Animation frames stop while hidden: one frame now lets the game see the pause, and the
    // stored settings are saved, as the page may be closed next.
    setTimeout(function () {
      if (!tractorbeam.stopped && Module._tb_web_page_hidden) Module._tb_web_page_hidden();
      tbPersistIfChanged();
    }, 0);
  } else {
    tbResumeSound();
  }
});
