// The whole game killed at random moments: a scripted heavy session (cases and a box opened,
// single sales, a craft, a market purchase and selling everything) is run headless over and over
// and stopped with SIGKILL at a random time. Every save left behind must open, read and keep every
// invariant under the checks start-up applies, its drop history must hold exactly the openings
// whose prizes it stored, and the next start must run without a prompt.
//
// TC_KILL_ROUNDS sets the number of kills (50 by default; scripts/kill-test --long runs 300) and
// TC_KILL_SEED the random source (printed, so a failure can be repeated).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/log.h"
#include "platform/prefs/sqlite_prefs_store.h"
#include "state/drop_history.h"
#include "state/pref_keys.h"
#include "state/storage.h"
#include "tests/common/run_command.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const char* kNow = "2026-12-23T12:00:00";
// The cases of ember_case in the seed save.
constexpr int kSeedCases = 4;

std::string Program() {
  return std::string(TC_BINARY_DIR) + "/tarnhold-cases";
}

int EnvInt(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : fallback;
}

// Starts the game on `data` with `script`, its output into `log`; the process id.
pid_t Start(const fs::path& data, const fs::path& script, const fs::path& log) {
  const std::string program = Program();
  const std::string dataDir = data.string();
  const std::string scriptFile = script.string();
  std::vector<std::string> args = {program, "--headless", "--now", kNow,       "--seed",
                                   "5",     "--data-dir", dataDir, "--script", scriptFile};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&files, 1, 2);
  pid_t pid = -1;
  if (posix_spawn(&pid, program.c_str(), &files, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&files);
  return pid;
}

std::string Read(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

int CountNamed(const fs::path& dir, const std::string& part) {
  int n = 0;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) {
    if (e.path().filename().string().find(part) != std::string::npos) ++n;
  }
  return n;
}

// The save in `data` as start-up reads it; empty when it passes every check, else what is wrong.
// After a `restarted` program no spin may be left pending.
std::string CheckSave(const fs::path& data, bool restarted = false) {
  engine::LogCapture quiet;
  engine::SqlitePrefsStore store(
      data, engine::SqlitePrefsStore::Options{[](const std::string&) {}, false});
  if (store.saveHealth() != engine::SaveHealth::Saving) {
    return "the save does not open for writing: " + store.lastError();
  }
  for (const std::string& key : store.keys()) {
    std::string raw;
    if (store.unreadableValue(key, &raw)) return "\"" + key + "\" cannot be read: " + raw;
  }
  if (!store.has(PrefKeys::STORAGE)) return "there is no \"Storage\"";
  std::string why;
  if (!Storage::CheckStored(store, &why)) return why;
  // The history holds exactly the openings whose prizes were stored. Each case spent is recorded,
  // but for one whose spin the kill cut short (spent, its prize noted down to be stored at the
  // next start); the winnings, counted in the frame that stores the prize, equal the values the
  // history recorded.
  if (!DropHistory::CheckStored(store, &why)) return why;
  int recorded = 0;
  double won = 0.0;
  for (const std::string& entry : store.Log(DropHistory::LOG)) {
    const std::optional<DropRecord> r = DropHistory::FromText(entry);
    if (r && r->source == DropSource::Case) {
      ++recorded;
      won += r->value;
    }
  }
  const nlohmann::json doc =
      nlohmann::json::parse(store.getString(PrefKeys::STORAGE), nullptr, false);
  int casesLeft = 0;
  for (const nlohmann::json& e : doc.value("storageItems", nlohmann::json::array())) {
    if (e.value("itemType", -1) == 1 && e.value("itemId", "") == "ember_case") ++casesLeft;
  }
  const int spent = kSeedCases - casesLeft;
  const bool pending = store.has(PrefKeys::PENDING_OPENING);
  if (pending && restarted) return "a restart left the spin's pending prize unstored";
  if (recorded != spent - (pending ? 1 : 0)) {
    return std::to_string(spent) + " cases spent but " + std::to_string(recorded) +
           " openings recorded" + (pending ? " and one noted as pending" : " and none pending");
  }
  const double earned = static_cast<double>(store.getFloat(PrefKeys::TOTAL_EARNED, 0.0f));
  if (std::fabs(won - earned) > 0.01) {
    return "the history records " + std::to_string(won) + " gold won, the save " +
           std::to_string(earned);
  }
  return {};
}

