/*
 * Turns one pose cell into boolean writes on an animator.
 */
#include "game/creatures/pose_sets.h"

#include <string>

#include "engine/anim/animator.h"

namespace game {

void WritePose(engine::Animator& animator, const PoseCell& cell) {
  animator.SetBool(std::string(cell.on), true);
  // Slots from off_count onward hold empty names, not parameters.
  for (int i = 0; i < cell.off_count; ++i) {
    animator.SetBool(std::string(cell.off[static_cast<size_t>(i)]), false);
  }
}

}  // namespace game
