// Localisation: the language chosen at first start and after a restart, a change stored and
// announced, labels that switch at once or keep their text when they have none for the language,
// hidden labels catching up when shown, and the chooser's buttons marking the current language.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/prefs/prefs_store.h"
#include "shell/language_contoller.h"
#include "shell/localization_button.h"
#include "shell/localization_text.h"
#include "shell/sound_contoller.h"
#include "shell_fixture.h"

namespace shell_test {
namespace {

using L = SystemLanguage;

class Localization : public ShellFixture {
 protected:
  // A label with its texts; `_text` left unset, so the label takes the text on its object.
  LocalizationText* MakeLabel(const std::string& name, std::vector<LocalizationItem> items,
                              const std::string& initial = "", engine::Object* parent = nullptr) {
    // While the scope is open the label doesn't act on its fields, so its texts can be filled in
    // after AddComponent. It picks its text once the scope closes on return.
    engine::BuildScope build;
    engine::Object* o = engine::Object::CreateUI(name, parent ? parent : canvas);
    o->AddComponent<engine::Text>()->text = initial;
    LocalizationText* l = o->AddComponent<LocalizationText>();
    l->_localizationItems = std::move(items);
    return l;
  }
  static std::string TextOf(const LocalizationText* l) { return l->_text->text; }
};

TEST_F(Localization, LanguageValuesAndTheirStoredNames) {
  EXPECT_EQ(static_cast<int>(L::English), 10);
  EXPECT_EQ(static_cast<int>(L::Russian), 30);
  EXPECT_EQ(static_cast<int>(L::Ukrainian), 38);
  for (L l : {L::English, L::Russian, L::Ukrainian}) {
    // Each name must parse back to its own value, since the preference stores the name and not the
    // number.
    EXPECT_EQ(ParseSystemLanguage(SystemLanguageName(l)), l);
  }
  EXPECT_EQ(SystemLanguageName(L::Russian), "Russian");
  // Names match only in their exact case, and the number 30 as text isn't taken for Russian. Both
  // give no value instead of a default.
  EXPECT_FALSE(ParseSystemLanguage("russian"));
  EXPECT_FALSE(ParseSystemLanguage("30"));
  // A value outside the three languages has an empty name.
  EXPECT_TRUE(SystemLanguageName(static_cast<L>(14)).empty());
}

TEST_F(Localization, InitTakesTheStoredLanguageOrStartsInEnglish) {
  struct Case {
    std::optional<std::string> stored;
    L expected;
    std::string storedAfter;
  };
  // The last column is what the preference holds after Init(): an absent one is filled with
  // "English", while an unknown name gives English in memory and isn't overwritten.
  const std::vector<Case> cases = {
      {std::nullopt, L::English, "English"},  // first start, whatever the device speaks
      {"English", L::English, "English"},
      {"Russian", L::Russian, "Russian"},
      {"Ukrainian", L::Ukrainian, "Ukrainian"},
      {"Klingon", L::English, "Klingon"},  // damaged: English, the text kept as it is
  };
  ::setenv("LANG", "ru_RU.UTF-8", 1);
  ::setenv("LC_ALL", "uk_UA.UTF-8", 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored.value_or("(absent)"));
    LanguageContoller::Reset();
    LanguageContoller::ChangeLanguage(L::Russian);  // what the holder had must not leak into Init
    // ChangeLanguage has just stored "Russian", so the preference must be removed or the first
    // case would find it and start in Russian.
    prefs().remove("Language");
    if (c.stored) prefs().setString("Language", *c.stored);
    LanguageContoller::Init();
    EXPECT_EQ(LanguageContoller::CurrentLanguage(), c.expected);
    // The fallback text sets a missing preference apart from one that is stored.
    EXPECT_EQ(prefs().getString("Language", "(absent)"), c.storedAfter);
  }
  ::unsetenv("LANG");
  ::unsetenv("LC_ALL");
}

TEST_F(Localization, ChangeLanguageStoresAnnouncesAndSurvivesARestart) {
  LanguageContoller::Init();
  std::vector<L> heard;
  LanguageContoller::onLanguagChanged.Subscribe([&](L l) { heard.push_back(l); });
  // The last change is to Ukrainian, which isn't the default. The restart below can therefore not
  // pass by falling back to English.
  for (L l : {L::Ukrainian, L::Russian, L::English, L::Ukrainian}) {
    LanguageContoller::ChangeLanguage(l);
    EXPECT_EQ(LanguageContoller::CurrentLanguage(), l);
    EXPECT_EQ(prefs().getString("Language"), SystemLanguageName(l));
  }
  // One announcement per change, in the order of the calls.
  EXPECT_EQ(heard, (std::vector<L>{L::Ukrainian, L::Russian, L::English, L::Ukrainian}));

  // Reset() followed by Init() stands for a restart: the language in memory is dropped, and only
  // the stored preference can bring it back.
  LanguageContoller::Reset();
  LanguageContoller::Init();
  EXPECT_EQ(LanguageContoller::CurrentLanguage(), L::Ukrainian);
}

TEST_F(Localization, LabelShowsTheFirstTextOfTheLanguageOrKeepsItsOwn) {
  const LocalizationItem en{L::English, "Open"};
  const LocalizationItem ru{L::Russian, "Открыть"};
  const LocalizationItem uk{L::Ukrainian, "Відкрити"};
  struct Case {
    const char* what;
    std::vector<LocalizationItem> items;
    L shownIn;               // current language when the label is shown
    std::vector<L> changes;  // then these changes, in order
    std::string expected;
  };
  // A change without a matching text leaves the label untouched. With English and Russian texts,
  // the changes to Russian and then Ukrainian go "Open", "Открыть", "Открыть": neither English nor
  // the authored "Label" comes back. In the case with two English texts the label starts as
  // "Label", having no Russian one, and then takes "Open", the earlier of the two.
  const std::vector<Case> cases = {
      {"shown in English", {en, ru}, L::English, {}, "Open"},
      {"switches at once", {en, ru}, L::English, {L::Russian}, "Открыть"},
      {"no Ukrainian text keeps the last",
       {en, ru},
       L::English,
       {L::Russian, L::Ukrainian},
       "Открыть"},
      {"no text at all keeps the authored one", {}, L::English, {L::Russian}, "Label"},
      {"only Ukrainian: authored text until then", {uk}, L::English, {}, "Label"},
      {"only Ukrainian: then Ukrainian", {uk}, L::English, {L::Ukrainian}, "Відкрити"},
      {"first item of a language wins",
       {en, {L::English, "Second"}},
       L::Russian,
       {L::English},
       "Open"},
      {"shown in Russian", {en, ru, uk}, L::Russian, {}, "Открыть"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LanguageContoller::Reset();
    // The language is set before the label exists, so what it shows first comes from its own look
    // at the current language and not from an announcement.
    LanguageContoller::ChangeLanguage(c.shownIn);
    LocalizationText* label = MakeLabel(c.what, c.items, "Label");
    for (L l : c.changes) LanguageContoller::ChangeLanguage(l);
    EXPECT_EQ(TextOf(label), c.expected);
  }
}

TEST_F(Localization, HiddenLabelCatchesUpWhenShownAndGoneLabelsAreForgotten) {
  LanguageContoller::Init();
  LocalizationText* label = MakeLabel("Title", {{L::English, "Shop"}, {L::Russian, "Магазин"}});
  LocalizationText* other = MakeLabel("Other", {{L::English, "Back"}, {L::Russian, "Назад"}});
  // Exactly the two labels: the count also shows that nothing else in this fixture is listening.
  EXPECT_EQ(LanguageContoller::onLanguagChanged.SubscriberCount(), 2);

  label->gameObject().SetActive(false);
  EXPECT_EQ(LanguageContoller::onLanguagChanged.SubscriberCount(), 1);
  LanguageContoller::ChangeLanguage(L::Russian);
  EXPECT_EQ(TextOf(label), "Shop");  // hidden: not listening
  EXPECT_EQ(TextOf(other), "Назад");
  // Showing the label again subscribes it and makes it read the current language, which makes up
  // for the change it missed.
  label->gameObject().SetActive(true);
  EXPECT_EQ(TextOf(label), "Магазин");

  // A destroyed label no longer listens, so a later change reaches only the live one.
  engine::Object::Destroy(&other->gameObject());
  // A frame runs between Destroy and the count, so the removal has been carried out even when it
  // is put off until the frame's end.
  Frame();
  EXPECT_EQ(LanguageContoller::onLanguagChanged.SubscriberCount(), 1);
  LanguageContoller::ChangeLanguage(L::English);
  EXPECT_EQ(TextOf(label), "Shop");
}

// A label whose `_text` is set writes there and leaves the text on its own object alone.
TEST_F(Localization, LabelDrivesTheTextItIsGivenElseItsOwn) {
  engine::Object* target = engine::Object::CreateUI("Target", canvas);
  engine::Text* targetText = target->AddComponent<engine::Text>();
  LocalizationText* label = nullptr;
  {
    engine::BuildScope build;
    engine::Object* o = engine::Object::CreateUI("Driver", canvas);
    engine::Text* own = o->AddComponent<engine::Text>();
    own->text = "own";
    label = o->AddComponent<LocalizationText>();
    label->_localizationItems = {{L::English, "Profile"}};
    // Set inside the scope, before the label looks for a text; left unset, it would take "own" on
    // its own object.
    label->_text = targetText;
  }
  EXPECT_EQ(targetText->text, "Profile");
  EXPECT_EQ(label->gameObject().GetComponent<engine::Text>()->text, "own");
}

// The chooser: three buttons on a panel, a label elsewhere on the screen, and the sound
// controller, so the click can be heard.
class LanguageChooser : public Localization {
 protected:
  LanguageChooser() {
    // Comes before anything is built, so the buttons and the title find English as the current
    // language when they first show themselves.
    LanguageContoller::Init();
    engine::BuildScope build;
    sound = BuildSoundContoller(2);
    panel = engine::Object::CreateUI("Languages", canvas);
    for (L l : {L::English, L::Russian, L::Ukrainian}) {
      engine::Button* b = MakeButton(std::string(SystemLanguageName(l)), panel);
      LocalizationButton* lb = b->gameObject().AddComponent<LocalizationButton>();
      lb->_button = b;
      lb->_language = l;
      lb->_activeSprite.path = "UI/Buttons/primary";
      lb->_inActiveSprite.path = "UI/Buttons/secondary";
      // The panel to close is the parent of the buttons, so pressing one also hides the button
      // that was pressed.
      lb->_languagePanel = panel;
      buttons.push_back(b);
    }
    // Placed on the canvas and not on the panel, so the title goes on listening after the chooser
    // has closed.
    title = MakeLabel(
        "Title",
        {{L::English, "Inventory"}, {L::Russian, "Инвентарь"}, {L::Ukrainian, "Інвентар"}});
  }
  // Which buttons show the active picture, in the order English, Russian, Ukrainian.
  std::vector<bool> Active() const {
    std::vector<bool> out;
    for (engine::Button* b : buttons)
      out.push_back(ImageOf(b)->overrideSprite.path == "UI/Buttons/primary");
    return out;
  }

  SoundContoller* sound = nullptr;
  engine::Object* panel = nullptr;
  // Kept in the order of creation, which lets tests pick by index: 0 English, 1 Russian, 2
  // Ukrainian.
  std::vector<engine::Button*> buttons;
  LocalizationText* title = nullptr;
};

TEST_F(LanguageChooser, ButtonsMarkTheCurrentLanguageWhenShown) {
  EXPECT_EQ(Active(), (std::vector<bool>{true, false, false}));
  // Active() reports false for a missing picture as well as for the inactive one. This makes sure
  // that the unmarked buttons really carry a picture of their own.
  for (engine::Button* b : buttons) EXPECT_FALSE(ImageOf(b)->overrideSprite.empty());
}

TEST_F(LanguageChooser, ChoosingUkrainianSwitchesEverythingClosesTheChooserAndClicks) {
  buttons[2]->Press();
  EXPECT_EQ(LanguageContoller::CurrentLanguage(), L::Ukrainian);
  EXPECT_EQ(prefs().getString("Language"), "Ukrainian");
  EXPECT_EQ(title->_text->text, "Інвентар");
  // The marks have moved although the same press closes the panel. The buttons must hear of the
  // change before they are hidden, because hidden ones no longer listen.
  EXPECT_EQ(Active(), (std::vector<bool>{false, false, true}));
  EXPECT_FALSE(panel->activeSelf());
  // Fatal, because the next lines index the first source.
  ASSERT_FALSE(sound->_sources.empty());
  EXPECT_EQ(sound->_sources[0]->clip, sound->_click);
  EXPECT_TRUE(sound->_sources[0]->isPlaying());

  // Hidden buttons do not listen; shown again, they mark what is current now.
  LanguageContoller::ChangeLanguage(L::Russian);
  EXPECT_EQ(Active(), (std::vector<bool>{false, false, true}));
  panel->SetActive(true);
  EXPECT_EQ(Active(), (std::vector<bool>{false, true, false}));

  // The last change was made while the chooser was closed, and it has to survive a restart like
  // one made with a button.
  LanguageContoller::Reset();
  LanguageContoller::Init();
  EXPECT_EQ(LanguageContoller::CurrentLanguage(), L::Russian);
}

}  // namespace
}  // namespace shell_test