class GameUnderKill : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("tc-kill-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir_);
  }

  // A save with enough to do: gold, cases, a box, and ten weapons of one grade for a craft.
  fs::path SeedSave() {
    const fs::path seed = dir_ / "seed";
    const fs::path file = dir_ / "seed.json";
    std::ofstream(file) << kSeedSave;
    const auto r = testing_support::RunCommand("'" + Program() + "' --headless --now " + kNow +
                                               " --data-dir '" + seed.string() +
                                               "' --import-save '" + file.string() + "' 2>&1");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    // The import's own backup would only be copied with every round.
    fs::remove_all(seed / "backups");
    return seed;
  }

  static const char* const kSeedSave;
  static const char* const kSession;
  fs::path dir_;
};

const char* const GameUnderKill::kSeedSave = R"({"game":"tarnhold-cases","format":1,"values":[
{"key":"Agreement","kind":0,"value":1},
{"key":"Storage","kind":2,"value":"{\"gold\":50000,\"coins\":500,\"storageItems\":[{\"itemType\":0,\"itemId\":\"1\",\"storageId\":0},{\"itemType\":0,\"itemId\":\"1\",\"storageId\":1},{\"itemType\":0,\"itemId\":\"1\",\"storageId\":2},{\"itemType\":0,\"itemId\":\"1\",\"storageId\":3},{\"itemType\":0,\"itemId\":\"1\",\"storageId\":4},{\"itemType\":0,\"itemId\":\"1\",\"storageId\":5},{\"itemType\":0,\"itemId\":\"1\",\"storageId\":6},{\"itemType\":0,\"itemId\":\"1\",\"storageId\":7},{\"itemType\":0,\"itemId\":\"1\",\"storageId\":8},{\"itemType\":0,\"itemId\":\"1\",\"storageId\":9},{\"itemType\":0,\"itemId\":\"1\",\"storageId\":10},{\"itemType\":0,\"itemId\":\"1\",\"storageId\":11},{\"itemType\":1,\"itemId\":\"ember_case\",\"storageId\":12},{\"itemType\":1,\"itemId\":\"ember_case\",\"storageId\":13},{\"itemType\":1,\"itemId\":\"ember_case\",\"storageId\":14},{\"itemType\":1,\"itemId\":\"ember_case\",\"storageId\":15}]}"}]})";

const char* const GameUnderKill::kSession =
    // The day's reward, three cases opened, two weapons sold, ten crafted into one (the fourth
    // exit from the win panel brings an advert, closed once it lets itself be), a market
    // purchase, then everything sold.
    "wait 0.3\n"
    "tap Canvas/GiftPanel/Dialog/Day1\nwait 0.5\n"
    "tap Canvas/InventoryPanel/Content/List/Items/inventoryItem15\nwait 0.2\n"
    "tap text:OPEN\nwait 0.5\n"
    "tap Canvas/OpenCasePanel/OpenButton\nwait 11\n"
    "tap Canvas/WinPanel/BackButton\nwait 0.5\n"
    "tap Canvas/InventoryPanel/Content/List/Items/inventoryItem14\nwait 0.2\n"
    "tap text:OPEN\nwait 0.5\n"
    "tap Canvas/OpenCasePanel/OpenButton\nwait 11\n"
    "tap Canvas/WinPanel/BackButton\nwait 0.5\n"
    "tap Canvas/InventoryPanel/Content/List/Items/inventoryItem13\nwait 0.2\n"
    "tap text:OPEN\nwait 0.5\n"
    "tap Canvas/OpenCasePanel/OpenButton\nwait 11\n"
    "tap Canvas/WinPanel/BackButton\nwait 0.5\n"
    "tap Canvas/InventoryPanel/Content/List/Items/inventoryItem11\nwait 0.2\n"
    "tap text:SELL FOR 12 G\nwait 0.2\n"
    "tap Canvas/InventoryPanel/SellPanel/Dialog/Confirm\nwait 0.2\n"
    "tap Canvas/InventoryPanel/Content/List/Items/inventoryItem10\nwait 0.2\n"
    "tap text:SELL FOR 12 G\nwait 0.2\n"
    "tap Canvas/InventoryPanel/SellPanel/Dialog/Confirm\nwait 0.2\n"
    "tap Canvas/InventoryPanel/Content/List/Items/inventoryItem9\nwait 0.2\n"
    "tap text:CRAFT\nwait 0.5\n"
    "tap Canvas/CraftingPanel/Content/List/Items/craftingItem0\nwait 0.1\n"
    "tap Canvas/CraftingPanel/Content/List/Items/craftingItem1\nwait 0.1\n"
    "tap Canvas/CraftingPanel/Content/List/Items/craftingItem2\nwait 0.1\n"
    "tap Canvas/CraftingPanel/Content/List/Items/craftingItem3\nwait 0.1\n"
    "tap Canvas/CraftingPanel/Content/List/Items/craftingItem4\nwait 0.1\n"
    "drag Canvas/CraftingPanel/Content/List 540,1200 0.3\nwait 0.5\n"
    "tap Canvas/CraftingPanel/Content/List/Items/craftingItem5\nwait 0.1\n"
    "tap Canvas/CraftingPanel/Content/List/Items/craftingItem6\nwait 0.1\n"
    "tap Canvas/CraftingPanel/Content/List/Items/craftingItem7\nwait 0.1\n"
    "tap Canvas/CraftingPanel/Content/List/Items/craftingItem8\nwait 0.1\n"
    "tap Canvas/CraftingPanel/Content/Footer/Craft\nwait 1\n"
    "tap Canvas/WinPanel/BackButton\nwait 3.5\n"
    "tap Canvas/AdvertOverlay/Close\nwait 0.5\n"
    "tap Canvas/TopBar/Market\nwait 0.5\n"
    "tap Canvas/MarketPanel/Content/List/Items/marketScrollItem1\nwait 0.5\n"
    "tap Canvas/MarketItemPanel/Content/Seller0/Buy\nwait 0.3\n"
    "tap Canvas/MarketItemPanel/BuyPanel/Dialog/Confirm\nwait 0.5\n"
    "tap Canvas/MarketItemPanel/Back\nwait 0.3\n"
    "tap Canvas/MarketPanel/Back\nwait 0.5\n"
    "tap Canvas/InventoryPanel/Content/SellAll\nwait 0.2\n"
    "tap Canvas/InventoryPanel/SellAllPanel/Dialog/Sell\nwait 0.5\n";

