// The authored catalogue and layout data keep the rules the game relies on: unique weapon ids,
// falling rarity thresholds, containers with something to draw, fragment tiers 798 to 803 with
// their skins, references that resolve (gifts, rewards, ranks, daily slots, presents, shop offers,
// promo codes), and every mission type and reward type in use.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <tuple>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A file that cannot be opened yields empty text, and json::parse throws on that, so a wrong path
// fails the test instead of checking empty data.
json Load(const std::string& rel) {
  std::ifstream in(fs::path(TC_SOURCE_DIR) / "assets" / rel);
  std::stringstream s;
  s << in.rdbuf();
  return json::parse(s.str());
}

// SetUp runs before each test of the fixture, so every test reads the files afresh and cannot see
// changes made by another one.
class CatalogueData : public ::testing::Test {
 protected:
  void SetUp() override {
    weapons = Load("Database/WeaponData.json")["weapons"];
    cases = Load("Database/CaseData.json")["cases"];
    boxes = Load("Database/BoxData.json")["boxes"];
    bpCases = Load("Database/BattleCaseData.json")["cases"];
    bpBoxes = Load("Database/BattleBoxData.json")["boxes"];
    gifts = Load("Database/GiftData.json")["gifts"];
    rarities = Load("Database/RarityData.json")["rarities"];
    collections = Load("Database/CollectionData.json")["collections"];
    // A repeated id would overwrite the earlier entry here, so uniqueness is checked on the
    // weapons list and not on this map.
    for (const json& w : weapons) byId[w["id"].get<int>()] = w;
  }

  // The pointer leads into byId and stays valid only as long as the fixture does. An unknown id
  // gives null, which callers must test before they read a field.
  const json* Weapon(int id) const {
    auto it = byId.find(id);
    return it == byId.end() ? nullptr : &it->second;
  }
  bool HasCase(const std::string& id) const {
    for (const json& c : cases)
      if (c["caseId"] == id) return true;
    return false;
  }
  bool HasBox(const std::string& id) const {
    for (const json& b : boxes)
      if (b["boxId"] == id) return true;
    return false;
  }
  // The grades a threshold column keeps, in list order.
  std::vector<std::string> Kept(const char* column) const {
    // A threshold of -1 takes the grade out of that column only. The value has an exact float
    // form, so the direct comparison is reliable.
    std::vector<std::string> ids;
    for (const json& r : rarities)
      if (r[column].get<float>() != -1.0f) ids.push_back(r["chanceId"]);
    return ids;
  }

  json weapons, cases, boxes, bpCases, bpBoxes, gifts, rarities, collections;
  // Index over copies of the weapons, filled once in SetUp; a later change to the weapons list
  // would not show here.
  std::map<int, json> byId;
};

TEST_F(CatalogueData, WeaponIdsAreUniqueAndTheCatalogueIsVaried) {
  std::set<int> ids;
  size_t knives = 0, charms = 0, stickers = 0, statTrack = 0, nameless = 0, unsellable = 0,
         free = 0;
  std::set<std::string> models;
  for (const json& w : weapons) {
    // insert reports false in its second member when the id is already in the set, which is how a
    // repeat shows.
    EXPECT_TRUE(ids.insert(w["id"].get<int>()).second) << "repeated id " << w["id"];
    EXPECT_NE(w["id"].get<int>(), 0) << "id 0 is the empty weapon of crafting";
    // Each flag adds 0 or 1, so the sums count the weapons of a kind. One weapon may add to
    // several of them.
    knives += w["isKnife"].get<bool>();
    charms += w["isCharm"].get<bool>();
    stickers += w["isSticker"].get<bool>();
    statTrack += w["isStatTrack"].get<bool>();
    nameless += w["isNameless"].get<bool>();
    // Two prices are special: -1 counts as unsellable and 0 as free. The catalogue needs at least
    // one of each.
    unsellable += w["price"].get<float>() == -1.0f;
    free += w["price"].get<float>() == 0.0f;
    // The type is tested first because a modelTemplate that is no string could not be inserted as
    // one. Charms and stickers are left out, so the minimum of 12 models is met by real weapons
    // alone.
    if (w["modelTemplate"].is_string() && !w["isCharm"].get<bool>() && !w["isSticker"].get<bool>())
      models.insert(w["modelTemplate"]);
  }
  EXPECT_GE(weapons.size(), 200u);
  EXPECT_GE(models.size(), 12u);
  EXPECT_GT(knives, 0u);
  EXPECT_GT(charms, 0u);
  EXPECT_GT(stickers, 0u);
  EXPECT_GT(statTrack, 20u);
  EXPECT_GT(nameless, 0u);
  EXPECT_GT(unsellable, 0u);
  EXPECT_GT(free, 0u);
}

