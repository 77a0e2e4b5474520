// The small test catalogue and the writer of catalogue asset directories.
#include "catalogue_fixture.h"

#include <cstdlib>
#include <fstream>
#include <set>
#include <utility>

#include "battlepass/battle_pass_core.h"
#include "catalogue/catalogue_paths.h"
#include "catalogue/data_base_handler.h"
#include "platform/core/context.h"

namespace testing_support {
namespace {

namespace fs = std::filesystem;

// A valid 1 x 1 white PNG, so a placeholder also decodes if a test draws it.
constexpr unsigned char PLACEHOLDER_PNG[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48,
    0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00,
    0x00, 0x1f, 0x15, 0xc4, 0x89, 0x00, 0x00, 0x00, 0x0b, 0x49, 0x44, 0x41, 0x54, 0x78,
    0x9c, 0x63, 0xf8, 0x0f, 0x04, 0x00, 0x09, 0xfb, 0x03, 0xfd, 0xfb, 0x5e, 0x6b, 0x2b,
    0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
// One triangle.
constexpr std::string_view PLACEHOLDER_OBJ = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";

// Paths are kept without an extension; WriteCatalogue adds ".png" when it creates the file.
engine::PictureRef Pic(std::string path) {
  return engine::PictureRef{std::move(path)};
}

// Takes the case and box placements as pairs of container id and rarity id. The box pair defaults
// to empty, which means the weapon is in no box.
Weapon MakeWeapon(int id, std::string name, std::string caseId, std::string rarityCaseId,
                  std::string boxId = "", std::string rarityBoxId = "") {
  Weapon w;
  w.id = id;
  w.weaponName = std::move(name);
  w.caseId = std::move(caseId);
  w.rarityCaseId = std::move(rarityCaseId);
  w.boxId = std::move(boxId);
  w.rarityBoxId = std::move(rarityBoxId);
  // Varies the price by id within 10 to 500 for non-negative ids: id 2 gives 30, and id 798 gives
  // 10 * (48 + 1) = 490.
  w.price = 10.0f * static_cast<float>(id % 50 + 1);
  w.sprite = Pic("Weapons/w" + std::to_string(id));
  w.collectionId = "C1";
  return w;
}

// The four numbers are the case, box, sticker and fragment chances, in that order.
Rarity MakeRarity(std::string id, std::string name, float c, float b, float s, float f) {
  Rarity r;
  // Copied, not moved, because the id is still needed for the two picture paths below.
  r.chanceId = id;
  r.chanceName = std::move(name);
  r.chanceCase = c;
  r.chanceBox = b;
  r.chanceSticker = s;
  r.chanceFragment = f;
  r.gradientSprite = Pic("Rarity/grad_" + id);
  r.bgSprite = Pic("Rarity/bg_" + id);
  return r;
}

Case MakeCase(std::string id, std::string name, bool bp = false) {
  Case k;
  k.caseId = id;
  k.caseName = std::move(name);
  k.price = 100.0f;
  k.sprite = Pic("Cases/" + id);
  k.collectionId = "C1";
  k.isBpCase = bp;
  k.shopSprite = Pic("Cases/shop_" + id);
  return k;
}

Box MakeBox(std::string id, std::string name) {
  Box b;
  b.boxId = id;
  b.boxName = std::move(name);
  b.price = 50.0f;
  b.sprite = Pic("Boxes/" + id);
  b.collectionId = "C1";
  b.shopSprite = Pic("Boxes/shop_" + id);
  return b;
}

Mission MakeMission(int id, MissionType type, int quantity, int reward) {
  Mission m;
  m.id = id;
  m.missionEng = "Mission " + std::to_string(id);
  m.missionRus = "Миссия " + std::to_string(id);
  m.reward = reward;
  m.missionType = type;
  m.quantity = quantity;
  return m;
}

// Appends ".json" to the extensionless asset path. The unqualified to_json call picks the overload
// for the list's own type, so a new list type needs one as well.
template <class T>
void WriteList(const fs::path& dir, std::string_view assetPath, const T& list) {
  engine::RecordJson j;
  to_json(j, list);
  WriteFile(dir, std::string(assetPath) + ".json", j.dump(2));
}

// Sets make a path shared by several records produce one file.
struct ResourceSet {
  std::set<std::string> pictures;  // also textures: both are .png
  std::set<std::string> models;
  // A template because pictures and textures are different AssetRef types.
  template <class T>
  void Png(const engine::AssetRef<T>& r) {
    // Skips absent references; an empty path would otherwise create a file named just ".png".
    if (r) pictures.insert(r.path);
  }
  void Obj(const engine::ModelRef& r) {
    if (r) models.insert(r.path);
  }
};

// Gathers the paths from the records themselves, so a new record in the catalogue gets its files
// without further work. A new resource member must be added here, or no placeholder is written for
// it.
ResourceSet ResourcesOf(const CatalogueData& d) {
  ResourceSet s;
  for (const Weapon& w : d.weapons.weapons) {
    // Pointers avoid copying the references, and deducing the list needs them all to have one
    // type, so the picture members are handled separately below.
    for (const auto* r : {&w.albedo, &w.metalic, &w.normalMap, &w.heightMap, &w.occlussin,
                          &w.detailMask, &w.detailAlbedo, &w.detailNormal}) {
      s.Png(*r);
    }
    s.Png(w.sprite);
    s.Png(w.previewSprite);
    s.Png(w.rankPreviewSprite);
    s.Obj(w.modelTemplate);
  }
  // The ordinary and battle lists have the same type, so one loop covers both.
  for (const CaseDatabase* list : {&d.cases, &d.battleCases}) {
    for (const Case& k : list->cases) {
      s.Png(k.sprite);
      s.Png(k.shopSprite);
    }
  }
  for (const BoxDatabase* list : {&d.boxes, &d.battleBoxes}) {
    for (const Box& b : list->boxes) {
      s.Png(b.sprite);
      s.Png(b.shopSprite);
    }
  }
  for (const Gift& g : d.gifts.gifts) s.Png(g.sprite);
  for (const Rarity& r : d.rarities.rarities) {
    s.Png(r.gradientSprite);
    s.Png(r.bgSprite);
  }
  for (const Collection& c : d.collections.collections) {
    s.Png(c.collectionLogoSprite);
    s.Png(c.collectionBgSprite);
  }
  for (const Reward& r : d.rewards.rewards) {
    s.Png(r.rewardSprite);
    s.Png(r.rewardGoldSprite);
  }
  for (const Rank& r : d.ranks.ranks) {
    s.Png(r.sprite);
    s.Png(r.gradSprite);
  }
  return s;
}

}  // namespace

// Builds the data in memory without touching disk or context. Tests rely on positions and values,
// for example weapons[1] being the rifle with a model and rarities[3] being NAME1, so add new
// records at the end of a list and check the tests that use its last entry or size.
CatalogueData SmallCatalogue() {
  CatalogueData d;
  d.rarities.rarities = {
      MakeRarity("COMMON", "Common", 100, 100, 100, 100),
      MakeRarity("RARE", "Rare", 20, 30, 40, 50),
      MakeRarity("CASE4", "Covert", 5, 5, -1, 10),
      MakeRarity("NAME1", "Nameless", -1, -1, 5, 2),
  };
  d.collections.collections = {
      {"C1", "First Collection", Pic("Collections/logo_C1"), Pic("Collections/bg_C1")},
      {"NAM", "Nameless Collection", Pic("Collections/logo_NAM"), Pic("Collections/bg_NAM")},
  };
  d.cases.cases = {MakeCase("1C", "First Case"), MakeCase("FC", "Fragment Case")};
  d.battleCases.cases = {MakeCase("BC1", "Battle Case", true)};
  d.boxes.boxes = {MakeBox("1B", "First Box"), MakeBox("7B", "Sticker Box")};
  d.battleBoxes.boxes = {MakeBox("BB1", "Battle Box")};

  std::vector<Weapon>& w = d.weapons.weapons;
  // Each w.back() line below changes the weapon pushed just before it, so a new push_back must not
  // be inserted between a weapon and its adjustments.
  w.push_back(MakeWeapon(1, "Pistol | Dust", "1C", "COMMON", "1B", "COMMON"));
  w.push_back(MakeWeapon(2, "Rifle | Storm", "1C", "RARE"));
  w.back().modelTemplate = engine::ModelRef{"Models/rifle"};
  w.back().albedo = engine::TextureRef{"Textures/rifle_albedo"};
  w.back().previewSprite = Pic("Weapons/w2_preview");
  // Same name, case and rarity as weapon 2; the isStatTrack flag and the id tell the pair apart.
  w.push_back(MakeWeapon(3, "Rifle | Storm", "1C", "RARE"));
  w.back().isStatTrack = true;
  w.push_back(MakeWeapon(4, "Knife | Fang", "1C", "CASE4"));
  w.back().isKnife = true;
  // Has no case or case rarity, so it can be found just through box 7B.
  w.push_back(MakeWeapon(5, "Sticker | Star", "", "", "7B", "COMMON"));
  w.back().isSticker = true;
  w.push_back(MakeWeapon(6, "Charm | Bell", "", "", "1B", "RARE"));
  w.back().isCharm = true;
  // Its containers BC1 and BB1 are in the battle lists, not in the ordinary case and box lists.
  w.push_back(MakeWeapon(7, "Smg | Ember", "BC1", "RARE", "BB1", "RARE"));
  w.push_back(MakeWeapon(8, "Blade | Echo", "1C", "RARE"));
  w.back().isNameless = true;
  // Replaces the derived price, which would be 90 for id 8.
  w.back().price = -1.0f;
  // One grade per tier from 798 to 803, indexed by tier - 798; widening the loop without extending
  // this array would read past its end.
  const char* grades[] = {"COMMON", "RARE", "CASE4", "CASE4", "CASE4", "NAME1"};
  for (int tier = 798; tier <= 803; ++tier) {
    const char* grade = grades[tier - 798];
    // Each tier yields two weapons. For 800 the grade is CASE4: fragment 800 goes into case FC,
    // and skin 100 has no case but carries fragmentId 800.
    Weapon fragment = MakeWeapon(tier, "Fragment " + std::to_string(tier), "FC", grade);
    fragment.isFragment = true;
    // Clears the "C1" that MakeWeapon sets, so fragments belong to no collection while the skins
    // stay in it.
    fragment.collectionId = "";
    w.push_back(fragment);
    // Subtracting 700 gives the skins ids 98 to 103, clear of the weapons 1 to 8 and of the
    // fragments.
    Weapon skin = MakeWeapon(tier - 700, "Crafted | " + std::to_string(tier), "", grade);
    skin.fragmentId = tier;
    skin.isNameless = tier == 803;
    w.push_back(skin);
  }

  // The third value is read according to the item type: a weapon id as text here, a case id for
  // caseGift and a fragment's weapon id for fragmentGift. giftGift leaves it empty.
  Gift pistol{"Pistol Gift", "COMMON", "1", ItemType::Weapon, 0, "NAM", Pic("Gifts/pistol")};
  Gift caseGift{"Case Gift", "RARE", "1C", ItemType::Case, 0, "NAM", Pic("Gifts/case")};
  Gift fragmentGift{"Fragment Gift",      "NAME1", "798", ItemType::Fragment, 0, "NAM",
                    Pic("Gifts/fragment")};
  Gift giftGift{"Gift Gift", "COMMON", "", ItemType::Gift, 0, "NAM", Pic("Gifts/gift")};
  d.gifts.gifts = {pistol, caseGift, fragmentGift, giftGift};

  // The last two arguments are quantity and reward, so mission 2 asks for 3 and pays 4.
  d.missions.missions = {MakeMission(1, MissionType::Case, 5, 5),
                         MakeMission(2, MissionType::Sell, 3, 4),
                         MakeMission(3, MissionType::Rank, 2, 10)};
  // Ids start at 11, apart from the ordinary missions 1 to 3.
  d.dailyMissions.missions = {
      MakeMission(11, MissionType::Case, 1, 1), MakeMission(12, MissionType::Box, 1, 1),
      MakeMission(13, MissionType::Gift, 1, 1), MakeMission(14, MissionType::Buy, 1, 2),
      MakeMission(15, MissionType::Sell, 2, 2), MakeMission(16, MissionType::Craft, 1, 3)};

  // Each entry holds the reward and gold reward values, then their two types, then their two
  // pictures. In entry 2 "BC1" goes with BattleCase and "1C" with Case. Empty braces leave a
  // picture absent, and entry 4 has an empty reward value.
  d.rewards.rewards = {
      {1, "1", "500", RewardBattleType::RandomCase, RewardBattleType::Gold, Pic("Rewards/case"),
       Pic("Rewards/gold")},
      {2, "BC1", "1C", RewardBattleType::BattleCase, RewardBattleType::Case, Pic("Rewards/bc"), {}},
      {3, "100", "BB1", RewardBattleType::Gold, RewardBattleType::BattleBox, {}, {}},
      {4,
       "",
       "1",
       RewardBattleType::RandomCase,
       RewardBattleType::RandomBox,
       {},
       Pic("Rewards/box")},
  };
  // Points rise through the list: 10, 50, 100, 200. The reward number goes with the type beside
  // it, so 100 belongs to Gold in the first rank.
  d.ranks.ranks = {
      {"r1", "Private", 10, 100, RewardRankType::Gold, Pic("Ranks/r1"), Pic("Ranks/g1")},
      {"r2", "Corporal", 50, 2, RewardRankType::Gift, Pic("Ranks/r2"), Pic("Ranks/g2")},
      {"r3", "Sergeant", 100, 4, RewardRankType::Weapon, Pic("Ranks/r3"), Pic("Ranks/g3")},
      {"r4", "Major", 200, 1, RewardRankType::RandomCase, Pic("Ranks/r4"), Pic("Ranks/g4")},
  };
  return d;
}

void WriteFile(const fs::path& dir, std::string_view relativePath, std::string_view text) {
  const fs::path file = dir / fs::path(std::string(relativePath));
  // Creates missing parent folders and does nothing if they exist, so callers may write in any
  // order.
  fs::create_directories(file.parent_path());
  // Truncating lets a test replace a catalogue file with shorter text without leaving old bytes
  // behind. Binary mode stops newline translation, which would damage the PNG.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// Writes every list even when it is empty, so a missing file arises in a test only by removing it
// afterwards.
void WriteCatalogue(const fs::path& dir, const CatalogueData& data, bool withResources) {
  WriteList(dir, CataloguePaths::WEAPON_DATA, data.weapons);
  WriteList(dir, CataloguePaths::CASE_DATA, data.cases);
  WriteList(dir, CataloguePaths::BOX_DATA, data.boxes);
  WriteList(dir, CataloguePaths::GIFT_DATA, data.gifts);
  WriteList(dir, CataloguePaths::RARITY_DATA, data.rarities);
  WriteList(dir, CataloguePaths::COLLECTION_DATA, data.collections);
  WriteList(dir, CataloguePaths::MISSIONS_DATA, data.missions);
  WriteList(dir, CataloguePaths::DAILY_MISSIONS_DATA, data.dailyMissions);
  WriteList(dir, CataloguePaths::REWARD_DATA, data.rewards);
  WriteList(dir, CataloguePaths::BATTLE_CASE_DATA, data.battleCases);
  WriteList(dir, CataloguePaths::BATTLE_BOX_DATA, data.battleBoxes);
  WriteList(dir, CataloguePaths::RANK_DATA, data.ranks);
  if (!withResources) return;
  const ResourceSet resources = ResourcesOf(data);
  // The size is passed explicitly because the PNG contains zero bytes, and a view built from the
  // pointer alone would end at the first one.
  const std::string_view png(reinterpret_cast<const char*>(PLACEHOLDER_PNG),
                             sizeof(PLACEHOLDER_PNG));
  for (const std::string& p : resources.pictures) WriteFile(dir, p + ".png", png);
  for (const std::string& p : resources.models) WriteFile(dir, p + ".obj", PLACEHOLDER_OBJ);
}

// assets_ is built from the directory's path, so dir_ must be declared before it in the class. The
// files are written after the store is constructed but before anything is loaded from it.
CatalogueFixture::CatalogueFixture(const CatalogueData& data) : assets_(dir_.path()) {
  WriteCatalogue(dir_.path(), data);
}

CatalogueFixture::~CatalogueFixture() {
  // Without Install, previous_ was never filled and the context's pointer must be left alone.
  // After Install, the same context must still be current here; the loaded lists are not reset.
  if (installed_) engine::Ctx().assets = previous_;
}

void CatalogueFixture::Install() {
  // Saves the old store on the first call only. On a repeated Install the context already points
  // at assets_, and saving that would make the destructor restore a pointer to a store about to be
  // destroyed.
  if (!installed_) {
    previous_ = engine::Ctx().assets;
    installed_ = true;
  }
  // Has to precede both Init calls, which load through the current context. The battle pass also
  // reads the clock, so the caller must have set one up.
  engine::Ctx().assets = &assets_;
  DataBaseHandler::Init();
  BattlePassCore::Init();
}

}  // namespace testing_support
