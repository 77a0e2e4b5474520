// CenterConroller: the fixed centre marker over the opening strip. Its trigger area reports every
// strip cell that reaches it, and each one plays the strip tick, so a spin sounds as fast as it
// runs and slows down with it.
#pragma once

#include "platform/core/object.h"

class CenterConroller : public engine::Component {
 public:
  void OnTriggerEnter2D(engine::Collider2D& other) override;

  TC_COMPONENT(CenterConroller)
};
