// PinToSafeArea: keeps a full-screen panel clear of the screen's cut-outs. Whenever the platform's
// safe area changes it pads each edge of the panel by the unsafe band on that side, in canvas
// units, on top of the offsets the layout gave it: a band at the top of the screen (a notch) pads
// the top edge, one at the bottom pads the bottom edge. With `keepSize` the rect keeps its size and
// only moves clear of the band on the side it is anchored to (the top bar).
#pragma once

#include "platform/core/math.h"
#include "platform/core/object.h"

class PinToSafeArea : public engine::Component {
 public:
  engine::Rect lastSafeArea;  // screen pixels, origin at the lower left; all zero at first
  // The rect whose width gives the pixel-to-canvas scale: the screen root's, taken on the first
  // frame (the panel's own width changes as it is padded).
  engine::RectTransform* parentRectTransform = nullptr;
  bool keepSize = false;

  void OnEnable() override;
  void Start() override;
  void Update() override;

  // Applies `safe` (screen pixels) on a screen of `screen` pixels.
  void ApplySafeArea(const engine::Rect& safe, engine::Vec2 screen);

  TC_COMPONENT(PinToSafeArea)

 private:
  void Refresh();
  void TakeLayout();

  bool haveLayout_ = false;
  engine::Vec2 offsetMin_{0, 0};  // the layout's own offsets, before any padding
  engine::Vec2 offsetMax_{0, 0};
  engine::Vec2 anchoredPosition_{0, 0};
};
