// The trace's `dump` event: what a person could see and what the game keeps, in one line.
#pragma once

#include <glm/glm.hpp>

#include "engine/render/render_stats.h"

namespace engine {
class Engine;
class PreferenceStore;
class InterfaceStack;
}  // namespace engine

namespace app {

// `ad_covers`: a full-screen ad is up (then only `ad close` reaches anything). With `interface`
// (laid out as the player sees it), the dump also lists under "covered" the controls that can
// be used but that something above covers, wholly or in part.
void WriteDumpEvent(engine::Engine& engine, const engine::PreferenceStore& prefs, bool ad_covers,
                    const engine::InterfaceStack* interface = nullptr);

// The trace's `render` event: what the last frame drew on a screen of `screen` pixels, pass by
// pass (`passes`: name to `draws`, `triangles`, `pixels`), `hud_pixels` (the interface's pixels
// without the ads) and `shadow_casters`.
void WriteRenderEvent(engine::Engine& engine, const engine::RenderStats& stats, glm::ivec2 screen);

}  // namespace app