TEST_F(GameUnderKill, EverySaveLeftByAKillLoadsWithItsInvariantsAndRestartsWithoutAPrompt) {
  const fs::path seed = SeedSave();
  ASSERT_TRUE(CheckSave(seed).empty()) << CheckSave(seed);
  const fs::path script = dir_ / "session.txt";
  std::ofstream(script) << kSession;

  // The whole session once, uninterrupted: it must run to its end and change the save; its
  // length bounds the moments the kills are drawn from.
  const fs::path whole = dir_ / "whole";
  fs::copy(seed, whole, fs::copy_options::recursive);
  const auto started = Clock::now();
  const pid_t first = Start(whole, script, dir_ / "whole.log");
  ASSERT_GT(first, 0);
  int status = 0;
  ASSERT_EQ(::waitpid(first, &status, 0), first);
  double sessionSeconds = std::chrono::duration<double>(Clock::now() - started).count();
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Read(dir_ / "whole.log");
  ASSERT_TRUE(CheckSave(whole).empty()) << CheckSave(whole);

  const int rounds = EnvInt("TC_KILL_ROUNDS", 50);
  const unsigned seedValue = static_cast<unsigned>(
      EnvInt("TC_KILL_SEED", static_cast<int>(std::random_device{}() & 0x7fffffff)));
  std::mt19937 random(seedValue);
  std::uniform_real_distribution<double> when(0.0, sessionSeconds);
  int tried = 0;
  int survived = 0;
  for (int i = 0; i < rounds; ++i) {
    const fs::path data = dir_ / ("round-" + std::to_string(i));
    fs::copy(seed, data, fs::copy_options::recursive);
    const double after = when(random);
    SCOPED_TRACE("round " + std::to_string(i) + ", killed after " + std::to_string(after) +
                 " s, TC_KILL_SEED=" + std::to_string(seedValue));
    const pid_t pid = Start(data, script, dir_ / "round.log");
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(std::chrono::duration<double>(after));
    const bool killed = ::kill(pid, SIGKILL) == 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // A run that ended before the signal is not a kill; it still has to leave a good save.
    const bool wasKilled = killed && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    if (wasKilled) ++tried;
    // The session ran faster than the first one (a machine's load comes and goes): later kills
    // are drawn from the shorter length, so most of them still land inside a session.
    if (!wasKilled && after < sessionSeconds) {
      sessionSeconds = after;
      when = std::uniform_real_distribution<double>(0.0, sessionSeconds);
    }

    const std::string broken = CheckSave(data);
    EXPECT_TRUE(broken.empty()) << broken;
    const auto restart =
        testing_support::RunCommand("'" + Program() + "' --headless --now " + kNow +
                                    " --data-dir '" + data.string() + "' 2>&1");
    EXPECT_EQ(restart.exitCode, 0) << restart.output;
    EXPECT_EQ(restart.output.find("could not be read"), std::string::npos) << restart.output;
    EXPECT_EQ(CountNamed(data, "unreadable"), 0);
    EXPECT_EQ(CountNamed(data, "before-repair"), 0);
    // The restart stored the prize of a spin the kill cut short.
    const std::string afterRestart = CheckSave(data, /*restarted=*/true);
    EXPECT_TRUE(afterRestart.empty()) << afterRestart;
    if (wasKilled && broken.empty() && restart.exitCode == 0 &&
        CountNamed(data, "unreadable") + CountNamed(data, "before-repair") == 0) {
      ++survived;
    }
    if (!HasFailure()) fs::remove_all(data);
  }
  std::printf("kills survived / tried: %d / %d (session %.2f s, TC_KILL_SEED=%u)\n", survived,
              tried, sessionSeconds, seedValue);
  RecordProperty("kills_survived", survived);
  RecordProperty("kills_tried", tried);
  EXPECT_EQ(survived, tried);
  // Most draws fall inside the session; a run of almost no kills would test nothing.
  EXPECT_GE(tried, rounds / 2);
}

