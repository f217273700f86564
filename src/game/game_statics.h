// The static fields of the game's classes that outlive scenes, listed with the engine under
// their "Class.field" names so that the trace's dump shows them:
//   InAppurchase.count, InAppurchase.b, GameManager.skip, GameManager.cam, GameManager.d,
//   LevelSelection.levelcount, LevelSelection.c, Mainmenu.a, SplashScreen.a
// Every one starts at 0 when the app starts and is never saved.
#pragma once

namespace engine {
class StaticFields;
}

namespace game {

void RegisterGameStatics(engine::StaticFields& statics);

}  // namespace game
