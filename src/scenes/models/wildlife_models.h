// The looks of the level's background life: the six grazing animals (procedural creature
// models), the villagers, their houses and their church.
#pragma once

#include <string_view>

#include <glm/glm.hpp>

#include "scenes/models/dinosaur_model.h"

namespace engine {
class SceneObject;
}

namespace scenes {

// The look of a grazing class ("ZebraCollision", "GorillaCollision1", ...); a zebra for any
// other name.
CreatureStyle GrazerStyle(std::string_view class_name);

// A person, about 1.8 units tall, in a coat of `coat`, under a child "Model" of `person`.
void BuildPerson(engine::SceneObject& person, glm::vec4 coat = {0.35f, 0.22f, 0.18f, 1.0f});

// A chapel around the church zone: walls open at the front (-z), a roof and a bell tower,
// `size` across, drawn only, built under `chapel` (whose origin is the middle of its floor).
void BuildChapel(engine::SceneObject& chapel, float size);

// A cottage about `size` across with a pitched roof, under `house` (origin: middle of floor).
void BuildHouse(engine::SceneObject& house, float size, glm::vec4 walls);

}  // namespace scenes
