/*
 * Looks up a creature's model style, scale and capsule size by exact, case-sensitive species name
 * in a fixed table.
 */
#include "scenes/models/hunted_looks.h"

#include <array>

namespace scenes {

namespace {

std::array<HuntedLook, 9> MakeLooks() {
  // The numbers are model scale, capsule radius, capsule height; a new row needs the array's 9
  // raised too.
  return {{
      {"Anky", StyleOf(StyleId::kAnky), 1.6f, 1.1f, 2.2f},
      {"Comp", StyleOf(StyleId::kComp), 1.0f, 0.5f, 1.4f},
      {"Dime", StyleOf(StyleId::kDime), 1.5f, 1.0f, 2.0f},
      {"Dilo", StyleOf(StyleId::kDilo), 1.2f, 0.7f, 2.2f},
      {"Raptor", StyleOf(StyleId::kRaptor), 1.0f, 0.6f, 2.0f},
      {"Ptera", StyleOf(StyleId::kPtera), 1.2f, 0.6f, 1.8f},
      {"Ovi", StyleOf(StyleId::kOvi), 1.0f, 0.6f, 2.0f},
      {"Tric", StyleOf(StyleId::kTric), 1.7f, 1.1f, 2.4f},
      {"Steg", StyleOf(StyleId::kSteg), 1.5f, 1.0f, 2.2f},
  }};
}

}  // namespace

const HuntedLook* HuntedLookOf(std::string_view species) {
  // Built once, on the first call, so returned pointers stay valid until program exit.
  static const auto looks = MakeLooks();
  for (const HuntedLook& look : looks) {
    if (look.species == species) return &look;
  }
  return nullptr;
}

}  // namespace scenes
