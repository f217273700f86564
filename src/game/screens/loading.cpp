#include "game/screens/loading.h"

#include <string>

#include "engine/core/engine.h"

namespace game {

void Loading::OnStarted() {
  StartRoutine(LevelStart());
}

engine::Routine Loading::LevelStart() {
  co_await engine::Wait(kFirstWait);
  // Each tick sets start + 0.01 i rather than adding 0.01 to the last value: a hundred float
  // additions of 0.01 fall short of 1, and the full bar must read full.
  const double start = Fill != nullptr ? Fill->fill_amount() : 0.0;
  int i = 1;
  do {
    co_await engine::Wait(kTickSeconds);
    if (Fill != nullptr) Fill->set_fill_amount(static_cast<float>(start + 0.01 * i));
    if (text != nullptr) text->text = std::to_string(i) + "%";
    i = i + 1;
  } while (i <= kTicks);
  StartRoutine(LevelStartup());
}

engine::Routine Loading::LevelStartup() {
  co_await engine::Wait(kLastWait);
  engine().RequestLoad("MainScene");
}

}  // namespace game
