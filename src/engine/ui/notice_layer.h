// The share notice ("Copied to the clipboard"): a short text over everything, drawn along the
// bottom of the screen. It never takes input.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "engine/ui/interface_layer.h"

namespace engine {

class NoticeLayer : public InterfaceLayer {
 public:
  // `text` gives the notice shown now (empty when none is up).
  explicit NoticeLayer(std::function<std::string()> text) : text_(std::move(text)) {}

  void LayOut(glm::ivec2 screen) override {
    screen_ = screen;
    notice_ = text_ ? text_() : std::string();
  }
  Hit HitTest(glm::vec2 /*point*/) const override { return {}; }

  const std::string& notice() const { return notice_; }
  glm::ivec2 screen() const { return screen_; }

 private:
  std::function<std::string()> text_;
  std::string notice_;
  glm::ivec2 screen_{0};
};

}  // namespace engine
