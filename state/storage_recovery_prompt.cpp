// The storage recovery prompt: its language and texts, the panel and its two buttons, and the
// frames that wait for the player's choice.
#include "state/storage_recovery_prompt.h"

#include <cstdlib>
#include <utility>

#include "platform/core/color.h"
#include "platform/core/context.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/engine.h"
#include "platform/prefs/prefs_store.h"
#include "platform/ui/image.h"
#include "state/pref_keys.h"

namespace {

// The language part of a locale name: "ru_RU.UTF-8" -> "ru".
std::string_view LanguageOf(std::string_view locale) {
  // A name without any of these separators gives npos, and substr then returns the whole name:
  // "uk" stays "uk", "C.UTF-8" becomes "C", an empty name stays empty. The result is a view into
  // the caller's text.
  const std::size_t end = locale.find_first_of("_.@-");
  return locale.substr(0, end);
}

// The tables below fill these fields by position, and all of them are plain strings, so two
// swapped entries would still compile. A new field needs its text at the same place in every
// table; one left out at the end would be a null pointer.
struct Phrases {
  const char* title;
  const char* newGameDamaged;  // the main document (or the whole save) cannot be read
  const char* customDamaged;   // only the stickers and charms cannot be read
  const char* keptIn;          // followed by the copies' paths, one a line
  const char* notKept;         // no copy could be made
  const char* newGameChoice;   // what the two choices do, new game
  const char* customChoice;    // what the two choices do, customisations only
  const char* newGameButton;
  const char* customButton;
  const char* quitButton;
  const char* fileDamaged;  // the whole save file cannot be read
  const char* fileLeft;     // followed by the file's path
  const char* restoreButton;
};

// Neighbouring literals with no comma between them join into one field, as the third text here
// does. A stray comma inside such a pair would shift every later text by one field.
const Phrases kEnglish = {
    "Your saved game could not be read",
    "Part of the saved game on this device is damaged and cannot be loaded.",
    "The stickers and charms on your weapons cannot be loaded. Your inventory and balances are "
    "fine.",
    "An untouched copy has been kept in:",
    "No copy of the damaged save could be kept, so going on will discard it for good.",
    "Start a new game to replace the damaged save, or quit to leave everything as it is.",
    "Continue without the stickers and charms, or quit to leave everything as it is.",
    "Start a new game",
    "Continue without stickers",
    "Quit",
    "The saved game on this device cannot be read: the file is damaged or is not a save of this "
    "game.",
    "The file is left untouched. Starting a new game moves it aside, in the same folder:",
    "Restore the latest backup",
};

const Phrases kRussian = {
    "Не удалось прочитать сохранение",
    "Часть сохранённой игры на этом устройстве повреждена и не может быть загружена.",
    "Наклейки и брелоки на вашем оружии не удаётся загрузить. Инвентарь и баланс в порядке.",
    "Нетронутая копия сохранена здесь:",
    "Сохранить копию повреждённых данных не удалось, поэтому при продолжении они будут утеряны "
    "навсегда.",
    "Начните новую игру, чтобы заменить повреждённое сохранение, или выйдите, ничего не меняя.",
    "Продолжите без наклеек и брелоков или выйдите, ничего не меняя.",
    "Начать новую игру",
    "Продолжить без наклеек",
    "Выйти",
    "Сохранённую игру на этом устройстве не удаётся прочитать: файл повреждён или не является "
    "сохранением этой игры.",
    "Файл не изменён. Новая игра переместит его в сторону, в той же папке:",
    "Восстановить последнюю копию",
};

const Phrases kUkrainian = {
    "Не вдалося прочитати збереження",
    "Частину збереженої гри на цьому пристрої пошкоджено, і її неможливо завантажити.",
    "Наліпки та брелоки на вашій зброї не вдається завантажити. Інвентар і баланс у порядку.",
    "Незмінену копію збережено тут:",
    "Зберегти копію пошкоджених даних не вдалося, тому якщо продовжити, їх буде втрачено "
    "назавжди.",
    "Почніть нову гру, щоб замінити пошкоджене збереження, або вийдіть, нічого не змінюючи.",
    "Продовжте без наліпок і брелоків або вийдіть, нічого не змінюючи.",
    "Почати нову гру",
    "Продовжити без наліпок",
    "Вийти",
    "Збережену гру на цьому пристрої неможливо прочитати: файл пошкоджено або це не збереження "
    "цієї гри.",
    "Файл не змінено. Нова гра перемістить його вбік, у тій самій теці:",
    "Відновити останню копію",
};

// There is no default case, so a compiler that checks enum switches can point out a language added
// without its table. English is also the answer for a value outside the enum.
const Phrases& PhrasesFor(PromptLanguage language) {
  switch (language) {
    case PromptLanguage::Russian:
      return kRussian;
    case PromptLanguage::Ukrainian:
      return kUkrainian;
    case PromptLanguage::English:
      break;
  }
  return kEnglish;
}

// Colours of the house look: a dark slate screen, a raised card, one accent for the action.
constexpr engine::Color kScreen = engine::Color::Hex(0x161B24);
constexpr engine::Color kCard = engine::Color::Hex(0x252D3B);
constexpr engine::Color kAccent = engine::Color::Hex(0x2F7FE0);
constexpr engine::Color kQuiet = engine::Color::Hex(0x465166);
constexpr engine::Color kTextColor = engine::Color::Hex(0xF2F4F8);

// Labels let taps through to the button they lie on, and read rich text because the message marks
// its warnings with colour tags.
engine::Text* AddLabel(engine::Object* o, float size, engine::TextAnchor alignment) {
  auto* t = o->AddComponent<engine::Text>();
  t->fontSize = size;
  t->alignment = alignment;
  t->color = kTextColor;
  t->raycastTarget = false;
  t->richText = true;
  return t;
}

// A button of the card: a coloured bar with its label, anchored to the card's bottom.
engine::Button* AddButton(engine::Object* card, const char* name, float y, engine::Color color,
                          engine::Ref<engine::Text>* label) {
  // With anchor and pivot both at the bottom centre, y is the distance from the card's bottom to
  // the bar's lower edge. Bars of 150 at 70, 250 and 430 therefore leave gaps of 30 and end at
  // 580. The label is handed back through the pointer because its text is set later, in OnEnable.
  engine::Object* o = engine::Object::CreateUI(name, card);
  engine::RectTransform* rt = o->rectTransform();
  rt->anchorMin = {0.5f, 0.0f};
  rt->anchorMax = {0.5f, 0.0f};
  rt->pivot = {0.5f, 0.0f};
  rt->anchoredPosition = {0.0f, y};
  rt->sizeDelta = {840.0f, 150.0f};
  auto* image = o->AddComponent<engine::Image>();
  image->color = color;
  auto* button = o->AddComponent<engine::Button>();
  button->targetGraphic = image;

  engine::Object* l = engine::Object::CreateUI("Label", o);
  l->rectTransform()->Stretch();
  engine::Text* text = AddLabel(l, 46.0f, engine::TextAnchor::MiddleCenter);
  text->fontStyle = engine::FontStyle::Bold;
  text->bestFit = true;
  text->minFontSize = 30.0f;
  *label = text;
  return button;
}

}  // namespace

