// What the game asks of the device: the data folder, outside links, the share sheet, quitting.
// The app makes one and puts it in the engine's services; behaviours reach it as
// engine().platform().
//
// Headless (windowed = false) every request only leaves its trace event. Windowed, links also
// go to SDL_OpenURL (whose result proves nothing: it reports success with no opener
// installed), and a share copies the text to the clipboard and shows a short notice.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "engine/platform/share_bridge.h"

namespace engine {

class Engine;

class Platform : public ShareSheet {
 public:
  // How long the share notice stays up, in unscaled seconds of game time.
  static constexpr double kNoticeSeconds = 2.5;

  Platform(Engine& engine, std::filesystem::path data_path, bool windowed);
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  // The application's data folder: the preference store and the screenshots live here.
  const std::filesystem::path& data_path() const { return data_path_; }
  bool windowed() const { return windowed_; }

  // Hands `url` to the system (browser or store app). Traces {"ev":"url","url":...}.
  void OpenLink(const std::string& url);
  // The share sheet. Traces {"ev":"share","text":...,"title":...}.
  void Share(const std::string& text, const std::string& title) override;
  // The bridge the game's share code calls, by class and method name (see share_bridge.h).
  ShareBridge& bridge() { return bridge_; }
  // Asks the engine to quit after this frame (the trace's quit event).
  void Quit();
  // Whether the game can end itself here; a browser page cannot (the player closes the tab),
  // so it shows no Exit.
  bool can_quit() const { return can_quit_; }
  void set_can_quit(bool can) { can_quit_ = can; }

  // The notice to draw over the scene, or empty when none is up.
  std::string notice() const;
  // Unscaled game time at which the current notice goes; 0 when there has been none.
  double notice_expires_at() const { return notice_expires_at_; }

  // Replaces what opens a link in windowed mode (SDL_OpenURL by default); for tests and ports.
  void set_link_opener(std::function<void(const std::string&)> opener) {
    link_opener_ = std::move(opener);
  }
  // Replaces the windowed share (the clipboard and its notice) with the system's own, which
  // reports how it went later, through ShowNotice (a browser's share sheet).
  void set_share_sheet(
      std::function<void(const std::string& text, const std::string& title)> sheet) {
    share_sheet_ = std::move(sheet);
  }
  // Shows `text` over the scene for kNoticeSeconds.
  void ShowNotice(std::string text);

 private:
  Engine& engine_;
  std::filesystem::path data_path_;
  bool windowed_;
  ShareBridge bridge_;
  std::function<void(const std::string&)> link_opener_;
  std::function<void(const std::string&, const std::string&)> share_sheet_;
  bool can_quit_ = true;
  std::string notice_;
  double notice_expires_at_ = 0.0;
};

}  // namespace engine
