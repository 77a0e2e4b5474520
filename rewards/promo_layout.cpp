// The promo panel: a hint, the code field, the error line and the confirm button at the top, the
// success card below them, the chat-channel link at the bottom.
#include "rewards/promo_layout.h"

#include <functional>

#include "platform/core/context.h"
#include "platform/services/services.h"
#include "rewards/promocode_module.h"
#include "rewards/remote_config_controller.h"
#include "shell/layout_kit.h"

namespace {

// What the player reads here, in English, Russian and Ukrainian.
namespace Texts {
// Assembles the promo panel and wires it to the PromocodeModule that redeems codes.
// BuildPromoPanel adds the module first, then creates the controls and stores in the module those
// it reads or changes later: the code field, the error text and the parts of the success card. The
// buttons reach the module through OnModule: confirm runs Ok, which for a typed code ends in the
// success card or the error text, and the chat button runs OpenTG. The codes take a separate path:
// the RemoteConfigController added here writes them into the module's static list.
const LayoutKit::Words PROMO_CODE{"Promo code", "Промокод", "Промокод"};
const LayoutKit::Words ENTER_PROMO_CODE_GET_REWARD{"Enter a promo code to get a reward",
                                                   "Введите промокод, чтобы получить награду",
                                                   "Введіть промокод, щоб отримати нагороду"};
const LayoutKit::Words INVALID_ALREADY_USED_CODE{"Invalid or already used code",
                                                 "Неверный или уже использованный код",
                                                 "Невірний або вже використаний код"};
const LayoutKit::Words ACTIVATE{"Activate", "Активировать", "Активувати"};
const LayoutKit::Words RECEIVED{"You received", "Вы получили", "Ви отримали"};
const LayoutKit::Words PLAYERS_CHAT{"Players' chat", "Чат игроков", "Чат гравців"};
}  // namespace Texts

}  // namespace