// A stored language settles the matter: a value other than these two names gives English even on a
// Russian system. The system locale counts only when there are no preferences or no stored
// language.
PromptLanguage StorageRecoveryLanguage(const engine::PrefsStore* prefs,
                                       std::string_view systemLocale) {
  if (prefs && prefs->has(PrefKeys::LANGUAGE)) {
    const std::string stored = prefs->getString(PrefKeys::LANGUAGE);
    if (stored == "Russian") return PromptLanguage::Russian;
    if (stored == "Ukrainian") return PromptLanguage::Ukrainian;
    return PromptLanguage::English;
  }
  const std::string_view language = LanguageOf(systemLocale);
  if (language == "ru") return PromptLanguage::Russian;
  // The ISO 639 code for Ukrainian is "uk", not the country code "ua".
  if (language == "uk") return PromptLanguage::Ukrainian;
  return PromptLanguage::English;
}

// The order is the POSIX precedence for message language: LC_ALL overrides LC_MESSAGES, which
// overrides LANG. A variable set to an empty string counts as unset. With none set the result is
// empty, which StorageRecoveryLanguage turns into English.
std::string SystemLocaleName() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) return value;
  }
  return {};
}

// Builds the message in a fixed order: what is damaged, where the text was kept, a warning if
// something could not be kept, and last what the two choices do. It reads no global state, so the
// same arguments give the same texts.
StorageRecoveryTexts MakeStorageRecoveryTexts(PromptLanguage language, bool newGame,
                                              const std::vector<StorageRecoveryDocument>& docs) {
  const Phrases& p = PhrasesFor(language);
  StorageRecoveryTexts t;
  t.title = p.title;
  const bool wholeFile = !docs.empty() && docs.front().wholeFile;
  // Damage to the whole file takes precedence over newGame here, but the closing sentence and the
  // button label further down still follow newGame alone.
  t.message = wholeFile ? p.fileDamaged : newGame ? p.newGameDamaged : p.customDamaged;
  t.restore = p.restoreButton;
  std::string copies;
  bool allKept = true;
  for (const StorageRecoveryDocument& d : docs) {
    // This case must come first: for a whole-file entry the path is the save itself, so it may not
    // be listed among the copies.
    if (d.wholeFile) {
      t.message += std::string("\n\n") + p.fileLeft + "\n" + d.copy.string();
    } else if (!d.copy.empty()) {
      copies += "\n" + d.copy.string();
    } else if (d.unreadable) {
      // One such document is enough for the warning. With one document copied and another
      // unreadable without a copy, the message shows both the copy's path and the warning.
      allKept = false;
    }
  }
  if (!copies.empty()) t.message += std::string("\n\n") + p.keptIn + copies;
  if (!allKept) t.message += std::string("\n\n<color=#FFD27A>") + p.notKept + "</color>";
  t.message += std::string("\n\n") + (newGame ? p.newGameChoice : p.customChoice);
  t.goOn = newGame ? p.newGameButton : p.customButton;
  t.quit = p.quitButton;
  return t;
}

