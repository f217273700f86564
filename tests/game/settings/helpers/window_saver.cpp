// A program the kill tests of window saves stop with SIGKILL at random moments. It saves the
// window's size and place as the game does when the player moves or resizes it, each time all
// four at once, from one counter n, and prints "saved n" once the save has returned:
//   width 640 + n, height 400 + n, x n, y 2n (n counting on from what the store holds).
//   window_saver FOLDER
#include <cstdio>

#include "engine/prefs/preference_store.h"
#include "game/settings/game_settings.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  auto store = engine::PreferenceStore::Open(argv[1], nullptr);
  if (!store->persistent()) return 3;
  for (int n = store->GetInt(game::kWindowXKey) + 1;; ++n) {
    game::GameSettings settings = game::GameSettings::Load(*store);
    settings.window_size = glm::ivec2(640 + n % 4000, 400 + n % 4000);
    settings.window_position = glm::ivec2(n % 4000, 2 * (n % 4000));
    settings.Save(*store);
    std::printf("saved %d\n", n % 4000);
    std::fflush(stdout);
  }
}
