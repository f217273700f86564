#include "engine/platform/browser.h"

#include "engine/platform/platform.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

namespace {

engine::Platform* g_platform = nullptr;

// How a share went, as the page's script reports it.
enum ShareResult { kShareFailed = 0, kShared = 1, kCopied = 2, kShareCancelled = 3 };

// The browser's share sheet where it has one (phones), else the clipboard. Either answers
// later; the answer goes to engine_share_finished.
// The JavaScript is kept as written.
// clang-format off
EM_JS(void, BrowserShare, (const char* text_ptr, const char* title_ptr), {
  var text = UTF8ToString(text_ptr);
  var title = UTF8ToString(title_ptr);
  var finished = function(how) { _engine_share_finished(how); };
  var copy = function() {
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(text).then(function() { finished(2); },
                                               function() { finished(0); });
    } else {
      finished(0);
    }
  };
  if (navigator.share) {
    navigator.share({title: title, text: text}).then(function() { finished(1); }, function(e) {
      if (e && e.name == 'AbortError') finished(3); else copy();
    });
  } else {
    copy();
  }
});
// clang-format on

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void engine_share_finished(int how) {
  if (g_platform == nullptr) return;
  switch (how) {
    case kShared:
      g_platform->ShowNotice("Shared");
      break;
    case kCopied:
      g_platform->ShowNotice("Copied to the clipboard: share it anywhere");
      break;
    case kShareCancelled:
      g_platform->ShowNotice("Not shared");
      break;
    default:
      g_platform->ShowNotice("Could not share or copy the text");
      break;
  }
}

namespace engine {

void UseBrowserPlatform(Platform& platform) {
  g_platform = &platform;
  platform.set_can_quit(false);
  platform.set_share_sheet([](const std::string& text, const std::string& title) {
    BrowserShare(text.c_str(), title.c_str());
  });
}

}  // namespace engine

#else

namespace engine {

void UseBrowserPlatform(Platform& /*platform*/) {}

}  // namespace engine

#endif