// ---- The component ------------------------------------------------------------------------------

void StorageRecoveryPrompt::Awake() {
  // The references must be filled before Awake runs, since a button still missing here gets no
  // listener and would do nothing when tapped. BuildStorageRecoveryPrompt fills them after adding
  // the component.
  if (engine::Button* b = _newGameButton.get()) b->onClick.AddListener([this] { NewGame(); });
  if (engine::Button* b = _quitButton.get()) b->onClick.AddListener([this] { Quit(); });
  if (engine::Button* b = _restoreButton.get()) b->onClick.AddListener([this] { Restore(); });
}

// The texts are a snapshot of the pending recovery, taken when the prompt is enabled, so Init must
// have run first. A later change in Storage does not alter them while the prompt stays enabled.
void StorageRecoveryPrompt::OnEnable() {
  const StorageRecoveryTexts t =
      MakeStorageRecoveryTexts(StorageRecoveryLanguage(engine::Ctx().prefs, systemLocale),
                               Storage::RecoveryStartsNewGame(), Storage::RecoveryDocuments());
  if (engine::Text* x = _title.get()) x->text = t.title;
  if (engine::Text* x = _message.get()) x->text = t.message;
  if (engine::Text* x = _newGameLabel.get()) x->text = t.goOn;
  if (engine::Text* x = _quitLabel.get()) x->text = t.quit;
  if (engine::Text* x = _restoreLabel.get()) x->text = t.restore;
  if (engine::Button* b = _restoreButton.get()) {
    b->gameObject().SetActive(Storage::LatestBackupAvailable());
  }
}

