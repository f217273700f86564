// The page's side of the game (put in front of scarnfold.js by the linker): where the game
// draws, its command line from the address, its data folder on IndexedDB, and the small
// interface a test drives it through:
//
//   await window.scarnfold.started      the first frame has run (at firstFrameMs after the
//                                       navigation began)
//   window.scarnfold.send('click StartOk')   one script line (see the README's script commands)
//   window.scarnfold.trace()            the trace so far, JSON lines (with ?trace=1)
//   window.scarnfold.audioState()       the sound's AudioContext state ('running' once touched)
//   window.scarnfold.where('click StartOk')  where a control is on the page, for a real touch
//   window.scarnfold.notice()           the notice shown over the game now ('' when none)
//   window.scarnfold.inLevel()          true while a level is up
//
// The address takes the game's options as ?arg=--scene&arg=MainScene (each arg one word).
var Module = typeof Module !== 'undefined' ? Module : {};
(function () {
  var params = new URLSearchParams(window.location.search);
  var args = params.getAll('arg');
  // The trace goes to a file in memory that the test interface reads.
  var tracePath = '/trace.jsonl';
  if (params.get('trace') === '1') args.push('--trace', tracePath);
  Module['arguments'] = args;
  Module['canvas'] = document.getElementById('canvas');
  Module['print'] = function (text) { console.log(text); };
  Module['printErr'] = function (text) { console.warn(text); };

  // The data and cache folders live on IndexedDB: read in before the game starts, written
  // back after every write of the store (Module.syncStore, called by the game), one write-back
  // at a time; a write during one is taken up by the next.
  var dataRoot = '/data';
  var syncing = false;
  var again = false;
  var onSynced = [];
  Module['syncStore'] = function () {
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, function (error) {
      if (error) console.warn('scarnfold: could not save to IndexedDB: ' + error);
      syncing = false;
      if (again) {
        again = false;
        Module['syncStore']();
        return;
      }
      var waiting = onSynced;
      onSynced = [];
      waiting.forEach(function (f) { f(); });
    });
  };
  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function () {
    ENV['XDG_DATA_HOME'] = dataRoot + '/share';
    ENV['XDG_CACHE_HOME'] = dataRoot + '/cache';
    // The disk cache's entries belong to this build of the game (a hash of its wasm).
    ENV['SCARNFOLD_BUILD_ID'] = Module['buildId'] || 'unknown';
    FS.mkdir(dataRoot);
    FS.mount(IDBFS, {}, dataRoot);
    addRunDependency('scarnfold-idbfs');
    FS.syncfs(true, function (error) {
      if (error) console.warn('scarnfold: could not read IndexedDB: ' + error);
      removeRunDependency('scarnfold-idbfs');
    });
  });

  var started;
  var startedPromise = new Promise(function (resolve) { started = resolve; });
  Module['onGameStarted'] = function () {
    // The game's frames run in animation frames from now on, each before this page's own
    // callback: at the first of these callbacks the first frame has been drawn.
    requestAnimationFrame(function () {
      window.scarnfold.firstFrameMs = performance.now();
      requestAnimationFrame(function () { started(); });
    });
  };
  window.scarnfold = {
    started: startedPromise,
    send: function (line) { return Module.ccall('scarnfold_send', 'number', ['string'], [line]); },
    trace: function () {
      try {
        return FS.readFile(tracePath, { encoding: 'utf8' });
      } catch (e) {
        return '';
      }
    },
    // Where a control is, in CSS pixels ("X Y", or ""): see scarnfold_where in the game.
    where: function (what) { return Module.ccall('scarnfold_where', 'string', ['string'], [what]); },
    inLevel: function () { return Module.ccall('scarnfold_in_level', 'number', [], []) === 1; },
    notice: function () { return Module.ccall('scarnfold_notice', 'string', [], []); },
    audioState: function () {
      var sdl = Module['SDL2'];
      return sdl && sdl.audioContext ? sdl.audioContext.state : 'none';
    },
    // Resolves once everything written so far is on IndexedDB.
    synced: function () {
      return new Promise(function (resolve) {
        if (!syncing) resolve();
        else onSynced.push(resolve);
      });
    },
  };
})();
