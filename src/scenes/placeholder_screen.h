// A screen that is registered but not yet built: a canvas with its name.
#pragma once

#include <string>

namespace engine {
class Scene;
}

namespace scenes {

void BuildPlaceholderScreen(engine::Scene& scene, const std::string& title);

}  // namespace scenes
