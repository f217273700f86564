/*
 * Drives the share bridge through the by-name class lookups, static fields and method calls that
 * make up a share, and records what arrives at the share sheet. The bridge writes to the sheet it
 * is constructed with, so each test makes the sheet first. RunShare performs the whole sequence
 * from a ShareCalls description, and a test breaks one step by changing one field. A bad name or
 * argument is expected to yield no share rather than an exception or a crash.
 */
#include "engine/platform/share_bridge.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using engine::BridgeClass;
using engine::BridgeValue;
using engine::ShareBridge;

class RecordingSheet : public engine::ShareSheet {
 public:
  // Keeps text and title as one pair per call, so the vector's size is the number of shares that
  // got through.
  void Share(const std::string& text, const std::string& title) override {
    shares.emplace_back(text, title);
  }
  std::vector<std::pair<std::string, std::string>> shares;
};

// The calls the main menu's share makes, in its order, with hooks to break one step.
struct ShareCalls {
  std::string intent_class = ShareBridge::kIntentClass;
  std::string action_field = "ACTION_SEND";
  std::string extra_field = "EXTRA_TEXT";
  std::string put_extra = "putExtra";
  bool set_action = true;
  // When false, the bare intent is started directly; the share still arrives, but with an empty
  // title.
  bool use_chooser = true;
  bool start_with_string = false;
};

// No result is checked between steps. After a failed lookup the later calls still run on whatever
// came back, so the outcome shows only at the sheet.
void RunShare(ShareBridge& bridge, const ShareCalls& calls, const std::string& text) {
  BridgeClass intent_class = bridge.FindClass(calls.intent_class);
  BridgeClass player_class = bridge.FindClass(ShareBridge::PlayerClass());
  BridgeValue intent = intent_class.New();
  if (calls.set_action) intent.Call("setAction", {intent_class.GetStatic(calls.action_field)});
  intent.Call(calls.put_extra, {intent_class.GetStatic(calls.extra_field), text});
  intent.Call("setType", {"text/plain"});
  BridgeValue activity = player_class.GetStatic("currentActivity");
  // The second argument, "Share", is what the sheet later receives as the title.
  BridgeValue chooser =
      calls.use_chooser ? intent_class.CallStatic("createChooser", {intent, "Share"}) : intent;
  activity.Call("startActivity", {calls.start_with_string ? BridgeValue("chooser") : chooser});
}

TEST(ShareBridge, TheMenuShareReachesTheSheetWithItsTitle) {
  RecordingSheet sheet;
  ShareBridge bridge(sheet);
  const std::string text =
      "Let me recommend you this application https://play.example/app Scarnfold.";
  RunShare(bridge, ShareCalls{}, text);
  ASSERT_EQ(sheet.shares.size(), 1u);
  EXPECT_EQ(sheet.shares[0].first, text);
  EXPECT_EQ(sheet.shares[0].second, "Share");
}

// The first row is the exception: a bare intent does share once. The other rows each break one
// step and expect nothing at the sheet.
TEST(ShareBridge, AShareTheSystemCannotHandleDoesNothing) {
  struct Case {
    const char* name;
    std::function<void(ShareCalls&)> change;
    size_t shares;
    const char* title;
  } cases[] = {
      {"a bare intent, no chooser", [](ShareCalls& c) { c.use_chooser = false; }, 1, ""},
      {"unknown intent class", [](ShareCalls& c) { c.intent_class = "android.content.Intnet"; }, 0,
       ""},
      {"no action", [](ShareCalls& c) { c.set_action = false; }, 0, ""},
      {"another action", [](ShareCalls& c) { c.action_field = "ACTION_VIEW"; }, 0, ""},
      {"unknown extra field", [](ShareCalls& c) { c.extra_field = "EXTRA_SUBJECT"; }, 0, ""},
      {"misspelt method", [](ShareCalls& c) { c.put_extra = "putExtras"; }, 0, ""},
      {"starting a string", [](ShareCalls& c) { c.start_with_string = true; }, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Made anew for each case, so the count covers that case alone.
    RecordingSheet sheet;
    ShareBridge bridge(sheet);
    ShareCalls calls;
    c.change(calls);
    RunShare(bridge, calls, "text");
    ASSERT_EQ(sheet.shares.size(), c.shares);
    // With zero shares there is no element to index, and the row's title is not used.
    if (c.shares == 1) {
      EXPECT_EQ(sheet.shares[0].second, c.title);
    }
  }
}

TEST(ShareBridge, ValuesAndHandlesAreSafeToMisuse) {
  RecordingSheet sheet;
  ShareBridge bridge(sheet);
  // A failed lookup still returns a handle. It keeps the requested name, reports found() as false
  // and answers the three calls below with null.
  BridgeClass unknown = bridge.FindClass("java.lang.Runtime");
  EXPECT_FALSE(unknown.found());
  EXPECT_EQ(unknown.name(), "java.lang.Runtime");
  EXPECT_TRUE(unknown.New().is_null());
  EXPECT_TRUE(unknown.GetStatic("currentActivity").is_null());
  EXPECT_TRUE(unknown.CallStatic("exec", {"rm"}).is_null());

  BridgeClass intent_class = bridge.FindClass(ShareBridge::kIntentClass);
  EXPECT_TRUE(intent_class.found());
  EXPECT_EQ(*intent_class.GetStatic("ACTION_SEND").string(), ShareBridge::kActionSend);
  EXPECT_EQ(*intent_class.GetStatic("EXTRA_TEXT").string(), ShareBridge::kExtraText);
  // The intent class can be created only without arguments here; an extra one gives null instead
  // of being ignored.
  EXPECT_TRUE(intent_class.New({"with an argument"}).is_null());
  EXPECT_TRUE(intent_class.CallStatic("createChooser", {"not an intent", "Share"}).is_null());

  // Calls on null or on a string do nothing; the setters chain like the platform's.
  EXPECT_TRUE(BridgeValue().Call("setAction", {"x"}).is_null());
  EXPECT_TRUE(BridgeValue("text").Call("setAction", {"x"}).is_null());
  BridgeValue intent = intent_class.New();
  ASSERT_NE(intent.object(), nullptr);
  EXPECT_EQ(intent.object()->class_name(), ShareBridge::kIntentClass);
  // Compares object pointers, so the setter must return the very same intent, not an equal copy.
  EXPECT_EQ(intent.Call("setType", {"text/plain"}).object(), intent.object());
  // With too few arguments a setter returns null, which also ends the chain.
  EXPECT_TRUE(intent.Call("setType", {}).is_null());
  EXPECT_TRUE(intent.Call("putExtra", {"only a name"}).is_null());
  EXPECT_TRUE(sheet.shares.empty());
}

}  // namespace
