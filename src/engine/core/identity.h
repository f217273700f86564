// Who the engine runs: the words of the game that the platform layer shows or uses (the window's
// title, the folders it keeps its files in, the prefix of its error lines, the class a phone's
// share bridge knows it by, the lines of its house ads). The engine has none of its own: the
// game's app gives them once at start, before anything is opened or written, and every part of
// the engine reads them from here. Until then the neutral values below stand.
#pragma once

#include <string>

namespace engine {

struct Identity {
  std::string name = "Game";          // the window's title and the house ads' brand
  std::string folder = "game";        // $XDG_DATA_HOME/<folder>, $XDG_CACHE_HOME/<folder>
  std::string env_prefix = "GAME_";   // <env_prefix>NO_CACHE turns the cache off
  std::string error_prefix = "game";  // standard error lines read "<error_prefix>: ..."
  std::string share_class = "org.example.engine.GamePlayer";  // the share bridge's player class
  std::string banner_text = "Game";                           // the house banner's line
  std::string interstitial_text;  // the house interstitial's line under the name
};

// The identity in force.
const Identity& CurrentIdentity();

// Sets the identity for the rest of the process (call once, first thing in main).
void SetIdentity(Identity identity);

}  // namespace engine
