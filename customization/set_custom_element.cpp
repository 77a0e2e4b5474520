// Placing and dragging the new sticker.
#include "customization/set_custom_element.h"

#include <string>

#include "catalogue/data_base_handler.h"
#include "catalogue/lookups.h"
#include "customization/click_block.h"
#include "customization/storage_lookup.h"
#include "platform/core/context.h"
#include "platform/core/log.h"
#include "platform/core/template_registry.h"
#include "platform/scene3d/collider.h"
#include "platform/scene3d/physics.h"
#include "platform/ui/input.h"
#include "platform/ui/ui_system.h"

namespace WeaponCustomization {

// For the plane z = 2, a ray from (0, 0, -1) along +z gives t = 3 and the point (0, 0, 2). Along
// -z it gives t = -3: the point lies behind the origin and `ahead` is false, so callers that care
// must pass it.
engine::Vec3 SetCustomElement::Intersect(const engine::Ray& ray, const engine::Plane& plane,
                                         bool* ahead) {
  float t = 0.0f;
  const bool hit = plane.Raycast(ray, t);
  if (ahead) *ahead = hit;
  return ray.GetPoint(t);
}

void SetCustomElement::Init(engine::Object* model, int storageId) {
  if (!model) return;
  engine::Object* copy = engine::Instantiate(decalTemplate, model);
  BaseDecals* decal = copy ? copy->GetComponent<BaseDecals>() : nullptr;
  if (!decal) {
    engine::LogError("customisation: the decal template is missing; no sticker can be placed");
    if (copy) engine::Object::Destroy(copy);
    return;
  }
  _decal = decal;
  if (engine::SpriteRenderer* marker = decal->SpriteRenderer()) {
    marker->gameObject().SetActive(true);
  }
  selectedObject = copy;
  dragPlane = engine::Plane(DRAG_NORMAL, copy->transform().position());
  // Armed before the sticker lookup, so the decal can be dragged even when the entry is not found;
  // it then keeps the material's current texture.
  _init = true;
  offset = {0, 0, 0};

  const StorageItem* sticker = FindEntry(storageId);
  if (!sticker) {
    engine::LogWarning("customisation: sticker entry " + std::to_string(storageId) +
                       " is not in the inventory");
    return;
  }
  const Weapon* weapon =
      Catalogue::FindWeaponByIdNumber(DataBaseHandler::WeaponDatabase().weapons, sticker->itemId);
  if (weapon && (weapon->isSticker || weapon->isCharm) && decalMaterial) {
    decalMaterial->SetMainTexture(weapon->albedo);
  }
}

// Uses camera and input unchecked; Update() tests both before calling it.
engine::Ray SetCustomElement::PointerRay() const {
  const engine::Input* input = engine::Ctx().input;
  return camera->ScreenPointToRay(input->pointerPosition());
}

void SetCustomElement::Update() {
  const engine::Input* input = engine::Ctx().input;
  if (!_init || !input || !camera) return;
  const engine::UISystem* ui = engine::UISystem::For(gameObject().scene());

  if (input->pointerDown()) {
    // A press that the UI blocks must not grab the decal lying behind it.
    if (EventSystemExtensions::CheckBlock(ui)) return;
    const engine::Ray ray = PointerRay();
    engine::RaycastHit hit;
    engine::Object* selected = selectedObject.get();
    // The hit must be the decal's own collider; the search stays within raycastRoot.
    if (selected && engine::Physics::Raycast(ray, hit, engine::kInfinity, raycastRoot.get()) &&
        hit.collider && &hit.collider->gameObject() == selected) {
      dragPlane = engine::Plane(DRAG_NORMAL, selected->transform().position());
      // Keeps the decal from jumping its centre to the finger. Grabbed at x = 1.05 with the centre
      // at 1.00, the offset is -0.05; moving the pointer to 1.25 puts the centre at 1.20.
      offset = selected->transform().position() - Intersect(ray, dragPlane);
    }
  }

  engine::Object* selected = selectedObject.get();
  if (!input->pointerHeld() || !selected || EventSystemExtensions::CheckBlock(ui)) return;
  bool ahead = false;
  const engine::Vec3 point = Intersect(PointerRay(), dragPlane, &ahead);
  // A point behind the camera ray's origin is no place the finger points at, so the decal stays
  // put for this frame.
  if (!ahead) return;
  const engine::Vec3 now = selected->transform().position();
  // The decal's own z is written back, so dragging never changes its depth, not even by rounding
  // in the intersection.
  selected->transform().SetPosition({point.x + offset.x, point.y + offset.y, now.z});
}

}  // namespace WeaponCustomization