// What a save holds of the inventory (kind and id of every entry, sorted), the openings its
// history records and the lifetime winnings; and whether a spin is noted as pending.
struct Held {
  std::vector<std::pair<int, std::string>> entries;
  std::size_t openings = 0;
  float earned = 0.0f;
  bool pending = false;
  bool operator==(const Held&) const = default;
};

Held HeldIn(const fs::path& data) {
  engine::LogCapture quiet;
  engine::SqlitePrefsStore store(
      data, engine::SqlitePrefsStore::Options{[](const std::string&) {}, false});
  Held held;
  const nlohmann::json doc =
      nlohmann::json::parse(store.getString(PrefKeys::STORAGE), nullptr, false);
  for (const nlohmann::json& e : doc.value("storageItems", nlohmann::json::array())) {
    held.entries.emplace_back(e.value("itemType", -1), e.value("itemId", ""));
  }
  std::sort(held.entries.begin(), held.entries.end());
  held.openings = store.Log(DropHistory::LOG).size();
  held.earned = store.getFloat(PrefKeys::TOTAL_EARNED, 0.0f);
  held.pending = store.has(PrefKeys::PENDING_OPENING);
  return held;
}

// A spin the session's end cuts short (here a quit one second into the slide) leaves its prize
// noted down; the next start stores exactly the prize that the whole slide stores, with its
// history record and winnings.
TEST_F(GameUnderKill, ASpinCutShortGetsAtTheNextStartThePrizeItsSlideStopsOn) {
  const fs::path seed = SeedSave();
  const std::string opening =
      "wait 0.3\n"
      "tap Canvas/GiftPanel/Dialog/Day1\nwait 0.5\n"
      "tap Canvas/InventoryPanel/Content/List/Items/inventoryItem15\nwait 0.2\n"
      "tap text:OPEN\nwait 0.5\n"
      "tap Canvas/OpenCasePanel/OpenButton\n";
  auto run = [&](const std::string& name, const std::string& script) {
    const fs::path data = dir_ / name;
    fs::copy(seed, data, fs::copy_options::recursive);
    const fs::path file = dir_ / (name + ".txt");
    std::ofstream(file) << script;
    const pid_t pid = Start(data, file, dir_ / (name + ".log"));
    int status = 0;
    EXPECT_GT(pid, 0);
    EXPECT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Read(dir_ / (name + ".log"));
    return data;
  };
  const Held whole = HeldIn(run("whole-spin", opening + "wait 11\nquit\n"));
  const fs::path cut = run("cut-spin", opening + "wait 1\nquit\n");
  const Held left = HeldIn(cut);
  EXPECT_TRUE(left.pending);
  EXPECT_EQ(left.entries.size() + 1, whole.entries.size()) << "the case spent, no prize yet";
  EXPECT_EQ(left.openings + 1, whole.openings);

  // The restart tells the player, on the toast of its first frames.
  const fs::path look = dir_ / "look.txt";
  const fs::path dump = dir_ / "restart.json";
  std::ofstream(look) << "wait 0.2\ndump " << dump.string() << "\n";
  const auto restart =
      testing_support::RunCommand("'" + Program() + "' --headless --now " + kNow + " --data-dir '" +
                                  cut.string() + "' --script '" + look.string() + "' 2>&1");
  ASSERT_EQ(restart.exitCode, 0) << restart.output;
  EXPECT_NE(restart.output.find("its prize is stored now"), std::string::npos) << restart.output;
  EXPECT_NE(Read(dump).find("Your interrupted opening's prize is in the inventory: "),
            std::string::npos);
  EXPECT_FALSE(whole.pending);
  EXPECT_EQ(HeldIn(cut), whole);
}

}  // namespace
