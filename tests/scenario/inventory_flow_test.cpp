// The inventory through the real screen layout on a fresh data directory, as a player goes through
// it: agreement, first daily reward, the gift opened from its menu, the spin, the prize first with
// its new mark, a sale, the sorts, selling everything. Each step is a scripted run (headless, and
// in a window under Xvfb with screenshots); prefs.sqlite is read back after each one.
//
// [SECTION] Running the program   [SECTION] Reading what it left   [SECTION] The flow
// [SECTION] In a window
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/program.h"
#include "app/startup.h"
#include "battlepass/battle_pass_core.h"
#include "catalogue/databases.h"
#include "catalogue/lookups.h"
#include "inventory/inventory_handler.h"
#include "inventory/inventory_layout.h"
#include "platform/assets/picture.h"
#include "platform/backend.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/prefs/record_json.h"
#include "platform/prefs/sqlite_prefs_store.h"
#include "shell/number_format.h"
#include "state/storage_main.h"
#include "tests/common/screenshot.h"

// In a real X window SDL talks to the session bus, and libdbus keeps one buffer for the life of the
// process; that is the system library's, not a leak of ours.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n";
}

namespace {

namespace fs = std::filesystem;
using engine::RecordJson;

// [SECTION] Running the program -----------------------------------------------------------------

// The game's layout, with the inventory panel filled by its builder if the screen does not fill
// it itself.
void GameLayout(engine::Engine& engine) {
  app::BuildLayout(engine);
  engine::Object* panel = engine::Scene::Current().Find("Canvas/InventoryPanel");
  if (panel && !panel->GetComponent<Inventory::InventoryHandler>()) {
    InventoryLayout::BuildInventoryPanel(panel);
  }
}

constexpr const char* ITEMS = "Canvas/InventoryPanel/Content/List/Items";

std::string TilePath(int storageId) {
  return std::string(ITEMS) + "/inventoryItem" + std::to_string(storageId);
}

struct Records {
  std::vector<Weapon> weapons;
  std::vector<Rarity> rarities;
  std::string caseId;
  std::string boxId;

  static Records Load() {
    Records c;
    const fs::path db = fs::path(TC_BINARY_DIR) / "assets" / "Database";
    auto read = [](const fs::path& file) {
      std::ifstream in(file);
      std::stringstream text;
      text << in.rdbuf();
      return text.str();
    };
    std::string error;
    if (auto w = engine::FromRecordJson<WeaponDatabase>(read(db / "WeaponData.json"), &error)) {
      c.weapons = w->weapons;
    }
    if (auto r = engine::FromRecordJson<RarityDatabase>(read(db / "RarityData.json"), &error)) {
      c.rarities = r->rarities;
    }
    if (auto k = engine::FromRecordJson<CaseDatabase>(read(db / "CaseData.json"), &error)) {
      if (!k->cases.empty()) c.caseId = k->cases.front().caseId;
    }
    if (auto b = engine::FromRecordJson<BoxDatabase>(read(db / "BoxData.json"), &error)) {
      if (!b->boxes.empty()) c.boxId = b->boxes.front().boxId;
    }
    return c;
  }
  const Weapon* Of(const std::string& itemId) const {
    return Catalogue::FindWeaponByIdText(weapons, itemId);
  }
};

class InventoryFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("tc-inventory-flow-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    catalogue_ = Records::Load();
    ASSERT_FALSE(catalogue_.weapons.empty());
  }
  void TearDown() override {
    if (!::testing::Test::HasFailure()) fs::remove_all(dir_);
  }

  // One run of the program over the same data directory; the script is the given lines.
  void Run(const std::vector<std::string>& lines) {
    ++runs_;
    const fs::path file = dir_ / ("script" + std::to_string(runs_) + ".txt");
    {
      std::ofstream out(file);
      for (const std::string& line : lines) out << line << "\n";
      out << "quit\n";  // a window stays open after its script otherwise
    }
    app::Options o;
    o.backend = windowed_ ? app::BackendChoice::Window : app::BackendChoice::Headless;
    o.dataDir = dir_ / "data";
    o.seed = 3;
    o.now = engine::LocalDateTime{2026, 12, 23, 12, 0, 0, 0};
    o.script = file;
    app::ProgramHooks hooks;
    hooks.buildLayout = GameLayout;
    if (windowed_) {
      hooks.makeWindowBackend = [](const engine::WindowOptions& w) {
        return engine::MakeWindowBackend(w);
      };
    }
    std::ostringstream out;
    std::ostringstream err;
    const int code = app::RunProgram(o, hooks, out, err);
    ASSERT_EQ(code, app::kExitOk) << err.str();
  }

