/*
 * Holds the game's names and ad lines in one constant record that callers share by reference.
 */
#include "game/game_identity.h"

namespace game {

const engine::Identity& GameIdentity() {
  // Static because the function returns a reference: a plain local would leave it dangling.
  static const engine::Identity identity{
      .name = "Scarnfold",
      .folder = "scarnfold",
      .env_prefix = "SCARNFOLD_",
      .error_prefix = "scarnfold",
      .share_class = "org.scarnfold.engine.GamePlayer",
      .banner_text = "Scarnfold: hunt them all!",
      .interstitial_text = "Hunt bigger prey in the next level",
  };
  return identity;
}

}  // namespace game