TEST_F(CatalogueData, RarityThresholdsFallInEveryColumn) {
  ASSERT_GE(rarities.size(), 6u);
  // These flags gather over the whole test; excluded is shared by all four columns, so one -1 in
  // any of them is enough.
  bool case4 = false, name1 = false, excluded = false;
  for (const json& r : rarities) {
    const std::string id = r["chanceId"];
    case4 = case4 || id == "CASE4";
    name1 = name1 || id.find("NAME1") != std::string::npos;
    const json& c = r["chanceColor"];
    EXPECT_EQ(c.size(), 4u) << id;
  }
  EXPECT_TRUE(case4);
  EXPECT_TRUE(name1);
  // Each column is walked on its own, since a grade may be kept in one and excluded in another.
  for (const char* column : {"chanceCase", "chanceBox", "chanceSticker", "chanceFragment"}) {
    // Thresholds of 100, -1, 40, 15 pass: 100 is only range-checked, -1 is skipped, then 40 < 100
    // and 15 < 40. Two equal neighbours such as 40, 40 fail, because the fall must be strict.
    float previous = 1000;
    bool first = true;
    for (const json& r : rarities) {
      const float t = r[column].get<float>();
      if (t == -1.0f) {
        excluded = true;
        continue;
      }
      EXPECT_TRUE(t >= 0 && t <= 100) << column << " of " << r["chanceId"];
      // The first kept grade is the fallback and is never compared; the others must fall.
      if (!first) {
        EXPECT_LT(t, previous) << column << " of " << r["chanceId"];
      }
      // Updated only for kept grades, so a grade is compared with the nearest kept one before it,
      // across any excluded ones.
      previous = t;
      first = false;
    }
    // Two kept grades are the least that leave one threshold to compare beside the fallback.
    EXPECT_GE(Kept(column).size(), 2u) << column;
  }
  EXPECT_TRUE(excluded);
}

TEST_F(CatalogueData, EveryContainerHasItemsInItsKeptGrades) {
  // One fragment among its weapons makes a case a fragment case, and that decides which threshold
  // column applies to it.
  auto fragmentCase = [&](const std::string& id) {
    for (const json& w : weapons)
      if (w["caseId"] == id && w["isFragment"].get<bool>()) return true;
    return false;
  };
  // A copy takes the battle-pass entries, because the checks at the end of this test must see the
  // plain cases list.
  json allCases = cases;
  for (const json& c : bpCases) allCases.push_back(c);
  for (const json& c : allCases) {
    const std::string id = c["caseId"];
    const auto kept = Kept(fragmentCase(id) ? "chanceFragment" : "chanceCase");
    size_t items = 0, grades = 0;
    for (const std::string& g : kept) {
      size_t n = 0;
      // A weapon counts only if both its case and its grade match, so one placed in an excluded
      // grade adds nothing. With 5, 0 and 2 weapons in three kept grades, items is 7 and grades is
      // 2, which fails the minimum of 3.
      for (const json& w : weapons) n += w["caseId"] == id && w["rarityCaseId"] == g;
      items += n;
      grades += n > 0;
    }
    EXPECT_GT(items, 0u) << "case " << id << " has nothing to draw";
    EXPECT_GE(grades, 3u) << "case " << id << " offers too few grades";
  }
  json allBoxes = boxes;
  for (const json& b : bpBoxes) allBoxes.push_back(b);
  for (const json& b : allBoxes) {
    const std::string id = b["boxId"];
    size_t items = 0;
    // Box 7B draws by the sticker column, every other box by the box column. A weapon placed in a
    // grade its column excludes does not help to fill the box.
    for (const std::string& g : Kept(id == "7B" ? "chanceSticker" : "chanceBox"))
      for (const json& w : weapons) items += w["boxId"] == id && w["rarityBoxId"] == g;
    EXPECT_GT(items, 0u) << "box " << id << " has nothing to draw";
  }
  // Gifts: every kept grade of the gift column has contents, and nothing sits in an excluded one.
  const auto kept = Kept("chanceSticker");
  for (const std::string& g : kept) {
    size_t n = 0;
    for (const json& gift : gifts) n += gift["rarityId"] == g;
    EXPECT_GT(n, 0u) << "no gift content of grade " << g;
  }
  // The reverse of the loop above: a gift in a grade that the column excludes fails here.
  for (const json& gift : gifts)
    EXPECT_NE(std::find(kept.begin(), kept.end(), gift["rarityId"].get<std::string>()), kept.end())
        << gift["giftName"];
  // Only the main case list is searched, so a case flagged isBpCase has to exist there and not
  // just in the battle-pass file.
  bool hasRoad = false, hasFragmentCase = false, hasBpCase = false;
  for (const json& c : cases) {
    hasRoad = hasRoad || c["price"].get<float>() == 0.0f;
    hasFragmentCase = hasFragmentCase || fragmentCase(c["caseId"]);
    hasBpCase = hasBpCase || c["isBpCase"].get<bool>();
  }
  EXPECT_TRUE(hasRoad);
  EXPECT_TRUE(hasFragmentCase);
  EXPECT_TRUE(hasBpCase);
  EXPECT_TRUE(HasBox("7B"));
}

