// The game's own icons and sprite words, as the level scene's buttons and portraits use them.
#include "scenes/game_icons.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/render/icons.h"
#include "support/icon_checks.h"

namespace {

using Shape = engine::SpriteLook::Shape;

// Gives the position of `name` in the icon list, or the list's size when it is missing. That size
// is not a valid index, so a caller must compare it with the list before using it as an icon.
int IconIndex(const std::string& name) {
  const auto& names = engine::IconNames();
  return static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin());
}

TEST(GameIcons, TheHuntsWordsShowTheirIconsInTheirColours) {
  scenes::AddGameIcons();
  struct Case {
    const char* name;
    const char* icon;
    bool badge;
  };
  const Case cases[] = {
      {"button_attack", "claw", false},     {"button_attack_water", "claw", false},
      {"button_walk_land", "paw", false},   {"button_run", "bolt", false},
      {"button_swim", "wave", false},       {"button_creep", "eye", false},
      {"button_eat_action", "bite", false}, {"button_jump", "arrow", false},
      {"portrait_1", "dino", true},         {"avatar", "dino", true},
      {"player", "marker", false},          {"ad_emblem", "dino", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const engine::SpriteLook look = engine::LookOfSpriteName(c.name);
    ASSERT_EQ(look.shape, Shape::kIcon);
    EXPECT_EQ(look.icon, IconIndex(c.icon));
    EXPECT_EQ(look.badge, c.badge);
  }
  // A word without an icon falls back to a plain circle, so the kIcon results above come from the
  // table of words and not from a default.
  EXPECT_EQ(engine::LookOfSpriteName("enemy").shape, Shape::kCircle);
  // Actions bring their own colours; the bare icon stays white for the element's colour.
  EXPECT_NE(engine::LookOfSpriteName("button_attack").color, glm::vec4(1.0f));
  EXPECT_EQ(engine::LookOfSpriteName("claw").color, glm::vec4(1.0f));
}

TEST(GameIcons, EachHasAnInsideAndClearCornersAndAddingAgainChangesNothing) {
  scenes::AddGameIcons();
  // Another test in this process may have added the icons already, so the count is taken after one
  // call and compared after a second.
  const size_t count = engine::IconNames().size();
  scenes::AddGameIcons();
  EXPECT_EQ(engine::IconNames().size(), count);
  for (const char* name : {"claw", "paw", "bite", "dino"}) {
    SCOPED_TRACE(name);
    const int i = IconIndex(name);
    // IconIndex returns the list's size for a missing name; stopping here keeps that index from
    // reaching the tile check.
    ASSERT_LT(i, static_cast<int>(count));
    testing_support::ExpectIconFillsItsTile(i);
  }
}

}  // namespace
