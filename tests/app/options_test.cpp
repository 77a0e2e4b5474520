// The command line: every option read into Options, each kind of usage error refused with exit
// code 2 and a message naming the option, and where the data directory defaults to.
#include "app/options.h"

#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/program.h"

namespace app {
namespace {

// Values are given here as separate arguments after their option; the "--name=value" form has its
// own test. The program name is not part of the list.
TEST(ParseOptions, ReadsEveryOption) {
  std::string error;
  const auto o = ParseOptions({"--headless", "--data-dir", "/tmp/d", "--seed", "42", "--now",
                               "2026-12-23T05:19:28", "--script", "s.txt", "--window", "720x1280",
                               "--remote-config", "http://localhost:8080/rc.json", "--verbose"},
                              &error);
  // Everything below dereferences `o`, so a failed parse must end the test here, with the parser's
  // own message.
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->backend, BackendChoice::Headless);
  EXPECT_EQ(o->dataDir, "/tmp/d");
  EXPECT_EQ(o->seed, 42u);
  // A time written without a fraction gets 0 in the last field, the milliseconds.
  EXPECT_EQ(o->now, (engine::LocalDateTime{2026, 12, 23, 5, 19, 28, 0}));
  EXPECT_EQ(o->script, "s.txt");
  EXPECT_EQ(o->windowWidth, 720);
  EXPECT_EQ(o->windowHeight, 1280);
  EXPECT_EQ(o->remoteConfig, "http://localhost:8080/rc.json");
  EXPECT_TRUE(o->verbose);
  EXPECT_FALSE(o->help);
  EXPECT_FALSE(o->checkCatalogue);
}

TEST(ParseOptions, DefaultsAndInlineValues) {
  std::string error;
  // An empty command line is valid: it selects the window backend at 540x960, with seed and clock
  // left unset so that callers can tell "not given" from a given value.
  auto o = ParseOptions({}, &error);
  ASSERT_TRUE(o);
  EXPECT_EQ(o->backend, BackendChoice::Window);
  EXPECT_EQ(o->windowWidth, 540);
  EXPECT_EQ(o->windowHeight, 960);
  EXPECT_FALSE(o->seed);
  EXPECT_FALSE(o->now);

  // The seed is 2^64 - 1, the largest a 64-bit unsigned integer holds; one more is refused in the
  // usage errors below. The time covers a blank in place of the "T", a leap day that exists (2024)
  // and a fraction: ".5" becomes 500 milliseconds.
  o = ParseOptions({"--offscreen", "--seed=18446744073709551615", "--now=2024-02-29 23:59:59.5"},
                   &error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->backend, BackendChoice::Offscreen);
  EXPECT_EQ(o->seed, 18446744073709551615u);
  EXPECT_EQ(o->now, (engine::LocalDateTime{2024, 2, 29, 23, 59, 59, 500}));
}

// The option has three states to keep apart: not given (no value), given alone (an empty path) and
// given with a directory. Hence each step first asserts that a value is present, then looks at
// what it holds.
TEST(ParseOptions, CheckCatalogueTakesAnOptionalDirectory) {
  std::string error;
  auto o = ParseOptions({"--check-catalogue"}, &error);
  ASSERT_TRUE(o && o->checkCatalogue);
  EXPECT_TRUE(o->checkCatalogue->empty());

  // The argument that follows starts with dashes, so it must be read as the next option and not
  // swallowed as the directory.
  o = ParseOptions({"--check-catalogue", "--verbose"}, &error);
  ASSERT_TRUE(o && o->checkCatalogue);
  EXPECT_TRUE(o->checkCatalogue->empty());
  EXPECT_TRUE(o->verbose);

  o = ParseOptions({"--check-catalogue", "some/dir"}, &error);
  ASSERT_TRUE(o && o->checkCatalogue);
  EXPECT_EQ(*o->checkCatalogue, "some/dir");

  o = ParseOptions({"--check-catalogue=other"}, &error);
  ASSERT_TRUE(o && o->checkCatalogue);
  EXPECT_EQ(*o->checkCatalogue, "other");
}

TEST(ParseOptions, OddsAndSimulateTakeAContainerAndACount) {
  std::string error;
  auto o = ParseOptions({"--odds", "7B"}, &error);
  ASSERT_TRUE(o && o->odds) << error;
  EXPECT_EQ(*o->odds, "7B");
  // The option takes two arguments, the container and the count, and parsing must resume right
  // after them: "--seed 9" still sets the seed.
  o = ParseOptions({"--simulate", "gift", "2500", "--seed", "9"}, &error);
  ASSERT_TRUE(o && o->simulate) << error;
  EXPECT_EQ(*o->simulate, "gift");
  EXPECT_EQ(o->simulateDraws, 2500u);
  EXPECT_EQ(o->seed, 9u);
}

// The odds and a seeded run of draws print JSON on standard output and exit 0; the same seed
// gives the same counts.
TEST(OddsReport, PrintsTheOddsAndReproducibleDraws) {
  // Main gets empty hooks, so the report has to work without a window backend.
  std::ostringstream out;
  std::ostringstream err;
  ASSERT_EQ(Main({"--odds", "ember_case"}, {}, out, err), kExitOk) << err.str();
  // Parsing the whole of standard output also proves that nothing but JSON was printed there; any
  // other text would make parse throw and fail the test.
  const auto odds = nlohmann::json::parse(out.str());
  EXPECT_EQ(odds["container"]["kind"], "case");
  double sum = 0.0;
  for (const auto& item : odds["items"]) sum += item["probability"].get<double>();
  // The probabilities are doubles, whose sum may miss 1 by rounding, hence the tolerance.
  EXPECT_NEAR(sum, 1.0, 1e-9);

  std::string runs[2];
  for (std::string& run : runs) {
    // A fresh stream for each run, so that the two texts can be compared whole.
    std::ostringstream o2;
    ASSERT_EQ(Main({"--simulate", "ember_case", "300", "--seed", "4"}, {}, o2, err), kExitOk);
    run = o2.str();
  }
  EXPECT_EQ(runs[0], runs[1]);
  EXPECT_EQ(nlohmann::json::parse(runs[0])["container"]["draws"], 300);
}

// Through Main, as a user meets them: exit code 2 and a message that names the option.
TEST(ParseOptions, UsageErrorsExitTwoNamingTheOption) {
  struct Case {
    std::vector<std::string> args;
    std::string named;  // must appear in the message
  };
  // Near misses matter most here: 18446744073709551616 is 2^64, one past the largest seed;
  // February 30 has the right shape but is no date; "12x" and "540x960x2" start well and end in
  // leftovers. Where two options exclude each other, the message must name the one given second,
  // so both orders of the backend pair are listed.
  const std::vector<Case> cases = {
      {{"--seed", "abc"}, "--seed"},
      {{"--seed", "-1"}, "--seed"},
      {{"--seed", "18446744073709551616"}, "--seed"},
      {{"--seed", "12x"}, "--seed"},
      {{"--seed"}, "--seed"},
      {{"--now", "2026-02-30T10:00:00"}, "--now"},
      {{"--now", "yesterday"}, "--now"},
      {{"--now", "2026-12-23T05:19:28Z"}, "--now"},
      {{"--now"}, "--now"},
      {{"--window", "540"}, "--window"},
      {{"--window", "0x960"}, "--window"},
      {{"--window", "540x"}, "--window"},
      {{"--window", "540x960x2"}, "--window"},
      {{"--window", "-540x960"}, "--window"},
      {{"--window"}, "--window"},
      {{"--data-dir"}, "--data-dir"},
      {{"--data-dir="}, "--data-dir"},
      {{"--script"}, "--script"},
      {{"--remote-config"}, "--remote-config"},
      {{"--headless", "--offscreen"}, "--offscreen"},
      {{"--offscreen", "--headless"}, "--headless"},
      {{"--headless=yes"}, "--headless"},
      {{"--fast"}, "--fast"},
      {{"-x"}, "-x"},
      {{"stray"}, "stray"},
      {{"--odds"}, "--odds"},
      {{"--simulate", "ember_case"}, "--simulate"},
      {{"--simulate", "ember_case", "0"}, "--simulate"},
      {{"--simulate", "ember_case", "lots"}, "--simulate"},
      {{"--odds", "gift", "--simulate", "gift", "10"}, "--simulate"},
      // An id the catalogue does not have is refused too, saying which.
      {{"--odds", "no_such_case"}, "no_such_case"},
      {{"--simulate", "box:ember_case", "10"}, "box:ember_case"},
  };
  for (const Case& c : cases) {
    std::string joined;
    for (const auto& a : c.args) joined += a + " ";
    SCOPED_TRACE(joined);
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(Main(c.args, {}, out, err), kExitUsage);
    // Only the name is searched for, so the rest of the message may be reworded freely.
    EXPECT_NE(err.str().find(c.named), std::string::npos) << err.str();
    // Errors belong on the error stream alone; a script reading the JSON reports from standard
    // output must not receive a message instead.
    EXPECT_TRUE(out.str().empty());
  }
}

TEST(Usage, HelpListsEveryOptionAndExitsZero) {
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(Main({"--help"}, {}, out, err), kExitOk);
  for (const char* name :
       {"--headless", "--offscreen", "--data-dir", "--seed", "--now", "--script", "--window",
        "--remote-config", "--check-catalogue", "--odds", "--simulate", "--verbose", "--help"}) {
    EXPECT_NE(out.str().find(name), std::string::npos) << name;
  }
  // The trailing blank makes the match a whole command word followed by its argument: "key " is
  // not satisfied by "keys". "quit" takes no argument and "text:" is a prefix, so they have none.
  for (const char* command :
       {"tap ", "wait ", "type ", "drag ", "key ", "screenshot ", "dump ", "quit", "text:"}) {
    EXPECT_NE(out.str().find(command), std::string::npos) << command;
  }
}

TEST(DefaultDataDir, PrefersXdgDataHomeThenHome) {
  struct Case {
    std::map<std::string, std::string> env;
    std::optional<std::filesystem::path> expected;
  };
  // An empty XDG_DATA_HOME counts as unset and falls back to HOME. With neither variable there is
  // no default at all, which is nullopt and not an empty path.
  const std::vector<Case> cases = {
      {{{"XDG_DATA_HOME", "/x/data"}, {"HOME", "/home/p"}}, "/x/data/tarnhold-cases"},
      {{{"HOME", "/home/p"}}, "/home/p/.local/share/tarnhold-cases"},
      {{{"XDG_DATA_HOME", ""}, {"HOME", "/home/p"}}, "/home/p/.local/share/tarnhold-cases"},
      // A relative XDG_DATA_HOME is not a base directory.
      {{{"XDG_DATA_HOME", "rel"}, {"HOME", "/home/p"}}, "/home/p/.local/share/tarnhold-cases"},
      {{}, std::nullopt},
  };
  for (const Case& c : cases) {
    // Stands in for std::getenv, so the real environment is neither read nor changed. It keeps the
    // distinction between unset (nullptr) and set but empty (""). The returned pointer refers to
    // the string in `c.env`, which outlives the call.
    auto getenv = [&](const char* name) -> const char* {
      auto it = c.env.find(name);
      return it == c.env.end() ? nullptr : it->second.c_str();
    };
    EXPECT_EQ(DefaultDataDir(getenv), c.expected);
  }
}

}  // namespace
}  // namespace app
