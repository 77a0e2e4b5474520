// Toast: a short message over the bottom of the screen that confirms what an action did ("+112
// gold"), then fades by itself. It takes no taps, so the screen under it stays usable.
#pragma once

#include <string>

#include "platform/core/object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

class Toast final : public engine::Component {
 public:
  // How long a toast stays, in real seconds, the last FADE_SECONDS of it fading.
  static constexpr float SHOW_SECONDS = 2.2f;
  static constexpr float FADE_SECONDS = 0.4f;
  // The toast's object under the screen root.
  static constexpr const char* OBJECT_NAME = "Toast";

  // Shows `text` on the screen root of the current scene (its last root with a rect, which is
  // the one drawn on top), replacing any toast still shown. Without a scene or a screen root
  // nothing is shown. Returns the toast, or null.
  static Toast* Show(const std::string& text);
  // As Show, on the screen root that `near` belongs to.
  static Toast* ShowOver(engine::Object& near, const std::string& text);

  // The text now shown (empty once it has faded).
  const std::string& Message() const;
  // Real seconds left before it is gone.
  float Remaining() const { return _remaining; }

  void Update() override;

  TC_COMPONENT(Toast)

 private:
  static Toast* ShowOn(engine::Object& root, const std::string& text);
  void Restart(const std::string& text);
  void ApplyAlpha(float alpha);

  engine::Ref<engine::Image> _card;
  engine::Ref<engine::Text> _label;
  float _remaining = 0.0f;
};
