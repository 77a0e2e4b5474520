// SaveStatusBanner: the texts in three languages, the strip, and the per-frame check.
#include "state/save_status_banner.h"

#include "platform/core/color.h"
#include "platform/core/context.h"
#include "platform/core/scene.h"
#include "platform/ui/image.h"

namespace {

// Tells the player when progress is not being saved. BuildSaveStatusBanner creates a root carrying
// the component, with a strip and its label below it. Update then compares the store's health with
// the one it saw last, kept in _shown, and hands the fitting text to Show, which hides the strip
// when the text is empty. A failure stays on screen as long as it lasts, while the return to
// saving is announced for SAVED_AGAIN_SECONDS.
struct Texts {
  const char* readOnly;
  const char* notSaving;
  const char* savedAgain;
};

const Texts kEnglish = {
    "Read-only save: the data folder cannot be written, so progress made now will not be kept.",
    "Progress cannot be saved (the disk may be full). It is kept while the game runs and saved as "
    "soon as that works again.",
    "Progress is being saved again.",
};
const Texts kRussian = {
    "Сохранение только для чтения: в папку данных нельзя записать, прогресс сейчас не "
    "сохранится.",
    "Прогресс не удаётся сохранить (возможно, диск заполнен). Он хранится, пока игра открыта, и "
    "сохранится, как только это снова станет возможно.",
    "Прогресс снова сохраняется.",
};
const Texts kUkrainian = {
    "Збереження лише для читання: до теки даних не можна записати, прогрес зараз не "
    "збережеться.",
    "Прогрес не вдається зберегти (можливо, диск заповнено). Він зберігається, поки гра "
    "відкрита, і збережеться, щойно це знову стане можливим.",
    "Прогрес знову зберігається.",
};

const Texts& TextsFor(PromptLanguage language) {
  switch (language) {
    case PromptLanguage::Russian:
      return kRussian;
    case PromptLanguage::Ukrainian:
      return kUkrainian;
    case PromptLanguage::English:
      break;
  }
  // Reached for English and for a value outside the enumeration, so there is a text in every case.
  return kEnglish;
}

constexpr engine::Color kWarning = engine::Color::Hex(0x8A3B12);
constexpr engine::Color kTextColor = engine::Color::Hex(0xFFF4E0);

}  // namespace

// Unreadable shares the text of NotSaving. Saving gives an empty string, which Show turns into a
// hidden strip.
std::string SaveStatusText(engine::SaveHealth health, PromptLanguage language) {
  const Texts& t = TextsFor(language);
  switch (health) {
    case engine::SaveHealth::ReadOnly:
      return t.readOnly;
    case engine::SaveHealth::NotSaving:
    case engine::SaveHealth::Unreadable:
      return t.notSaving;
    case engine::SaveHealth::Saving:
      break;
  }
  return {};
}

std::string SavedAgainText(PromptLanguage language) {
  return TextsFor(language).savedAgain;
}

void SaveStatusBanner::Awake() {
  if (engine::Object* strip = _strip.get()) strip->SetActive(false);
}

void SaveStatusBanner::Show(const std::string& text) {
  if (engine::Text* t = _text.get()) t->text = text;
  // Only the strip is switched on or off; the root that carries this component is left as it is.
  if (engine::Object* strip = _strip.get()) strip->SetActive(!text.empty());
}

void SaveStatusBanner::Update() {
  const engine::PrefsStore* prefs = engine::Ctx().prefs;
  if (!prefs) return;
  const engine::SaveHealth health = prefs->saveHealth();
  const double now = gameObject().scene().time.unscaledTime;
  // The language is read each time, so a change in the settings shows at once.
  const PromptLanguage language = StorageRecoveryLanguage(prefs, systemLocale);
  if (health != engine::SaveHealth::Saving) {
    // Drops a running "saved again" period, so its end cannot hide a newer failure; -1 means that
    // none is running.
    _savedAgainUntil = -1.0;
    Show(SaveStatusText(health, language));
  } else if (_shown != engine::SaveHealth::Saving) {
    // Runs once per recovery: _shown becomes Saving at the end of this call, so later frames go on
    // to the branch that waits for the time to pass.
    _savedAgainUntil = now + SAVED_AGAIN_SECONDS;
    Show(SavedAgainText(language));
  } else if (_savedAgainUntil >= 0.0 && now >= _savedAgainUntil) {
    _savedAgainUntil = -1.0;
    Show({});
  }
  // Has to come last, because the branches above compare with the health of the previous call.
  _shown = health;
}

SaveStatusBanner* BuildSaveStatusBanner() {
  engine::Object* root = engine::Object::CreateUI("SaveStatus");
  root->rectTransform()->Stretch();
  auto* banner = root->AddComponent<SaveStatusBanner>();
  banner->systemLocale = SystemLocaleName();

  engine::Object* strip = engine::Object::CreateUI("Strip", root);
  engine::RectTransform* rt = strip->rectTransform();
  rt->anchorMin = {0.0f, 1.0f};
  rt->anchorMax = {1.0f, 1.0f};
  rt->pivot = {0.5f, 1.0f};
  rt->anchoredPosition = {0.0f, -260.0f};
  // The anchors span the parent's top edge, so a width of -60 leaves 30 units free on each side,
  // and with the offset of -260 the strip lies from 260 to 430 units below the top.
  rt->sizeDelta = {-60.0f, 170.0f};
  auto* image = strip->AddComponent<engine::Image>();
  image->color = kWarning;
  image->raycastTarget = false;

  engine::Object* label = engine::Object::CreateUI("Text", strip);
  label->rectTransform()->Stretch();
  // Leaves 24 units free at the left and right and 12 above and below, so the text has 146 of the
  // strip's 170 units of height.
  label->rectTransform()->sizeDelta = {-48.0f, -24.0f};
  auto* text = label->AddComponent<engine::Text>();
  text->fontSize = 38.0f;
  text->bestFit = true;
  text->minFontSize = 26.0f;
  text->alignment = engine::TextAnchor::MiddleCenter;
  text->color = kTextColor;
  text->raycastTarget = false;
  banner->_strip = strip;
  banner->_text = text;
  return banner;
}
