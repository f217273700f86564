// The frame loops: headless (fixed frame duration, as fast as the CPU allows) and windowed
// (a real window, or --offscreen: the same frames rendered with no window). Both run the
// script, if any, and stop at --seconds, at `quit` or when the window closes.
#pragma once

#include <functional>

namespace app {

class GameRuntime;

// Return the process exit status.
int RunHeadless(GameRuntime& runtime);
int RunWindowed(GameRuntime& runtime);

// Reads the --script file (or standard input) and runs it with `run_frame`; without a script,
// runs frames until `run_frame` says stop. After a script, the windowed game keeps running.
int RunScriptOrLoop(GameRuntime& runtime, const std::function<bool()>& run_frame,
                    bool keep_running_after_script);

}  // namespace app
