// A test that runs the real program headless on a data directory of its own with a script, and
// reads back what the script dumped: the base of the scenario tests that go through the game as a
// player does.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/program.h"
#include "platform/prefs/record_json.h"

namespace scenario_test {

class ScriptedRun : public ::testing::Test {
 protected:
  // `name` tells the test's directory apart from other programs' in the temporary directory.
  explicit ScriptedRun(std::string name) : name_(std::move(name)) {}

  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("tc-" + name_ + "-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // The options of every run: headless on the test's data directory, a fixed seed and clock.
  app::Options BaseOptions() const {
    app::Options o;
    o.backend = app::BackendChoice::Headless;
    o.dataDir = data();
    o.seed = 5;
    o.now = engine::LocalDateTime{2026, 12, 23, 12, 0, 0, 0};
    return o;
  }
  // Runs the program with `options` and the script's lines; its error output is in err_.
  int RunScript(const std::string& scriptText, app::Options options) {
    const std::filesystem::path file = dir_ / "script.txt";
    std::ofstream(file) << scriptText;
    options.script = file;
    err_.str("");
    return app::RunProgram(options, {}, out_, err_);
  }

  std::filesystem::path data() const { return dir_ / "data"; }
  // A script line that dumps the UI tree to `file` in the test's directory, and reading it back.
  std::string DumpLine(const std::string& file) const {
    return "dump " + (dir_ / file).string() + "\n";
  }
  engine::RecordJson ReadDumpFile(const std::string& file) const {
    std::ifstream in(dir_ / file);
    std::stringstream text;
    text << in.rdbuf();
    return engine::RecordJson::parse(text.str(), nullptr, false);
  }
  static const engine::RecordJson* Entry(const engine::RecordJson& dump, const std::string& path) {
    for (const auto& e : dump) {
      if (e.value("path", "") == path) return &e;
    }
    return nullptr;
  }
  static bool Visible(const engine::RecordJson& dump, const std::string& path) {
    const engine::RecordJson* e = Entry(dump, path);
    return e && e->value("visible", false);
  }
  static std::string PlainText(const engine::RecordJson& dump, const std::string& path) {
    const engine::RecordJson* e = Entry(dump, path);
    return e ? e->value("plainText", std::string()) : std::string();
  }

  std::filesystem::path dir_;
  std::ostringstream out_;
  std::ostringstream err_;

 private:
  std::string name_;
};

}  // namespace scenario_test
