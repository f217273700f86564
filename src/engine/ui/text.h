// A text label drawn with the embedded font.
#pragma once

#include <string>

#include "engine/ui/ui_element.h"

namespace engine {

class Text : public UiElement {
 public:
  // kStart is the left edge, kEnd the right edge.
  enum class Align { kStart, kCenter, kEnd };

  std::string text;
  float font_size = 32.0f;  // reference pixels
  Align align = Align::kCenter;
};

}  // namespace engine