  // [SECTION] Reading what it left ---------------------------------------------------------------

  StorageMain Stored() const {
    engine::SqlitePrefsStore prefs(dir_ / "data");
    std::string error;
    auto storage = engine::FromRecordJson<StorageMain>(prefs.getString("Storage", ""), &error);
    EXPECT_TRUE(storage) << error;
    return storage ? *storage : StorageMain{};
  }
  int PrefInt(const std::string& key) const {
    engine::SqlitePrefsStore prefs(dir_ / "data");
    return prefs.getInt(key, 0);
  }
  // Appends entries to the stored inventory, as a later session would find it.
  void AddStored(const std::vector<std::pair<ItemType, std::string>>& entries) {
    engine::SqlitePrefsStore prefs(dir_ / "data");
    std::string error;
    auto storage = engine::FromRecordJson<StorageMain>(prefs.getString("Storage", ""), &error);
    ASSERT_TRUE(storage) << error;
    for (const auto& [type, id] : entries) {
      const int next =
          storage->storageItems.empty() ? 0 : storage->storageItems.back().storageId + 1;
      storage->storageItems.push_back({type, id, next});
    }
    prefs.setString("Storage", engine::ToRecordJson(*storage));
    prefs.Commit();
  }
  bool HasPref(const std::string& key) const {
    engine::SqlitePrefsStore prefs(dir_ / "data");
    return prefs.has(key);
  }

  std::string DumpLine(const std::string& name) const {
    return "dump " + (dir_ / (name + ".json")).string();
  }
  RecordJson Dump(const std::string& name) const {
    std::ifstream in(dir_ / (name + ".json"));
    std::stringstream text;
    text << in.rdbuf();
    return RecordJson::parse(text.str(), nullptr, false);
  }
  static const RecordJson* At(const RecordJson& dump, const std::string& path) {
    for (const auto& e : dump) {
      if (e.value("path", "") == path) return &e;
    }
    return nullptr;
  }
  static bool Visible(const RecordJson& dump, const std::string& path) {
    const RecordJson* e = At(dump, path);
    return e && e->value("visible", false);
  }
  static std::string Plain(const RecordJson& dump, const std::string& path) {
    const RecordJson* e = At(dump, path);
    return e ? e->value("plainText", "") : "";
  }
  // The storage ids of the tiles in on-screen order.
  static std::vector<int> TileOrder(const RecordJson& dump) {
    std::vector<int> out;
    const std::string prefix = std::string(ITEMS) + "/inventoryItem";
    for (const auto& e : dump) {
      const std::string path = e.value("path", "");
      if (path.rfind(prefix, 0) != 0) continue;
      if (!e.value("active", false)) continue;  // an idle tile of the list's pool
      const std::string rest = path.substr(prefix.size());
      if (rest.find('/') != std::string::npos) continue;
      out.push_back(std::stoi(rest));
    }
    return out;
  }

  fs::path dir_;
  Records catalogue_;
  bool windowed_ = false;
  int runs_ = 0;
};

// [SECTION] The flow ----------------------------------------------------------------------------

// The scripted steps, shared by the headless run and the run in a window; `shot` adds a
// screenshot line in the window.
class InventoryFlowSteps : public InventoryFlow {
 protected:
  std::vector<std::string> Shot(const std::string& name) const {
    if (!windowed_) return {};
    return {"screenshot " + (ShotDir() / ("inventory_" + name + ".png")).string()};
  }
  static fs::path ShotDir() {
    const fs::path dir = fs::path(TC_BINARY_DIR) / "screenshots";
    fs::create_directories(dir);
    return dir;
  }
  static std::vector<std::string> Join(std::vector<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
  }
  bool IsWeapon(const StorageItem& e) const { return e.itemType == ItemType::Weapon; }
  int Weapons(const StorageMain& s) const {
    int n = 0;
    for (const StorageItem& e : s.storageItems) n += IsWeapon(e) ? 1 : 0;
    return n;
  }
  // The value of what selling every weapon removes: the weapon entries only.
  float Total(const StorageMain& s) const {
    float t = 0;
    for (const StorageItem& e : s.storageItems) {
      if (e.itemType != ItemType::Weapon) continue;
      if (const Weapon* w = catalogue_.Of(e.itemId)) t += w->price;
    }
    return t;
  }
  int RarityIndex(const Weapon& w) const {
    for (std::size_t i = 0; i < catalogue_.rarities.size(); ++i) {
      const std::string& id = catalogue_.rarities[i].chanceId;
      if (id == w.rarityCaseId || id == w.rarityBoxId) return static_cast<int>(i);
    }
    return -1;
  }
  const StorageItem* Entry(const StorageMain& s, int storageId) const {
    for (const StorageItem& e : s.storageItems) {
      if (e.storageId == storageId) return &e;
    }
    return nullptr;
  }

