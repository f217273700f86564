/*
 * Registers nine static class fields by address, not by value, so the engine's list points at the
 * fields themselves. They have static storage, so the pointers stay valid until the program ends.
 * A field missing here is simply absent from that list.
 */
#include "game/game_statics.h"

#include "engine/core/static_fields.h"
#include "game/level/game_manager.h"
#include "game/screens/in_app_purchase.h"
#include "game/screens/level_selection.h"
#include "game/screens/mainmenu.h"
#include "game/screens/splash_screen.h"

namespace game {

void RegisterGameStatics(engine::StaticFields& statics) {
  statics.Register("InAppurchase.count", &InAppurchase::count);
  statics.Register("InAppurchase.b", &InAppurchase::b);
  statics.Register("GameManager.skip", &GameManager::skip);
  statics.Register("GameManager.cam", &GameManager::cam);
  statics.Register("GameManager.d", &GameManager::d);
  statics.Register("LevelSelection.levelcount", &LevelSelection::levelcount);
  statics.Register("LevelSelection.c", &LevelSelection::c);
  statics.Register("Mainmenu.a", &Mainmenu::a);
  statics.Register("SplashScreen.a", &SplashScreen::a);
}

}  // namespace game
