#include "shell/toast.h"

#include <algorithm>

#include "platform/core/context.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "shell/layout_kit.h"

namespace {

constexpr float WIDTH = 920.0f;
constexpr float HEIGHT = 120.0f;
// Above the tab bar, where a thumb is least likely to cover it.
constexpr float BOTTOM_OFFSET = LayoutKit::TAB_BAR_HEIGHT + 48.0f;
constexpr engine::Color CARD_COLOR{0.06f, 0.07f, 0.10f, 0.92f};

}  // namespace

Toast* Toast::Show(const std::string& text) {
  engine::Scene* scene = engine::Ctx().scene;
  if (!scene) return nullptr;
  const auto& roots = scene->roots();
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
    engine::Object* root = it->get();
    if (root && root->rectTransform() && root->activeSelf()) return ShowOn(*root, text);
  }
  return nullptr;
}

Toast* Toast::ShowOver(engine::Object& near, const std::string& text) {
  engine::Object* root = &near;
  while (root->parent()) root = root->parent();
  return ShowOn(*root, text);
}

Toast* Toast::ShowOn(engine::Object& root, const std::string& text) {
  Toast* toast = nullptr;
  for (int i = 0; i < root.childCount(); ++i) {
    engine::Object* child = root.GetChild(i);
    if (child->name != OBJECT_NAME) continue;
    toast = child->GetComponent<Toast>();
    if (toast) break;
  }
  if (!toast) {
    engine::BuildScope scope(root.scene());
    engine::Object* o = LayoutKit::Place(OBJECT_NAME, &root, LayoutKit::BOTTOM, {0, BOTTOM_OFFSET},
                                         {WIDTH, HEIGHT});
    engine::Image* card = LayoutKit::AddSliced(o, "UI/Panels/tile", 36.0f, CARD_COLOR);
    card->raycastTarget = false;
    engine::Text* label =
        LayoutKit::AddText(LayoutKit::Fill("Text", o, 40, 40, 12, 12), "", LayoutKit::BODY_SIZE,
                           engine::TextAnchor::MiddleCenter, LayoutKit::TEXT, true);
    label->raycastTarget = false;
    // One line, shrinking when the message is long.
    label->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    label->bestFit = true;
    label->minFontSize = 24.0f;
    toast = o->AddComponent<Toast>();
    toast->_card = card;
    toast->_label = label;
  }
  // Drawn over every panel, including one opened after the toast was made.
  toast->gameObject().SetAsLastSibling();
  toast->Restart(text);
  return toast;
}

const std::string& Toast::Message() const {
  static const std::string kNone;
  return _label && _remaining > 0.0f ? _label->text : kNone;
}

void Toast::Restart(const std::string& text) {
  if (_label) _label->text = text;
  _remaining = SHOW_SECONDS;
  ApplyAlpha(1.0f);
  gameObject().SetActive(true);
}

void Toast::Update() {
  const engine::Time* time = engine::Ctx().time;
  _remaining -= time ? time->unscaledDeltaTime : 0.0f;
  if (_remaining <= 0.0f) {
    _remaining = 0.0f;
    if (_label) _label->text.clear();
    gameObject().SetActive(false);
    return;
  }
  ApplyAlpha(std::min(1.0f, _remaining / FADE_SECONDS));
}

void Toast::ApplyAlpha(float alpha) {
  if (_card) _card->color.a = CARD_COLOR.a * alpha;
  if (_label) _label->color.a = alpha;
}
