// The settings row that moves the progress through save-transfer.json in the data directory: an
// export then an import through its buttons bring the saved progress back, and the status line
// under the row says what happened, in the player's language.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/ui/text.h"
#include "screen_fixture.h"
#include "shell/language_contoller.h"
#include "state/pref_keys.h"
#include "state/save_transfer.h"
#include "state/storage.h"
#include "temp_dir.h"

namespace screen_test {
namespace {

// Declared before the screen, so that the directory outlives the save kept in it.
struct DataDir {
  testing_support::TempDir dir{"tc_transfer_row"};
};

class TransferRow : public DataDir, public ScreenFixture {
 protected:
  TransferRow() : ScreenFixture(dir.path()) {}

  void SetUp() override {
    prefs().setInt(PanelController::AGREE, 1);
    prefs().setString(PrefKeys::NICKNAME, "");
    Start();
    Frame(3);
    panels().OpenSettingsPanel();
    Frame(3);
  }

  void TapPath(const std::string& path) {
    eng.ui().UpdateLayout();
    engine::Object* o = Find(path);
    ASSERT_NE(o, nullptr) << path;
    ASSERT_TRUE(eng.ui().IsVisible(*o)) << path;
    testing_support::TapCentre(eng, *o);
    Frame(3);
  }

  // The status line's text while it is visible on the screen; "" while it is not.
  std::string Status() {
    eng.ui().UpdateLayout();
    engine::Object* line = Find(kStatus);
    if (!line || !eng.ui().IsVisible(*line)) return {};
    const auto* text = line->GetComponent<engine::Text>();
    return text ? text->text : std::string("(no text)");
  }

  void Choose(const char* language) {
    TapPath("Canvas/SettingsPanel/Content/Language/Choose");
    TapPath(std::string("Canvas/SettingsPanel/LanguageChooser/Dialog/") + language);
    if (Shown("Canvas/SettingsPanel/LanguageChooser")) {
      TapPath("Canvas/SettingsPanel/LanguageChooser/Dialog/Close");
    }
  }

  static constexpr const char* kStatus = "Canvas/SettingsPanel/Content/TransferStatus/Text";
  static constexpr const char* kExport = "Canvas/SettingsPanel/Content/SaveTransfer/Export";
  static constexpr const char* kImport = "Canvas/SettingsPanel/Content/SaveTransfer/Import";
};

TEST_F(TransferRow, ExportThenImportBringsTheProgressBackAndSaysSo) {
  EXPECT_EQ(Status(), "") << "nothing to say before a press";
  const std::filesystem::path file = dir.path() / kSaveTransferFileName;

  TapPath(kImport);
  EXPECT_EQ(Status(), "Put save-transfer.json into the game's folder first");

  Storage::AddMoney(1000.0f - Storage::Gold());
  Frame();
  TapPath(kExport);
  EXPECT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(Status(), "Progress saved to save-transfer.json in the game's folder");

  Storage::AddMoney(-600.0f);
  Frame();
  ASSERT_FLOAT_EQ(Storage::Gold(), 400.0f);
  TapPath(kImport);
  EXPECT_FLOAT_EQ(Storage::Gold(), 1000.0f);
  EXPECT_EQ(Status(),
            "Progress loaded from save-transfer.json; the previous one is kept as a backup");
}

TEST_F(TransferRow, TheStatusSpeaksThePlayersLanguage) {
  struct Language {
    const char* choice;
    const char* exported;
  };
  const Language languages[] = {
      {"Russian", "Прогресс сохранён в save-transfer.json в папке игры"},
      {"Ukrainian", "Прогрес збережено в save-transfer.json у теці гри"},
      {"English", "Progress saved to save-transfer.json in the game's folder"},
  };
  for (const Language& l : languages) {
    SCOPED_TRACE(l.choice);
    Choose(l.choice);
    TapPath(kExport);
    EXPECT_EQ(Status(), l.exported);
  }
  // A change of language afterwards retells the last status in the new one.
  Choose("Ukrainian");
  EXPECT_EQ(Status(), "Прогрес збережено в save-transfer.json у теці гри");
}

TEST_F(TransferRow, AFileThatIsNotASaveChangesNothingAndIsNamed) {
  std::ofstream(dir.path() / kSaveTransferFileName) << "{";
  Storage::AddMoney(250.0f - Storage::Gold());
  Frame();
  TapPath(kImport);
  EXPECT_FLOAT_EQ(Storage::Gold(), 250.0f);
  EXPECT_EQ(Status(), "save-transfer.json was not loaded; nothing was changed");
}

}  // namespace
}  // namespace screen_test
