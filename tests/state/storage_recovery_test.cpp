// An unreadable stored document: Init keeps an untouched copy in a new file, writes nothing, and
// waits; the prompt tells the player in their language; a tap on "new game" starts a new storage
// (or drops only the customisations), a tap on "quit" — or the run ending — leaves every byte of
// the preferences as it was.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/prefs/memory_prefs_store.h"
#include "platform/prefs/prefs_store.h"
#include "platform/ui/ui_system.h"
#include "state/pref_keys.h"
#include "state/storage.h"
#include "state/storage_recovery_prompt.h"
#include "state_fixture.h"

namespace {

namespace fs = std::filesystem;
using state_test::MakeEngine;
using state_test::OtherFiles;
using state_test::ReadFile;
using state_test::TempDir;

// Every expected copy name is built from this stamp, for example
// "Storage-unreadable-20261223-120000-1.json", so it has to change together with the fixture's
// clock.
constexpr const char* kStamp = "20261223-120000";  // the test clock
// Kept in the exact form a save writes (40.0, not 40), because a later test compares the stored
// text with it character by character.
const std::string kGoodMain =
    R"({"gold":40.0,"coins":3.0,"storageItems":[{"itemType":0,"itemId":"512","storageId":0}]})";
// Customises entry 0, the one entry of kGoodMain, and is readable by itself. Where it is paired
// with a broken main document, it is expected in a copy named "kept" rather than "unreadable".
const std::string kGoodCustom =
    R"({"CustomDataItem":[{"StorageId":0,"CustomName":"","StatTrak":0,"CustomElementData":[]}]})";

// Every key with its value as text, to show that nothing changed.
std::map<std::string, std::string> Snapshot(const engine::PrefsStore& prefs) {
  // Each key is read through all three getters, so the caller need not know which kind a key
  // holds. A key that appears or disappears changes the map as well.
  std::map<std::string, std::string> out;
  for (const std::string& k : prefs.keys()) {
    out[k] = std::to_string(prefs.getInt(k, -1)) + "|" + std::to_string(prefs.getFloat(k, -1)) +
             "|" + prefs.getString(k, "<none>");
  }
  return out;
}

// An empty optional leaves the key out of the preferences, while an empty string stores an empty
// text. The two are different cases: a missing main document is not unreadable, an empty one is.
struct Stored {
  std::optional<std::string> main;  // text of "Storage"
  std::optional<std::string> custom;
  bool mainAsNumber = false;  // "Storage" holds the integer 42 instead
};

// The points and the language are set in every case. They are bystanders that must survive
// whatever happens to the two documents, and the stored language keeps the prompt independent of
// the machine's locale.
void Fill(engine::PrefsStore& prefs, const Stored& s) {
  if (s.mainAsNumber) prefs.setInt(PrefKeys::STORAGE, 42);
  if (s.main) prefs.setString(PrefKeys::STORAGE, *s.main);
  if (s.custom) prefs.setString(PrefKeys::ADDITIONAL_STORAGE, *s.custom);
  prefs.setInt(PrefKeys::POINTS, 77);
  prefs.setString(PrefKeys::LANGUAGE, "English");
}

// The name goes into the failure trace, the stored part into the preferences through Fill, and the
// last two members are what Init must answer with.
struct RecoveryCase {
  const char* name;
  Stored stored;
  // False only where the main document itself can be read. With broken customisations and no main
  // document there is no inventory to go on with, so that case is true too.
  bool newGame;                               // RecoveryStartsNewGame
  // The whole set of expected files, compared for equality: a copy too many fails just as a
  // missing one does.
  std::map<std::string, std::string> copies;  // file name -> exact text
};

// The table is static, so the returned reference stays valid after the call and the strings are
// built only once.
const std::vector<RecoveryCase>& RecoveryCases() {
  const std::string stamp = kStamp;
  // A readable customisation document is copied too when the main one is broken, since a new game
  // replaces both. A readable main document gets no copy when only the customisations are broken,
  // since it stays in use. The id 4294967296 is 2^32, which cut to 32 bits would pass as 0, so it
  // has to be refused and not narrowed. The text null is valid JSON but not an object.
  static const std::vector<RecoveryCase> cases = {
      {"main cut short",
       {"{\"gold\":20", std::nullopt},
       true,
       {{"Storage-unreadable-" + stamp + "-1.json", "{\"gold\":20"}}},
      {"main with a wrong type",
       {R"({"gold":"a lot","storageItems":[]})", kGoodCustom},
       true,
       {{"Storage-unreadable-" + stamp + "-1.json", R"({"gold":"a lot","storageItems":[]})"},
        {"AdditionalStorage-kept-" + stamp + "-1.json", kGoodCustom}}},
      {"main not an object",
       {"[1,2]", std::nullopt},
       true,
       {{"Storage-unreadable-" + stamp + "-1.json", "[1,2]"}}},
      {"main with a number too large for a storage id",
       {R"({"storageItems":[{"itemType":0,"itemId":"1","storageId":4294967296}]})", std::nullopt},
       true,
       {{"Storage-unreadable-" + stamp + "-1.json",
         R"({"storageItems":[{"itemType":0,"itemId":"1","storageId":4294967296}]})"}}},
      {"main stored as a number",
       {std::nullopt, std::nullopt, true},
       true,
       {{"Storage-unreadable-" + stamp + "-1.json", "42"}}},
      {"main empty text",
       {"", std::nullopt},
       true,
       {{"Storage-unreadable-" + stamp + "-1.json", ""}}},
      {"customisations broken, main fine",
       {kGoodMain, "{\"CustomDataItem\":[{]}"},
       false,
       {{"AdditionalStorage-unreadable-" + stamp + "-1.json", "{\"CustomDataItem\":[{]}"}}},
      {"customisations broken, no main",
       {std::nullopt, "null"},
       true,
       {{"AdditionalStorage-unreadable-" + stamp + "-1.json", "null"}}},
      {"both broken",
       {"x", "y"},
       true,
       {{"Storage-unreadable-" + stamp + "-1.json", "x"},
        {"AdditionalStorage-unreadable-" + stamp + "-1.json", "y"}}},
  };
  return cases;
}

// Keyed by the bare file name, so that the temporary directory's path stays out of the comparison
// with the expected copies.
std::map<std::string, std::string> FilesIn(const fs::path& dir) {
  std::map<std::string, std::string> out;
  for (const fs::path& p : OtherFiles(dir)) out[p.filename().string()] = ReadFile(p);
  return out;
}

// Each case runs twice over one directory: the first engine meets the broken document and tries to
// save, the second only reads back what the first left on disk.
TEST(StorageRecovery, AnUnreadableDocumentIsCopiedAndNothingIsWrittenWhileThePlayerChooses) {
  for (const RecoveryCase& c : RecoveryCases()) {
    SCOPED_TRACE(c.name);
    engine::LogCapture log;
    TempDir dir;
    std::map<std::string, std::string> before;
    {
      auto eng = MakeEngine(dir.path());
      Fill(eng->prefs(), c.stored);
      // Commits what Fill has set, so that any difference found later comes from Init or the
      // operations after it.
      eng->Frame(1.0f / 60.0f);
      before = Snapshot(eng->prefs());

      EXPECT_EQ(Storage::Init(), Storage::InitResult::NeedsRecoveryChoice);
      EXPECT_TRUE(Storage::NeedsRecoveryChoice());
      EXPECT_EQ(Storage::RecoveryStartsNewGame(), c.newGame);
      EXPECT_EQ(FilesIn(dir.path()), c.copies);
      for (const StorageRecoveryDocument& d : Storage::RecoveryDocuments()) {
        EXPECT_TRUE(fs::exists(d.copy)) << d.key;
        // The list can also hold a document that was readable and merely kept. An error text must
        // be there exactly when the document is marked unreadable.
        EXPECT_EQ(d.unreadable, !d.error.empty()) << d.key;
      }
      // Even an operation that saves writes nothing now.
      Storage::AddMoney(1);
      Storage::AddItem(ItemType::Weapon, "1");
      // Gives a save that might be waiting its chance to be committed before the preferences are
      // compared.
      eng->Frame(1.0f / 60.0f);
      EXPECT_EQ(Snapshot(eng->prefs()), before);
      // The refusal to save must leave a trace in the log and not pass silently.
      EXPECT_TRUE(log.Contains("not saved"));
    }
    // Nor at the engine's end.
    auto eng = MakeEngine(dir.path());
    // Storage::Init is not called on this engine, so the snapshot shows the stored preferences
    // alone.
    EXPECT_EQ(Snapshot(eng->prefs()), before);
  }
}

// The number at the end of the name is what keeps copies apart under a clock that stands still: 1
// is taken beforehand, so the first Init uses 2 and the second uses 3.
TEST(StorageRecovery, ACopyNeverReplacesAFileAndEveryStartKeepsAnother) {
  engine::LogCapture log;
  TempDir dir;
  // Exactly the name Init would choose first for this document at the test clock's time.
  const fs::path taken = dir.path() / (std::string("Storage-unreadable-") + kStamp + "-1.json");
  { std::ofstream(taken) << "somebody else's file"; }
  auto eng = MakeEngine(dir.path());
  eng->prefs().setString(PrefKeys::STORAGE, "broken");
  ASSERT_EQ(Storage::Init(), Storage::InitResult::NeedsRecoveryChoice);
  ASSERT_EQ(Storage::Init(), Storage::InitResult::NeedsRecoveryChoice);
  EXPECT_EQ(ReadFile(taken), "somebody else's file");
  const auto files = FilesIn(dir.path());
  // The file that was there before and one copy for each of the two Init calls.
  ASSERT_EQ(files.size(), 3u);
  EXPECT_EQ(files.at(std::string("Storage-unreadable-") + kStamp + "-2.json"), "broken");
  EXPECT_EQ(files.at(std::string("Storage-unreadable-") + kStamp + "-3.json"), "broken");
}

// ---- The choice, made by tapping the prompt

// Runs the program's start-up part that waits for the choice, tapping the button at `path` below
// the prompt once it is on the screen. Answers what RunStorageRecoveryIfNeeded answered.
bool ChooseByTap(engine::Engine& eng, const std::string& path, int* framesRun = nullptr) {
  engine::SyntheticInput input;
  bool queued = false;
  int frames = 0;
  // The callback is one turn of the waiting loop. Answering false ends the wait without a choice,
  // as closing the window does.
  const bool goOn = RunStorageRecoveryIfNeeded(eng, [&] {
    // Turn 0 only runs a frame, so that the prompt has been laid out and its rectangle can be
    // asked for. The tap is queued once, on turn 1.
    if (frames == 1 && !queued) {
      const engine::Object* button = eng.scene().Find("StorageRecovery/" + path);
      // A path that is not found ends the wait, so the caller gets the same false as for a closed
      // window.
      if (!button) return false;
      input.Tap(eng.ui().CanvasRect(*button).center());
      queued = true;
    }
    // The input is applied before the frame that is to see it, with the same time step.
    input.Apply(eng.input(), 1.0f / 60.0f);
    eng.Frame(1.0f / 60.0f);
    // At most 120 turns, two seconds of frames. A tap that chooses nothing runs into this limit,
    // and the answer is then false.
    return ++frames < 120;
  });
  // Lets a caller tell a wait ended by the tap (fewer than 120) from one ended by the limit.
  if (framesRun) *framesRun = frames;
  return goOn;
}

TEST(StorageRecovery, ChoosingANewGameStartsANewStorageAndKeepsTheCopy) {
  engine::LogCapture log;
  TempDir dir;
  {
    auto eng = MakeEngine(dir.path());
    Fill(eng->prefs(), {"{not json", kGoodCustom});
    ASSERT_EQ(Storage::Init(), Storage::InitResult::NeedsRecoveryChoice);
    int frames = 0;
    EXPECT_TRUE(ChooseByTap(*eng, "Card/NewGameButton", &frames));
    EXPECT_LT(frames, 120);
    EXPECT_FALSE(Storage::NeedsRecoveryChoice());
    // No save is asked for and no further frame is run here: both new documents must already be in
    // the preferences when the wait returns.
    EXPECT_EQ(
        eng->prefs().getString(PrefKeys::STORAGE),
        R"({"gold":2000.0,"coins":2000.0,"storageItems":[{"itemType":3,"itemId":"","storageId":0}]})");
    EXPECT_EQ(eng->prefs().getString(PrefKeys::ADDITIONAL_STORAGE), R"({"CustomDataItem":[]})");
    // Set by Fill. A new game replaces the two documents and leaves the other keys alone.
    EXPECT_EQ(Storage::Points(), 77);
    // The prompt is off the screen at once and gone after the next frame.
    const engine::Object* prompt = eng->scene().Find("StorageRecovery");
    ASSERT_NE(prompt, nullptr);
    EXPECT_FALSE(prompt->activeInHierarchy());
    // The prompt object is destroyed by this frame, so the pointer above must not be used after
    // it.
    eng->Frame(1.0f / 60.0f);
    EXPECT_EQ(eng->scene().Find("StorageRecovery"), nullptr);
  }
  const auto files = FilesIn(dir.path());
  EXPECT_EQ(files.at(std::string("Storage-unreadable-") + kStamp + "-1.json"), "{not json");
  EXPECT_EQ(files.at(std::string("AdditionalStorage-kept-") + kStamp + "-1.json"), kGoodCustom);
  // A third start is no longer a recovery: the new documents reached the disk, and the inventory
  // is the starting gift alone.
  auto eng = MakeEngine(dir.path());
  EXPECT_EQ(Storage::Init(), Storage::InitResult::Loaded);
  EXPECT_EQ(Storage::GetStorage().storageItems.size(), 1u);
}

// The same button serves both outcomes. As the main document is readable here, tapping it replaces
// only the customisations.
TEST(StorageRecovery, GoingOnWithoutUnreadableCustomisationsKeepsTheInventory) {
  engine::LogCapture log;
  TempDir dir;
  auto eng = MakeEngine(dir.path());
  Fill(eng->prefs(), {kGoodMain, "{]"});
  ASSERT_EQ(Storage::Init(), Storage::InitResult::NeedsRecoveryChoice);
  EXPECT_TRUE(ChooseByTap(*eng, "Card/NewGameButton"));
  EXPECT_EQ(eng->prefs().getString(PrefKeys::STORAGE), kGoodMain);
  EXPECT_EQ(eng->prefs().getString(PrefKeys::ADDITIONAL_STORAGE), R"({"CustomDataItem":[]})");
  // The balance in memory comes from the kept document too, not from the 2000 of a new storage.
  EXPECT_EQ(Storage::Gold(), 40.0f);
}

TEST(StorageRecovery, QuittingOrTheRunEndingLeavesThePreferencesExactlyAsTheyWere) {
  struct Case {
    const char* name;
    // Answers whether the program should go on. Each of the three ways must answer false.
    std::function<bool(engine::Engine&)> choose;
  };
  const std::vector<Case> cases = {
      {"quit tapped", [](engine::Engine& e) { return ChooseByTap(e, "Card/QuitButton"); }},
      {"window closed",
       [](engine::Engine& e) { return RunStorageRecoveryIfNeeded(e, [] { return false; }); }},
      {"a tap beside the buttons chooses nothing",
       [](engine::Engine& e) { return ChooseByTap(e, "Card/Title"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::LogCapture log;
    TempDir dir;
    std::map<std::string, std::string> before;
    {
      auto eng = MakeEngine(dir.path());
      Fill(eng->prefs(), {"{broken", kGoodCustom});
      eng->Frame(1.0f / 60.0f);
      before = Snapshot(eng->prefs());
      ASSERT_EQ(Storage::Init(), Storage::InitResult::NeedsRecoveryChoice);
      EXPECT_FALSE(c.choose(*eng));
      // The choice is still open, so the storage goes on holding back its saves until the engine
      // ends.
      EXPECT_TRUE(Storage::NeedsRecoveryChoice());
      EXPECT_EQ(Snapshot(eng->prefs()), before);
    }
    auto eng = MakeEngine(dir.path());
    EXPECT_EQ(Snapshot(eng->prefs()), before);
    // The copy made by Init stays even though nothing was chosen.
    EXPECT_EQ(ReadFile(dir.path() / (std::string("Storage-unreadable-") + kStamp + "-1.json")),
              "{broken");
  }
}

TEST(StorageRecovery, NothingToChooseWhenTheDocumentsAreReadable) {
  auto eng = MakeEngine();
  eng->prefs().setString(PrefKeys::STORAGE, kGoodMain);
  ASSERT_EQ(Storage::Init(), Storage::InitResult::Loaded);
  int frames = 0;
  // The callback does nothing but count its calls, so a count of 0 shows that the wait was never
  // entered.
  EXPECT_TRUE(RunStorageRecoveryIfNeeded(*eng, [&] { return ++frames > 0; }));
  EXPECT_EQ(frames, 0);
  EXPECT_EQ(eng->scene().Find("StorageRecovery"), nullptr);
}

// ---- What the player is told

TEST(StorageRecovery, ThePromptSpeaksTheStoredLanguageOrElseTheSystemOne) {
  // An absent language leaves the decision to the locale, where "uk" alone is enough. A stored one
  // wins over the locale even when the prompt has no texts for it: "German" gives English,
  // although the locale is Russian.
  struct Case {
    std::optional<std::string> stored;
    const char* locale;
    PromptLanguage expected;
  };
  const std::vector<Case> cases = {
      {std::nullopt, "ru_RU.UTF-8", PromptLanguage::Russian},
      {std::nullopt, "uk_UA.UTF-8", PromptLanguage::Ukrainian},
      {std::nullopt, "uk", PromptLanguage::Ukrainian},
      {std::nullopt, "en_GB.UTF-8", PromptLanguage::English},
      {std::nullopt, "C", PromptLanguage::English},
      {std::nullopt, "", PromptLanguage::English},
      {"Russian", "uk_UA.UTF-8", PromptLanguage::Russian},
      {"Ukrainian", "C", PromptLanguage::Ukrainian},
      {"English", "ru_RU.UTF-8", PromptLanguage::English},
      {"German", "ru_RU.UTF-8", PromptLanguage::English},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.stored.value_or("<absent>")) + " / " + c.locale);
    // A fresh store for each case, so that no language is left over from the one before.
    engine::MemoryPrefsStore prefs;
    if (c.stored) prefs.setString(PrefKeys::LANGUAGE, *c.stored);
    EXPECT_EQ(StorageRecoveryLanguage(&prefs, c.locale), c.expected);
  }
}

TEST(StorageRecovery, TheShownPanelSaysWhereTheCopyIsInThePlayersLanguage) {
  struct Case {
    const char* language;
    const char* goOn;
    const char* quit;
    const char* keptIn;
  };
  const std::vector<Case> cases = {
      {"English", "Start a new game", "Quit", "An untouched copy has been kept in:"},
      {"Russian", "Начать новую игру", "Выйти", "Нетронутая копия сохранена здесь:"},
      {"Ukrainian", "Почати нову гру", "Вийти", "Незмінену копію збережено тут:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    engine::LogCapture log;
    TempDir dir;
    auto eng = MakeEngine(dir.path());
    eng->prefs().setString(PrefKeys::LANGUAGE, c.language);
    eng->prefs().setString(PrefKeys::STORAGE, "{");
    ASSERT_EQ(Storage::Init(), Storage::InitResult::NeedsRecoveryChoice);
    // The expectations stand inside the callback, so without this flag the test would pass if the
    // prompt never appeared.
    bool checked = false;
    RunStorageRecoveryIfNeeded(*eng, [&] {
      eng->Frame(1.0f / 60.0f);
      const engine::UISystem& ui = eng->ui();
      EXPECT_NE(ui.FindVisibleText(c.goOn), nullptr);
      EXPECT_NE(ui.FindVisibleText(c.quit), nullptr);
      const auto* message = eng->scene().Find("StorageRecovery/Card/Message");
      // The ASSERT macros return void and cannot be used in a lambda that answers bool, hence the
      // null checks here and in the next line.
      EXPECT_TRUE(message && ui.IsVisible(*message));
      const std::string text = message ? message->GetComponent<engine::Text>()->PlainText() : "";
      EXPECT_NE(text.find(c.keptIn), std::string::npos) << text;
      EXPECT_NE(text.find(Storage::RecoveryDocuments().at(0).copy.string()), std::string::npos)
          << text;
      checked = true;
      // One turn is enough: the wait ends without a choice.
      return false;
    });
    EXPECT_TRUE(checked);
  }
}

TEST(StorageRecovery, WithoutACopyThePlayerIsWarnedThatGoingOnDiscardsTheSave) {
  engine::LogCapture log;
  auto eng = MakeEngine();  // preferences in memory: there is no directory for a copy
  eng->prefs().setString(PrefKeys::STORAGE, "{");
  ASSERT_EQ(Storage::Init(), Storage::InitResult::NeedsRecoveryChoice);
  // The document is listed even though no copy could be made, with an empty path and the reason in
  // copyError.
  ASSERT_EQ(Storage::RecoveryDocuments().size(), 1u);
  EXPECT_TRUE(Storage::RecoveryDocuments()[0].copy.empty());
  EXPECT_FALSE(Storage::RecoveryDocuments()[0].copyError.empty());
  // The texts are built directly from the recovery state, so neither the panel nor a frame is
  // needed.
  const StorageRecoveryTexts t = MakeStorageRecoveryTexts(
      PromptLanguage::English, Storage::RecoveryStartsNewGame(), Storage::RecoveryDocuments());
  EXPECT_NE(t.message.find("No copy of the damaged save could be kept"), std::string::npos);
  // The promise of a copy must be gone, not merely followed by the warning.
  EXPECT_EQ(t.message.find("An untouched copy"), std::string::npos);
}

}  // namespace
