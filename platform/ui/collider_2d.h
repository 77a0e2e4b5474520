// Collider2D: a box-shaped 2D area, the rect of its UI object (or an explicit size around its
// position) shifted by `offset`. Each frame, after layout, every pair of shown colliders of which
// at least one is a trigger and that have just begun to overlap calls OnTriggerEnter2D on every
// enabled component of both objects, each with the other collider; a pair reports again only after
// it has separated.
#pragma once

#include <cstdint>

#include "platform/core/math.h"
#include "platform/core/object.h"

namespace engine {

class Collider2D : public Component {
 public:
  bool isTrigger = false;
  bool useRectSize = true;  // UI objects: the box is the object's rect; else `size`
  Vec2 size{100, 100};      // canvas units, centred on the object's position
  Vec2 offset{0, 0};

  // The box in canvas (world x, y) space.
  Rect worldBounds() const;

  void OnEnable() override;
  void OnDisable() override;

  TC_COMPONENT(Collider2D)

 private:
  friend class UISystem;
  std::uint32_t serial_ = 0;  // set while registered with the UI system
};

}  // namespace engine
