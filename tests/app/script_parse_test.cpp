// Reading automation scripts: every command and target form, comments and blank lines, and syntax
// errors that name the line number and the line, all reported before anything runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/script_driver.h"
#include "platform/headless/headless_backend.h"

namespace app {
namespace {

using Kind = ScriptCommand::Kind;
using TargetKind = ScriptTarget::Kind;

// The literal has 16 lines. The comment and the blank line give no command, so 14 remain and c[i]
// comes from line i + 3; the line checks on c[0] and c[13] pin both ends, 3 and 16.
TEST(ParseScript, ReadsEveryCommand) {
  const char* text =
      "# a comment\n"
      "\n"
      "tap Canvas/Shop/Buy Button\n"
      "  tap text:Open#2  \r\n"
      "tap text:Rank #3#1\n"
      "wait 1.5\n"
      "type Hello world\n"
      "drag Canvas/Strip Area 100,200.5 0.25\n"
      "drag 10,20 -30,40 1\n"
      "drag text:Sticker 540,960 0\n"
      "key Escape\n"
      "screenshot out/shot.PNG\n"
      "dump tree.json\n"
      "background\n"
      "foreground\n"
      "quit\n";
  std::string error;
  const auto script = ParseScript(text, "s.txt", &error);
  ASSERT_TRUE(script) << error;
  const auto& c = script->commands;
  ASSERT_EQ(c.size(), 14u);

  EXPECT_EQ(c[0].kind, Kind::Tap);
  EXPECT_EQ(c[0].line, 3);
  EXPECT_EQ(c[0].target.kind, TargetKind::Path);
  // The path runs to the end of the line, so the space in "Buy Button" is part of it and starts no
  // new argument.
  EXPECT_EQ(c[0].target.text, "Canvas/Shop/Buy Button");

  EXPECT_EQ(c[1].target.kind, TargetKind::Text);
  EXPECT_EQ(c[1].target.text, "Open");
  EXPECT_EQ(c[1].target.nth, 2);
  // The kept source has lost the two leading spaces, the trailing spaces and the carriage return,
  // so a script with Windows line ends reads the same.
  EXPECT_EQ(c[1].source, "tap text:Open#2");

  // A label that ends in "#digits" is reached with an explicit "#1".
  EXPECT_EQ(c[2].target.text, "Rank #3");
  EXPECT_EQ(c[2].target.nth, 1);

  EXPECT_EQ(c[3].kind, Kind::Wait);
  EXPECT_DOUBLE_EQ(c[3].seconds, 1.5);
  EXPECT_EQ(c[4].kind, Kind::Type);
  EXPECT_EQ(c[4].text, "Hello world");

  EXPECT_EQ(c[5].kind, Kind::Drag);
  EXPECT_EQ(c[5].target.kind, TargetKind::Path);
  // The last two words of a drag are the destination and the seconds, and what stands before them
  // is the target. Taking off 0.25 and 100,200.5 leaves a path that may itself hold a space.
  EXPECT_EQ(c[5].target.text, "Canvas/Strip Area");
  EXPECT_EQ(c[5].to, engine::Vec2(100, 200.5f));
  EXPECT_DOUBLE_EQ(c[5].seconds, 0.25);
  EXPECT_EQ(c[6].target.kind, TargetKind::Point);
  EXPECT_EQ(c[6].target.point, engine::Vec2(10, 20));
  EXPECT_EQ(c[6].to, engine::Vec2(-30, 40));
  EXPECT_EQ(c[7].target.kind, TargetKind::Text);
  EXPECT_EQ(c[7].target.text, "Sticker");

  EXPECT_EQ(c[8].kind, Kind::Key);
  EXPECT_EQ(c[8].text, "Escape");
  EXPECT_EQ(c[9].kind, Kind::Screenshot);
  EXPECT_EQ(c[9].text, "out/shot.PNG");
  EXPECT_EQ(c[10].kind, Kind::Dump);
  EXPECT_EQ(c[10].text, "tree.json");
  EXPECT_EQ(c[11].kind, Kind::Background);
  EXPECT_EQ(c[12].kind, Kind::Foreground);
  EXPECT_EQ(c[13].kind, Kind::Quit);
  EXPECT_EQ(c[13].line, 16);
}

TEST(ParseScript, SyntaxErrorsNameTheLineNumberAndTheLine) {
  // The entries cover unknown commands, missing or surplus arguments, numbers that are negative,
  // infinite or not numbers at all, a wrong separator in a point, and file names with the wrong
  // extension. "#0" is refused because matches are counted from 1.
  const std::vector<std::string> bad = {
      "tapp Canvas/Buy",
      "tap",
      "tap text:",
      "tap text:Open#0",
      "wait",
      "wait soon",
      "wait -1",
      "wait inf",
      "type",
      "drag Canvas/A 10,10",
      "drag Canvas/A 10;10 1",
      "drag Canvas/A 10,10 quick",
      "key",
      "key Left Shift",
      "screenshot shot.jpg",
      "dump tree.txt",
      "dump",
      "quit now",
      "background now",
      "foreground 1",
  };
  for (const std::string& line : bad) {
    SCOPED_TRACE(line);
    // A fresh string for each entry keeps the message of an earlier bad line from satisfying the
    // searches below.
    std::string error;
    // The bad line is the third, after a comment and a good command.
    EXPECT_FALSE(ParseScript("# start\nwait 1\n" + line + "\nquit\n", "s.txt", &error));
    EXPECT_NE(error.find("line 3"), std::string::npos) << error;
    EXPECT_NE(error.find(line), std::string::npos) << error;
    EXPECT_NE(error.find("s.txt"), std::string::npos) << error;
  }
}

TEST(ParseScript, ReportsEveryBadLineAtOnce) {
  std::string error;
  // Parsing goes on past the first bad line, so one message holds both. The good line between them
  // must stay out of it.
  EXPECT_FALSE(ParseScript("jump\nwait 1\nfly away\n", "", &error));
  EXPECT_NE(error.find("line 1 (jump)"), std::string::npos) << error;
  EXPECT_NE(error.find("line 3 (fly away)"), std::string::npos) << error;
  EXPECT_EQ(error.find("line 2"), std::string::npos) << error;
}

TEST(CheckScriptForBackend, HeadlessRefusesScreenshotsBeforeTheRun) {
  std::string error;
  const auto script = ParseScript("wait 1\nscreenshot a.png\n", "s.txt", &error);
  ASSERT_TRUE(script) << error;
  engine::HeadlessBackend headless;
  // The script parses without error, since its syntax is right; only this second check, which
  // knows the backend, refuses it. It takes the parsed commands and needs no engine or frame.
  EXPECT_FALSE(CheckScriptForBackend(*script, headless, &error));
  EXPECT_NE(error.find("line 2 (screenshot a.png)"), std::string::npos) << error;
  EXPECT_NE(error.find("headless"), std::string::npos) << error;

  const auto fine = ParseScript("wait 1\ndump a.json\n", "s.txt", &error);
  ASSERT_TRUE(fine);
  EXPECT_TRUE(CheckScriptForBackend(*fine, headless, &error));
}

}  // namespace
}  // namespace app
