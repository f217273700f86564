#include "game/screens/loading.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "game/screens/scene_names.h"

namespace game {

void Loading::OnStarted() {
  StartRoutine(LevelStart());
}

engine::Routine Loading::LevelStart() {
  co_await engine::Wait(kFirstWait);
  // Each tick sets start + 0.01 i rather than adding 0.01 to the last value: a hundred float
  // additions of 0.01 fall short of 1, and the full bar must read full.
  //
  // The ticks keep to the clock: a wait lasts at least one frame, so at 60 frames a second
  // each 0.02 s wait would take two frames (and the bar 3.3 s instead of 2). A tick is due
  // every 0.02 s from here; every frame shows the ticks due by then (a long frame shows them
  // all at once).
  const double start = Fill ? Fill->fill_amount() : 0.0;
  const engine::Clock& clock = engine().clock();
  const double began = clock.scaled_time();
  int i = 1;
  do {
    co_await engine::NextFrame{};
    const double elapsed = clock.scaled_time() - began;
    const int due = std::min(kTicks, static_cast<int>(std::floor(elapsed / kTickSeconds + 1e-6)));
    while (i <= due) {
      if (Fill) Fill->set_fill_amount(static_cast<float>(start + 0.01 * i));
      if (text) text->text = std::to_string(i) + "%";
      i = i + 1;
    }
  } while (i <= kTicks);
  StartRoutine(LevelStartup());
}

engine::Routine Loading::LevelStartup() {
  co_await engine::Wait(kLastWait);
  engine().RequestLoad(kLevelScene);
}

}  // namespace game