void StorageRecoveryPrompt::Restore() {
  // The first choice that takes effect is final; a second tap before the prompt is gone does
  // nothing.
  if (_choice != Choice::None) return;
  std::string error;
  if (!Storage::RestoreLatestBackup(&error)) {
    // The backup cannot be used: say so under the message; the other choices stay.
    if (engine::Text* x = _message.get()) x->text += "\n\n<color=#FFD27A>" + error + "</color>";
    // Hiding the button keeps a repeated tap from adding the same error again. _choice is still
    // None, so the wait goes on with the other two buttons.
    if (engine::Button* b = _restoreButton.get()) b->gameObject().SetActive(false);
    return;
  }
  // Only the file has been replaced at this point. StorageRecoveryWait::Finish sees this choice
  // and has everything read again.
  _choice = Choice::Restore;
}

// Serves both meanings of the button, a new game or going on without customisations; Storage
// itself decides which applies.
void StorageRecoveryPrompt::NewGame() {
  if (_choice != Choice::None) return;
  _choice = Choice::NewGame;
  Storage::StartNewAfterUnreadable();
}

// Storage is not touched, so the recovery stays pending and Finish answers Stop.
void StorageRecoveryPrompt::Quit() {
  if (_choice != Choice::None) return;
  _choice = Choice::Quit;
  engine::LogWarning("storage: the player quit; the unreadable save is left as it is");
}

// Builds the objects and fills the prompt's references, but shows no texts itself; OnEnable sets
// those. The caller takes over the root object and has to destroy it.
StorageRecoveryPrompt* BuildStorageRecoveryPrompt() {
  engine::Object* root = engine::Object::CreateUI("StorageRecovery");
  root->rectTransform()->Stretch();
  // The screen behind the card catches every tap, so nothing below it can be reached.
  root->AddComponent<engine::Image>()->color = kScreen;
  auto* prompt = root->AddComponent<StorageRecoveryPrompt>();
  prompt->systemLocale = SystemLocaleName();

  engine::Object* card = engine::Object::CreateUI("Card", root);
  engine::RectTransform* crt = card->rectTransform();
  crt->anchoredPosition = {0.0f, 0.0f};
  crt->sizeDelta = {960.0f, 1600.0f};
  card->AddComponent<engine::Image>()->color = kCard;

  engine::Object* title = engine::Object::CreateUI("Title", card);
  engine::RectTransform* trt = title->rectTransform();
  trt->anchorMin = {0.0f, 1.0f};
  trt->anchorMax = {1.0f, 1.0f};
  trt->pivot = {0.5f, 1.0f};
  trt->anchoredPosition = {0.0f, -60.0f};
  // The anchors span the card's width, so a negative width is a margin: 960 - 96 = 864, or 48 on
  // each side. The title starts 60 below the top and is 180 high, ending at 240.
  trt->sizeDelta = {-96.0f, 180.0f};
  engine::Text* titleText = AddLabel(title, 64.0f, engine::TextAnchor::MiddleCenter);
  titleText->fontStyle = engine::FontStyle::Bold;
  titleText->bestFit = true;
  titleText->minFontSize = 40.0f;
  prompt->_title = titleText;

  // Between the title (top 240) and the three buttons (bottom 580, then a gap of 40); long paths
  // of the copies wrap and shrink to fit.
  engine::Object* message = engine::Object::CreateUI("Message", card);
  engine::RectTransform* mrt = message->rectTransform();
  mrt->anchorMin = {0.0f, 0.0f};
  mrt->anchorMax = {1.0f, 1.0f};
  mrt->pivot = {0.5f, 0.5f};
  mrt->anchoredPosition = {0.0f, 190.0f};
  // Both anchors span the card, so the height is 1600 - 860 = 740. The centre lies 190 above the
  // card's middle, at 990 from the bottom, so the text runs from 620 to 1360: 40 above the top
  // button and right up to the title. Changing a button's position or the title's height means
  // recalculating both numbers.
  mrt->sizeDelta = {-96.0f, -860.0f};
  engine::Text* messageText = AddLabel(message, 44.0f, engine::TextAnchor::UpperLeft);
  messageText->bestFit = true;
  messageText->minFontSize = 26.0f;
  prompt->_message = messageText;

  prompt->_newGameButton =
      AddButton(card, "NewGameButton", 250.0f, kAccent, &prompt->_newGameLabel);
  prompt->_quitButton = AddButton(card, "QuitButton", 70.0f, kQuiet, &prompt->_quitLabel);
  prompt->_restoreButton =
      AddButton(card, "RestoreButton", 430.0f, kAccent, &prompt->_restoreLabel);
  return prompt;
}