TEST_F(CatalogueData, FragmentTiersRunFrom798To803WithSkins) {
  // A grade is compared by its index in the rarity list. Starting at -1 lets the first tier sit at
  // index 0, while a tier whose grade is not in the list stays at -1 and fails the comparison.
  int previousGrade = -1;
  for (int id = 798; id <= 803; ++id) {
    const json* f = Weapon(id);
    // A fatal check, since the next line reads through the pointer.
    ASSERT_NE(f, nullptr) << id;
    EXPECT_TRUE((*f)["isFragment"].get<bool>()) << id;
    int grade = -1;
    for (size_t i = 0; i < rarities.size(); ++i)
      if (rarities[i]["chanceId"] == (*f)["rarityCaseId"]) grade = int(i);
    EXPECT_GT(grade, previousGrade) << "fragment tiers must rise";
    previousGrade = grade;
    size_t skins = 0;
    // Fragments are left out, so an entry that carries its own id as fragmentId does not pass for
    // a skin.
    for (const json& w : weapons)
      skins += w["fragmentId"].get<int>() == id && !w["isFragment"].get<bool>();
    EXPECT_GT(skins, 0u) << "no skin is created from fragment " << id;
  }
  // After the loop previousGrade belongs to fragment 803, so the highest tier must have a grade
  // with NAME1 in its id.
  EXPECT_NE(rarities[size_t(previousGrade)]["chanceId"].get<std::string>().find("NAME1"),
            std::string::npos);
}

TEST_F(CatalogueData, GiftContentsOfEveryKindResolve) {
  std::set<int> kinds;
  for (const json& g : gifts) {
    const int kind = g["itemType"];
    const std::string item = g["itemId"];
    kinds.insert(kind);
    // The kind decides how itemId is read: a weapon number for 0 and 4, a case id for 1, a box id
    // for 2, and nothing at all for 3. std::stoi throws on text that does not start with a number,
    // which also fails the test.
    switch (kind) {
      case 0:
        EXPECT_NE(Weapon(std::stoi(item)), nullptr) << g["giftName"];
        break;
      case 1:
        EXPECT_TRUE(HasCase(item)) << g["giftName"];
        break;
      case 2:
        EXPECT_TRUE(HasBox(item)) << g["giftName"];
        break;
      case 3:
        EXPECT_EQ(item, "") << g["giftName"];
        break;
      case 4:
        // The null test comes first and short-circuits, so an unknown id fails the expectation
        // without being dereferenced.
        EXPECT_TRUE(Weapon(std::stoi(item)) && (*Weapon(std::stoi(item)))["isFragment"].get<bool>())
            << g["giftName"];
        break;
      default:
        ADD_FAILURE() << "unknown item kind " << kind;
    }
  }
  // Comparing whole sets fails both when a kind is unused and when an unexpected one appears.
  EXPECT_EQ(kinds, (std::set<int>{0, 1, 2, 3, 4}));
  std::set<std::string> ids;
  for (const json& c : collections) ids.insert(c["collectionId"]);
  for (const char* needed : {"NAM", "REW", "NIGHT"}) EXPECT_EQ(ids.count(needed), 1u) << needed;
  for (const json& w : weapons) EXPECT_EQ(ids.count(w["collectionId"]), 1u) << w["weaponName"];
}

