// The safe-area fitter.
#include "shell/pin_to_safe_area.h"

#include "platform/core/context.h"
#include "platform/services/services.h"
#include "platform/services/system_services.h"

namespace {

// Corner nearest the origin, relative to the anchors. For position 10, size 100 and pivot 0.5 this
// gives 10 - 50 = -40, and OffsetMax gives 60.
engine::Vec2 OffsetMin(const engine::RectTransform& rt) {
  return {rt.anchoredPosition.x - rt.sizeDelta.x * rt.pivot.x,
          rt.anchoredPosition.y - rt.sizeDelta.y * rt.pivot.y};
}

engine::Vec2 OffsetMax(const engine::RectTransform& rt) {
  return {rt.anchoredPosition.x + rt.sizeDelta.x * (1 - rt.pivot.x),
          rt.anchoredPosition.y + rt.sizeDelta.y * (1 - rt.pivot.y)};
}

// The inverse of OffsetMin and OffsetMax. The size is set first because the position is worked out
// from it.
void SetOffsets(engine::RectTransform& rt, engine::Vec2 min, engine::Vec2 max) {
  rt.sizeDelta = {max.x - min.x, max.y - min.y};
  rt.anchoredPosition = {min.x + rt.sizeDelta.x * rt.pivot.x, min.y + rt.sizeDelta.y * rt.pivot.y};
}

}  // namespace

void PinToSafeArea::OnEnable() {
  // Padded before the panel is first drawn, not a frame later.
  Refresh();
}

void PinToSafeArea::Start() {
  engine::Object* root = &gameObject();
  while (root->parent()) root = root->parent();
  parentRectTransform = root->rectTransform();
  Refresh();
}

void PinToSafeArea::Update() {
  Refresh();
}

void PinToSafeArea::TakeLayout() {
  engine::RectTransform* rt = gameObject().rectTransform();
  // Taken once, before the first padding. A later reading would already hold padded offsets, and
  // each new safe area would pile its bands on the previous ones.
  if (!rt || haveLayout_) return;
  offsetMin_ = OffsetMin(*rt);
  offsetMax_ = OffsetMax(*rt);
  anchoredPosition_ = rt->anchoredPosition;
  haveLayout_ = true;
}

void PinToSafeArea::Refresh() {
  engine::Services* services = engine::Ctx().services;
  if (!services) return;
  const engine::SystemServices& system = services->system();
  const engine::Rect safe = system.SafeArea();
  // This runs on each frame, so an unchanged area ends here.
  if (safe == lastSafeArea) return;
  ApplySafeArea(safe, system.ScreenSize());
}

void PinToSafeArea::ApplySafeArea(const engine::Rect& safe, engine::Vec2 screen) {
  engine::RectTransform* rt = gameObject().rectTransform();
  // Leaving here keeps lastSafeArea as it was, so Refresh tries again on the next frame. The width
  // test also guards the division below.
  if (!rt || !(screen.x > 0)) return;
  TakeLayout();
  // The screen root spans the canvas width whatever the window; the scale is canvas per pixel.
  const float k = engine::kCanvasWidth / screen.x;
  const float left = k * safe.x;
  // The safe rect starts at the lower left, so right and top are what remains past its far edges.
  // With a height of 2000, y 100 and safe height 1800, the top band is 100 pixels, scaled by k.
  const float right = k * (screen.x - (safe.x + safe.width));
  const float bottom = k * safe.y;
  const float top = k * (screen.y - (safe.y + safe.height));
  if (keepSize) {
    // Moved clear of the band on the side its anchors hold to; its size stays.
    engine::Vec2 p = anchoredPosition_;
    // Only a rect held wholly to one edge moves; one centred or stretched along an axis stays put
    // on it.
    if (rt->anchorMin.y >= 1.0f) {
      p.y -= top;
    } else if (rt->anchorMax.y <= 0.0f) {
      p.y += bottom;
    }
    if (rt->anchorMin.x >= 1.0f) {
      p.x -= right;
    } else if (rt->anchorMax.x <= 0.0f) {
      p.x += left;
    }
    rt->anchoredPosition = p;
  } else {
    SetOffsets(*rt, {offsetMin_.x + left, offsetMin_.y + bottom},
               {offsetMax_.x - right, offsetMax_.y - top});
  }
  lastSafeArea = safe;
}
