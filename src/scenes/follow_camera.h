// The follow camera "PlayerCam" of the test scenes: a camera with a PlayerCamera that keeps
// `distance` behind and `height` above its target, starting in that place.
#pragma once

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

namespace scenes {

engine::SceneObject& AddFollowCamera(engine::Scene& scene, engine::SceneObject& target,
                                     float distance, float height);

}  // namespace scenes
