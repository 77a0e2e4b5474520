// InputField: a one-line text input. A tap focuses it; while focused it takes the frame's typed
// text (control characters dropped), Backspace removes the last character and Return submits and
// ends the edit; a tap elsewhere also ends it. characterLimit counts characters (code points), not
// bytes. The text shows in textComponent (without tag parsing) and the placeholder while empty.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_event.h"

namespace engine {

class InputField : public Selectable {
 public:
  Ref<Text> textComponent;  // shows the text
  Ref<Text> placeholder;    // shown while the text is empty
  int characterLimit = 0;   // 0 = no limit
  UIEvent<const std::string&> onValueChanged;
  UIEvent<const std::string&> onSubmit;   // Return
  UIEvent<const std::string&> onEndEdit;  // Return, or focus lost

  const std::string& text() const { return text_; }
  // Sets the text (cut to the limit); notifies onValueChanged when it changed.
  void SetText(std::string_view t);
  void SetTextWithoutNotify(std::string_view t);

  bool isFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();

  void OnEnable() override;
  void OnDisable() override;
  void OnPointerClick(const PointerEvent& e) override;

  // Called by the UI system each frame while focused.
  void ProcessTyping(std::string_view typed, const std::vector<std::string>& keys);

  TC_COMPONENT(InputField)

 private:
  friend class UISystem;
  std::string Limited(std::string_view t) const;
  void UpdateLabel();
  void SetFocusedState(bool on);

  std::string text_;
  bool focused_ = false;
};

}  // namespace engine