  // Weapons of three different grades, a case, a box and three fragments.
  void GrowStoredInventory() {
    std::vector<std::pair<ItemType, std::string>> entries;
    std::vector<int> grades;
    for (const Weapon& w : catalogue_.weapons) {
      if (w.isFragment || w.price <= 0 || grades.size() == 3) continue;
      const int grade = RarityIndex(w);
      if (grade < 0 || std::find(grades.begin(), grades.end(), grade) != grades.end()) continue;
      grades.push_back(grade);
      entries.emplace_back(ItemType::Weapon, Catalogue::ItemIdText(w.id));
    }
    entries.emplace_back(ItemType::Case, catalogue_.caseId);
    entries.emplace_back(ItemType::Box, catalogue_.boxId);
    for (int i = 0; i < 3; ++i) entries.emplace_back(ItemType::Fragment, "798");
    ASSERT_EQ(grades.size(), 3u);
    AddStored(entries);
  }

  void RunFlow();
};

void InventoryFlowSteps::RunFlow() {
  // ---- first start: the agreement, then the first daily reward, a gift
  Run(Join({{"wait 0.3", "tap text:Accept", "wait 0.5"},
            Shot("daily"),
            {"tap Canvas/GiftPanel/Dialog/Day1", "wait 0.5", DumpLine("collected")},
            Shot("gift_tiles")}));
  EXPECT_EQ(PrefInt("Agreement"), 1);
  StorageMain s = Stored();
  ASSERT_EQ(s.storageItems.size(), 2u);
  EXPECT_EQ(s.storageItems[0].itemType, ItemType::Gift);  // the starting gift
  EXPECT_EQ(s.storageItems[1].itemType, ItemType::Gift);  // day 1
  RecordJson dump = Dump("collected");
  EXPECT_TRUE(Visible(dump, "Canvas/InventoryPanel"));
  EXPECT_EQ(TileOrder(dump), (std::vector<int>{1, 0}));
  EXPECT_TRUE(Visible(dump, TilePath(1) + "/New"));
  EXPECT_EQ(Plain(dump, TilePath(1) + "/Name"), "Gift");
  EXPECT_EQ(Plain(dump, "Canvas/InventoryPanel/Content/Header/Count"), "Items: 2");
  EXPECT_TRUE(HasPref("0/") && HasPref("1/"));  // both listed once: seen

  // ---- open the newest gift from its menu, follow the spin to the win panel and come back
  Run(Join({{"tap " + TilePath(1), DumpLine("menu")},
            Shot("gift_menu"),
            {"tap text:OPEN", "wait 0.5", "tap Canvas/OpenCasePanel/OpenButton", "wait 11",
             DumpLine("won")},
            Shot("win"),
            {"tap Canvas/WinPanel/BackButton", "wait 0.5", DumpLine("back")},
            Shot("prize_first")}));
  dump = Dump("menu");
  EXPECT_TRUE(Visible(dump, TilePath(1) + "/Menu/InspectOpen"));
  EXPECT_EQ(Plain(dump, TilePath(1) + "/Menu/InspectOpen/Pill"), "OPEN");
  EXPECT_FALSE(Visible(dump, TilePath(0) + "/Menu/InspectOpen"));
  EXPECT_TRUE(Visible(Dump("won"), "Canvas/WinPanel"));
  s = Stored();
  ASSERT_EQ(s.storageItems.size(), 2u);  // the gift was spent, the prize added
  const StorageItem prize = s.storageItems[1];
  EXPECT_EQ(PrefInt(BattlePassCore::GiftTag()), 1);
  dump = Dump("back");
  ASSERT_FALSE(TileOrder(dump).empty());
  EXPECT_EQ(TileOrder(dump).front(), prize.storageId);
  // A prize of a kind other than a gift is new; a gift taking the number of the gift just spent
  // reads that gift's seen mark.
  if (prize.itemType != ItemType::Gift) {
    EXPECT_TRUE(Visible(dump, TilePath(prize.storageId) + "/New"));
  }

  // ---- open what else there is until two weapons are held (the catalogue's odds decide)
  for (int guard = 0; guard < 8 && Weapons(s) < 2; ++guard) {
    const StorageItem* container = nullptr;
    for (const StorageItem& e : s.storageItems) {
      if (e.itemType == ItemType::Gift || e.itemType == ItemType::Case ||
          e.itemType == ItemType::Box) {
        container = &e;
      }
    }
    if (!container) break;
    const std::size_t before = s.storageItems.size();
    Run({"tap " + TilePath(container->storageId), "tap text:OPEN", "wait 0.5",
         "tap Canvas/OpenCasePanel/OpenButton", "wait 11", "tap Canvas/WinPanel/BackButton",
         "wait 0.5"});
    s = Stored();
    ASSERT_EQ(s.storageItems.size(), before);
  }
  ASSERT_GE(Weapons(s), 1) << "no weapon came out of the containers";

  // ---- sell one weapon through the sale panel
  const StorageItem* sold = nullptr;
  for (const StorageItem& e : s.storageItems) {
    const Weapon* w = IsWeapon(e) ? catalogue_.Of(e.itemId) : nullptr;
    if (w && w->price >= 0) sold = &e;
  }
  ASSERT_TRUE(sold);
  const StorageItem soldEntry = *sold;
  const float price = catalogue_.Of(soldEntry.itemId)->price;
  const float goldBefore = s.gold;
  Run(Join({{DumpLine("before_sale"), "tap " + TilePath(soldEntry.storageId), "wait 0.2"},
            Shot("weapon_menu"),
            {"tap text:SELL FOR " + NumberFormat::FormatGeneral(price) + " G", "wait 0.2",
             DumpLine("sale_panel")},
            Shot("sale_panel"),
            {"tap Canvas/InventoryPanel/SellPanel/Dialog/Confirm", "wait 0.2", DumpLine("sold")},
            Shot("sold")}));
  dump = Dump("sale_panel");
  EXPECT_TRUE(Visible(dump, "Canvas/InventoryPanel/SellPanel"));
  EXPECT_EQ(Plain(dump, "Canvas/InventoryPanel/SellPanel/Dialog/YouGet/Value"),
            NumberFormat::FormatGeneral(price));
  EXPECT_EQ(Plain(dump, "Canvas/InventoryPanel/SellPanel/Dialog/MarketPrice/Value"),
            NumberFormat::FormatOneDecimal(price * 1.2f));
  s = Stored();
  EXPECT_FLOAT_EQ(s.gold, goldBefore + price);
  EXPECT_EQ(Entry(s, soldEntry.storageId), nullptr);
  EXPECT_EQ(PrefInt(BattlePassCore::SellTag()), 1);
  EXPECT_EQ(PrefInt("VIZEREDEZ_/357_sell"), 1);  // 23 December is day 357
  const RecordJson before = Dump("before_sale");
  dump = Dump("sold");
  EXPECT_FALSE(Visible(dump, "Canvas/InventoryPanel/SellPanel"));
  EXPECT_EQ(TileOrder(dump).size(), TileOrder(before).size() - 1);
  EXPECT_EQ(Plain(dump, "Canvas/InventoryPanel/Content/Header/Count"),
            "Items: " + std::to_string(TileOrder(before).size() - 1));
  EXPECT_NE(Plain(dump, "Canvas/TopBar/Gold/Value"), Plain(before, "Canvas/TopBar/Gold/Value"));

  // ---- a later session: the inventory has grown (weapons of three grades, a case, a box and
  // fragments are put into the stored document); sort by rarity twice and by price twice
  GrowStoredInventory();
  const std::string header = "Canvas/InventoryPanel/Content/Header/";
  Run(Join({{"tap " + header + "SortRarity", DumpLine("rarity1")},
            Shot("rarity_sorted"),
            {"tap " + header + "SortRarity", DumpLine("rarity2"), "tap " + header + "SortPrice",
             DumpLine("price1")},
            Shot("price_sorted"),
            {"tap " + header + "SortPrice", DumpLine("price2")}}));
  s = Stored();
  auto weaponOf = [&](int storageId) -> const Weapon* {
    const StorageItem* e = Entry(s, storageId);
    return e && IsWeapon(*e) ? catalogue_.Of(e->itemId) : nullptr;
  };
  auto recordOf = [&](int storageId) -> const Weapon* {
    const StorageItem* e = Entry(s, storageId);
    return e && (IsWeapon(*e) || e->itemType == ItemType::Fragment) ? catalogue_.Of(e->itemId)
                                                                    : nullptr;
  };
  // Rarity, first call: the rarest weapons first, the other tiles last; second call: the other
  // tiles first, then the commonest weapons.
  for (const char* name : {"rarity1", "rarity2"}) {
    SCOPED_TRACE(name);
    const bool first = std::string(name) == "rarity1";
    std::vector<int> order = TileOrder(Dump(name));
    if (!first) std::reverse(order.begin(), order.end());
    bool othersStarted = false;
    int last = 1 << 30;
    for (int id : order) {
      const Weapon* w = weaponOf(id);
      if (!w) {
        othersStarted = true;
        continue;
      }
      EXPECT_FALSE(othersStarted) << id;
      EXPECT_LE(RarityIndex(*w), last) << id;
      last = RarityIndex(*w);
    }
    EXPECT_TRUE(Visible(Dump(name), header + "SortRarity/Arrow"));
  }
  // Price: cases, boxes and gifts first both times, then the dearest first, then the cheapest.
  for (const char* name : {"price1", "price2"}) {
    SCOPED_TRACE(name);
    const bool first = std::string(name) == "price1";
    bool recordsStarted = false;
    float last = first ? 1e30f : -1e30f;
    for (int id : TileOrder(Dump(name))) {
      const Weapon* w = recordOf(id);
      if (!w) {
        EXPECT_FALSE(recordsStarted) << id;
        continue;
      }
      recordsStarted = true;
      if (first) {
        EXPECT_LE(w->price, last) << id;
      } else {
        EXPECT_GE(w->price, last) << id;
      }
      last = w->price;
    }
    EXPECT_TRUE(Visible(Dump(name), header + "SortPrice/Arrow"));
    EXPECT_FALSE(Visible(Dump(name), header + "SortRarity/Arrow"));
  }

  // ---- sell all: every weapon goes for the total less a fifth; the rest stays
  ASSERT_GE(TileOrder(Dump("rarity1")).size(), 6u);
  const float total = Total(s);
  const float payout = total + total * -0.2f;
  const float goldBeforeAll = s.gold;
  int kept = 0;
  std::vector<std::string> grades;  // fragments of one grade share a tile
  for (const StorageItem& e : s.storageItems) {
    kept += IsWeapon(e) ? 0 : 1;
    if (e.itemType == ItemType::Fragment &&
        std::find(grades.begin(), grades.end(), e.itemId) == grades.end()) {
      grades.push_back(e.itemId);
    }
  }
  int fragments = 0;
  for (const StorageItem& e : s.storageItems) fragments += e.itemType == ItemType::Fragment;
  const int keptTiles = kept - fragments + static_cast<int>(grades.size());
  Run(Join(
      {{"tap Canvas/InventoryPanel/Content/SellAll", DumpLine("sell_all")},
       Shot("sell_all"),
       {"tap Canvas/InventoryPanel/SellAllPanel/Dialog/Sell", "wait 0.2", DumpLine("all_sold")},
       Shot("all_sold")}));
  dump = Dump("sell_all");
  EXPECT_EQ(Plain(dump, "Canvas/InventoryPanel/SellAllPanel/Dialog/Total/Value"),
            NumberFormat::FormatGeneral(total));
  EXPECT_EQ(Plain(dump, "Canvas/InventoryPanel/SellAllPanel/Dialog/Payout/Value"),
            NumberFormat::FormatGeneral(payout));
  EXPECT_EQ(Plain(dump, "Canvas/InventoryPanel/Content/SellAll/Label"),
            "Sell all for G " + NumberFormat::FormatGeneral(total));
  s = Stored();
  EXPECT_EQ(Weapons(s), 0);
  EXPECT_EQ(static_cast<int>(s.storageItems.size()), kept);
  EXPECT_FLOAT_EQ(s.gold, goldBeforeAll + payout);
  EXPECT_EQ(PrefInt(BattlePassCore::SellTag()), 1);  // selling everything counts no sale
  dump = Dump("all_sold");
  EXPECT_FALSE(Visible(dump, "Canvas/InventoryPanel/SellAllPanel"));
  EXPECT_EQ(static_cast<int>(TileOrder(dump).size()), keptTiles);
}

