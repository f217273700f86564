// An image with a sprite, a colour and a fill amount that is always kept within [0, 1].
#pragma once

#include <optional>

#include "engine/ui/ui_element.h"

namespace engine {

class Image : public UiElement {
 public:
  enum class Fill { kNone, kHorizontal, kVertical, kRadial };

  Sprite sprite;
  Fill fill_method = Fill::kNone;  // kNone draws the whole sprite whatever the amount
  // When set, the image shades smoothly from `color` along its bottom edge to this colour along
  // its top (a painted sky), whatever the screen's height.
  std::optional<Color> top_color;

  float fill_amount() const { return fill_amount_; }
  // Clamped: a value below 0 stores 0, above 1 stores 1 (NaN stores 0).
  void set_fill_amount(float amount) {
    fill_amount_ = amount > 0.0f ? (amount < 1.0f ? amount : 1.0f) : 0.0f;
  }
  bool filled() const { return fill_method != Fill::kNone; }
  // An image that can be seen takes the pointer; a fully transparent one lets it through,
  // unless it is there to catch it (the unseen margin round a panel).
  bool catches_pointer = false;
  bool BlocksPointer() const override { return catches_pointer || color.w > 0.01f; }

 private:
  float fill_amount_ = 1.0f;
};

}  // namespace engine
