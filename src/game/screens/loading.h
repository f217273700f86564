// The loading screen's controller ("Loading"): a fixed animation before the level scene. It
// waits 1 s, then in 100 ticks of 0.02 s grows the bar `Fill` by 0.01 and shows "1%" to
// "100%" in `text`, waits 1 s more and loads "MainScene": about 4 s at any frame rate, since the
// ticks keep to the clock (a long frame shows every tick due by then). The screen shows no ads.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {

class Loading : public engine::Behaviour {
 public:
  engine::Ref<engine::Image> Fill;  // the progress bar; its fill amount grows by 0.01 a tick
  engine::Ref<engine::Text> text;   // the percentage label

  static constexpr double kFirstWait = 1.0;
  static constexpr double kTickSeconds = 0.02;
  static constexpr int kTicks = 100;
  static constexpr double kLastWait = 1.0;

 protected:
  void OnStarted() override;

 private:
  engine::Routine LevelStart();
  engine::Routine LevelStartup();
};

}  // namespace game
