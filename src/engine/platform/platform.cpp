/*
 * Links and shares are traced before the windowed check, so a headless run leaves the same record
 * but never reaches the device. A share goes to the installed sheet if there is one, else to the
 * clipboard. Notices are only stored here with a deadline, and notice() checks it on each read.
 */
#include "engine/platform/platform.h"

#include <SDL.h>

#include "engine/core/engine.h"

namespace engine {

// bridge_ receives *this during construction, which works because ShareBridge only keeps the
// reference until a later startActivity.
Platform::Platform(Engine& engine, std::filesystem::path data_path, bool windowed)
    : engine_(engine),
      data_path_(std::move(data_path)),
      windowed_(windowed),
      bridge_(*this),
      link_opener_([](const std::string& url) { SDL_OpenURL(url.c_str()); }) {}

void Platform::OpenLink(const std::string& url) {
  engine_.trace().Event("url", "url", url);
  if (windowed_ && link_opener_) link_opener_(url);
}

void Platform::Share(const std::string& text, const std::string& title) {
  Trace& trace = engine_.trace();
  if (trace.enabled()) {
    JsonWriter w = trace.Begin("share");
    w.Key("text").String(text);
    w.Key("title").String(title);
    trace.Write(w);
  }
  if (!windowed_) return;
  if (share_sheet_) {
    share_sheet_(text, title);
    return;
  }
  // A desktop has no share sheet: the text goes to the clipboard, to be pasted anywhere.
  const bool copied = SDL_SetClipboardText(text.c_str()) == 0;
  ShowNotice(copied ? "Copied to the clipboard: share it anywhere"
                    : "Could not copy to the clipboard");
}

void Platform::ShowNotice(std::string text) {
  notice_ = std::move(text);
  notice_expires_at_ = engine_.clock().unscaled_time() + kNoticeSeconds;
}

void Platform::Quit() {
  engine_.RequestQuit();
}

std::string Platform::notice() const {
  // No timer clears the text: one shown at 10.0 reads as empty from 12.5 on.
  if (notice_.empty() || engine_.clock().unscaled_time() >= notice_expires_at_) return {};
  return notice_;
}

}  // namespace engine
