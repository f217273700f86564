// A text label drawn with the embedded font.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/ui_element.h"

namespace engine {

class Text : public UiElement {
 public:
  // kStart is the left edge, kEnd the right edge.
  enum class Align { kStart, kCenter, kEnd };

  // The body font for text, the display face for titles (see UiAtlas::Face).
  enum class Face { kBody, kDisplay };

  std::string text;
  float font_size = 32.0f;  // reference pixels
  Align align = Align::kCenter;
  Face face = Face::kBody;

  // Counting up (drawing only: `text` keeps its words): from `count_from_time` (the engine's
  // unscaled seconds) for `count_seconds`, each run of digits in the text is drawn rising from
  // the matching `count_from` value (0 past the list's end) to its own, and a burst of
  // `burst_sprite` (when set) flies out from the text as it counts.
  std::vector<long long> count_from;
  double count_from_time = -1.0;
  float count_seconds = 0.0f;
  std::string burst_sprite;
};

}  // namespace engine
