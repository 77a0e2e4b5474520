// The shell's own parts of the screen: the navigation listeners, the top bar with the balances,
// the tab bar and its panels, the settings panel with the language chooser, the agreement
// overlay, and the plain overlays whose content other panels fill.
//
// [SECTION] Navigation helpers   [SECTION] Top bar and tab bar   [SECTION] Tab panels and settings
// [SECTION] Overlays             [SECTION] The parts
#include "shell/shell_layout.h"

#include <filesystem>
#include <string>
#include <utility>

#include "platform/core/clock.h"
#include "platform/core/context.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs_store.h"
#include "shell/back_navigation.h"
#include "shell/language_contoller.h"
#include "shell/layout_kit.h"
#include "shell/left_panel_profile.h"
#include "shell/localization_button.h"
#include "shell/localization_text.h"
#include "shell/money_text.h"
#include "shell/settings.h"
#include "shell/sound_button.h"
#include "shell/sound_contoller.h"
#include "state/save_transfer.h"
#include "state/storage.h"

namespace shell {

using engine::Object;
using engine::TextAnchor;
using engine::Vec2;
using LayoutKit::BOTTOM;
using LayoutKit::BOTTOM_LEFT;
using LayoutKit::ButtonStyle;
using LayoutKit::LEFT;
using LayoutKit::RIGHT;
using LayoutKit::TOP;
using LayoutKit::Words;

// [SECTION] Texts --------------------------------------------------------------------------------

namespace {

// What the player reads on the shell's parts of the screen.
namespace Texts {
// The three strings stand in the order English, Russian, Ukrainian, which Say reads as en, ru and
// uk. A new entry must keep this order, or a language gets another one's text.
const Words PROFILE{"Profile", "Профиль", "Профіль"};
const Words INVENTORY{"Inventory", "Инвентарь", "Інвентар"};
const Words PRESENT{"Present", "Подарок", "Подарунок"};
const Words SETTINGS{"Settings", "Настройки", "Налаштування"};
const Words GAME{"Game", "Игра", "Гра"};
const Words LANGUAGE{"Language", "Язык", "Мова"};
// The language button names the current language.
const Words CURRENT_LANGUAGE{"English", "Русский", "Українська"};
const Words SOUND{"Sound", "Звук", "Звук"};
const Words MUSIC{"Music", "Музыка", "Музика"};
const Words MUSIC_PLAYER{"Music player", "Музыкальный плеер", "Музичний плеєр"};
const Words PRIVACY_POLICY{"Privacy policy", "Политика конфиденциальности",
                           "Політика конфіденційності"};
const Words AGREEMENT{"Agreement", "Соглашение", "Угода"};
// The text quotes the button by its caption, so a change to ACCEPT in one language needs the same
// change in that language's paragraph here.
const Words AGREEMENT_BODY{
    "Before you start, please read our privacy policy. By tapping Accept you agree to it and "
    "to the use of anonymous usage data for analytics and adverts.",
    "Прежде чем начать, прочитайте нашу политику конфиденциальности. Нажимая «Принять», вы "
    "соглашаетесь с ней и с использованием анонимных данных для аналитики и рекламы.",
    "Перш ніж почати, прочитайте нашу політику конфіденційності. Натискаючи «Прийняти», ви "
    "погоджуєтеся з нею та з використанням анонімних даних для аналітики й реклами."};
const Words ACCEPT{"Accept", "Принять", "Прийняти"};
// What the progress-file row tells the player after each press.
const Words EXPORTED{"Progress saved to save-transfer.json in the game's folder",
                     "Прогресс сохранён в save-transfer.json в папке игры",
                     "Прогрес збережено в save-transfer.json у теці гри"};
const Words NOT_EXPORTED{"The progress could not be written to a file",
                         "Не удалось записать прогресс в файл",
                         "Не вдалося записати прогрес у файл"};
// The messages spell out the file name, while TransferFile takes it from kSaveTransferFileName; if
// that constant changes, these texts must follow.
const Words IMPORTED{
    "Progress loaded from save-transfer.json; the previous one is kept as a "
    "backup",
    "Прогресс загружен из save-transfer.json; прежний сохранён в резервной "
    "копии",
    "Прогрес завантажено з save-transfer.json; попередній збережено в "
    "резервній копії"};
const Words NO_FILE{"Put save-transfer.json into the game's folder first",
                    "Сначала положите save-transfer.json в папку игры",
                    "Спершу покладіть save-transfer.json у теку гри"};
// Promises that nothing changed, so ImportProgress shows it just when the import reports both not
// ok and not changed.
const Words NOT_IMPORTED{"save-transfer.json was not loaded; nothing was changed",
                         "save-transfer.json не загружен; ничего не изменено",
                         "save-transfer.json не завантажено; нічого не змінено"};
const Words NO_FOLDER{"This game keeps no progress in a folder",
                      "Эта игра не хранит прогресс в папке", "Ця гра не зберігає прогрес у теці"};

// The progress row and its buttons.
const Words PROGRESS{"Progress", "Прогресс", "Прогрес"};
const Words IMPORT{"Import", "Импорт", "Імпорт"};
const Words EXPORT{"Export", "Экспорт", "Експорт"};
}  // namespace Texts

}  // namespace

// [SECTION] Navigation helpers -------------------------------------------------------------------

std::function<void()> Go(void (PanelController::*open)()) {
  // The controller is looked up when the handler runs, not when it is made, so the layout can be
  // built before PanelController::instance is set. A press with no controller does nothing.
  return [open] {
    if (PanelController* panels = PanelController::instance.get()) (panels->*open)();
  };
}

namespace {

// [SECTION] Top bar and tab bar ------------------------------------------------------------------

Object* MoneyChip(const char* name, Object* bar, float x, const char* icon,
                  MoneyText::MoneyType type) {
  // Only x differs in placement between chips, so the caller must space them by at least the fixed
  // width of 300.
  Object* chip = LayoutKit::Place(name, bar, LEFT, {x, 0}, {300, 104});
  LayoutKit::AddSliced(chip, "UI/Panels/chip", 46.0f, engine::Color::White(), 1.0f)->raycastTarget =
      false;
  Object* picture = LayoutKit::Place("Icon", chip, LEFT, {12, 0}, {80, 80});
  LayoutKit::AddDecoration(picture, icon)->preserveAspect = true;
  Object* value = LayoutKit::Fill("Value", chip, 100, 20, 6, 6);
  engine::Text* label = LayoutKit::AddText(value, "0.00", LayoutKit::BODY_SIZE,
                                           TextAnchor::MiddleLeft, LayoutKit::TEXT, true);
  // A large balance stays on one line: the label shrinks to the field instead of wrapping.
  label->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
  label->bestFit = true;
  label->minFontSize = 16.0f;
  // MoneyText gets the balance to show and the label to write to; the "0.00" above is just the
  // text the label is created with.
  auto* money = value->AddComponent<MoneyText>();
  money->_moneyType = type;
  money->_moneyText = label;
  return chip;
}

}  // namespace

// Builds one bar for one panel, and own names the tab that panel belongs to. It is stored on the
// LeftPanelProfile component and also decides two exceptions in the loop: which tabs get the back
// mark and which get the caller's decoration. An empty decorateProfileTab is allowed and skips the
// decoration.
Object* TabBar(Object* panel, LeftButtonType own, const TabDecoration& decorateProfileTab) {
  struct Tab {
    const char* name;
    LeftButtonType type;
    const char* glyph;
    Words caption;
  };
  // The order here is the order on screen, from left to right. The width division and the loop
  // below both count five entries, so adding or removing a tab means changing those two numbers as
  // well.
  static const Tab kTabs[] = {
      {"Profile", LeftButtonType::Profile, "UI/Tabs/profile", Texts::PROFILE},
      {"Inventory", LeftButtonType::Inventory, "UI/Tabs/inventory", Texts::INVENTORY},
      {"PresentAds", LeftButtonType::PresentAds, "UI/Tabs/present", Texts::PRESENT},
      {"Settings", LeftButtonType::Settings, "UI/Tabs/settings", Texts::SETTINGS},
      {"Game", LeftButtonType::Game, "UI/Tabs/game", Texts::GAME},
  };
  Object* bar = LayoutKit::Place("TabBar", panel, BOTTOM, {0, 0},
                                 {LayoutKit::CANVAS_WIDTH, LayoutKit::TAB_BAR_HEIGHT});
  LayoutKit::AddImage(bar, "UI/Panels/tabbar");
  auto* profile = bar->AddComponent<LeftPanelProfile>();
  profile->leftButtonType = own;

  const float width = LayoutKit::CANVAS_WIDTH / 5.0f;
  for (int i = 0; i < 5; ++i) {
    const Tab& t = kTabs[i];
    // Tabs are laid edge to edge from the bar's left corner: Settings, with i = 3, starts at three
    // fifths of the canvas width and ends where Game begins at four fifths.
    Object* tab =
        LayoutKit::Place(std::string("Tab") + t.name, bar, BOTTOM_LEFT,
                         {static_cast<float>(i) * width, 0}, {width, LayoutKit::TAB_BAR_HEIGHT});
    engine::Button* button = LayoutKit::MakeButton(tab, ButtonStyle::Plain);
    // The accent glyph shows through on the bar's own tab, whose grey glyph is not drawn.
    Object* active = LayoutKit::Place("ActiveIcon", tab, TOP, {0, -22}, {96, 96});
    LayoutKit::AddDecoration(active, t.glyph, LayoutKit::ACCENT)->preserveAspect = true;
    // Has the same offset and size as ActiveIcon and is created after it, so it covers the accent
    // glyph whenever it is drawn. Moving or resizing one of the two alone would let both show at
    // once.
    Object* icon = LayoutKit::Place("Icon", tab, TOP, {0, -22}, {96, 96});
    engine::Image* glyph = LayoutKit::AddDecoration(icon, t.glyph, LayoutKit::GLYPH);
    glyph->preserveAspect = true;
    button->targetGraphic = glyph;
    Object* caption = LayoutKit::Place("Caption", tab, BOTTOM, {0, 22}, {width - 12, 52});
    LayoutKit::Localize(LayoutKit::AddText(caption, t.caption.en, LayoutKit::CAPTION_SIZE,
                                           TextAnchor::MiddleCenter, LayoutKit::TEXT_MUTED),
                        t.caption);
    // Gives LeftPanelProfile the button, the grey glyph and the type of this tab, which it needs
    // beside its own leftButtonType to tell the panel's own tab from the others. The accent glyph
    // is not passed on, as it stays drawn underneath.
    profile->leftButtonPanels.push_back({button, glyph, t.type});
    // The home tab is the way back from the other tab panels.
    if (t.type == LeftButtonType::Inventory && own != LeftButtonType::Inventory) {
      // The inventory panel's own bar skips the mark, since there the tab would lead back to the
      // panel already open.
      BackNavigation::Mark(button);
    }
    // A waiting rank reward shows on the profile tab of every bar but the profile panel's own.
    if (t.type == LeftButtonType::Profile && own != LeftButtonType::Profile && decorateProfileTab) {
      decorateProfileTab(tab);
    }
  }
  return bar;
}

// [SECTION] Tab panels and settings ------------------------------------------------------------

// A panel of the tab bar.
Object* TabPanel(const char* name, Object* canvas, const Words& title, LeftButtonType type,
                 const TabDecoration& decorateProfileTab) {
  Object* panel = LayoutKit::ScreenPanel(name, canvas, title, true);
  // The panel's type becomes the bar's own tab, so a wrong type here would mark the wrong tab as
  // the current one.
  TabBar(panel, type, decorateProfileTab);
  return panel;
}

namespace {

constexpr float SETTINGS_ROW_HEIGHT = 172.0f;
constexpr float SETTINGS_GAP = 24.0f;
constexpr Vec2 SETTINGS_BUTTON{900, 136};

// A row card of the settings panel with its caption on the left.
Object* SettingsRow(const char* name, LayoutKit::Stack& rows, const Words& caption) {
  // Takes the next free place in the caller's stack and moves its cursor on, so the order of the
  // calls is the order of the rows from top to bottom. The stack must be passed by reference for
  // the next row to land below this one.
  Object* row = rows.Row(name, SETTINGS_ROW_HEIGHT);
  LayoutKit::AddCard(row);
  Object* label = LayoutKit::Fill("Caption", row, 48, 420, 0, 0);
  LayoutKit::Localize(LayoutKit::AddText(label, caption.en, LayoutKit::BODY_SIZE,
                                         TextAnchor::MiddleLeft, LayoutKit::TEXT, true),
                      caption);
  return row;
}

// Puts a round switch at the right end of a settings row. The disc is decoration; the Button and
// the SoundButton sit on the inner object that carries the glyph. The glyph is created with the on
// picture whatever the stored switch says, and SoundButton receives both pictures along with the
// switch they stand for.
void SoundToggle(Object* row, SoundType type, const char* on, const char* off) {
  Object* disc = LayoutKit::Place("Toggle", row, RIGHT, {-40, 0}, {136, 136});
  LayoutKit::AddDecoration(disc, "UI/Buttons/round")->preserveAspect = true;
  // An inset of 26 on all four sides of the 136 disc leaves a glyph of 84 by 84, since 136 - 2 *
  // 26 = 84.
  Object* o = LayoutKit::Fill("Button", disc, 26, 26, 26, 26);
  engine::Image* glyph = LayoutKit::AddImage(o, on, LayoutKit::TEXT);
  glyph->preserveAspect = true;
  auto* button = o->AddComponent<engine::Button>();
  button->targetGraphic = glyph;
  auto* toggle = o->AddComponent<SoundButton>();
  toggle->_soundType = type;
  toggle->_button = button;
  toggle->_activeSprite = engine::PictureRef{on};
  toggle->_unActiveSprite = engine::PictureRef{off};
}

// Builds the chooser hidden and returns it, so the caller can wire a button that shows it and
// raise it above its siblings. Its parent is the whole settings panel rather than the scrolled or
// stacked content.
Object* LanguageChooser(Object* panel) {
  Object* chooser = LayoutKit::Overlay("LanguageChooser", panel, Texts::LANGUAGE, {820, 760});
  Object* dialog = LayoutKit::OverlayDialog(chooser);
  // The choices start 180 below the dialog's top, under the title. With rows of 144 and gaps of 32
  // they begin at 180, 356 and 532, and the last ends at 676, inside the dialog's 760. A fourth
  // row would need a taller dialog.
  LayoutKit::Stack choices(dialog, 180, 32);
  struct Choice {
    const char* name;
    SystemLanguage language;
    const char* caption;
  };
  // Captions are plain strings in the language they name and are not localized, so players can
  // find their own language whatever the current one is.
  static const Choice kChoices[] = {
      {"English", SystemLanguage::English, "English"},
      {"Russian", SystemLanguage::Russian, "Русский"},
      {"Ukrainian", SystemLanguage::Ukrainian, "Українська"},
  };
  for (const Choice& c : kChoices) {
    Object* o = choices.Row(c.name, {560, 144});
    engine::Button* button = LayoutKit::MakeButton(o, ButtonStyle::Secondary);
    LayoutKit::Label("Label", o, c.caption, LayoutKit::BODY_SIZE, TextAnchor::MiddleCenter,
                     LayoutKit::TEXT, true);
    auto* choice = o->AddComponent<LocalizationButton>();
    choice->_button = button;
    choice->_language = c.language;
    // The pair must match the style given to MakeButton above: the secondary picture is the
    // unselected look, and the primary one marks the active language.
    choice->_activeSprite =
        engine::PictureRef{std::string(LayoutKit::ButtonPicture(ButtonStyle::Primary))};
    choice->_inActiveSprite =
        engine::PictureRef{std::string(LayoutKit::ButtonPicture(ButtonStyle::Secondary))};
    choice->_languagePanel = chooser;
  }
  LayoutKit::CloseButton(dialog, HideWithClick(chooser));
  chooser->SetActive(false);
  return chooser;
}

// Replaces the translations on the status line instead of writing plain text, so the component
// holds the message in all three languages and a later UpdateText with another language can show
// the same message. The line starts hidden, so it is activated last, once its text is set. An
// empty status makes the call do nothing.
void Say(const engine::Ref<LocalizationText>& status, const Words& words) {
  if (!status) return;
  status->_localizationItems = {{SystemLanguage::English, words.en},
                                {SystemLanguage::Russian, words.ru},
                                {SystemLanguage::Ukrainian, words.uk}};
  status->UpdateText(LanguageContoller::CurrentLanguage());
  status->gameObject().SetActive(true);
}

// An empty path means there is no store or no data directory, and both callers answer it with
// NO_FOLDER. A path that is not empty therefore also proves that prefs is set, which is what lets
// those callers dereference it without a check of their own.
std::filesystem::path TransferFile() {
  const engine::PrefsStore* prefs = engine::Ctx().prefs;
  if (!prefs || prefs->dataDirectory().empty()) return {};
  return prefs->dataDirectory() / kSaveTransferFileName;
}

void ExportProgress(const engine::Ref<LocalizationText>& status) {
  LayoutKit::ClickSound();
  const std::filesystem::path file = TransferFile();
  if (file.empty()) return Say(status, Texts::NO_FOLDER);
  engine::PrefsStore& prefs = *engine::Ctx().prefs;
  // The file holds what is stored, the last changes included.
  prefs.Commit();
  std::string error;
  // The detailed reason goes to the log, while the player gets the short message.
  if (!WriteSaveFile(prefs, file, &error)) {
    engine::LogError("settings: the progress was not exported: " + error);
    return Say(status, Texts::NOT_EXPORTED);
  }
  engine::LogInfo("settings: the progress was exported to " + file.string());
  Say(status, Texts::EXPORTED);
}

// Has three ways on from the import itself. Success rereads the state and says so; a failure that
// left the store alone stops at the message; a failure that had already changed the store still
// rereads the state, because what is in memory no longer matches what is stored.
void ImportProgress(const engine::Ref<LocalizationText>& status) {
  LayoutKit::ClickSound();
  const std::filesystem::path file = TransferFile();
  if (file.empty()) return Say(status, Texts::NO_FOLDER);
  std::error_code ec;
  // The overload with an error code does not throw. A folder that cannot be examined gives false,
  // so the player is told to put the file there, the same as when it is missing.
  if (!std::filesystem::exists(file, ec)) return Say(status, Texts::NO_FILE);
  const engine::Clock* clock = engine::Ctx().clock;
  // Falls back to the system clock when the context has none, so the import always has a time to
  // work with.
  const engine::LocalDateTime now = clock ? clock->Now() : engine::SystemClock().Now();
  const SaveImport done = ImportSaveFile(*engine::Ctx().prefs, file, now);
  if (!done.ok) {
    engine::LogError("settings: " + file.string() + " was not imported: " + done.error);
    if (!done.changed) return Say(status, Texts::NOT_IMPORTED);
  } else {
    engine::LogInfo("settings: the progress was imported from " + file.string() +
                    "; the previous save is kept in " + done.backup.string());
  }
  // Everything the start-up read from the preferences is read again, and shown.
  Storage::Init();
  LanguageContoller::Init();
  Settings::Init();
  // All three Init calls come before the first Raise, so a language listener that also reads the
  // balances or sound switches sees the imported values and not a mix of old and new.
  LanguageContoller::onLanguagChanged.Raise(LanguageContoller::CurrentLanguage());
  Settings::onSoundChange.Raise();
  Storage::onUpdateStorage.Raise();
  // Comes after LanguageContoller::Init because Say uses the current language, which the import
  // may have just changed.
  Say(status, done.ok ? Texts::IMPORTED : Texts::NOT_EXPORTED);
}

}  // namespace

// [SECTION] Overlays -----------------------------------------------------------------------------

// An overlay whose content comes later; its close control hides it.
Object* PlainOverlay(const char* name, Object* canvas, const Words& title,
                     std::function<void()> close) {
  Object* overlay = LayoutKit::Overlay(name, canvas, title, {920, 1000});
  // A close handler from the caller is used in place of the default, not in addition to it, so a
  // caller that passes one takes over the hiding and the click sound too.
  LayoutKit::CloseButton(LayoutKit::OverlayDialog(overlay),
                         close ? std::move(close) : HideWithClick(overlay));
  overlay->SetActive(false);
  return overlay;
}

// [SECTION] The parts ----------------------------------------------------------------------------

Object* BuildTopBar(Object* parent) {
  Object* bar = LayoutKit::Place("TopBar", parent, TOP, {0, 0},
                                 {LayoutKit::CANVAS_WIDTH, LayoutKit::TOP_BAR_HEIGHT});
  LayoutKit::AddImage(bar, "UI/Panels/topbar");
  // Gold takes 24 to 324 from the left edge and Coins starts at 340, which leaves a gap of 16. A
  // wider chip needs a new offset for Coins.
  MoneyChip("Gold", bar, 24, "UI/Icons/gold", MoneyText::MoneyType::Gold);
  MoneyChip("Coins", bar, 340, "UI/Icons/coins", MoneyText::MoneyType::Coins);
  // Offsets run from the right edge, so the first button built is the leftmost of the three. They
  // step by 138 with a width of 124, which leaves 14 between neighbours.
  LayoutKit::IconButton("Shop", bar, RIGHT, {-300, 0}, 124, "UI/Tabs/shop",
                        Go(&PanelController::OpenShop));
  LayoutKit::IconButton("Market", bar, RIGHT, {-162, 0}, 124, "UI/Tabs/market",
                        Go(&PanelController::OpenMarket));
  LayoutKit::IconButton("BattlePass", bar, RIGHT, {-24, 0}, 124, "UI/Tabs/battlepass",
                        Go(&PanelController::OpenBattlePassPanel));
  return bar;
}

Object* BuildAgreementPanel(Object* parent) {
  // Unlike the other overlays here, this one gets no close button: its own controls are the policy
  // link and Accept.
  Object* overlay = LayoutKit::Overlay("AgreementPanel", parent, Texts::AGREEMENT, {940, 960});
  Object* dialog = LayoutKit::OverlayDialog(overlay);
  Object* body = LayoutKit::Fill("Body", dialog, 64, 64, 170, 400);
  LayoutKit::Localize(
      LayoutKit::AddText(body, "", LayoutKit::BODY_SIZE, TextAnchor::UpperCenter, LayoutKit::TEXT),
      Texts::AGREEMENT_BODY);

  // Measured from the dialog's bottom, the link spans 260 to 388, just under the body, which stops
  // at 400. Accept spans 72 to 228. Moving one of the three means checking the other two.
  Object* link = LayoutKit::Place("PrivacyPolicy", dialog, BOTTOM, {0, 260}, {820, 128});
  engine::Button* linkButton =
      LayoutKit::MakeButton(link, ButtonStyle::Plain, Go(&PanelController::OpenPrivacyPolicy));
  // A plain button has no picture of its own to react with, so the label serves as its target
  // graphic.
  linkButton->targetGraphic =
      LayoutKit::LocalLabel("Label", link, Texts::PRIVACY_POLICY, LayoutKit::BODY_SIZE,
                            TextAnchor::MiddleCenter, LayoutKit::LINK, true);

  LayoutKit::TextButton("Accept", dialog, BOTTOM, {0, 72}, {600, 156}, ButtonStyle::Primary,
                        Texts::ACCEPT, Go(&PanelController::Agree));
  overlay->SetActive(false);
  return overlay;
}

// Fills the panel with two stacks: the first holds the row cards, and the second starts at the
// first one's cursor and hands out places for what lies below. The order of building matters,
// since the chooser and the status line must exist before the buttons whose handlers refer to
// them. An empty openMusicPlayer leaves that button out.
Object* BuildSettingsPanel(Object* parent, const TabDecoration& decorateProfileTab,
                           std::function<void()> openMusicPlayer) {
  Object* panel = TabPanel("SettingsPanel", parent, Texts::SETTINGS, LeftButtonType::Settings,
                           decorateProfileTab);
  Object* content = LayoutKit::PanelContent(panel);
  // With start and gap both 24 and rows of 172, the four cards begin at 24, 220, 416 and 612, and
  // the last ends at 784. A further row has to be added before rows.Cursor() is read, or it would
  // overlap the buttons below.
  LayoutKit::Stack rows(content, SETTINGS_GAP, SETTINGS_GAP);
  SoundToggle(SettingsRow("Sound", rows, Texts::SOUND), SoundType::Sound, "UI/Icons/sound_on",
              "UI/Icons/sound_off");
  SoundToggle(SettingsRow("Music", rows, Texts::MUSIC), SoundType::Music, "UI/Icons/music_on",
              "UI/Icons/music_off");

  Object* languageRow = SettingsRow("Language", rows, Texts::LANGUAGE);
  Object* chooser = LanguageChooser(panel);
  // The button names the current language; it opens the chooser.
  LayoutKit::TextButton("Choose", languageRow, RIGHT, {-40, 0}, {400, 128}, ButtonStyle::Secondary,
                        Texts::CURRENT_LANGUAGE, LayoutKit::ShowWithClick(chooser));

  // The whole progress to and from one file in the data directory, to move it to another device.
  Object* transferRow = SettingsRow("SaveTransfer", rows, Texts::PROGRESS);
  // Below the rows: the music player, the privacy policy, and the progress row's status line.
  LayoutKit::Stack below(content, rows.Cursor(), 8);
  // The place is taken even when there is no music player button, so the policy button and the
  // status line keep their positions either way. With a height of 136 and a gap of 8, the policy
  // button starts 144 lower.
  const float musicPlayerTop = below.Take(SETTINGS_BUTTON.y);
  const float policyTop = below.Take(SETTINGS_BUTTON.y);
  const float statusTop = below.Space(12).Take(120);
  // Stack positions count downwards from the top, while offsets count upwards, hence the minus
  // sign here and on the two buttons below.
  Object* statusLine = LayoutKit::Place("TransferStatus", content, TOP, {0, -statusTop},
                                        {LayoutKit::CONTENT_WIDTH, 120});
  engine::Text* statusText = LayoutKit::Label("Text", statusLine, "", LayoutKit::CAPTION_SIZE,
                                              TextAnchor::MiddleCenter, LayoutKit::TEXT);
  // Localized with empty words just to attach the LocalizationText that Say fills later. Both
  // transfer buttons capture a copy of this reference, so they share one line and the latest
  // message replaces the one before.
  const engine::Ref<LocalizationText> status(LayoutKit::Localize(statusText, {"", "", ""}));
  // The line's text shows once a press has something to say (see Say).
  statusText->gameObject().SetActive(false);
  // Import covers 40 to 330 from the row's right edge and Export starts at 350, leaving 20 between
  // them.
  LayoutKit::TextButton("Import", transferRow, RIGHT, {-40, 0}, {290, 128}, ButtonStyle::Secondary,
                        Texts::IMPORT, [status] { ImportProgress(status); });
  LayoutKit::TextButton("Export", transferRow, RIGHT, {-350, 0}, {290, 128}, ButtonStyle::Secondary,
                        Texts::EXPORT, [status] { ExportProgress(status); });

  LayoutKit::TextButton("PrivacyPolicy", content, TOP, {0, -policyTop}, SETTINGS_BUTTON,
                        ButtonStyle::Secondary, Texts::PRIVACY_POLICY,
                        Go(&PanelController::OpenPrivacyPolicy));
  if (openMusicPlayer) {
    LayoutKit::TextButton("MusicPlayer", content, TOP, {0, -musicPlayerTop}, SETTINGS_BUTTON,
                          ButtonStyle::Secondary, Texts::MUSIC_PLAYER,
                          LayoutKit::WithClick(std::move(openMusicPlayer)));
  }
  // The chooser covers the rows.
  chooser->SetAsLastSibling();
  // Built hidden like the overlays; hiding the panel also hides its rows, tab bar and chooser,
  // which are its descendants.
  panel->SetActive(false);
  return panel;
}

}  // namespace shell
