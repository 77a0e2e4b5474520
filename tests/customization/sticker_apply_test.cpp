// Placing a sticker and applying it: the ray-plane rule, dragging with and without a grab, the
// drag-blocking UI, what Apply stores and removes, stored stickers shown again at their place, the
// remove action and the sticker price agreeing with what Apply stored, and the inputs Apply
// refuses.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "customization/click_block.h"
#include "customization/customization_layout.h"
#include "customization/set_custom_element.h"
#include "customization_fixture.h"
#include "inventory/item.h"
#include "platform/ui/image.h"
#include "shell/layout_kit.h"

namespace {

using customization_test::CustomizationFixture;
using WeaponCustomization::SetCustomElement;

TEST(SetCustomElementRule, TheRayMeetsTheDragPlaneOrFallsBackToItsOrigin) {
  const engine::Plane plane({0, 0, 1}, engine::Vec3{0, 0, 2});
  struct Row {
    const char* what;
    engine::Ray ray;
    engine::Vec3 point;
    bool ahead;
  };
  const Row rows[] = {
      {"straight on", engine::Ray({1, 2, -3}, {0, 0, 1}), {1, 2, 2}, true},
      {"slanted", engine::Ray({0, 0, 0}, {1, 0, 1}), {2, 0, 2}, true},
      {"plane behind", engine::Ray({0, 0, 5}, {0, 0, 1}), {0, 0, 2}, false},
      {"parallel", engine::Ray({4, 5, 6}, {1, 0, 0}), {4, 5, 6}, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    bool ahead = !r.ahead;
    const engine::Vec3 p = SetCustomElement::Intersect(r.ray, plane, &ahead);
    EXPECT_NEAR(p.x, r.point.x, 1e-5f);
    EXPECT_NEAR(p.y, r.point.y, 1e-5f);
    EXPECT_NEAR(p.z, r.point.z, 1e-5f);
    EXPECT_EQ(ahead, r.ahead);
  }
}

class StickerTest : public CustomizationFixture {
 protected:
  void SetUp() override {
    stickerRecord = &Sticker();
    sticker = Add(*stickerRecord);
    rifle = Add(Rifle());
  }
  WeaponCustomization::BaseDecals* Placing() { return View().setCustomElement->Decal(); }
  engine::Vec3 DecalAt() { return Placing()->transform().position(); }
  engine::Vec2 DecalOnScreen() { return OnScreen(DecalAt()); }

 public:
  const Weapon* stickerRecord = nullptr;
  int sticker = -1;
  int rifle = -1;
};

TEST_F(StickerTest, BeforeAGrabTheDecalJumpsUnderTheFingerAfterOneItKeepsTheOffset) {
  Customise(sticker, rifle);
  ASSERT_NE(Placing(), nullptr);
  EXPECT_TRUE(Placing()->SpriteRenderer()->gameObject().activeSelf());
  EXPECT_EQ(Placing()->Decal()->material, View().setCustomElement->decalMaterial);
  EXPECT_EQ(View().setCustomElement->decalMaterial->mainTexture(), stickerRecord->albedo);
  const float z = DecalAt().z;

  // Pressed off the decal: it follows the finger with no offset.
  const engine::Vec2 start = DecalOnScreen();
  const engine::Vec2 off = start + engine::Vec2{-150, 40};
  Drag(off, off + engine::Vec2{20, 20});
  EXPECT_NEAR(glm::distance(DecalOnScreen(), off + engine::Vec2{20, 20}), 0.0f, 1.5f);
  EXPECT_NEAR(DecalAt().z, z, 1e-5f);

  // Grabbed 10 units right of its centre: it keeps that offset under the finger.
  const engine::Vec2 grab = DecalOnScreen() + engine::Vec2{10, 0};
  Drag(grab, grab + engine::Vec2{60, -30});
  EXPECT_NEAR(glm::distance(DecalOnScreen() + engine::Vec2{10, 0}, grab + engine::Vec2{60, -30}),
              0.0f, 1.5f);
  // A later press off the decal moves it by the finger's movement, offset kept.
  const engine::Vec3 offset = View().setCustomElement->offset;
  EXPECT_GT(glm::length(offset), 0.0f);
  const engine::Vec2 far = DecalOnScreen() + engine::Vec2{0, 200};
  Drag(far, far + engine::Vec2{-40, 0});
  EXPECT_NEAR(glm::distance(View().setCustomElement->offset, offset), 0.0f, 1e-6f);
  EXPECT_NEAR(DecalAt().z, z, 1e-5f);
}

TEST_F(StickerTest, AClickBlockElementNeitherStartsNorContinuesADrag) {
  Customise(sticker, rifle);
  // A blocking strip over the lower half of the view (which elements block is a layout choice).
  engine::Object* view = Find("Canvas/InspectPanel/ModelView");
  engine::Object* blocker = LayoutKit::Fill("Blocker", view, 0, 0, 700, 0);
  LayoutKit::AddImage(blocker, "", engine::Color::Clear());
  blocker->AddComponent<ClickBlock>();
  Frame();
  const engine::Rect blocked = eng.ui().CanvasRect(*blocker);
  const engine::Vec3 at = DecalAt();

  // Pressed and moved inside the blocker: nothing moves.
  Drag(blocked.center(), blocked.center() + engine::Vec2{80, 0});
  EXPECT_NEAR(glm::distance(DecalAt(), at), 0.0f, 1e-6f);
  // A drag from the decal that passes over the blocker stops moving the decal there.
  const engine::Vec2 from = DecalOnScreen();
  const engine::Vec2 inside = blocked.center();
  Drag(from, inside, 10, true);
  const engine::Vec2 last = DecalOnScreen();
  EXPECT_GT(last.y, blocked.y + blocked.height - 40.0f);  // stopped at the blocker's edge
  eng.input().PointerRelease(inside);
  Frame();
}

TEST_F(StickerTest, ApplyStoresTheStickerConsumesItAndReturnsToTheSortedInventory) {
  prefs().setInt(std::to_string(rifle) + "/" + Catalogue::ItemIdText(Rifle().id), 1);
  Customise(sticker, rifle);
  const engine::Vec2 c = DecalOnScreen();
  Drag(c, c + engine::Vec2{90, 30});
  const engine::Vec3 local = Model()->transform().InverseTransformPoint(DecalAt());
  TapText("Apply");

  ASSERT_EQ(StickersOn(rifle), 1u);
  const CustomElementData& stored = WeaponCustomization::FindCustom(rifle)->CustomElementData[0];
  EXPECT_EQ(stored.itemId, stickerRecord->id);
  EXPECT_NEAR(glm::distance(stored.position, local), 0.0f, 1e-5f);
  EXPECT_FALSE(testing_support::HasEntry(sticker));
  EXPECT_NE(prefs()
                .getString("AdditionalStorage")
                .find("\"itemId\":" + std::to_string(stickerRecord->id)),
            std::string::npos);
  EXPECT_FALSE(Shown("Canvas/InspectPanel"));
  EXPECT_FALSE(Shown("Canvas/CustomizationPanel"));
  EXPECT_EQ(panels()._currentPanel.get(), Find("Canvas/InventoryPanel"));
  Frame();
  // The rifle's tile shows the sticker and the new mark again: its seen key was removed (the
  // rebuilt list stores it anew).
  Inventory::Item* tile = nullptr;
  for (auto* item : Find("Canvas/InventoryPanel")->GetComponentsInChildren<Inventory::Item>()) {
    if (item->StorageId() == rifle) tile = item;
  }
  ASSERT_NE(tile, nullptr);
  EXPECT_TRUE(tile->NewItem()->activeSelf());
  EXPECT_TRUE(tile->stickers[0]->gameObject().activeSelf());

  // Inspected twice, the sticker sits where it was applied, with a material of its own.
  for (int time = 0; time < 2; ++time) {
    panels().OpenInspectWeapon(Rifle(), rifle);
    Frame();
    const auto decals = Decals();
    ASSERT_EQ(decals.size(), 1u);
    EXPECT_NEAR(glm::distance(decals[0]->transform().localPosition(), stored.position), 0.0f,
                1e-6f);
    EXPECT_NE(decals[0]->Decal()->material, CustomizationLayout::PlacingDecalMaterial());
    EXPECT_NE(decals[0]->Decal()->material, CustomizationLayout::StickerMaterial());
    EXPECT_EQ(decals[0]->Decal()->material->mainTexture(), stickerRecord->albedo);
    EXPECT_FALSE(decals[0]->SpriteRenderer()->gameObject().activeSelf());
    const float lift = decals[0]->Decal()->surfaceDistance;
    EXPECT_GE(lift, 0.0001f);
    EXPECT_LE(lift, 0.001f);
    View().Close();
    Frame();
  }
}

TEST_F(StickerTest, TheTilePriceAndTheRemoveActionAgreeWithWhatApplyStored) {
  Customise(sticker, rifle);
  TapText("Apply");
  Frame();
  Inventory::Item* tile = nullptr;
  for (auto* item : Find("Canvas/InventoryPanel")->GetComponentsInChildren<Inventory::Item>()) {
    if (item->StorageId() == rifle) tile = item;
  }
  ASSERT_NE(tile, nullptr);
  EXPECT_FLOAT_EQ(tile->GetPriceForCustom(DataBaseHandler::WeaponDatabase()), stickerRecord->price);

  const int before =
      testing_support::CountEntries(ItemType::Weapon, Catalogue::ItemIdText(stickerRecord->id));
  testing_support::TapCentre(eng, tile->gameObject());
  tile = nullptr;
  for (auto* item : Find("Canvas/InventoryPanel")->GetComponentsInChildren<Inventory::Item>()) {
    if (item->StorageId() == rifle) tile = item;
  }
  ASSERT_NE(tile, nullptr);
  tile->_removeCustom->Press();
  Frame();
  EXPECT_EQ(
      testing_support::CountEntries(ItemType::Weapon, Catalogue::ItemIdText(stickerRecord->id)),
      before + 1);
  EXPECT_EQ(StickersOn(rifle), 0u);
}

TEST_F(StickerTest, ApplyRefusesWhatItCannotStoreAndKeepsTheSticker) {
  struct Row {
    const char* what;
    std::function<void(StickerTest&)> spoil;
    bool stickerKept;
    std::size_t stickersAfter;
  };
  const Row rows[] = {
      {"sticker sold meanwhile", [](StickerTest& t) { Storage::RemoveItem(t.sticker); }, false, 0},
      {"weapon gone meanwhile", [](StickerTest& t) { Storage::RemoveItem(t.rifle); }, true, 0},
      {"a fifth sticker", [](StickerTest& t) { StoreStickers(t.rifle, 4, t.stickerRecord->id); },
       true, 4},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    sticker = Add(*stickerRecord);
    rifle = Add(Rifle());
    Customise(sticker, rifle);
    row.spoil(*this);
    engine::LogCapture log;
    View().Apply();
    Frame();
    EXPECT_TRUE(log.Contains("not applied"));
    EXPECT_EQ(testing_support::HasEntry(sticker), row.stickerKept);
    EXPECT_EQ(StickersOn(rifle), row.stickersAfter);
    EXPECT_FALSE(Shown("Canvas/InspectPanel"));
    EXPECT_FALSE(Shown("Canvas/CustomizationPanel"));
  }
  // A weapon given as the sticker to apply is not consumed.
  const int notSticker = Add(Rifle());
  rifle = Add(Rifle());
  Customise(notSticker, rifle);
  engine::LogCapture log;
  View().Apply();
  EXPECT_TRUE(log.Contains("not a sticker"));
  EXPECT_TRUE(testing_support::HasEntry(notSticker));
  EXPECT_EQ(StickersOn(rifle), 0u);
}

TEST_F(StickerTest, AStoredStickerUnknownToTheCatalogueIsLeftOff) {
  CustomData& custom = Storage::AddCustom(rifle);
  custom.CustomElementData.emplace_back(99999, engine::Vec3{0, 0, 0});
  custom.CustomElementData.emplace_back(stickerRecord->id, engine::Vec3{0.1f, 0, 0});
  Storage::Save();
  engine::LogCapture log;
  panels().OpenInspectWeapon(Rifle(), rifle);
  Frame();
  ASSERT_EQ(Decals().size(), 1u);
  EXPECT_NEAR(Decals()[0]->transform().localPosition().x, 0.1f, 1e-6f);
  EXPECT_TRUE(log.Contains("99999"));
  EXPECT_EQ(StickersOn(rifle), 2u);  // nothing is lost
}

}  // namespace
