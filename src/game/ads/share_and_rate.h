// The game's outward actions: sharing a recommendation through the phone's share sheet, and
// the outside links (the store page to rate the game, the maker's other games, the social
// pages). The links and the store page's web address are build settings.
//
// The share text is "Let me recommend you this application " followed by the store page's
// web address and " Scarnfold.", shown under the share sheet title "Share".
#pragma once

#include <string>

namespace engine {
class Engine;
class ShareBridge;
}  // namespace engine

namespace game {

inline constexpr const char* kSharePrefix = "Let me recommend you this application ";
inline constexpr const char* kGameTitle = "Scarnfold";
inline constexpr const char* kShareChooserTitle = "Share";

// The piece after the prefix: `web_link`, one blank, the title and a full stop.
std::string ShareLinkAndTitle(const std::string& web_link);
// The whole share text for the store page's web address of this build.
std::string ShareText();

// Asks for the share sheet with `text` the way a phone does it: an empty
// "android.content.Intent" gets the action ACTION_SEND, the text as EXTRA_TEXT and the type
// "text/plain"; the running activity (the player class's static "currentActivity") starts the
// chooser made by the intent class's static "createChooser" with the title "Share". A step the
// platform cannot take leaves the rest undone; nothing is reported back.
void ShareThroughBridge(engine::ShareBridge& bridge, const std::string& text);

// The outside links.
enum class OutsideLink {
  kStorePage,  // rate the game
  kMoreGames,  // the maker's developer page in the store
  kFacebook,
  kYoutube,
  kTwitter,
};

// The address of `link` in this build.
const char* LinkUrl(OutsideLink link);
// Hands the link to the system (browser or store app). Does nothing when the engine has no
// platform service (some tests).
void OpenOutsideLink(engine::Engine& engine, OutsideLink link);

}  // namespace game