TEST_F(InventoryFlowSteps, FromTheFirstGiftToSellingEverything) {
  RunFlow();
}

// [SECTION] In a window ---------------------------------------------------------------------------

bool InXvfbChild() {
  return std::getenv("TC_INVENTORY_XVFB_CHILD") != nullptr;
}

// Registered only in the copy of this program that the test below starts inside Xvfb: the same
// steps in a real window of 540 x 960, with a screenshot at each, kept in <build>/screenshots.
class InventoryFlowInWindow : public InventoryFlowSteps {
 public:
  void TestBody() override {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    windowed_ = true;
    RunFlow();
    CheckScreenshots();
  }
  void CheckScreenshots();
};

const bool kXvfbChildRegistered = [] {
  if (!InXvfbChild()) return false;
  testing::RegisterTest("InventoryFlowInWindow", "FromTheFirstGiftToSellingEverything", nullptr,
                        nullptr, __FILE__, __LINE__,
                        []() -> InventoryFlowSteps* { return new InventoryFlowInWindow; });
  return true;
}();

using testing_support::Screenshot;

std::optional<Screenshot> ReadScreenshot(const fs::path& file) {
  return testing_support::ReadScreenshot(file, 540, 960);
}

using testing_support::Accent;
bool Green(const Screenshot::Rgb& c) {
  return c.g > c.r + 40 && c.g > c.b + 20;
}
bool Red(const Screenshot::Rgb& c) {
  return c.r > 170 && c.g < 110 && c.b < 110;
}
bool Background(const Screenshot::Rgb& c) {
  return c.r < 60 && c.g < 60 && c.b < 70;
}

