// Redeeming promo codes through the panel as a finger does, with the codes read from a real remote
// configuration file: every reward kind in any letter case, each code once per installation, the
// refusals, codes typed before the first fetch, a knife code with no knife to give, the chat link
// from the build settings, and a code that looks like SQL kept as plain data in the prefs file.
#include "rewards/promocode_module.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "catalogue/data_base_handler.h"
#include "catalogue/lookups.h"
#include "platform/core/log.h"
#include "platform/prefs/sqlite_prefs_store.h"
#include "promo_fixture.h"
#include "state/pref_keys.h"

namespace promo_test {
namespace {

const std::vector<Promocode> CODES = {
    {"Gold500", "Coins", "", 500},
    {"TriCase", "Case", "1C", 3},
    {"BladeRun", "Knife", "", 7},
    {"GiftBag", "Gift", "", 2},
    {"Mystery", "coins", "", 100},
    {"BattleOnly", "Case", "BC1", 2},
    {"ПодаРок", "Gift", "", 1},
    // Hostile or mistaken entries of the remote list: each is refused and stays unused.
    {"HugeGift", "Gift", "", 2000000000},
    {"DebtCoins", "Coins", "", -5000},
    {"ZeroCase", "Case", "1C", 0},
    {"PathCase", "Case", "../../etc/passwd", 1},
    {"ManyCases", "Case", "1C", 101},
    {"RichCoins", "Coins", "", 1000001},
    {"NoGift", "Gift", "", -1},
    // At the limits: accepted.
    {"MaxCases", "Case", "1C", 100},
    {"MaxCoins", "Coins", "", 1000000},
};

class PromocodeModuleTest : public PromoFixture {
 protected:
  PromocodeModuleTest() { WriteDocument(CODES); }
};

bool IsKnifeEntry(const StorageItem& e) {
  const Weapon* w =
      Catalogue::FindWeaponByIdText(DataBaseHandler::WeaponDatabase().weapons, e.itemId);
  return e.itemType == ItemType::Weapon && w && w->isKnife;
}

TEST_F(PromocodeModuleTest, EachKindIsGivenOnceWhateverTheLetterCase) {
  Start();
  OpenPanel();

  struct Row {
    const char* typed;
    const char* mark;     // the used mark's key
    float gold;           // gold added
    ItemType type;        // kind of the entries added
    const char* id;       // their item id (a knife's is checked by kind)
    std::size_t entries;  // how many
    const char* picture;  // on the success panel; null: left as it was; "knife": the knife's
    const char* name;     // null: left as it was; "knife": the knife's name
    const char* toast;    // the confirmation; "knife": with the knife's name
  };
  const Row rows[] = {
      {"gOLD500", "gold500", 500, ItemType::Weapon, "", 0, "UI/Rewards/gold", "500",
       "Promo code: +500 gold"},
      {"TRICASE", "tricase", 0, ItemType::Case, "1C", 3, "Cases/1C", "3", "Promo code: 3 × "},
      // The count of a knife code is not read: one knife.
      {"bladerun", "bladerun", 0, ItemType::Weapon, nullptr, 1, "knife", "knife", "knife"},
      {"GiftBag", "giftbag", 0, ItemType::Gift, "", 2, "Gifts/gift", "2", "Promo code: 2 × gift"},
      // "coins" is not "Coins": accepted and marked, but nothing is given or shown.
      {"MYSTERY", "mystery", 0, ItemType::Weapon, "", 0, nullptr, nullptr, ""},
      {"maxcases", "maxcases", 0, ItemType::Case, "1C", 100, "Cases/1C", "100",
       "Promo code: 100 × "},
      {"MAXCOINS", "maxcoins", 1000000, ItemType::Weapon, "", 0, "UI/Rewards/gold", "1000000",
       "Promo code: +1000000 gold"},
      {"ПОДАРОК", "подарок", 0, ItemType::Gift, "", 1, "Gifts/gift", "1", "Promo code: 1 × gift"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.typed);
    const float gold = Storage::Gold();
    const std::size_t before = Entries().size();
    const std::string picture = WinPicture();
    const std::string name = WinName();
    engine::LogCapture log;
    Toast::Show("");  // the last row's confirmation gone

    Redeem(row.typed);

    EXPECT_TRUE(WinShown());
    EXPECT_FALSE(ErrorShown());
    EXPECT_TRUE(prefs().has(row.mark));
    EXPECT_EQ(prefs().getString(row.mark, "absent"), "");
    EXPECT_FLOAT_EQ(Storage::Gold(), gold + row.gold);
    const std::vector<StorageItem> entries = Entries();
    ASSERT_EQ(entries.size(), before + row.entries);
    for (std::size_t i = before; i < entries.size(); ++i) {
      if (row.id) {
        EXPECT_EQ(entries[i].itemType, row.type);
        EXPECT_EQ(entries[i].itemId, row.id);
      } else {
        EXPECT_TRUE(IsKnifeEntry(entries[i])) << entries[i].itemId;
      }
    }
    if (row.picture && std::string(row.picture) == "knife") {
      const Weapon* knife = Catalogue::FindWeaponByIdText(DataBaseHandler::WeaponDatabase().weapons,
                                                          entries.back().itemId);
      ASSERT_NE(knife, nullptr);
      EXPECT_EQ(WinPicture(), knife->sprite.path);
      EXPECT_EQ(WinName(), knife->weaponName);
      EXPECT_EQ(ToastText(), "Promo code: " + knife->weaponName);
    } else {
      EXPECT_EQ(WinPicture(), row.picture ? row.picture : picture);
      EXPECT_EQ(WinName(), row.name ? row.name : name);
      std::string confirmation = row.toast;
      // A case's confirmation ends in the case's name.
      if (row.type == ItemType::Case) {
        confirmation +=
            Catalogue::FindCase(DataBaseHandler::CaseDatabase().cases, row.id)->caseName;
      }
      EXPECT_EQ(ToastText(), confirmation);
    }
    EXPECT_EQ(InputText(), "");
    EXPECT_EQ(Placeholder(), "");
  }

  // Every code is spent now, in whatever case it is typed again.
  const float gold = Storage::Gold();
  const std::size_t entries = Entries().size();
  for (const char* again : {"GOLD500", "tricase", "BladeRun", "giftbag", "Mystery", "подарок"}) {
    SCOPED_TRACE(again);
    Redeem(again);
    EXPECT_TRUE(ErrorShown());
    EXPECT_EQ(InputText(), "");
  }
  EXPECT_FLOAT_EQ(Storage::Gold(), gold);
  EXPECT_EQ(Entries().size(), entries);
}

TEST_F(PromocodeModuleTest, RefusedCodesShowTheErrorAndGiveNothing) {
  prefs().setString("giftbag", "");  // redeemed earlier on this installation
  Start();
  OpenPanel();
  const float gold = Storage::Gold();

  // An empty input is ignored, without the error.
  Tap(Part("Confirm"));
  EXPECT_FALSE(ErrorShown());

  // A case outside the main case list (it could never be opened), a count that is not positive or
  // past the limits, an id that is a path: refused before anything is marked or given.
  for (const char* code :
       {"GiftBag", "NoSuchCode", "Gold 500", "Gold5000", "BattleOnly", "HugeGift", "DebtCoins",
        "ZeroCase", "PathCase", "ManyCases", "RichCoins", "NoGift"}) {
    SCOPED_TRACE(code);
    ClosePanel();
    OpenPanel();
    EXPECT_FALSE(ErrorShown());
    Redeem(code);
    EXPECT_TRUE(ErrorShown());
    EXPECT_FALSE(WinShown());
    EXPECT_EQ(InputText(), "");
  }
  for (const char* mark : {"nosuchcode", "battleonly", "hugegift", "debtcoins", "zerocase",
                           "pathcase", "manycases", "richcoins", "nogift"}) {
    EXPECT_FALSE(prefs().has(mark)) << mark;
  }
  EXPECT_FLOAT_EQ(Storage::Gold(), gold);
  EXPECT_TRUE(Entries().empty());
  EXPECT_EQ(ToastText(), "");  // nothing gained, nothing confirmed

  // A success leaves the error shown, as it found it; hiding the panel hides both.
  Redeem("Gold500");
  EXPECT_TRUE(WinShown());
  EXPECT_TRUE(ErrorShown());
  ClosePanel();
  OpenPanel();
  EXPECT_FALSE(WinShown());
  EXPECT_FALSE(ErrorShown());
}

TEST_F(PromocodeModuleTest, CodesAreRefusedUntilTheFirstFetchHasBeenApplied) {
  // The panel is shown on the first frame, before the file has been read.
  panel->SetActive(true);
  Frames(1);
  ASSERT_TRUE(PromocodeModule::promocodes.has_value());
  EXPECT_TRUE(PromocodeModule::promocodes->promocodes.empty());
  module->_inputField->SetText("Gold500");
  module->Ok();
  EXPECT_TRUE(ErrorShown());
  EXPECT_FALSE(prefs().has("gold500"));

  Frames(10);
  EXPECT_EQ(PromocodeModule::promocodes->promocodes, CODES);
  Redeem("Gold500");
  EXPECT_TRUE(WinShown());
  EXPECT_TRUE(prefs().has("gold500"));
}

TEST_F(PromocodeModuleTest, TheChatLinkIsTheBuildSettingsNotRemoteData) {
  WriteDocument(CodesValue(CODES), {{"chatUrl", "https://elsewhere.example/"}});
  Start();
  OpenPanel();
  const std::string chat = services().settings().chatUrl;
  ASSERT_FALSE(chat.empty());

  Tap(Part("Chat"));

  ASSERT_EQ(launcher->launches().size(), 1u);
  EXPECT_EQ(launcher->launches()[0].back(), chat);
}

class PromoWithoutKnivesTest : public PromoFixture {
 protected:
  PromoWithoutKnivesTest() : PromoFixture(NoKnives()) { WriteDocument(CODES); }
};

TEST_F(PromoWithoutKnivesTest, AKnifeCodeStaysUnusedWhenThereIsNoKnifeToGive) {
  Start();
  OpenPanel();
  engine::LogCapture log;

  Redeem("BladeRun");

  EXPECT_TRUE(ErrorShown());
  EXPECT_FALSE(WinShown());
  EXPECT_FALSE(prefs().has("bladerun"));
  EXPECT_TRUE(Entries().empty());
  EXPECT_TRUE(log.Contains("the catalogue has none"));
}

class PromoOnDiskTest : public PromoFixture {
 protected:
  PromoOnDiskTest() : PromoFixture(TwoKnives(), true) {}
};

TEST_F(PromoOnDiskTest, ACodeThatLooksLikeSqlIsStoredAsPlainData) {
  const std::string code = "X'); DELETE FROM prefs; --";
  const std::string mark = "x'); delete from prefs; --";
  WriteDocument({{code, "Coins", "", 10}, {"Quote\"Back\\slash", "Gift", "", 1}});
  Start();
  OpenPanel();
  const float gold = Storage::Gold();

  Redeem("x'); DELETE FROM PREFS; --");
  Redeem("QUOTE\"BACK\\SLASH");
  Frames(1);  // the frame's commit

  // The file read back holds the marks under their exact text, and the rest of the store intact.
  engine::SqlitePrefsStore file(dataDir);
  EXPECT_TRUE(file.has(mark));
  EXPECT_TRUE(file.has("quote\"back\\slash"));
  const std::optional<StorageMain> stored =
      engine::FromRecordJson<StorageMain>(file.getString(PrefKeys::STORAGE));
  ASSERT_TRUE(stored.has_value());
  EXPECT_FLOAT_EQ(stored->gold, gold + 10);
  EXPECT_EQ(stored->storageItems.size(), 1u);
  EXPECT_EQ(Entries().size(), 1u);
}

}  // namespace
}  // namespace promo_test