// Keeps a pointer to the engine, which must outlive the wait because a restored but unreadable
// backup builds a second prompt. False means there is nothing to ask and no prompt was built.
bool StorageRecoveryWait::Begin(engine::Engine& engine, std::function<void()> reread) {
  engine_ = &engine;
  reread_ = std::move(reread);
  return Show();
}

bool StorageRecoveryWait::Show() {
  if (!Storage::NeedsRecoveryChoice()) return false;
  engine::LogWarning("storage: waiting for the player's choice about the unreadable save");
  {
    // The builder names no scene when it creates its root, so the scope around it supplies the
    // engine's. It closes before the prompt is used any further.
    engine::BuildScope scope(engine_->scene());
    prompt_ = BuildStorageRecoveryPrompt();
  }
  root_ = &prompt_->gameObject();
  return true;
}

bool StorageRecoveryWait::Pending() const {
  // A prompt that does not exist is not pending, so a waiting loop ends instead of spinning;
  // Finish then finds no choice and answers Stop.
  return prompt_ && prompt_->choice() == StorageRecoveryPrompt::Choice::None;
}

StorageRecoveryWait::Outcome StorageRecoveryWait::Finish() {
  // The choice is read before the prompt is destroyed and its reference cleared. Calling this
  // while no choice has been made is allowed and ends in Stop.
  const StorageRecoveryPrompt::Choice choice =
      prompt_ ? prompt_->choice() : StorageRecoveryPrompt::Choice::None;
  if (prompt_) {
    // Gone from the screen at once; the object itself goes at the end of the next frame.
    root_->SetActive(false);
    engine::Object::Destroy(root_);
  }
  prompt_ = {};
  root_ = nullptr;
  if (choice == StorageRecoveryPrompt::Choice::Restore) {
    // The callback has to include Storage::Init, or the old recovery would still be pending and
    // the player would be asked again. It runs once for each restored backup, so it must bear
    // repeating.
    if (reread_) {
      reread_();
    } else {
      Storage::Init();
    }
    // The backup may be unreadable too: then the player is asked again.
    if (Show()) return Outcome::AskedAgain;
    return Outcome::GoOn;
  }
  // Going on takes both the choice and a storage that no longer waits for one. Quit, or frames
  // that ended without a choice, give Stop.
  return choice == StorageRecoveryPrompt::Choice::NewGame && !Storage::NeedsRecoveryChoice()
             ? Outcome::GoOn
             : Outcome::Stop;
}

// Blocks until the matter is settled. True means start-up may continue, which includes the case
// where nothing needed asking; false means the program should stop.
bool RunStorageRecoveryIfNeeded(engine::Engine& engine, const std::function<bool()>& runFrame,
                                const std::function<void()>& reread) {
  StorageRecoveryWait wait;
  if (!wait.Begin(engine, reread)) return true;
  for (;;) {
    while (wait.Pending()) {
      // A missing runFrame, or one that returns false, leaves only the inner loop. Finish still
      // runs, so the prompt is removed and a choice made during that last frame still counts.
      if (!runFrame || !runFrame()) break;
    }
    const StorageRecoveryWait::Outcome outcome = wait.Finish();
    // After AskedAgain, Finish has already put up a new prompt, so the outer loop only has to wait
    // again.
    if (outcome != StorageRecoveryWait::Outcome::AskedAgain) {
      return outcome == StorageRecoveryWait::Outcome::GoOn;
    }
  }
}
