// A text label drawn with the embedded font.
#pragma once

#include <string>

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
};

}  // namespace engine
