// Toast: the short message that confirms an action on screen — what was gained or spent — shown
// above every panel and dialog for about two seconds, then fading out. There is one toast on the
// screen: a new message replaces the one shown and starts its time again. Callers pass the text
// in the player's language; Fill composes it from a three-language pattern. The toast takes no
// taps, so it never stands in the way of the screen below it.
#pragma once

#include <initializer_list>
#include <string>

#include "platform/core/object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "shell/layout_kit.h"

class Toast : public engine::Component {
 public:
  static constexpr float SHOW_SECONDS = 2.0f;  // fully shown
  static constexpr float FADE_SECONDS = 0.5f;  // then fading to nothing

  // Layout references.
  engine::Ref<engine::Object> _card;  // shown while a message is
  engine::Ref<engine::Image> _background;
  engine::Ref<engine::Text> _label;

  // The screen's toast; null before the screen is built and after it is gone.
  static engine::Ref<Toast> instance;

  // Shows `text` on the screen's toast, replacing any message shown. Nothing happens (and nothing
  // fails) when the screen has no toast, as in a test that builds a single panel.
  static void Show(const std::string& text);
  // The pattern in the current language with "{0}", "{1}", ... replaced by `values` in order.
  static std::string Fill(const LayoutKit::Words& pattern,
                          std::initializer_list<std::string> values);

  // The message shown now; empty when none is.
  std::string Message() const;
  // Seconds the current message has been shown.
  float Age() const { return _age; }

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  // Back to no toast; tests start from here.
  static void Reset() { instance.reset(); }

  TC_COMPONENT(Toast)

 private:
  void Display(const std::string& text);
  void SetAlpha(float alpha);

  float _age = 0.0f;
};

namespace shell {

// The toast's layer on the screen root ("Toast"): build it after the panels and dialogs it must
// show above.
engine::Object* BuildToast(engine::Object* canvas);

}  // namespace shell
