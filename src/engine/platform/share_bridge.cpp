/*
 * Plays the few Android classes a text share needs, with calls picked by comparing names. A share
 * runs from FindClass to New, through the Intent's setters, optionally into createChooser, and
 * ends in the activity's startActivity, which calls the ShareSheet. A mismatch yields a null
 * BridgeValue, and calling a method on null yields null again, so a broken chain ends quietly.
 * Intents are shared objects, while the bridge and the sheet are held by plain pointer or
 * reference and must outlive their users.
 */
#include "engine/platform/share_bridge.h"

#include "engine/core/identity.h"

#include <map>

namespace engine {
namespace {

constexpr const char* kActionChooser = "android.intent.action.CHOOSER";
constexpr const char* kActivityClass = "android.app.Activity";

// Checks count and types together, so callers may dereference string() on those arguments without
// a null test.
bool AllStrings(const std::vector<BridgeValue>& args, size_t count) {
  if (args.size() != count) return false;
  for (const BridgeValue& arg : args) {
    if (arg.string() == nullptr) return false;
  }
  return true;
}

// An intent: an action, a type and string extras. A chooser is an intent too, wrapping its
// target and the sheet's title.
class Intent : public BridgeObject, public std::enable_shared_from_this<Intent> {
 public:
  const std::string& class_name() const override {
    static const std::string name = ShareBridge::kIntentClass;
    return name;
  }

  BridgeValue Call(const std::string& method, const std::vector<BridgeValue>& args) override {
    if (method == "setAction" && AllStrings(args, 1)) {
      action = *args[0].string();
    } else if (method == "setType" && AllStrings(args, 1)) {
      type = *args[0].string();
    } else if (method == "putExtra" && AllStrings(args, 2)) {
      extras[*args[0].string()] = *args[1].string();
    } else {
      // A wrong name or argument leaves the intent unchanged and returns null, so the rest of a
      // chained call does nothing.
      return {};
    }
    // Like the platform's own, the setters return the intent for chaining.
    return BridgeValue(std::shared_ptr<BridgeObject>(shared_from_this()));
  }

  std::string action;
  std::string type;
  std::map<std::string, std::string> extras;
  // Shared ownership keeps the wrapped intent alive after the caller drops its own value.
  std::shared_ptr<Intent> target;  // For a chooser.
  std::string title;               // For a chooser.
};

class Activity : public BridgeObject {
 public:
  explicit Activity(ShareSheet& sheet) : sheet_(sheet) {}

  const std::string& class_name() const override {
    static const std::string name = kActivityClass;
    return name;
  }

  BridgeValue Call(const std::string& method, const std::vector<BridgeValue>& args) override {
    if (method != "startActivity" || args.size() != 1) return {};
    // Null and string arguments give a null object(), and dynamic_cast turns that, or an object of
    // another class, into null.
    auto* intent = dynamic_cast<Intent*>(args[0].object());
    if (intent == nullptr) return {};
    std::string title;
    // Unwraps one level only: a chooser inside a chooser still has the chooser action and fails
    // the ACTION_SEND test. The target is null when the action was set through setAction instead
    // of createChooser.
    if (intent->action == kActionChooser) {
      title = intent->title;
      intent = intent->target.get();
      if (intent == nullptr) return {};
    }
    if (intent->action != ShareBridge::kActionSend) return {};
    auto text = intent->extras.find(ShareBridge::kExtraText);
    if (text == intent->extras.end()) return {};
    sheet_.Share(text->second, title);
    return {};
  }

 private:
  ShareSheet& sheet_;
};

}  // namespace

bool BridgeValue::is_null() const {
  return std::holds_alternative<std::monostate>(value_);
}

// The pointer is borrowed: it stays valid only while some shared_ptr, such as the one in this
// value, owns the object.
BridgeObject* BridgeValue::object() const {
  const auto* object = std::get_if<std::shared_ptr<BridgeObject>>(&value_);
  return object != nullptr ? object->get() : nullptr;
}

BridgeValue BridgeValue::Call(const std::string& method,
                              const std::vector<BridgeValue>& args) const {
  BridgeObject* target = object();
  return target != nullptr ? target->Call(method, args) : BridgeValue();
}

BridgeValue BridgeClass::New(const std::vector<BridgeValue>& args) const {
  return bridge_ != nullptr ? bridge_->New(name_, args) : BridgeValue();
}

BridgeValue BridgeClass::GetStatic(const std::string& field) const {
  return bridge_ != nullptr ? bridge_->GetStatic(name_, field) : BridgeValue();
}

BridgeValue BridgeClass::CallStatic(const std::string& method,
                                    const std::vector<BridgeValue>& args) const {
  return bridge_ != nullptr ? bridge_->CallStatic(name_, method, args) : BridgeValue();
}

const std::string& ShareBridge::PlayerClass() {
  return CurrentIdentity().share_class;
}

ShareBridge::ShareBridge(ShareSheet& sheet) : activity_(std::make_shared<Activity>(sheet)) {}

// An unknown name still gives a handle that keeps the name, but its null bridge makes each call
// answer null.
BridgeClass ShareBridge::FindClass(const std::string& name) {
  const bool known = name == kIntentClass || name == PlayerClass();
  return BridgeClass(known ? this : nullptr, name);
}

BridgeValue ShareBridge::New(const std::string& class_name, const std::vector<BridgeValue>& args) {
  if (class_name != kIntentClass || !args.empty()) return {};
  return BridgeValue(std::shared_ptr<BridgeObject>(std::make_shared<Intent>()));
}

BridgeValue ShareBridge::GetStatic(const std::string& class_name, const std::string& field) {
  if (class_name == kIntentClass) {
    if (field == "ACTION_SEND") return kActionSend;
    if (field == "EXTRA_TEXT") return kExtraText;
  } else if (class_name == PlayerClass() && field == "currentActivity") {
    // Each request returns the same activity, made once in the constructor.
    return BridgeValue(activity_);
  }
  return {};
}

BridgeValue ShareBridge::CallStatic(const std::string& class_name, const std::string& method,
                                    const std::vector<BridgeValue>& args) {
  if (class_name != kIntentClass || method != "createChooser" || args.size() != 2) return {};
  auto* target = dynamic_cast<Intent*>(args[0].object());
  if (target == nullptr || args[1].string() == nullptr) return {};
  auto chooser = std::make_shared<Intent>();
  chooser->action = kActionChooser;
  // shared_from_this needs an owning shared_ptr, which holds because intents are created with
  // make_shared here and in New. The target is not copied, so extras put on it after this call
  // still reach the share.
  chooser->target = target->shared_from_this();
  chooser->title = *args[1].string();
  return BridgeValue(std::shared_ptr<BridgeObject>(chooser));
}

}  // namespace engine