namespace PromoLayout {

namespace {

using engine::Object;
using engine::TextAnchor;
using engine::Vec2;
using LayoutKit::ButtonStyle;
using LayoutKit::Fill;
using LayoutKit::Place;

using LayoutKit::BOTTOM;
using LayoutKit::TOP;
constexpr float FIELD_WIDTH = 880.0f;
constexpr float FIELD_HEIGHT = 150.0f;
constexpr float INPUT_BORDER = 40.0f;
constexpr engine::Color ERROR_TEXT = engine::Color::Hex(0xFF6B6B);

// Only gold and gifts need a picture from here; a case or a knife brings its own sprite from the
// catalogue.
constexpr const char* GIFT_PICTURE = "Gifts/gift";
constexpr const char* GOLD_PICTURE = "UI/Rewards/gold";
constexpr const char* TICKET_PICTURE = "UI/Icons/promo";

// A listener that plays the click effect, then runs `action` on the module if it still exists.
std::function<void()> OnModule(PromocodeModule* module, void (PromocodeModule::*action)()) {
  // The listener holds a Ref instead of the raw pointer, so a press after the module is gone finds
  // null and does nothing more. The sound comes before the action, so it is heard even when Ok
  // returns at once on an empty field.
  return [m = engine::Ref<PromocodeModule>(module), action] {
    LayoutKit::ClickSound();
    if (PromocodeModule* target = m.get()) (target->*action)();
  };
}

// Lets a label shrink to the caption size where a language's words do not fit its rect.
engine::Text* Shrinking(engine::Text* text) {
  // The size given to AddText is where the shrinking starts: BODY_SIZE for the error line,
  // TITLE_SIZE for the reward's name.
  text->bestFit = true;
  text->minFontSize = LayoutKit::CAPTION_SIZE;
  return text;
}

engine::InputField* CodeField(Object* content) {
  Object* field = Place("CodeInput", content, TOP, {0, -150}, {FIELD_WIDTH, FIELD_HEIGHT});
  engine::Image* back = LayoutKit::AddSliced(field, "UI/Panels/input", INPUT_BORDER);
  auto* input = field->AddComponent<engine::InputField>();
  input->targetGraphic = back;

  // The typed text and the placeholder have the same insets, so the prompt sits exactly where the
  // typing will appear.
  Object* text = Fill("Text", field, 48, 48, 8, 8);
  engine::Text* label =
      LayoutKit::AddText(text, "", LayoutKit::BODY_SIZE, TextAnchor::MiddleLeft, LayoutKit::TEXT);
  // The label lies over the field's frame; as no raycast target it lets the press through to the
  // input field.
  label->raycastTarget = false;
  // Typed text is shown as it is: "<b>" appears as three characters instead of turning the rest
  // bold.
  label->richText = false;
  input->textComponent = label;

  Object* placeholder = Fill("Placeholder", field, 48, 48, 8, 8);
  engine::Text* hint = LayoutKit::AddText(placeholder, "", LayoutKit::BODY_SIZE,
                                          TextAnchor::MiddleLeft, LayoutKit::TEXT_MUTED);
  hint->raycastTarget = false;
  LayoutKit::Localize(hint, Texts::PROMO_CODE);
  // PromocodeModule::Successfully uses this reference to empty the prompt once a code has been
  // redeemed.
  input->placeholder = hint;
  return input;
}

}  // namespace

PromocodeModule* BuildPromoPanel(Object* panel) {
  Object* content = LayoutKit::PanelContent(panel);
  if (!content) content = panel;
  // On the panel itself, so that hiding the panel runs OnDisable, which hides the error text and
  // the success card before the next visit. The fields may still be unset at this point: OnEnable
  // touches only the static code list.
  auto* module = panel->AddComponent<PromocodeModule>();
  module->_giftSprite = engine::PictureRef{GIFT_PICTURE};
  module->_coinsSprite = engine::PictureRef{GOLD_PICTURE};
  // Without services the address stays empty, and OpenTG then does nothing.
  if (engine::Services* services = engine::Ctx().services) {
    module->_chatUrl = services->settings().chatUrl;
  }

  Object* hint = Place("Hint", content, TOP, {0, -16}, {FIELD_WIDTH, 120});
  LayoutKit::Localize(LayoutKit::AddText(hint, "", LayoutKit::BODY_SIZE, TextAnchor::MiddleCenter,
                                         LayoutKit::TEXT_MUTED),
                      Texts::ENTER_PROMO_CODE_GET_REWARD);

  module->_inputField = CodeField(content);

  // The line keeps its own space even while hidden: the field ends at 150 + 150 = 300, the error
  // runs from 312 to 416 and the confirm button starts at 440, so showing it moves nothing.
  Object* error = Place("ErrorText", content, TOP, {0, -312}, {FIELD_WIDTH, 104});
  LayoutKit::Localize(Shrinking(LayoutKit::AddText(error, "", LayoutKit::BODY_SIZE,
                                                   TextAnchor::MiddleCenter, ERROR_TEXT, true)),
                      Texts::INVALID_ALREADY_USED_CODE);
  error->SetActive(false);
  module->_errorText = error;

  LayoutKit::TextButton("Confirm", content, TOP, {0, -440}, {600, LayoutKit::BUTTON_HEIGHT},
                        ButtonStyle::Primary, Texts::ACTIVATE,
                        OnModule(module, &PromocodeModule::Ok));

  // The success card: what the code gave, with its picture.
  Object* win = Place("WinPanel", content, TOP, {0, -620}, {FIELD_WIDTH, 560});
  LayoutKit::AddCard(win);
  LayoutKit::LocalLabel("Title", Place("TitleBox", win, TOP, {0, -24}, {FIELD_WIDTH - 80, 90}),
                        Texts::RECEIVED, LayoutKit::BODY_SIZE, TextAnchor::MiddleCenter,
                        LayoutKit::ACCENT, true);
  Object* picture = Place("WinImage", win, TOP, {0, -124}, {420, 300});
  // A code that gives nothing shows the ticket until a reward has put its own picture here.
  module->_winImage = LayoutKit::AddDecoration(picture, TICKET_PICTURE);
  module->_winImage->preserveAspect = true;
  Object* name = Place("NameText", win, BOTTOM, {0, 32}, {FIELD_WIDTH - 80, 96});
  // Empty until ShowReward fills it: with the weapon's name for a knife, with the count as text
  // for gold, cases and gifts.
  module->_nameText = LayoutKit::AddText(name, "", LayoutKit::TITLE_SIZE, TextAnchor::MiddleCenter,
                                         LayoutKit::TEXT, true);
  Shrinking(module->_nameText.get());  // knife names run long
  win->SetActive(false);
  module->_winPanel = win;

  engine::Button* chat = LayoutKit::TextButton(
      "Chat", content, BOTTOM, {0, 24}, {760, LayoutKit::BUTTON_HEIGHT}, ButtonStyle::Secondary,
      Texts::PLAYERS_CHAT, OnModule(module, &PromocodeModule::OpenTG));
  Object* glyph = Place("Icon", &chat->gameObject(), {0, 0.5f}, {40, 0}, {80, 80});
  LayoutKit::AddDecoration(glyph, "UI/Icons/chat", LayoutKit::TEXT)->preserveAspect = true;
  return module;
}

// Callers need only the header's forward declaration of the controller, not its own header.
RemoteConfigController* AddRemoteConfigController(Object* host) {
  return host->AddComponent<RemoteConfigController>();
}

}  // namespace PromoLayout
