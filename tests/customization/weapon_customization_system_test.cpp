// The customisation screen: which entries it lists, what a row shows, and how choosing a row opens
// the inspection view in customise mode while the list behind it takes no touches.
#include "customization/weapon_customization_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "customization_fixture.h"
#include "platform/ui/graphic_raycaster.h"

namespace {

using customization_test::CustomizationFixture;
using WeaponCustomization::CustomItem;

class CustomizationListTest : public CustomizationFixture {
 protected:
  std::vector<int> Listed() {
    std::vector<int> ids;
    for (const auto& row : List()._customItem) {
      if (row) ids.push_back(row->_item.storageId);
    }
    return ids;
  }
  CustomItem* RowOf(int storageId) {
    for (const auto& row : List()._customItem) {
      if (row && row->_item.storageId == storageId) return row.get();
    }
    return nullptr;
  }
  static int ShownIcons(const CustomItem& row) {
    return static_cast<int>(
        std::count_if(row._stickers.begin(), row._stickers.end(),
                      [](const auto& i) { return i && i->gameObject().activeSelf(); }));
  }
};

TEST_F(CustomizationListTest, ListsOrdinaryWeaponsWithFewerThanFourStickers) {
  const Weapon& sticker = Sticker();
  const int stickerEntry = Add(sticker);
  const int plain = Add(Rifle());
  const int three = Add(Rifle());
  StoreStickers(three, 3, sticker.id);
  const int four = Add(Rifle());
  StoreStickers(four, 4, sticker.id);
  Add(First([](const Weapon& w) { return w.isKnife; }));
  Add(First([](const Weapon& w) { return w.isCharm; }));
  Add(Sticker(1));
  Add(First([](const Weapon& w) { return w.isFragment; }));  // a fragment record as a weapon entry
  Add(First([](const Weapon& w) { return w.isFragment; }), ItemType::Fragment);
  testing_support::AddEntry(ItemType::Case, DataBaseHandler::CaseDatabase().cases.front().caseId);
  testing_support::AddEntry(ItemType::Gift, "");

  panels().OpenCustomWeapon(stickerEntry);
  Frame();
  EXPECT_TRUE(Shown("Canvas/CustomizationPanel"));
  EXPECT_EQ(List()._customItemStorageId, stickerEntry);
  EXPECT_EQ(Listed(), (std::vector<int>{plain, three}));
  EXPECT_EQ(List()._content->childCount(), 2);

  // Shown again, the list is built anew rather than added to.
  panels().CloseCustomWeapon();
  panels().OpenCustomWeapon(stickerEntry);
  Frame(2);
  EXPECT_EQ(List()._content->childCount(), 2);
}

TEST_F(CustomizationListTest, ARowShowsTheWeaponAndOneIconPerKnownSticker) {
  const Weapon& rifle = Rifle();
  const Weapon& sticker = Sticker();
  const int entry = Add(rifle);
  CustomData& custom = Storage::AddCustom(entry);
  custom.CustomElementData.emplace_back(sticker.id, engine::Vec3{0, 0, 0});
  custom.CustomElementData.emplace_back(99999, engine::Vec3{0, 0, 0});  // not in the catalogue
  Storage::Save();
  engine::LogCapture log;
  panels().OpenCustomWeapon(Add(sticker));
  Frame();

  CustomItem* row = RowOf(entry);
  ASSERT_NE(row, nullptr);
  ASSERT_GE(row->_stickers.size(), 4u);
  EXPECT_EQ(row->_nameText->text, rifle.weaponName);
  EXPECT_EQ(row->_spriteImage->sprite,
            rifle.previewSprite.empty() ? rifle.sprite : rifle.previewSprite);
  EXPECT_EQ(row->_statTrack->gameObject().activeSelf(), rifle.isStatTrack);
  EXPECT_EQ(ShownIcons(*row), 1);
  EXPECT_EQ(row->_stickers[0]->sprite, engine::PictureOf(sticker.albedo));
  EXPECT_TRUE(log.Contains("99999"));
}

TEST_F(CustomizationListTest, ChoosingARowOpensCustomiseModeAndBackKeepsEverything) {
  const int sticker = Add(Sticker());
  const int rifle = Add(Rifle());
  const std::string before = Storage::CustomStorageText();
  Customise(sticker, rifle);

  EXPECT_TRUE(Shown("Canvas/InspectPanel"));
  EXPECT_EQ(View()._weaponStorageId, rifle);
  EXPECT_EQ(View()._customItemStorageId, sticker);
  EXPECT_TRUE(Shown("Canvas/InspectPanel/ApplyButton"));
  // The list behind the view takes no touches while it is open.
  EXPECT_FALSE(List().graphicRaycaster->enabled());

  TapText("Back");
  EXPECT_FALSE(Shown("Canvas/InspectPanel"));
  EXPECT_TRUE(Shown("Canvas/CustomizationPanel"));
  EXPECT_TRUE(List().graphicRaycaster->enabled());
  EXPECT_TRUE(testing_support::HasEntry(sticker));
  EXPECT_EQ(Storage::CustomStorageText(), before);
}

}  // namespace
