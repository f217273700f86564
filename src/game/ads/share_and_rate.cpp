/*
 * Builds the share text, passes it to the platform's share sheet through a class bridge, and opens
 * build-configured links. ShareText joins the prefix to ShareLinkAndTitle, and its result suits
 * the text argument of ShareThroughBridge. OpenOutsideLink gets its address from LinkUrl; nothing
 * here keeps state between calls.
 */
#include "game/ads/share_and_rate.h"

#include "build_settings.h"
#include "engine/core/engine.h"
#include "engine/platform/platform.h"
#include "engine/platform/share_bridge.h"
#include "game/game_identity.h"

namespace game {

// A link of "abc" gives "abc Scarnfold."; the blank keeps the title from running into the address.
std::string ShareLinkAndTitle(const std::string& web_link) {
  return web_link + " " + kGameTitle + ".";
}

std::string ShareText() {
  return std::string(kSharePrefix) + ShareLinkAndTitle(build_settings::kStoreWebUrl);
}

void ShareThroughBridge(engine::ShareBridge& bridge, const std::string& text) {
  engine::BridgeClass intent_class = bridge.FindClass(engine::ShareBridge::kIntentClass);
  engine::BridgeClass player_class = bridge.FindClass(GameIdentity().share_class);
  const engine::BridgeValue intent = intent_class.New();
  // The action, text and type must be on the intent before createChooser wraps it below.
  intent.Call("setAction", {intent_class.GetStatic("ACTION_SEND")});
  intent.Call("putExtra", {intent_class.GetStatic("EXTRA_TEXT"), text});
  intent.Call("setType", {"text/plain"});
  const engine::BridgeValue activity = player_class.GetStatic("currentActivity");
  const engine::BridgeValue chooser =
      intent_class.CallStatic("createChooser", {intent, kShareChooserTitle});
  activity.Call("startActivity", {chooser});
}

const char* LinkUrl(OutsideLink link) {
  switch (link) {
    case OutsideLink::kStorePage:
      return build_settings::kStoreUrl;
    case OutsideLink::kMoreGames:
      return build_settings::kMoreGamesUrl;
    case OutsideLink::kFacebook:
      return build_settings::kFacebookUrl;
    case OutsideLink::kYoutube:
      return build_settings::kYoutubeUrl;
    case OutsideLink::kTwitter:
      return build_settings::kTwitterUrl;
  }
  // Reached only by a value outside the enumerators, which falls back to the store page.
  return build_settings::kStoreUrl;
}

void OpenOutsideLink(engine::Engine& engine, OutsideLink link) {
  // Checked before engine.platform() is used, so a missing service ends the call quietly.
  if (engine.services().platform == nullptr) return;
  engine.platform().OpenLink(LinkUrl(link));
}

}  // namespace game