TEST_F(CatalogueData, MissionsRanksAndRewardsUseEveryType) {
  // Each list must cover nine mission types by itself; types found in one do not count for the
  // other.
  for (const char* list : {"Database/MissionsData.json", "Database/DailyMissionsData.json"}) {
    std::set<int> types;
    const json missions = Load(list)["missions"];
    for (const json& m : missions) types.insert(m["missionType"].get<int>());
    EXPECT_EQ(types.size(), 9u) << list;
  }
  const json ranks = Load("Database/RankData.json")["ranks"];
  EXPECT_GE(ranks.size(), 15u);
  std::set<int> rankTypes;
  std::set<std::string> rankNames;
  // Starting at -1 allows the first rank to need 0 points. After that the points must rise
  // strictly, so 0, 100, 100 fails at the third rank.
  int points = -1;
  for (const json& r : ranks) {
    EXPECT_GT(r["points"].get<int>(), points) << r["rankName"];
    points = r["points"];
    rankTypes.insert(r["type"].get<int>());
    EXPECT_TRUE(rankNames.insert(r["rankName"]).second)
        << "rank names are preference keys and must differ";
    // Only for type 3 is the reward a weapon id; for the other types the number is not looked up.
    if (r["type"] == 3) {
      EXPECT_NE(Weapon(r["reward"]), nullptr) << r["rankName"];
    }
  }
  EXPECT_EQ(rankTypes, (std::set<int>{0, 1, 2, 3}));

  const json rewards = Load("Database/RewardData.json")["rewards"];
  EXPECT_GE(rewards.size(), 40u);
  std::set<int> freeTypes, goldTypes;
  for (size_t p = 0; p < rewards.size(); ++p) {
    const json& r = rewards[p];
    // The entry at index 0 must have id 1, the next id 2 and so on, so a gap, a swap or a repeat
    // fails.
    EXPECT_EQ(r["id"].get<int>(), int(p) + 1) << "levels are listed in order";
    // Every level has a free and a gold track with the same layout, so the checks run once per
    // track on different field names. The last element picks the set that collects the type.
    for (const auto& [valueField, typeField, spriteField, isFree] :
         {std::tuple{"reward", "rewardType", "rewardSprite", true},
          std::tuple{"rewardGold", "rewardGoldType", "rewardGoldSprite", false}}) {
      const std::string value = r[valueField];
      // An empty value means the track gives nothing at this level, so its type is not counted and
      // no picture is required.
      if (value.empty()) continue;
      const int type = r[typeField];
      (isFree ? freeTypes : goldTypes).insert(type);
      EXPECT_TRUE(r[spriteField].is_string())
          << "level " << p + 1 << " " << valueField << " has no picture";
      // Types 2 and 3 are checked through the weapons that name the container. HasCase and HasBox
      // search only the main lists and would not find an id that exists only in the battle-pass
      // files.
      auto weaponsWith = [&](const char* field) {
        size_t n = 0;
        for (const json& w : weapons) n += w[field] == value;
        return n;
      };
      switch (type) {
        case 2:
          EXPECT_GT(weaponsWith("caseId"), 0u) << value;
          break;
        case 3:
          EXPECT_GT(weaponsWith("boxId"), 0u) << value;
          break;
        case 4:
          // Digits only: "250" passes, while "2.5", "-5" and "1 000" fail.
          EXPECT_EQ(value.find_first_not_of("0123456789"), std::string::npos)
              << "gold must be a whole number: " << value;
          break;
        case 5:
          EXPECT_TRUE(HasCase(value)) << value;
          break;
        // Values of types 0 and 1 are not examined further. A type outside 0 to 5 also lands here
        // and is caught by the set comparisons after the loop.
        default:
          break;
      }
    }
  }
  const std::set<int> all{0, 1, 2, 3, 4, 5};
  EXPECT_EQ(freeTypes, all);
  EXPECT_EQ(goldTypes, all);
  bool ordinaryCase = false;
  for (const json& c : cases) ordinaryCase = ordinaryCase || !c["isBpCase"].get<bool>();
  EXPECT_TRUE(ordinaryCase) << "a free random case needs a case outside the battle pass";
}

