// Text input: focus, typing with a character limit, Backspace and Return.
#include "platform/ui/input_field.h"

#include "platform/ui/ui_system.h"
#include "platform/ui/utf8.h"

namespace engine {

// Returns `t` without control characters, cut after characterLimit code points. Every path that
// stores new text goes through it.
std::string InputField::Limited(std::string_view t) const {
  // Control characters (line breaks, tabs, escape sequences) have no place in a one-line input.
  std::string clean;
  clean.reserve(t.size());
  std::size_t count = 0;
  for (std::size_t i = 0; i < t.size();) {
    const std::size_t start = i;
    const char32_t cp = utf8::Next(t, i);
    // Skipped before counting, so a dropped character uses up none of the limit.
    if (cp < 0x20 || cp == 0x7F) continue;
    if (characterLimit > 0 && count >= static_cast<std::size_t>(characterLimit)) break;
    // A real U+FFFD takes three bytes in UTF-8. One that consumed a single byte stands for a
    // malformed byte, so the encoded replacement is written instead of copying that byte.
    if (cp == U'\uFFFD' && i - start == 1) {
      utf8::Append(clean, cp);
    } else {
      clean.append(t.substr(start, i - start));
    }
    ++count;
  }
  return clean;
}

void InputField::SetText(std::string_view t) {
  std::string next = Limited(t);
  if (next == text_) {
    UpdateLabel();
    return;
  }
  text_ = std::move(next);
  UpdateLabel();
  onValueChanged.Invoke(text_);
}

void InputField::SetTextWithoutNotify(std::string_view t) {
  text_ = Limited(t);
  UpdateLabel();
}

void InputField::UpdateLabel() {
  if (Text* label = textComponent.get()) {
    // Typed text is shown as typed: a '<' must not start a tag.
    label->richText = false;
    label->text = text_;
  }
  if (Text* ph = placeholder.get()) ph->SetEnabled(text_.empty());
}

void InputField::OnEnable() {
  Selectable::OnEnable();
  UpdateLabel();
}

void InputField::OnDisable() {
  // Ends the edit first, so a focused input that gets disabled still fires onEndEdit.
  DeactivateInputField();
  Selectable::OnDisable();
}

void InputField::OnPointerClick(const PointerEvent&) {
  if (IsInteractable()) ActivateInputField();
}

void InputField::ActivateInputField() {
  if (UISystem* ui = UISystem::For(gameObject().scene())) ui->SetFocus(this);
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // While the UI system holds this input as its focus, the change goes through it so that both
  // agree; otherwise only the local flag needs to change.
  if (UISystem* ui = UISystem::For(gameObject().scene()); ui && ui->focusedInput() == this) {
    ui->SetFocus(nullptr);
  } else {
    SetFocusedState(false);
  }
}

// The early return limits onEndEdit to one call per loss of focus, and the flag changes before the
// event, so a handler already sees the input unfocused.
void InputField::SetFocusedState(bool on) {
  if (focused_ == on) return;
  focused_ = on;
  if (!on) onEndEdit.Invoke(text_);
}

void InputField::ProcessTyping(std::string_view typed, const std::vector<std::string>& keys) {
  if (!focused_) return;
  std::string next = text_;
  next += typed;
  // The limit applies before the keys: with a limit of 3, "abc" plus a typed "d" and a Backspace
  // gives "ab".
  next = Limited(next);
  bool submit = false;
  for (const std::string& k : keys) {
    if (k == "Backspace") utf8::PopBack(next);
    if (k == "Return" || k == "KP_Enter") submit = true;
  }
  if (next != text_) {
    text_ = std::move(next);
    UpdateLabel();
    onValueChanged.Invoke(text_);
  }
  // Focus is checked again because an onValueChanged handler may have ended the edit. onSubmit
  // fires before the onEndEdit that deactivation brings.
  if (submit && focused_) {
    onSubmit.Invoke(text_);
    DeactivateInputField();
  }
}

}  // namespace engine
