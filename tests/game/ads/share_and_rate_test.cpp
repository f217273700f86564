// Sharing and the outside links: the share text, the share through the platform bridge as a
// phone does it, and the addresses each link opens.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "build_settings.h"
#include "engine/core/engine.h"
#include "engine/core/identity.h"
#include "engine/platform/platform.h"
#include "engine/platform/share_bridge.h"
#include "game/ads/share_and_rate.h"
#include "game/game_identity.h"
#include "support/json_value.h"
#include "support/temp_dir.h"

namespace {

// Keeps each share as a (text, title) pair in call order, so a test can check how many shares
// arrived as well as what they said.
class RecordingSheet : public engine::ShareSheet {
 public:
  void Share(const std::string& text, const std::string& title) override {
    shares.emplace_back(text, title);
  }
  std::vector<std::pair<std::string, std::string>> shares;
};

TEST(ShareText, PrefixThenTheStorePageWebAddressThenTheTitle) {
  const std::string text = game::ShareText();
  const std::string prefix = "Let me recommend you this application ";
  // Searching backwards from position 0 can match only at the very start, so this is a starts-with
  // check. It is fatal because the next check indexes the text just past the prefix.
  ASSERT_EQ(text.rfind(prefix, 0), 0u);
  EXPECT_NE(text[prefix.size()], ' ');  // one blank after the prefix, no more
  EXPECT_EQ(text, prefix + build_settings::kStoreWebUrl + " Scarnfold.");
  EXPECT_EQ(game::ShareLinkAndTitle("https://example.org/x"), "https://example.org/x Scarnfold.");
}

TEST(ShareThroughBridge, ReachesTheShareSheetOnceWithTheChooserTitle) {
  engine::SetIdentity(game::GameIdentity());  // the bridge knows the game's class, as in the app
  RecordingSheet sheet;
  engine::ShareBridge bridge(sheet);
  game::ShareThroughBridge(bridge, "hello there");
  // Fatal, since the lines below read the first element and would run off an empty vector.
  ASSERT_EQ(sheet.shares.size(), 1u);
  EXPECT_EQ(sheet.shares[0].first, "hello there");
  EXPECT_EQ(sheet.shares[0].second, "Share");
}

TEST(ShareThroughBridge, ThePlatformTracesTheShare) {
  engine::SetIdentity(game::GameIdentity());
  // Declared before the engine, so it is destroyed after it and the directory outlives the trace
  // written inside it.
  testing_support::TempDir dir;
  const std::string path = (dir.path() / "trace.jsonl").string();
  engine::Engine e;
  std::string error;
  ASSERT_TRUE(e.trace().Open(path, &error)) << error;
  engine::Platform platform(e, dir.path(), false);
  game::ShareThroughBridge(platform.bridge(), game::ShareText());
  // The engine still has the trace open here, so the share's line must already have reached the
  // file when the share call returns.
  std::ifstream in(path);
  std::string line;
  std::vector<testing_support::JsonValue> shares;
  while (std::getline(in, line)) {
    auto v = testing_support::ParseJson(line);
    // Other events, and lines that do not parse, are passed over; a lost or doubled share still
    // shows up in the count below.
    if (v && (*v)["ev"].str() == "share") shares.push_back(*v);
  }
  ASSERT_EQ(shares.size(), 1u);
  EXPECT_EQ(shares[0]["text"].str(), game::ShareText());
  EXPECT_EQ(shares[0]["title"].str(), "Share");
}

// The order of the table matters: the links are opened in this order, and the nth line of the
// trace is compared with the nth entry.
TEST(OutsideLinks, EachOpensItsBuildSetting) {
  const std::pair<game::OutsideLink, const char*> cases[] = {
      {game::OutsideLink::kStorePage, build_settings::kStoreUrl},
      {game::OutsideLink::kMoreGames, build_settings::kMoreGamesUrl},
      {game::OutsideLink::kFacebook, build_settings::kFacebookUrl},
      {game::OutsideLink::kYoutube, build_settings::kYoutubeUrl},
      {game::OutsideLink::kTwitter, build_settings::kTwitterUrl},
  };
  testing_support::TempDir dir;
  const std::string path = (dir.path() / "trace.jsonl").string();
  engine::Engine e;
  std::string error;
  ASSERT_TRUE(e.trace().Open(path, &error)) << error;
  engine::Platform platform(e, dir.path(), false);
  // The link call is given only the engine, so it has to find the platform through the services.
  e.services().platform = &platform;
  for (const auto& [link, url] : cases) {
    EXPECT_STREQ(game::LinkUrl(link), url);
    game::OpenOutsideLink(e, link);
  }
  std::ifstream in(path);
  std::string line;
  size_t n = 0;
  while (std::getline(in, line)) {
    auto v = testing_support::ParseJson(line);
    ASSERT_TRUE(v.has_value());
    // Checked before indexing, so a sixth event fails here instead of reading past the five cases.
    ASSERT_LT(n, std::size(cases));
    EXPECT_EQ((*v)["ev"].str(), "url");
    EXPECT_EQ((*v)["url"].str(), cases[n].second);
    ++n;
  }
  // The loop cannot notice missing lines; four events for five links would fail only here.
  EXPECT_EQ(n, std::size(cases));
}

TEST(OutsideLinks, WithNoPlatformNothingIsOpened) {
  testing_support::TempDir dir;
  const std::string path = (dir.path() / "trace.jsonl").string();
  engine::Engine e;
  std::string error;
  ASSERT_TRUE(e.trace().Open(path, &error)) << error;
  ASSERT_EQ(e.services().platform, nullptr);
  game::OpenOutsideLink(e, game::OutsideLink::kTwitter);
  std::ifstream in(path);
  std::string line;
  // An empty trace passes: other events may appear, but none may be a url.
  while (std::getline(in, line)) {
    auto v = testing_support::ParseJson(line);
    ASSERT_TRUE(v.has_value()) << line;
    EXPECT_NE((*v)["ev"].str(), "url") << line;
  }
}

}  // namespace
