// A 2D box area and its registration with the scene's UI system.
#include "platform/ui/collider_2d.h"

#include "platform/ui/ui_system.h"

namespace engine {

Rect Collider2D::worldBounds() const {
  const Object& o = gameObject();
  if (o.isUI() && useRectSize) {
    Rect r = o.worldRect();
    r.x += offset.x;
    r.y += offset.y;
    return r;
  }
  const Vec3 p = o.transform().position();
  return {p.x + offset.x - size.x * 0.5f, p.y + offset.y - size.y * 0.5f, size.x, size.y};
}

void Collider2D::OnEnable() {
  if (UISystem* ui = UISystem::For(gameObject().scene())) ui->RegisterCollider(this);
}

void Collider2D::OnDisable() {
  if (UISystem* ui = UISystem::For(gameObject().scene())) ui->UnregisterCollider(this);
}

}  // namespace engine
