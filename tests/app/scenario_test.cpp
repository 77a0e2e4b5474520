// Scenario through the real program: a headless run of a fixture layout (buttons that write a
// preference when clicked, labels with rich text) driven by a script that taps by path and by
// text, waits and dumps; the dump file and prefs.sqlite in the data directory are read back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/program.h"
#include "platform/core/context.h"
#include "platform/core/object.h"
#include "platform/engine.h"
#include "platform/prefs/record_json.h"
#include "platform/prefs/sqlite_prefs_store.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace app {
namespace {

using engine::Object;

// A button of 400 x 150 whose centre is at (x, y) on the canvas, labelled `label`; a click adds
// one to the preference `key`.
Object* AddButton(Object* parent, const char* name, engine::Vec2 centre, const char* label,
                  const char* key, bool interactable = true) {
  Object* b = Object::CreateUI(name, parent);
  // With both anchors on the parent's (0, 0) corner, anchoredPosition is a plain canvas coordinate
  // and sizeDelta is the full size.
  b->rectTransform()->anchorMin = b->rectTransform()->anchorMax = {0, 0};
  b->rectTransform()->anchoredPosition = centre;
  b->rectTransform()->sizeDelta = {400, 150};
  b->AddComponent<engine::Image>();
  auto* button = b->AddComponent<engine::Button>();
  button->SetInteractable(interactable);
  // The listener outlives this call, so it captures its own string and not the caller's pointer.
  const std::string k = key;
  button->onClick.AddListener([k] {
    // The store is looked up at the moment of the click, so the listener writes to whatever store
    // the context holds then.
    engine::PrefsStore& prefs = *engine::Ctx().prefs;
    // The first click stores 1. A button that was never clicked leaves no entry at all, which is
    // what HasPref relies on.
    prefs.setInt(k, prefs.getInt(k, 0) + 1);
  });
  Object* text = Object::CreateUI("Label", b);
  text->rectTransform()->Stretch();
  text->AddComponent<engine::Text>()->text = label;
  return b;
}

// The program runs inside the test process through RunProgram, with a layout of its own. Results
// are read back from files after it returns: preferences through a newly opened store and the
// object tree from the dump.
class Scenario : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("tc-scenario-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Returns the program's exit code. The data directory is kept between calls in one test, so
  // counts add up unless the test deletes it first.
  int Run(const std::string& scriptText, bool coverBuy = false) {
    const std::filesystem::path file = dir_ / "script.txt";
    std::ofstream(file) << scriptText;
    Options o;
    o.backend = BackendChoice::Headless;
    o.dataDir = dir_ / "data";
    o.seed = 3;
    o.now = engine::LocalDateTime{2026, 12, 23, 12, 0, 0, 0};
    o.script = file;
    ProgramHooks hooks;
    hooks.buildLayout = [coverBuy](engine::Engine&) {
      Object* canvas = Object::CreateUI("Canvas");
      canvas->rectTransform()->Stretch();
      AddButton(canvas, "Buy", {540, 960}, "<color=#FFD700>Buy</color> now", "buys");
      // A and B carry the same words on purpose: `text:Go` means the first match, A, and
      // `text:Go#2` means B.
      AddButton(canvas, "A", {300, 400}, "Go", "a");
      AddButton(canvas, "B", {780, 400}, "Go", "b");
      AddButton(canvas, "Locked", {540, 1500}, "<b>Locked</b>", "locked", false);
      // Its words equal those of Buy once the colour tags are removed. Being inactive, it must be
      // passed over when a tap looks for "Buy now".
      Object* hidden = AddButton(canvas, "Secret", {540, 200}, "Buy now", "secret");
      hidden->SetActive(false);
      Object* status = Object::CreateUI("Status", canvas);
      status->rectTransform()->anchoredPosition = {0, 700};
      status->AddComponent<engine::Text>()->text = "<size=30>Ready</size>";
      if (coverBuy) {
        // A full-screen picture above everything takes the taps, as it would a finger's.
        Object* cover = Object::CreateUI("Cover", canvas);
        cover->rectTransform()->Stretch();
        cover->AddComponent<engine::Image>();
      }
    };
    // Clears the messages of an earlier call, so a test that loops over cases sees only the errors
    // of the latest run. `out_` is not cleared and keeps growing.
    err_.str("");
    return RunProgram(o, hooks, out_, err_);
  }

  int Pref(const std::string& key) {
    // A new store is opened on the directory for each question, so the answer comes from what was
    // saved and not from the memory of the finished run.
    engine::SqlitePrefsStore prefs(dir_ / "data");
    return prefs.getInt(key, 0);
  }
  bool HasPref(const std::string& key) {
    engine::SqlitePrefsStore prefs(dir_ / "data");
    return prefs.has(key);
  }

  std::filesystem::path dir_;
  std::ostringstream out_;
  std::ostringstream err_;
};

// The pointer refers into `dump` and is valid only as long as `dump` is. A path that is not there
// gives null, so callers assert the result before they use it.
const engine::RecordJson* EntryAt(const engine::RecordJson& dump, const std::string& path) {
  for (const auto& e : dump) {
    if (e.value("path", "") == path) return &e;
  }
  return nullptr;
}

TEST_F(Scenario, TapsByPathAndByTextReachTheButtonsAndPersist) {
  const std::filesystem::path dump = dir_ / "tree.json";
  const int code =
      Run("# taps by path and by the words the player sees\n"
          "tap Canvas/Buy\n"
          "wait 0.5\n"
          "tap text:Buy now\n"
          "tap text:Go#2\n"
          "tap text:Locked\n"
          "dump " +
          dump.string() + "\n");
  ASSERT_EQ(code, kExitOk) << err_.str();

  EXPECT_EQ(Pref("buys"), 2);  // by path, then by its tag-free text (the hidden copy is skipped)
  EXPECT_EQ(Pref("b"), 1);     // the second "Go"
  EXPECT_FALSE(HasPref("a"));
  EXPECT_FALSE(HasPref("locked"));  // not interactable
  EXPECT_FALSE(HasPref("secret"));

  std::ifstream in(dump);
  std::stringstream text;
  text << in.rdbuf();
  ASSERT_NE(text.str().find("\n  "), std::string::npos) << "pretty-printed";
  // With exceptions turned off, bad JSON gives a discarded value that is not an array, so the next
  // assertion fails and prints the text.
  const engine::RecordJson tree = engine::RecordJson::parse(text.str(), nullptr, false);
  ASSERT_TRUE(tree.is_array()) << text.str();

  const auto* label = EntryAt(tree, "Canvas/Buy/Label");
  ASSERT_TRUE(label);
  EXPECT_EQ(label->value("text", ""), "<color=#FFD700>Buy</color> now");
  EXPECT_EQ(label->value("plainText", ""), "Buy now");
  // The default passed to value() is the opposite of what is expected, here and in the checks
  // below, so a field missing from the dump fails the test.
  EXPECT_TRUE(label->value("visible", false));

  const auto* buy = EntryAt(tree, "Canvas/Buy");
  ASSERT_TRUE(buy);
  EXPECT_TRUE(buy->value("interactable", false));
  // The centre (540, 960) less half of 400 x 150 gives the corner: 540 - 200 = 340 and 960 - 75 =
  // 885.
  EXPECT_FLOAT_EQ((*buy)["rect"]["x"].get<float>(), 340);
  EXPECT_FLOAT_EQ((*buy)["rect"]["y"].get<float>(), 885);
  EXPECT_FLOAT_EQ((*buy)["rect"]["w"].get<float>(), 400);
  EXPECT_FLOAT_EQ((*buy)["rect"]["h"].get<float>(), 150);
  const auto& types = (*buy)["components"];
  EXPECT_NE(std::find(types.begin(), types.end(), "Button"), types.end());

  const auto* locked = EntryAt(tree, "Canvas/Locked");
  ASSERT_TRUE(locked);
  EXPECT_FALSE(locked->value("interactable", true));
  const auto* secret = EntryAt(tree, "Canvas/Secret");
  ASSERT_TRUE(secret);
  EXPECT_FALSE(secret->value("visible", true));
  const auto* status = EntryAt(tree, "Canvas/Status");
  ASSERT_TRUE(status);
  EXPECT_EQ(status->value("plainText", ""), "Ready");
}

TEST_F(Scenario, HitTestingDecidesWhatATapReaches) {
  ASSERT_EQ(Run("tap Canvas/Buy\ntap text:Go\n", /*coverBuy=*/true), kExitOk) << err_.str();
  // Both targets are found and tapped, but the picture above them receives the taps.
  EXPECT_FALSE(HasPref("buys"));
  EXPECT_FALSE(HasPref("a"));
}

// The bad line stands between two good taps, so each run shows that the script stops exactly there
// and that the error names the line by number and text.
TEST_F(Scenario, TapsOnMissingOrHiddenTargetsAreScriptErrors) {
  struct Case {
    std::string line;
    std::string reason;
  };
  // The reasons differ: Sell does not exist, Secret exists but is inactive, no label reads "Sell
  // now", and only two labels read "Go". The last case shows that a drag looks up its start in the
  // same way as a tap.
  const std::vector<Case> cases = {
      {"tap Canvas/Sell", "no object"},
      {"tap Canvas/Secret", "not visible"},
      {"tap text:Sell now", "no visible label"},
      {"tap text:Go#3", "fewer than 3"},
      {"drag text:Nothing 10,10 0.2", "no visible label"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Without a fresh data directory the count for A would reach 2 in the second case, and the
    // check for 1 would fail.
    std::filesystem::remove_all(dir_ / "data");
    EXPECT_EQ(Run("tap Canvas/A\n" + c.line + "\ntap Canvas/B\n"), kExitFailure);
    EXPECT_NE(err_.str().find("line 2 (" + c.line + ")"), std::string::npos) << err_.str();
    EXPECT_NE(err_.str().find(c.reason), std::string::npos) << err_.str();
    // What ran before the error stays done; nothing after it runs.
    EXPECT_EQ(Pref("a"), 1);
    EXPECT_FALSE(HasPref("b"));
  }
}

}  // namespace
}  // namespace app
