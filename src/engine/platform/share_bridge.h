// A small bridge to platform classes by name, the way a phone build reaches Android: class
// handles by name, objects made and called by method name, static fields and methods. This one
// knows just what sharing text needs and hands the share to a ShareSheet:
//
//   android.content.Intent      new (no arguments); setAction, putExtra, setType (return the
//                               intent); static ACTION_SEND, EXTRA_TEXT; static
//                               createChooser(intent, title)
//   ShareBridge::PlayerClass()  static currentActivity: the running activity
//   the activity                startActivity(chooser or intent)
//
// startActivity with an intent whose action is ACTION_SEND and that carries EXTRA_TEXT calls
// ShareSheet::Share(text, chooser title; "" for a bare intent). Anything else (an unknown
// class, method or field, wrong arguments, an incomplete intent) does nothing and returns
// null, as a share the system cannot handle has no effect in the game.
#pragma once

#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace engine {

// The system's share sheet: shows `text` to be shared under the sheet title `title`.
class ShareSheet {
 public:
  virtual ~ShareSheet() = default;
  virtual void Share(const std::string& text, const std::string& title) = 0;
};

class BridgeObject;

// A value crossing the bridge: null, a string, or an object on the platform side.
class BridgeValue {
 public:
  BridgeValue() = default;
  BridgeValue(std::string text) : value_(std::move(text)) {}    // NOLINT: implicit on purpose
  BridgeValue(const char* text) : value_(std::string(text)) {}  // NOLINT
  BridgeValue(std::shared_ptr<BridgeObject> object) : value_(std::move(object)) {}  // NOLINT

  bool is_null() const;
  // The string, or nullptr when this is not a string.
  const std::string* string() const { return std::get_if<std::string>(&value_); }
  // The object, or nullptr when this is not an object.
  BridgeObject* object() const;
  // Calls `method` on the object; null, and nothing happens, when this is not an object.
  BridgeValue Call(const std::string& method, const std::vector<BridgeValue>& args = {}) const;

 private:
  std::variant<std::monostate, std::string, std::shared_ptr<BridgeObject>> value_;
};

// An object on the platform side, called by method name.
class BridgeObject {
 public:
  virtual ~BridgeObject() = default;
  virtual const std::string& class_name() const = 0;
  virtual BridgeValue Call(const std::string& method, const std::vector<BridgeValue>& args) = 0;
};

class ShareBridge;

// A class handle by name. A handle to a class the bridge does not know answers null to all.
class BridgeClass {
 public:
  const std::string& name() const { return name_; }
  bool found() const { return bridge_ != nullptr; }
  // A new instance, made with `args`.
  BridgeValue New(const std::vector<BridgeValue>& args = {}) const;
  BridgeValue GetStatic(const std::string& field) const;
  BridgeValue CallStatic(const std::string& method,
                         const std::vector<BridgeValue>& args = {}) const;

 private:
  friend class ShareBridge;
  BridgeClass(ShareBridge* bridge, std::string name) : bridge_(bridge), name_(std::move(name)) {}
  ShareBridge* bridge_;
  std::string name_;
};

class ShareBridge {
 public:
  static constexpr const char* kIntentClass = "android.content.Intent";
  // The game's player class on a phone (CurrentIdentity().share_class); its static
  // "currentActivity" is the activity.
  static const std::string& PlayerClass();
  static constexpr const char* kActionSend = "android.intent.action.SEND";
  static constexpr const char* kExtraText = "android.intent.extra.TEXT";

  explicit ShareBridge(ShareSheet& sheet);
  ShareBridge(const ShareBridge&) = delete;
  ShareBridge& operator=(const ShareBridge&) = delete;

  BridgeClass FindClass(const std::string& name);

 private:
  friend class BridgeClass;
  BridgeValue New(const std::string& class_name, const std::vector<BridgeValue>& args);
  BridgeValue GetStatic(const std::string& class_name, const std::string& field);
  BridgeValue CallStatic(const std::string& class_name, const std::string& method,
                         const std::vector<BridgeValue>& args);

  std::shared_ptr<BridgeObject> activity_;  // The running activity; shares go to the sheet.
};

}  // namespace engine
