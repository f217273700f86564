// The game in a browser page (the WebAssembly build): the windowed game run one frame per
// animation frame, with a script runner that takes one step per frame, fed a line at a time
// by the page's script (window.scarnfold.send in web/page/pre.js).
#pragma once

#include "app/command_line.h"

namespace app {

// True when this program runs in a browser page (not under node).
bool InPage();
// Starts the game in the page and returns at once; the browser then calls it every frame.
// The exit status of a game that cannot start.
int RunInPage(Options options);

}  // namespace app
