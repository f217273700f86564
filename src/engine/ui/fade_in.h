// Fades its object's interface in each time the object comes on (a panel opening, a dialog):
// the elements start at `from` of their opacity and reach all of it after `seconds`. Drawing
// only: the elements can be pressed from the first frame.
#pragma once

#include "engine/core/behaviour.h"

namespace engine {

class FadeIn : public Behaviour {
 public:
  float seconds = 0.22f;
  float from = 0.35f;  // above the opacity under which the pointer passes through

  // The share of the elements' opacity now.
  float alpha() const;

 protected:
  void OnEnabled() override;

 private:
  double shown_at_ = -1.0;
};

}  // namespace engine
