// The toast: one message at a time, shown, faded and hidden by real time.
#include "shell/toast.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/context.h"
#include "platform/core/static_state.h"
#include "platform/core/time.h"

// Static callers reach the one toast through `instance`, and Show hands the text to Display, which
// restarts the age and shows the card. Update then ages the message each frame, lowers its alpha
// after the full-strength time and hides the card at the end. The component sits on a layer that
// stays active, so hiding the card does not stop Update.
engine::Ref<Toast> Toast::instance;

namespace {

void Leftovers(std::vector<std::string>& out) {
  engine::StaticState::CheckInstance(out, "Toast::instance", Toast::instance);
}
const bool kRegistered = engine::StaticState::Register("Toast", &Toast::Reset, &Leftovers);

constexpr engine::Vec2 TOAST_SIZE{920.0f, 140.0f};
constexpr float TOAST_BOTTOM = 236.0f;  // just above the tab bar
constexpr float BACKGROUND_ALPHA = 0.94f;

}  // namespace

void Toast::Show(const std::string& text) {
  if (Toast* toast = instance.get()) toast->Display(text);
}

std::string Toast::Fill(const LayoutKit::Words& pattern,
                        std::initializer_list<std::string> values) {
  // Marks are numbered by position: "{0} of {1}" with "3" and "5" becomes "3 of 5". A value whose
  // mark is absent is skipped, and only the first occurrence of a mark is replaced.
  std::string text = LayoutKit::InLanguage(pattern);
  int index = 0;
  for (const std::string& value : values) {
    const std::string mark = "{" + std::to_string(index++) + "}";
    const std::size_t at = text.find(mark);
    if (at != std::string::npos) text.replace(at, mark.size(), value);
  }
  return text;
}

// A fading message still counts as shown until its card is hidden.
std::string Toast::Message() const {
  const engine::Object* card = _card.get();
  const engine::Text* label = _label.get();
  return card && card->activeSelf() && label ? label->text : std::string();
}

void Toast::Awake() {
  // The first toast keeps the role; a later one stays alive but does not receive Show.
  if (!instance) instance = this;
}

void Toast::OnDestroy() {
  if (instance.get() == this) instance.reset();
}

void Toast::Display(const std::string& text) {
  if (engine::Text* label = _label.get()) label->text = text;
  // Age and alpha restart together, so a message that arrives during a fade appears at full
  // strength.
  _age = 0.0f;
  SetAlpha(1.0f);
  // An empty text hides the card at once.
  if (engine::Object* card = _card.get()) card->SetActive(!text.empty());
}

void Toast::Update() {
  engine::Object* card = _card.get();
  if (!card || !card->activeSelf()) return;
  // Real time: a paused game still lets the message go.
  const engine::Time* time = engine::Ctx().time;
  // Without a clock the age stands still and the message stays up.
  _age += time ? time->unscaledDeltaTime : 0.0f;
  if (_age >= SHOW_SECONDS + FADE_SECONDS) {
    card->SetActive(false);
    return;
  }
  // At age 2.25 the alpha is 1 - 0.25 / 0.5 = 0.5; the background then gets 0.94 * 0.5 = 0.47.
  SetAlpha(_age <= SHOW_SECONDS ? 1.0f : 1.0f - (_age - SHOW_SECONDS) / FADE_SECONDS);
}

void Toast::SetAlpha(float alpha) {
  alpha = std::clamp(alpha, 0.0f, 1.0f);
  if (engine::Image* background = _background.get()) background->color.a = BACKGROUND_ALPHA * alpha;
  if (engine::Text* label = _label.get()) label->color.a = alpha;
}

namespace shell {

engine::Object* BuildToast(engine::Object* canvas) {
  // The layer itself stays shown so that its component runs; the card comes and goes.
  engine::Object* layer = LayoutKit::Fill("Toast", canvas);
  auto* toast = layer->AddComponent<Toast>();
  engine::Object* card =
      LayoutKit::Place("Card", layer, {0.5f, 0.0f}, {0, TOAST_BOTTOM}, TOAST_SIZE);
  engine::Image* background = LayoutKit::AddCard(card, true);
  background->raycastTarget = false;
  engine::Text* label =
      LayoutKit::AddText(LayoutKit::Fill("Text", card, 32, 32, 12, 12), "", LayoutKit::BODY_SIZE,
                         engine::TextAnchor::MiddleCenter, LayoutKit::TEXT, true);
  toast->_card = card;
  toast->_background = background;
  toast->_label = label;
  card->SetActive(false);
  return layer;
}

}  // namespace shell
