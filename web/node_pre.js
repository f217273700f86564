// The node build's start: the game sees the process's environment as the native game does
// (data and cache folders, SDL and Scarnfold settings), and its build id, for the disk cache,
// is a hash of its own wasm.
// Node 20's fetch cannot load a file path: without it the wasm is read from the disk.
if (typeof fetch === 'function') delete globalThis.fetch;
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  Object.keys(process.env).forEach(function (key) { ENV[key] = process.env[key]; });
  var wasm = require('path').join(__dirname, 'scarnfold-node.wasm');
  var hash = require('crypto').createHash('sha256');
  hash.update(require('fs').readFileSync(wasm));
  ENV['SCARNFOLD_BUILD_ID'] = hash.digest('hex').slice(0, 16);
});