TEST_F(CatalogueData, LayoutDataNamesRealItems) {
  const json daily = Load("Layout/DailyRewards.json");
  ASSERT_EQ(daily["rewards"].size(), 7u);
  bool randomKnife = false;
  for (const json& slot : daily["rewards"]) {
    // Kinds 0, 1 and 2 have their id resolved as a weapon, case or box; for any other kind only
    // the count is checked.
    const int kind = slot["ItemType"];
    const std::string id = slot["id"];
    EXPECT_GE(slot["Count"].get<int>(), 1);
    // This branch must come before the general weapon one, because std::stoi throws on the text
    // RandomKnife.
    if (kind == 0 && id == "RandomKnife") {
      randomKnife = true;
    } else if (kind == 0) {
      const json* w = Weapon(std::stoi(id));
      ASSERT_NE(w, nullptr) << id;
      EXPECT_TRUE((*w)["previewSprite"].is_string())
          << "a daily weapon slot shows the preview picture";
    } else if (kind == 1) {
      EXPECT_TRUE(HasCase(id)) << id;
    } else if (kind == 2) {
      EXPECT_TRUE(HasBox(id)) << id;
    }
  }
  EXPECT_TRUE(randomKnife);
  const json presents = Load("Layout/PresentButtons.json")["buttons"];
  EXPECT_FALSE(presents.empty());
  for (const json& b : presents) {
    EXPECT_NE(Weapon(b["first"]), nullptr);
    EXPECT_NE(Weapon(b["second"]), nullptr);
  }
  bool advertOffer = false;
  const json offers = Load("Layout/ShopOffers.json")["offers"];
  for (const json& o : offers) {
    const std::string id = o["_caseId"];
    // Type 1 is looked up as a case, and every other type must name a box.
    if (o["_itemType"] == 1) {
      EXPECT_TRUE(HasCase(id)) << id;
      // HasCase answers only yes or no, so the list is walked again to reach the flag and the
      // price of the offered case.
      for (const json& c : cases)
        if (c["caseId"] == id) {
          EXPECT_FALSE(c["isBpCase"].get<bool>()) << "battle-pass cases are not sold";
          // A case with price 0 is what counts as the advert offer, and at least one has to be on
          // sale.
          advertOffer = advertOffer || c["price"].get<float>() == 0.0f;
        }
    } else {
      EXPECT_TRUE(HasBox(id)) << id;
    }
  }
  EXPECT_TRUE(advertOffer);
  EXPECT_GE(Load("Layout/Avatars.json")["_sprites"].size(), 6u);

  const json remote = Load("remote_config.json");
  ASSERT_TRUE(remote["promocodes"].is_string());
  // The promocodes field is a string that holds JSON of its own, hence the second parse. The fatal
  // check before it guards the conversion to a string.
  const json codes = json::parse(remote["promocodes"].get<std::string>())["promocodes"];
  std::set<std::string> types;
  for (const json& c : codes) {
    types.insert(c["type"]);
    // Only codes of type Case have their value looked up; for the other types just the type name
    // is checked.
    if (c["type"] == "Case") {
      EXPECT_TRUE(HasCase(c["value"])) << c["promo"];
    }
  }
  EXPECT_EQ(types, (std::set<std::string>{"Coins", "Case", "Knife", "Gift"}));
  const json settings = Load("settings.json");
  for (const char* key : {"privacyPolicyUrl", "storeUrl", "chatUrl", "remoteConfig"})
    EXPECT_TRUE(settings[key].is_string()) << key;
}

}  // namespace
