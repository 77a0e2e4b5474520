// Storage: the first start, entry numbering and its reuse, customisations going with their entry,
// the currencies' floors, the counters, what is saved and announced when, the inventory list
// checked against a plain model of the operations through long random runs, and the one-pass
// readers of the two documents.
#include "state/storage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/prefs/prefs_store.h"
#include "state/pref_keys.h"
#include "state_fixture.h"

namespace {

using state_test::MakeEngine;

std::vector<int> Ids() {
  std::vector<int> ids;
  for (const StorageItem& item : Storage::GetStorage().storageItems) ids.push_back(item.storageId);
  return ids;
}

// Counts the announcements of one test.
struct Announcements {
  int count = 0;
  engine::Event<>::Id id = Storage::onUpdateStorage.Subscribe([this] { ++count; });
  ~Announcements() { Storage::onUpdateStorage.Unsubscribe(id); }
};

TEST(Storage, FirstStartOwnsTheStartingGiftAndWritesBothDocuments) {
  auto eng = MakeEngine();
  EXPECT_EQ(Storage::Init(), Storage::InitResult::NewStorage);
  engine::PrefsStore& prefs = eng->prefs();
  EXPECT_EQ(
      prefs.getString(PrefKeys::STORAGE),
      R"({"gold":2000.0,"coins":2000.0,"storageItems":[{"itemType":3,"itemId":"","storageId":0}]})");
  EXPECT_EQ(prefs.getString(PrefKeys::ADDITIONAL_STORAGE), R"({"CustomDataItem":[]})");
  EXPECT_EQ(Storage::Gold(), 2000.0f);
  EXPECT_EQ(Storage::Coins(), 2000.0f);
  EXPECT_EQ(Storage::Points(), 0);
  EXPECT_EQ(Storage::CountOfOpenCases(), 0);
  EXPECT_FALSE(prefs.has(PrefKeys::POINTS));
  EXPECT_FALSE(prefs.has(PrefKeys::COUNT));
}

TEST(Storage, NumbersFollowTheLastEntrySoTheyComeBackOnlyAfterTheLastIsRemoved) {
  struct Case {
    const char* name;
    std::vector<int> remove;  // from the inventory [0, 1, 2], in order
    std::vector<int> after;   // after removing them and adding one entry
  };
  const std::vector<Case> cases = {
      {"last removed: its number comes back", {2}, {0, 1, 2}},
      {"first removed: the next number", {0}, {1, 2, 3}},
      {"middle removed", {1}, {0, 2, 3}},
      {"two last removed", {2, 1}, {0, 1}},
      {"all removed: starts from 0", {0, 1, 2}, {0}},
      {"all removed from the back", {2, 1, 0}, {0}},
      {"a missing number changes nothing", {7}, {0, 1, 2, 3}},
      {"the same number twice", {1, 1}, {0, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto eng = MakeEngine();
    Storage::Init();
    Storage::AddItem(ItemType::Case, "c1");
    Storage::AddItem(ItemType::Weapon, "512");
    for (int id : c.remove) Storage::RemoveItem(id);
    Storage::AddItem(ItemType::Box, "b1");
    EXPECT_EQ(Ids(), c.after);
    // The stored document says the same.
    auto stored = engine::FromRecordJson<StorageMain>(eng->prefs().getString(PrefKeys::STORAGE));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->storageItems, Storage::GetStorage().storageItems);
  }
}

TEST(Storage, RemovingAnEntryDeletesItsStickersSoAReusedNumberStartsBare) {
  auto eng = MakeEngine();
  Storage::Init();
  Storage::AddItem(ItemType::Weapon, "512");  // 1
  Storage::AddItem(ItemType::Weapon, "513");  // 2
  Storage::AddCustom(2).CustomElementData.push_back({900, {0.5f, -1.0f, 2.0f}});
  Storage::Save();
  Storage::AddCustom(1).CustomElementData.push_back({901, {0, 0, 0}});
  Storage::Save();
  ASSERT_EQ(Storage::GetCustomStorage().CustomDataItem.size(), 2u);

  Storage::RemoveItem(2);
  ASSERT_EQ(Storage::GetCustomStorage().CustomDataItem.size(), 1u);
  EXPECT_EQ(Storage::GetCustomStorage().CustomDataItem[0].StorageId, 1);
  EXPECT_EQ(
      eng->prefs().getString(PrefKeys::ADDITIONAL_STORAGE),
      R"({"CustomDataItem":[{"StorageId":1,"CustomName":"","StatTrak":0,"CustomElementData":[{"itemId":901,"position":{"x":0.0,"y":0.0,"z":0.0}}]}]})");

  Storage::AddItem(ItemType::Weapon, "700");  // takes number 2 again
  EXPECT_EQ(Ids(), (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(Storage::AddCustom(2).CustomElementData.empty());
}

TEST(Storage, AddCustomCreatesOnceAndSavesOnlyThen) {
  auto eng = MakeEngine();
  Storage::Init();
  Announcements a;
  CustomData& first = Storage::AddCustom(0);
  EXPECT_EQ(a.count, 1);
  first.CustomElementData.push_back({5, {1, 2, 3}});
  CustomData& again = Storage::AddCustom(0);
  EXPECT_EQ(a.count, 1);
  EXPECT_EQ(&again, &first);
  // For a number without an entry it is still created; callers pass existing ones.
  Storage::AddCustom(42);
  EXPECT_EQ(a.count, 2);
  EXPECT_EQ(Storage::GetCustomStorage().CustomDataItem.size(), 2u);
}

TEST(Storage, BalancesNeverGoBelowZeroNorLeaveTheNumbers) {
  struct Case {
    const char* name;
    float start;
    void (*op)(float);
    float amount;
    float expected;
  };
  const std::vector<Case> cases = {
      {"remove more gold than there is", 30, Storage::RemoveMoney, 50, 0},
      {"remove all the gold", 30, Storage::RemoveMoney, 30, 0},
      {"remove some gold", 30, Storage::RemoveMoney, 10.5f, 19.5f},
      {"a negative addition lowers gold", 30, Storage::AddMoney, -10, 20},
      {"a negative addition stops at 0", 5, Storage::AddMoney, -10, 0},
      {"a non-finite addition changes nothing", 5, Storage::AddMoney,
       std::numeric_limits<float>::quiet_NaN(), 5},
      {"an infinite addition changes nothing", 5, Storage::AddMoney,
       std::numeric_limits<float>::infinity(), 5},
      {"a sum past the largest float stays there", std::numeric_limits<float>::max(),
       Storage::AddMoney, std::numeric_limits<float>::max(), std::numeric_limits<float>::max()},
      {"a negative removal raises gold", 30, Storage::RemoveMoney, -10, 40},
      {"remove more coins than there are", 30, Storage::RemoveCoins, 50, 0},
      {"a negative coin addition stops at 0", 5, Storage::AddCoins, -10, 0},
      {"a negative coin addition above 0", 15, Storage::AddCoins, -10, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto eng = MakeEngine();
    Storage::Init();
    const bool coins = c.op == Storage::RemoveCoins || c.op == Storage::AddCoins;
    // Bring the balance to the start value through the operations themselves.
    if (coins) {
      Storage::RemoveCoins(2000);
      Storage::AddCoins(c.start);
    } else {
      Storage::RemoveMoney(2000);
      Storage::AddMoney(c.start);
    }
    c.op(c.amount);
    EXPECT_EQ(coins ? Storage::Coins() : Storage::Gold(), c.expected);
    auto stored = engine::FromRecordJson<StorageMain>(eng->prefs().getString(PrefKeys::STORAGE));
    ASSERT_TRUE(stored);
    EXPECT_EQ(coins ? stored->coins : stored->gold, c.expected);
  }
}

TEST(Storage, EveryChangeIsAnnouncedOnceAfterItIsStored) {
  auto eng = MakeEngine();
  Storage::Init();
  engine::PrefsStore& prefs = eng->prefs();
  // What a handler reads from the store is the document with the change in it.
  std::vector<std::string> seen;
  const auto id = Storage::onUpdateStorage.Subscribe(
      [&] { seen.push_back(prefs.getString(PrefKeys::STORAGE)); });
  struct Step {
    const char* name;
    void (*op)();
    bool announced;
  };
  const std::vector<Step> steps = {
      {"add an item", [] { Storage::AddItem(ItemType::Weapon, "7"); }, true},
      {"remove an item", [] { Storage::RemoveItem(1); }, true},
      {"remove a missing item", [] { Storage::RemoveItem(1); }, false},
      {"add money", [] { Storage::AddMoney(1); }, true},
      {"remove money", [] { Storage::RemoveMoney(1); }, true},
      {"add coins", [] { Storage::AddCoins(1); }, true},
      {"remove coins", [] { Storage::RemoveCoins(1); }, true},
      {"add points", [] { Storage::AddPoints(5); }, false},
      {"count cases", [] { Storage::AddCountCases(1); }, false},
      {"save", [] { Storage::Save(); }, true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    const std::size_t before = seen.size();
    s.op();
    ASSERT_EQ(seen.size(), before + (s.announced ? 1 : 0));
    if (s.announced) {
      EXPECT_EQ(seen.back(), Storage::StorageText());
    }
  }
  Storage::onUpdateStorage.Unsubscribe(id);
  EXPECT_EQ(prefs.getInt(PrefKeys::POINTS), 5);
  EXPECT_EQ(prefs.getInt(PrefKeys::COUNT), 1);
}

TEST(Storage, AStorageWithoutCustomisationsLoadsBareAndDeletingStorageKeepsEveryOtherKey) {
  auto eng = MakeEngine();
  engine::PrefsStore& prefs = eng->prefs();
  prefs.setString(
      PrefKeys::STORAGE,
      R"({"gold":10.0,"coins":3.0,"storageItems":[{"itemType":0,"itemId":"512","storageId":4}]})");
  prefs.setInt(PrefKeys::POINTS, 120);
  prefs.setInt(PrefKeys::COUNT, 9);
  prefs.setInt(PrefKeys::SeenMarker(4, "512"), 1);
  prefs.setInt(PrefKeys::STARS, 3);
  EXPECT_EQ(Storage::Init(), Storage::InitResult::Loaded);
  EXPECT_EQ(Ids(), std::vector<int>{4});
  EXPECT_TRUE(Storage::GetCustomStorage().CustomDataItem.empty());
  EXPECT_FALSE(prefs.has(PrefKeys::ADDITIONAL_STORAGE));  // not written until the next save

  prefs.remove(PrefKeys::STORAGE);
  EXPECT_EQ(Storage::Init(), Storage::InitResult::NewStorage);
  EXPECT_EQ(Ids(), std::vector<int>{0});
  EXPECT_EQ(Storage::Gold(), 2000.0f);
  EXPECT_EQ(Storage::Points(), 120);
  EXPECT_EQ(Storage::CountOfOpenCases(), 9);
  EXPECT_EQ(prefs.getInt(PrefKeys::SeenMarker(4, "512")), 1);
  EXPECT_EQ(prefs.getInt(PrefKeys::STARS), 3);
}

// ---- The inventory list against a model of the operations, as they read literally

struct Model {
  std::vector<StorageItem> items;
  std::vector<int> customised;  // storage ids with a CustomData, in order
  bool rises = true;            // the numbers rose along the list as it was loaded

  // One past the last entry while the numbers rise, else one past the largest: never a number
  // already in use.
  void Add(ItemType type, const std::string& id) {
    int n = 0;
    if (!items.empty()) {
      n = items.back().storageId + 1;
      if (!rises) {
        for (const StorageItem& e : items) n = std::max(n, e.storageId + 1);
      }
    }
    items.push_back({type, id, n});
  }
  void Remove(int storageId) {
    for (auto it = items.begin(); it != items.end(); ++it) {
      if (it->storageId != storageId) continue;
      items.erase(it);
      for (auto c = customised.begin(); c != customised.end(); ++c) {
        if (*c == storageId) {
          customised.erase(c);
          break;
        }
      }
      return;
    }
  }
};

void ExpectSame(const Model& m) {
  const StorageItemList& list = Storage::GetStorage().storageItems;
  ASSERT_EQ(list.size(), m.items.size());
  EXPECT_EQ(list.empty(), m.items.empty());
  std::size_t i = 0;
  for (const StorageItem& item : list) {
    ASSERT_LT(i, m.items.size());
    EXPECT_EQ(item, m.items[i]);
    ++i;
  }
  if (!m.items.empty()) {
    EXPECT_EQ(list.back(), m.items.back());
  }
  std::vector<int> customised;
  for (const CustomData& c : Storage::GetCustomStorage().CustomDataItem) {
    customised.push_back(c.StorageId);
  }
  EXPECT_EQ(customised, m.customised);
}

TEST(Storage, LongRandomRunsMatchThePlainModelAndTheStoredDocument) {
  // The second start is a list edited by hand whose numbers do not rise, with a repeated one: the
  // load gives the repeated one a new number (past the largest), the rest stay as they are.
  const std::vector<std::vector<StorageItem>> starts = {
      {{ItemType::Gift, "", 0}},
      {{ItemType::Weapon, "1", 5},
       {ItemType::Case, "c", 3},
       {ItemType::Box, "b", 3},
       {ItemType::Weapon, "2", 9},
       {ItemType::Gift, "", 1}},
  };
  for (std::size_t s = 0; s < starts.size(); ++s) {
    SCOPED_TRACE("start " + std::to_string(s));
    auto eng = MakeEngine();
    StorageMain doc;
    doc.storageItems = StorageItemList(starts[s]);
    eng->prefs().setString(PrefKeys::STORAGE, engine::ToRecordJson(doc));
    ASSERT_EQ(Storage::Init(), Storage::InitResult::Loaded);
    Model m;
    m.items = starts[s];
    if (s == 1) m.items[2].storageId = 10;
    for (std::size_t i = 1; i < m.items.size(); ++i) {
      if (m.items[i].storageId <= m.items[i - 1].storageId) m.rises = false;
    }
    std::vector<int> gone;

    std::mt19937 rng(1234 + static_cast<unsigned>(s));
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    for (int step = 0; step < 3000; ++step) {
      const int what = pick(10);
      if (what < 4) {
        const auto type = static_cast<ItemType>(pick(5));
        const std::string id = std::to_string(pick(1000));
        Storage::AddItem(type, id);
        m.Add(type, id);
      } else if (what < 8 && !m.items.empty()) {
        // Mostly existing numbers from anywhere in the list, sometimes one removed a moment ago
        // or one that never existed.
        const int kind = pick(8);
        int id = 100000 + pick(10);
        if (kind == 1 && !gone.empty()) {
          id = gone[static_cast<std::size_t>(pick(static_cast<int>(gone.size())))];
        } else if (kind > 1) {
          id = m.items[static_cast<std::size_t>(pick(static_cast<int>(m.items.size())))].storageId;
        }
        Storage::RemoveItem(id);
        m.Remove(id);
        gone.push_back(id);
        ASSERT_EQ(Storage::GetStorage().storageItems.size(), m.items.size());
      } else if (what == 8 && !m.items.empty()) {
        const int id =
            m.items[static_cast<std::size_t>(pick(static_cast<int>(m.items.size())))].storageId;
        const std::size_t before = Storage::GetCustomStorage().CustomDataItem.size();
        Storage::AddCustom(id);
        if (Storage::GetCustomStorage().CustomDataItem.size() != before) m.customised.push_back(id);
      } else if (!m.items.empty()) {
        // An indexed read in the middle of removals.
        const std::size_t i = static_cast<std::size_t>(pick(static_cast<int>(m.items.size())));
        ASSERT_EQ(Storage::GetStorage().storageItems[i], m.items[i]);
      }
      if (step % 97 == 0) {
        ASSERT_NO_FATAL_FAILURE(ExpectSame(m));
        auto stored =
            engine::FromRecordJson<StorageMain>(eng->prefs().getString(PrefKeys::STORAGE));
        ASSERT_TRUE(stored);
        ASSERT_EQ(stored->storageItems.ToVector(), m.items);
      }
      if (step % 251 == 0) eng->Frame(1.0f / 60.0f);
    }
    ExpectSame(m);
  }
}

TEST(StorageItemList, AWalkThatRemovesAsItGoesSeesEveryEntryOnceAndStops) {
  auto eng = MakeEngine();
  Storage::Init();
  for (int i = 0; i < 9; ++i) Storage::AddItem(ItemType::Weapon, std::to_string(i));
  // Removing the entry being visited (the last one included) while walking the live list.
  std::vector<int> visited;
  for (const StorageItem& item : Storage::GetStorage().storageItems) {
    visited.push_back(item.storageId);
    if (item.storageId % 3 == 0) Storage::RemoveItem(item.storageId);
  }
  EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(Ids(), (std::vector<int>{1, 2, 4, 5, 7, 8}));
}

}  // namespace

// The one-pass reader of the main document takes the shape saves have and leaves everything else
// to the general reader; what it takes, it reads as the general reader would.
TEST(StorageMainText, TheOnePassReaderTakesOnlyTheUsualShapeAndAgreesWithTheGeneralReader) {
  struct Case {
    std::string text;
    bool usual;  // read in one pass
  };
  const std::string entry = R"({"itemType":1,"itemId":"7","storageId":3})";
  const std::vector<Case> cases = {
      {R"({"gold":12.5,"coins":3,"storageItems":[)" + entry +
           R"(,{"itemType":0,"itemId":"30",)"
           R"("storageId":4}]})",
       true},
      {R"({"storageItems":[{"storageId":9,"itemId":"","itemType":3}],"coins":1e3,"gold":0.1})",
       true},
      {R"({"gold":5})", true},  // missing members keep their defaults
      {R"({"gold":5,"storageItems":[{}]})", true},
      {R"({"gold":5,"storageItems":[]})", true},
      {R"({"itemType":7,"storageItems":[]})", false},  // a member the document does not have
      {R"({"gold":5,"gold":6})", false},               // a member twice
      {R"({"gold":true})", false},
      {R"({"gold":5,"storageItems":[{"itemType":1.7,"itemId":"7","storageId":3}]})", false},
      {R"({"gold":5,"storageItems":[{"itemType":1,"itemId":7,"storageId":3}]})", false},
      {R"({"gold":5,"storageItems":[{"itemType":1,"itemId":"7","storageId":3000000000}]})", false},
      {R"({"gold":5,"storageItems":[{"itemType":1,"itemId":"7","storageId":3,"x":1}]})", false},
      {R"({"gold":5,"storageItems":[{"itemType""storageId":1}]})", false},  // a name without ':'
      {R"({"gold""coins":1})", false},
      {R"({"gold":5,"storageItems":null})", false},
      {R"({"gold":5,"storageItems":[[]]})", false},
      {R"([])", false},
      {R"({"gold":5} trailing)", false},
      {R"({"gold":5,"storageItems":[)", false},
      {R"({"gold":05})", false},  // not JSON
      {R"({"gold":-})", false},
      {R"({"gold":1.})", false},
      {R"({"gold":-0.5e-3,"coins":-7})", true},
      {R"({"gold":1e40})", false},  // beyond a float
      {R"({"gold":5,"storageItems":[{"itemType":1,"itemId":"7","storageId":-2147483648}]})", true},
      {" \n{ \"gold\" : 5 , \"storageItems\" : [ ] } \t", true},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<StorageMain> usual = ReadUsualStorageMain(c.text);
    EXPECT_EQ(usual.has_value(), c.usual);
    if (!usual) continue;
    const std::optional<StorageMain> general = engine::FromRecordJson<StorageMain>(c.text);
    ASSERT_TRUE(general.has_value());
    EXPECT_EQ(*usual, *general);
    EXPECT_EQ(usual->storageItems.idsRise(), general->storageItems.idsRise());
  }

  // What a save writes comes back as it was.
  StorageMain written;
  written.gold = 1234.56f;
  written.coins = 0.1f;
  written.storageItems = StorageItemList{{ItemType::Weapon, "30", -2},
                                         {ItemType::Gift, "", 5},
                                         {ItemType::Case, "case~1", 4},
                                         {ItemType::Fragment, "798", 2147483647}};
  const std::optional<StorageMain> back = ReadUsualStorageMain(engine::ToRecordJson(written));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, written);
  EXPECT_FALSE(back->storageItems.idsRise());
  // An id with an escape or a letter outside ASCII is the general reader's.
  for (const char* id : {"case\"1", "caseé", "a\\b"}) {
    StorageMain other;
    other.storageItems = StorageItemList{{ItemType::Case, id, 0}};
    EXPECT_FALSE(ReadUsualStorageMain(engine::ToRecordJson(other)).has_value()) << id;
  }
}

// The one-pass reader of the customisation document, held to the same rule; the written text of
// both results is compared too, so that a float must come out with the very same bits (-0.0
// against 0.0 included).
TEST(CustomStorageText, TheOnePassReaderTakesOnlyTheUsualShapeAndAgreesWithTheGeneralReader) {
  struct Case {
    std::string text;
    bool usual;  // read in one pass
  };
  auto doc = [](const std::string& element) {
    return R"({"CustomDataItem":[{"StorageId":4,"CustomName":"","StatTrak":0,)"
           R"("CustomElementData":[)" +
           element + "]}]}";
  };
  auto at = [&](const std::string& x) {
    return doc(R"({"itemId":900,"position":{"x":)" + x + R"(,"y":0.5,"z":-2.0}})");
  };
  const std::vector<Case> cases = {
      {doc(R"({"itemId":900,"position":{"x":0.25,"y":-1.5,"z":0.0}},)"
           R"({"itemId":901,"position":{"x":-0.0,"y":1e-3,"z":12}})"),
       true},
      {R"({"CustomDataItem":[]})", true},
      {R"({})", true},  // missing members keep their defaults
      {R"({"CustomDataItem":[{}]})", true},
      {R"({"CustomDataItem":[{"StorageId":7}]})", true},
      {doc(R"({"itemId":3})"), true},
      {doc(R"({"position":{"z":1.5}})"), true},
      {R"({"CustomDataItem":[{"CustomElementData":[{"position":{"y":2,"x":1},"itemId":5}],)"
       R"("StatTrak":-3,"CustomName":"Old friend","StorageId":2147483647}]})",
       true},
      {" {\n \"CustomDataItem\" : [ { \"StorageId\" : 1 } ] }\r\n", true},
      // Numbers: whole ones, the nearest float of a decimal, and decimals whose nearest double
      // lies halfway between two floats, below a normal float or beyond the largest one.
      {at("-7"), true},
      {at("16777217"), true},
      {at("123456789012345678901"), false},  // beyond 64 bits: the general reader's
      {at("0.1"), true},
      {at("-1.0000001"), true},
      {at("2.5E+2"), true},
      {at("8.000000476837159"), true},
      {at("8.000000476837158"), true},
      {at("1.00000005960464477539062500001"), true},
      {at("1e-40"), true},
      {at("1e-50"), true},
      {at("3.4028235e38"), true},
      {at("3.4028236e38"), false},  // beyond a float: an error for the general reader too
      {at("1e39"), false},
      {at("0.000000000000000000000000000000000000000000000000001e51"), true},
      // Not the usual shape, or not JSON.
      {at("true"), false},
      {at("\"1\""), false},
      {at("01"), false},
      {at("1."), false},
      {at(".5"), false},
      {at("-"), false},
      {at("1e"), false},
      {R"({"CustomDataItem":[{"StorageId":1.5}]})", false},
      {R"({"CustomDataItem":[{"StorageId":2147483648}]})", false},
      {R"({"CustomDataItem":[{"StorageId":1,"StorageId":2}]})", false},
      {R"({"CustomDataItem":[{"CustomName":"a\"b"}]})", false},
      {R"({"CustomDataItem":[{"CustomName":"\u00e9"}]})", false},
      {R"({"CustomDataItem":[{"CustomName":"é"}]})", false},
      {R"({"CustomDataItem":[{"CustomName":null}]})", false},
      {R"({"CustomDataItem":[{"Stat\u0054rak":1}]})", false},
      {R"({"CustomDataItem":[{"Extra":1}]})", false},
      {R"({"CustomDataItem":[{"StorageId""StatTrak":1}]})", false},
      {R"({"CustomDataItem":[{"CustomElementData":[{"itemId":1,"scale":2}]}]})", false},
      {R"({"CustomDataItem":[{"CustomElementData":[{"position":{"x":1,"w":2}}]}]})", false},
      {R"({"CustomDataItem":[{"CustomElementData":[{"position":[1,2,3]}]}]})", false},
      {R"({"CustomDataItem":[{"CustomElementData":[7]}]})", false},
      {R"({"CustomDataItem":[{"CustomElementData":{}}]})", false},
      {R"({"CustomDataItem":null})", false},
      {R"({"CustomDataItem":[],"CustomDataItem":[]})", false},
      {R"({"CustomDataItem":[]} x)", false},
      {R"({"CustomDataItem":[)", false},
      {R"({"CustomDataItem":[{"StorageId":1})", false},
      {R"([])", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<CustomStorage> usual = ReadUsualCustomStorage(c.text);
    EXPECT_EQ(usual.has_value(), c.usual);
    if (!usual) continue;
    const std::optional<CustomStorage> general = engine::FromRecordJson<CustomStorage>(c.text);
    ASSERT_TRUE(general.has_value());
    EXPECT_EQ(*usual, *general);
    EXPECT_EQ(engine::ToRecordJson(*usual), engine::ToRecordJson(*general));
  }

  // What a save writes comes back as it was, whatever the floats: places on a model, and values
  // of every size from the float's whole range, their bits drawn at random.
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> onModel(-0.75f, 0.75f);
  std::uniform_int_distribution<std::uint32_t> bits;
  auto anyFloat = [&] {
    for (;;) {
      const auto f = std::bit_cast<float>(bits(rng));
      if (std::isfinite(f)) return f;
    }
  };
  CustomStorage written;
  for (int i = 0; i < 200; ++i) {
    CustomData& data = written.CustomDataItem.emplace_back(i * 3);
    for (int k = 0; k <= i % 3; ++k) {
      const engine::Vec3 place = i % 2 == 0 ? engine::Vec3{onModel(rng), onModel(rng), onModel(rng)}
                                            : engine::Vec3{anyFloat(), anyFloat(), anyFloat()};
      data.CustomElementData.emplace_back(2000 + i, place);
    }
  }
  const std::string text = engine::ToRecordJson(written);
  const std::optional<CustomStorage> back = ReadUsualCustomStorage(text);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, written);
  EXPECT_EQ(engine::ToRecordJson(*back), text);
}

// Start-up reads the customisation document whichever reader takes it: the same customisations
// come out of the shape the game writes and of one only the general reader takes.
TEST(CustomStorageText, StartUpReadsEitherShapeAlike) {
  const std::string mainText =
      R"({"gold":1.0,"coins":2.0,"storageItems":[{"itemType":0,"itemId":"512","storageId":1},)"
      R"({"itemType":0,"itemId":"513","storageId":2}]})";
  const std::vector<std::string> customTexts = {
      R"({"CustomDataItem":[{"StorageId":2,"CustomName":"Zo\u00eb","StatTrak":0,)"
      R"("CustomElementData":[{"itemId":900,"position":{"x":0.25,"y":-1.5,"z":0.0}}]}]})",
      R"({"note":"by hand","CustomDataItem":[{"CustomElementData":[{"position":{"z":0,"x":0.25,)"
      R"("y":-1.5},"itemId":900.0}],"StorageId":2,"CustomName":"Zoë"}]})",
  };
  CustomStorage expected;
  expected.CustomDataItem.emplace_back(2);
  expected.CustomDataItem[0].CustomName = "Zoë";
  expected.CustomDataItem[0].CustomElementData.emplace_back(900, engine::Vec3{0.25f, -1.5f, 0.0f});
  for (const std::string& customText : customTexts) {
    SCOPED_TRACE(customText);
    EXPECT_FALSE(ReadUsualCustomStorage(customText).has_value());
    auto eng = MakeEngine();
    eng->prefs().setString(PrefKeys::STORAGE, mainText);
    eng->prefs().setString(PrefKeys::ADDITIONAL_STORAGE, customText);
    ASSERT_EQ(Storage::Init(), Storage::InitResult::Loaded);
    EXPECT_EQ(Storage::GetCustomStorage(), expected);
  }
  // And the name the game would write instead (plain ASCII) comes through the one-pass reader.
  expected.CustomDataItem[0].CustomName = "Zoe";
  const std::string written = engine::ToRecordJson(expected);
  EXPECT_EQ(ReadUsualCustomStorage(written), expected);
  auto eng = MakeEngine();
  eng->prefs().setString(PrefKeys::STORAGE, mainText);
  eng->prefs().setString(PrefKeys::ADDITIONAL_STORAGE, written);
  ASSERT_EQ(Storage::Init(), Storage::InitResult::Loaded);
  EXPECT_EQ(Storage::GetCustomStorage(), expected);
}