void InventoryFlowInWindow::CheckScreenshots() {
  auto shot = [](const char* name) {
    return ReadScreenshot(ShotDir() / (std::string("inventory_") + name + ".png"));
  };
  // The first tile of the list spans x 32..352 and y 748..1308; its new mark's centre is at
  // (300, 1256).
  const engine::Rect newMark{280, 1236, 40, 40};
  if (auto s = shot("gift_tiles")) {
    EXPECT_GT(s->Share(newMark, Green), 0.3) << "the gift tile's new mark";
  }
  if (auto s = shot("gift_menu")) {
    // The gift's only action, the wide accent pill at the bottom of its tile.
    EXPECT_GT(s->Share({70, 890, 250, 70}, Accent), 0.6) << "the open button";
  }
  if (auto s = shot("win")) {
    EXPECT_GT(s->Share({300, 240, 480, 60}, Accent), 0.6) << "the win panel's back button";
  }
  if (auto s = shot("prize_first")) {
    EXPECT_GT(s->Share(newMark, Green), 0.3) << "the prize's new mark";
  }
  if (auto s = shot("sale_panel")) {
    EXPECT_GT(s->Share({300, 380, 480, 60}, Green), 0.6) << "the confirm button";
  }
  if (auto s = shot("rarity_sorted")) {
    EXPECT_GT(s->Share({722, 1516, 28, 28}, Accent), 0.15) << "the rarity arrow";
  }
  if (auto s = shot("sell_all")) {
    EXPECT_GT(s->Share({300, 500, 480, 60}, Red), 0.6) << "the sell-all confirmation";
  }
  if (auto s = shot("all_sold")) {
    // Three tiles stay, in the first row; the second row is empty background.
    EXPECT_GT(s->Share({40, 260, 1000, 400}, Background), 0.9) << "no second row";
    EXPECT_LT(s->Share({40, 760, 1000, 540}, Background), 0.5) << "the first row";
  }
}

TEST(InventoryFlowOnXvfb, FromTheFirstGiftToSellingEverything) {
  if (InXvfbChild()) GTEST_SKIP() << "already inside Xvfb";
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb)";
  }
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  const std::string log =
      (fs::temp_directory_path() / ("tc_inventory_xvfb_" + std::to_string(getpid()) + ".log"))
          .string();
  const std::string command =
      "TC_INVENTORY_XVFB_CHILD=1 xvfb-run -a -s '-screen 0 1024x1024x24' '" + self +
      "' --gtest_filter=InventoryFlowInWindow.* > '" + log + "' 2>&1";
  const int rc = std::system(command.c_str());
  std::string output;
  if (std::FILE* f = std::fopen(log.c_str(), "r")) {
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) output.append(buf, n);
    std::fclose(f);
  }
  fs::remove(log);
  EXPECT_EQ(rc, 0) << output;
  EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
  EXPECT_EQ(output.find("SKIPPED"), std::string::npos) << output;
}

}  // namespace
