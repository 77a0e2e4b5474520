// System services: links open through the launcher with an argument vector and only for http,
// https and mailto; the system language follows the locale variables; the safe area can be given
// by TC_SAFE_AREA or a setter. And the real launcher passes arguments without a shell.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <map>
#include <thread>

#include "platform/core/log.h"
#include "platform/services/desktop_system.h"
#include "platform/services/process_launcher.h"
#include "services_fixture.h"

namespace engine {
namespace {

using Env = std::map<std::string, std::string>;

// The lambda holds its own copy of the map, so the returned pointers stay valid as long as the
// function object does, even when the argument was a temporary. A missing name gives null and a
// variable set to nothing gives an empty string, which keeps the two cases apart.
DesktopSystem::GetEnv FakeEnv(const Env& env) {
  return [env](const char* name) -> const char* {
    auto it = env.find(name);
    return it == env.end() ? nullptr : it->second.c_str();
  };
}

TEST(DesktopSystem, OpensOnlyWebAndMailLinksThroughTheLauncher) {
  services_test::RecordingLauncher launcher;
  DesktopSystem system(launcher, FakeEnv({}));
  const char* refused[] = {
      "",       "file:///etc/passwd", "javascript:alert(1)", "ftp://host/x", "http://",
      "-–help", "xdg-open http://x",  "HTTPX://host"};
  // The capture has to exist before the calls, since the refusal is written to the log while
  // OpenURL runs.
  LogCapture log;
  for (const char* url : refused) EXPECT_FALSE(system.OpenURL(url)) << url;
  EXPECT_TRUE(launcher.launches.empty());
  EXPECT_TRUE(log.Contains("refused to open \"file:///etc/passwd\""));

  const char* opened[] = {"https://tarnhold-cases.example/privacy", "HTTP://host/a b",
                          "mailto:help@tarnhold-cases.example"};
  for (const char* url : opened) EXPECT_TRUE(system.OpenURL(url)) << url;
  ASSERT_EQ(launcher.launches.size(), 3u);
  EXPECT_EQ(launcher.launches[0],
            (std::vector<std::string>{"xdg-open", "https://tarnhold-cases.example/privacy"}));
  EXPECT_EQ(launcher.launches[1], (std::vector<std::string>{"xdg-open", "HTTP://host/a b"}));

  // The link itself is acceptable, so this false can only come from the launcher's own result
  // being passed back.
  launcher.succeed = false;
  EXPECT_FALSE(system.OpenURL("https://tarnhold-cases.example/store"));
}

TEST(DesktopSystem, TheLanguageFollowsTheLocaleVariablesInOrder) {
  struct Case {
    Env env;
    SystemLanguage expected;
  };
  // LC_ALL is asked before LC_MESSAGES, and that before LANG. With ru_RU, uk_UA and en_GB in LANG,
  // LC_MESSAGES and LC_ALL the answer is English, while an empty LC_ALL counts as unset and lets
  // LANG's ru_RU through. A locale of a language without a case of its own, such as de_DE, gives
  // English.
  const std::vector<Case> cases = {
      {{}, SystemLanguage::English},
      {{{"LANG", "ru_RU.UTF-8"}}, SystemLanguage::Russian},
      {{{"LANG", "uk_UA.UTF-8"}}, SystemLanguage::Ukrainian},
      {{{"LANG", "uk"}}, SystemLanguage::Ukrainian},
      {{{"LANG", "de_DE.UTF-8"}}, SystemLanguage::English},
      {{{"LANG", "C.UTF-8"}}, SystemLanguage::English},
      {{{"LANG", "ru_RU.UTF-8"}, {"LC_MESSAGES", "uk_UA.UTF-8"}}, SystemLanguage::Ukrainian},
      {{{"LANG", "ru_RU.UTF-8"}, {"LC_MESSAGES", "uk_UA"}, {"LC_ALL", "en_GB"}},
       SystemLanguage::English},
      {{{"LANG", "ru_RU.UTF-8"}, {"LC_ALL", ""}}, SystemLanguage::Russian},
  };
  services_test::RecordingLauncher launcher;
  for (const Case& c : cases) {
    DesktopSystem system(launcher, FakeEnv(c.env));
    // The map is sorted by name, so the message shows the value of LANG whenever it is set; the
    // cases that share ru_RU.UTF-8 print the same text.
    EXPECT_EQ(system.SystemLanguage(), c.expected)
        << (c.env.empty() ? "(none)" : c.env.begin()->second);
  }
  EXPECT_STREQ(SystemLanguageName(SystemLanguage::Ukrainian), "Ukrainian");
  EXPECT_EQ(static_cast<int>(SystemLanguage::Russian), 30);
}

TEST(DesktopSystem, TheSafeAreaIsTheCanvasUnlessGivenOtherwise) {
  services_test::RecordingLauncher launcher;
  DesktopSystem plain(launcher, FakeEnv({}));
  EXPECT_EQ(plain.SafeArea(), (Rect{0, 0, kCanvasWidth, kCanvasHeight}));
  EXPECT_EQ(plain.Platform(), RuntimePlatform::Linux);

  // The space after the first comma is deliberate input: blanks around the numbers must not spoil
  // the value.
  DesktopSystem notched(launcher, FakeEnv({{"TC_SAFE_AREA", "0, 60,1080,1740"}}));
  EXPECT_EQ(notched.SafeArea(), (Rect{0, 60, 1080, 1740}));
  notched.SetSafeArea(Rect{10, 20, 30, 40});
  EXPECT_EQ(notched.SafeArea(), (Rect{10, 20, 30, 40}));
  // A reset goes to the whole canvas and not back to the 0,60,1080,1740 of the variable.
  notched.ResetSafeArea();
  EXPECT_EQ(notched.SafeArea(), (Rect{0, 0, kCanvasWidth, kCanvasHeight}));

  LogCapture log;
  // Too few numbers, no numbers, a width of zero and one number too many. Each drops the whole
  // value in favour of the canvas; none is used in part.
  for (const char* bad : {"1,2,3", "a,b,c,d", "0,0,0,100", "0,0,10,10,5"}) {
    DesktopSystem s(launcher, FakeEnv({{"TC_SAFE_AREA", bad}}));
    EXPECT_EQ(s.SafeArea(), (Rect{0, 0, kCanvasWidth, kCanvasHeight})) << bad;
  }
  EXPECT_TRUE(log.Contains("TC_SAFE_AREA"));
}

TEST(ExecLauncher, PassesEachArgumentAsItIsWithoutAShell) {
  services_test::TempDir dir;
  // Shell syntax in the name would do something else under a shell; here it is one file name.
  const std::filesystem::path target = dir.path() / "a b; $(echo x) `y` | z";
  ExecLauncher launcher;
  ASSERT_TRUE(launcher.Available("touch"));
  std::string error;
  ASSERT_TRUE(launcher.Launch({"touch", target.string()}, &error)) << error;
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Launch can return before the started program has done its work, so the test polls for the file
  // for up to ten seconds instead of checking once.
  while (!std::filesystem::exists(target) && std::chrono::steady_clock::now() < limit) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_TRUE(std::filesystem::exists(target));
  // Exactly one entry shows that the name wasn't split at its blanks, semicolon or pipe into
  // further files.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            1);
}

TEST(DryRunLauncher, LogsWhatItWouldStartAndStartsNothing) {
  DryRunLauncher launcher;
  DesktopSystem system(launcher, FakeEnv({}));
  LogCapture log;
  // A dry run counts as a successful start, so callers behave as they would with the real
  // launcher.
  EXPECT_TRUE(system.OpenURL("https://tarnhold-cases.example/store"));
  ASSERT_EQ(launcher.launches().size(), 1u);
  EXPECT_EQ(launcher.launches()[0][0], "xdg-open");
  EXPECT_TRUE(
      log.Contains("not started (dry run): \"xdg-open\" \"https://tarnhold-cases.example/store\""));
}

TEST(ExecLauncher, ReportsAProgramThatCannotBeStarted) {
  ExecLauncher launcher;
  std::string error;
  EXPECT_FALSE(launcher.Available("tc-no-such-program-here"));
  EXPECT_FALSE(launcher.Launch({"tc-no-such-program-here", "x"}, &error));
  // The message has to name the program, so that a log line alone tells which one couldn't be
  // started.
  EXPECT_NE(error.find("tc-no-such-program-here"), std::string::npos) << error;
  // An empty argument list has no program to start and is reported as a failure like the one
  // above.
  EXPECT_FALSE(launcher.Launch({}, &error));
}

}  // namespace
}  // namespace engine
