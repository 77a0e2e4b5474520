// The customisation screen: which entries it lists, what a row shows, and how choosing a row opens
// the inspection view in customise mode while the list behind it takes no touches.
#include "customization/weapon_customization_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "customization_fixture.h"
#include "platform/ui/graphic_raycaster.h"
#include "platform/ui/pooled_list.h"

namespace {

using customization_test::CustomizationFixture;
using WeaponCustomization::CustomItem;

class CustomizationListTest : public CustomizationFixture {
 protected:
  std::vector<int> Listed() {
    std::vector<int> ids;
    for (const StorageItem& entry : List()._entries) ids.push_back(entry.storageId);
    return ids;
  }
  // The shown rows, top to bottom, by the entry each is bound to.
  std::vector<int> ShownRows() {
    std::vector<int> ids;
    const auto* pool = List()._content->GetComponent<engine::PooledList>();
    for (int i = 0; i < pool->count(); ++i) {
      engine::Object* tile = pool->TileAt(i);
      if (tile && tile->activeSelf())
        ids.push_back(tile->GetComponent<CustomItem>()->_item.storageId);
    }
    return ids;
  }
  CustomItem* RowOf(int storageId) { return List().RowOf(storageId); }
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
  EXPECT_EQ(ShownRows(), (std::vector<int>{plain, three}));
  EXPECT_TRUE(
      Find("Canvas/CustomizationPanel/Dialog/List/Items/customItem" + std::to_string(three)));
  EXPECT_FALSE(Shown("Canvas/CustomizationPanel/Dialog/EmptyMessage"));

  // Shown again, the list is built anew rather than added to.
  panels().CloseCustomWeapon();
  panels().OpenCustomWeapon(stickerEntry);
  Frame(2);
  EXPECT_EQ(ShownRows(), (std::vector<int>{plain, three}));
}

TEST_F(CustomizationListTest, WithNoWeaponToTakeTheStickerTheScreenSaysSo) {
  const Weapon& sticker = Sticker();
  const int stickerEntry = Add(sticker);
  Add(First([](const Weapon& w) { return w.isKnife; }));
  StoreStickers(Add(Rifle()), 4, sticker.id);
  panels().OpenCustomWeapon(stickerEntry);
  Frame();
  EXPECT_TRUE(Listed().empty());
  EXPECT_TRUE(ShownRows().empty());
  EXPECT_TRUE(Shown("Canvas/CustomizationPanel/Dialog/EmptyMessage"));
  EXPECT_FALSE(Shown("Canvas/CustomizationPanel/Dialog/Hint"));

  // A weapon that can take it: the next showing lists it and the message goes.
  panels().CloseCustomWeapon();
  const int rifle = Add(Rifle());
  panels().OpenCustomWeapon(stickerEntry);
  Frame();
  EXPECT_EQ(ShownRows(), std::vector<int>{rifle});
  EXPECT_FALSE(Shown("Canvas/CustomizationPanel/Dialog/EmptyMessage"));
}

// Rows of the pool are bound to one entry after another as the list scrolls: a row shows
// exactly its entry's stickers, and choosing it opens that entry.
TEST_F(CustomizationListTest, APooledRowShowsOnlyItsOwnEntryAfterScrolling) {
  const Weapon& sticker = Sticker();
  const int stickerEntry = Add(sticker);
  std::vector<int> rifles;
  for (int i = 0; i < 40; ++i) rifles.push_back(Add(Rifle()));
  StoreStickers(rifles.front(), 3, sticker.id);
  panels().OpenCustomWeapon(stickerEntry);
  Frame();
  const auto* pool = List()._content->GetComponent<engine::PooledList>();
  EXPECT_EQ(pool->count(), 40);
  EXPECT_LT(pool->PoolSize(), 40) << "only the rows in view and a margin are built";
  ASSERT_NE(RowOf(rifles.front()), nullptr);
  EXPECT_EQ(ShownIcons(*RowOf(rifles.front())), 3);

  // To the bottom: the first row's tile now shows one of the last entries, with no icon left.
  List()._content->rectTransform()->anchoredPosition = {0.0f, pool->CellOffset(39).y};
  Frame(2);
  EXPECT_EQ(RowOf(rifles.front()), nullptr);
  CustomItem* last = RowOf(rifles.back());
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(ShownIcons(*last), 0);
  last->Click();
  Frame();
  EXPECT_EQ(View()._weaponStorageId, rifles.back());
}

// Choosing a row shows its model at once, so the rows in view have their model's textures decoded
// off the main thread while the player looks at the list.
TEST_F(CustomizationListTest, TheRowsInViewHaveTheirModelTexturesDecodedAhead) {
  const Weapon& rifle = Rifle();
  ASSERT_FALSE(rifle.albedo.path.empty());
  Add(rifle);
  ASSERT_FALSE(eng.assets().TextureReady(rifle.albedo.path));
  panels().OpenCustomWeapon(Add(Sticker()));
  Frame();
  // The decoding runs on a worker: wait for it (a stuck decode fails here, it does not hang).
  for (int i = 0; i < 500 && !eng.assets().TextureReady(rifle.albedo.path); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(eng.assets().TextureReady(rifle.albedo.path));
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
