// What the platform does in a browser page (the WebAssembly build): the share sheet is the
// browser's (navigator.share, else its clipboard), with a notice that says what really
// happened; links open in a new tab (SDL's open-link does that there); there is no Exit, the
// player closes the tab. Elsewhere these do nothing.
#pragma once

namespace engine {

class Platform;

// Makes `platform` use the browser's share sheet and hides Exit. Only in a page.
void UseBrowserPlatform(Platform& platform);

}  // namespace engine
