// The trace's `dump` event: what a person could see and what the game keeps, in one line.
#pragma once

namespace engine {
class Engine;
class PreferenceStore;
}  // namespace engine

namespace app {

void WriteDumpEvent(engine::Engine& engine, const engine::PreferenceStore& prefs);

}  // namespace app
