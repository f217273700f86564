// Checks shared by the engine's and the game's icon tests.
#pragma once

#include <gtest/gtest.h>

#include <glm/vec2.hpp>

#include "engine/render/icons.h"

namespace testing_support {

// An icon reads as a shape on its tile: between a 25th and four fifths of the tile is inside,
// and the tile's corners are clear.
inline void ExpectIconFillsItsTile(int icon) {
  int inside = 0;
  const int n = 40;
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const glm::vec2 p(-1.0f + 2.0f * (x + 0.5f) / n, -1.0f + 2.0f * (y + 0.5f) / n);
      inside += engine::IconDistance(icon, p) < 0.0f ? 1 : 0;
    }
  }
  EXPECT_GT(inside, n * n / 25);
  EXPECT_LT(inside, n * n * 4 / 5);
  for (glm::vec2 corner :
       {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(-1, 1), glm::vec2(1, 1)}) {
    EXPECT_GT(engine::IconDistance(icon, corner * 0.99f), 0.0f);
  }
}

}  // namespace testing_support
