// What the action buttons do: the carcass table of the eat action, the binding of the on-screen
// buttons to PlayerButton's handlers by name, and the eating-choice publishers GetCharacter,
// GetCharacter1 and GetCharacter2.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "engine/core/behaviour.h"
#include "game/level/level_catalogue.h"

namespace engine {
class Scene;
}

namespace game {

class PlayerButton;

struct CarcassChoice {
  int index;  // the entry of PlayerCollision::EatAnimals shown and of Animals removed
  EatThen then;
  bool operator==(const CarcassChoice&) const = default;
};

// The carcass that the eat action takes in level `level_no` with the eating choice
// `getcharacter`, on land or in water; nothing for a choice the level does not offer (only 1
// or 2 in levels 3, 4, 6, 7, 8; 1 to 3 in level 9) or a level outside 0 to 9. In levels 0,
// 1, 2 and 5 the choice plays no part (any value); only level 5 depends on the water.
//
//   level  choice 1  choice 2  choice 3  then
//   0      0         0         0         won
//   1      1         1         1         won
//   2      2         2         2         won
//   3      3         4         -         EatingCarcass
//   4      5         6         -         EatingCarcass
//   5      4 in water, 7 on land         won
//   6      8         9         -         EatingCarcass
//   7      10        11        -         EatingCarcass
//   8      12        13        -         EatingCarcass
//   9      14        15        16        EatingCarcass1
std::optional<CarcassChoice> CarcassFor(int level_no, int getcharacter, bool in_water);

// Gives every hold button and push button of `scene` (hidden ones too) whose press, release or
// click is named after one of PlayerButton's handlers ("Start_Attack", "Stop_Attack", ...,
// "Start_Eating", "Stop_Eating", "Eating") the action of that handler on `button`. Bindings
// with other names are left alone. Returns how many operations were bound. Call it from a scene
// builder once the buttons exist; it does not need the scene to be loaded.
int BindActionButtons(const engine::Scene& scene, PlayerButton& button);

// The handler of `button` named `op`, or an empty function for a name that is not one.
std::function<void()> ActionButtonHandler(std::string_view op, PlayerButton& button);

// Publishes a scene-set eating choice: when it starts, stores `getcharacter` under the
// preference key "Eating". Nothing in the game reads that key back. GetCharacter,
// GetCharacter1 and GetCharacter2 are alike, so that several objects can each carry their own
// and a lookup by one class finds only that class.
class EatingChoice : public engine::Behaviour {
 public:
  int getcharacter = 0;
  // Does nothing (the eat action takes its choice from PlayerButton::getcharacter).
  void Eating_Character() {}

 protected:
  void OnStarted() override;
};

class GetCharacter final : public EatingChoice {};
class GetCharacter1 final : public EatingChoice {};
class GetCharacter2 final : public EatingChoice {};

// The preference key GetCharacter writes.
inline constexpr const char* kEatingKey = "Eating";

}  // namespace game
