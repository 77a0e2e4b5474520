// Hit-testing: every raycast target under a point, topmost first, with masks, disabled images,
// non-targets, hidden objects and switched-off raycasters left out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/ui/graphic_raycaster.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_mask_2d.h"
#include "ui_fixture.h"

namespace {

using namespace engine;

// Keeps the order of the hits, so one comparison checks both which objects were hit and which is
// on top.
std::vector<std::string> Names(const std::vector<Object*>& hits) {
  std::vector<std::string> out;
  for (Object* o : hits) out.push_back(o->name);
  return out;
}

class Raycast : public testing_support::UIFixture {};

TEST_F(Raycast, TopmostFirstInTreeOrder) {
  Panel("Back", nullptr, 0, 0, 1080, 1920);
  Object* card = Panel("Card", nullptr, 100, 100, 400, 400);
  Panel("Icon", card, 50, 50, 100, 100);
  // Glass and the three objects after it come later than the card and cover both test points near
  // it. Each would be listed first if its own reason for being skipped did not hold.
  Object* glass = Panel("Glass", nullptr, 0, 0, 300, 300);
  glass->GetComponent<Image>()->raycastTarget = false;
  Object* off = Panel("Off", nullptr, 0, 0, 300, 300);
  off->GetComponent<Image>()->SetEnabled(false);
  Object* hidden = Panel("Hidden", nullptr, 0, 0, 300, 300);
  hidden->SetActive(false);
  Box("NoGraphic", nullptr, 0, 0, 300, 300);

  using V = std::vector<std::string>;
  // The icon spans 150 to 250 on the canvas, being placed 50 inside a card that starts at 100. So
  // (160, 160) is on it, while (120, 120) is on the card only.
  EXPECT_EQ(Names(ui().RaycastAll({160, 160})), (V{"Icon", "Card", "Back"}));
  EXPECT_EQ(Names(ui().RaycastAll({120, 120})), (V{"Card", "Back"}));
  EXPECT_EQ(Names(ui().RaycastAll({900, 900})), (V{"Back"}));
  EXPECT_EQ(Names(ui().RaycastAll({-5, 10})), V{});

  // An overlay built later (a new root) is on top of everything before it.
  auto* overlay = Object::CreateUI("Overlay");
  overlay->rectTransform()->Stretch();
  overlay->AddComponent<Image>();
  Panel("Dialog", overlay, 100, 100, 200, 200);
  // Children lie above their parent, so the dialog comes before the overlay, and the whole overlay
  // tree before the older one.
  EXPECT_EQ(Names(ui().RaycastAll({160, 160})), (V{"Dialog", "Overlay", "Icon", "Card", "Back"}));
  // Moving the card last among the canvas children puts it above its later siblings.
  overlay->SetActive(false);
  card->SetAsLastSibling();
  EXPECT_EQ(Names(ui().RaycastAll({160, 160})), (V{"Icon", "Card", "Back"}));
}

TEST_F(Raycast, MasksClipHitsToTheViewport) {
  Object* view = Panel("View", nullptr, 0, 0, 200, 200);
  view->AddComponent<RectMask2D>();
  // The item spans 150 to 350 and sticks out of the view, which ends at 200. The point (250, 250)
  // is on the item but outside the mask.
  Object* item = Panel("Item", view, 150, 150, 200, 200);
  Panel("Nested", item, 0, 0, 40, 40);
  using V = std::vector<std::string>;
  EXPECT_EQ(Names(ui().RaycastAll({180, 180})), (V{"Nested", "Item", "View"}));
  EXPECT_EQ(Names(ui().RaycastAll({250, 250})), V{});
  EXPECT_FALSE(ui().IsVisible(*Panel("Far", view, 500, 500, 50, 50)));
  // Showing in part is enough to be visible.
  EXPECT_TRUE(ui().IsVisible(*item));
  // A disabled mask clips nothing.
  view->GetComponent<RectMask2D>()->SetEnabled(false);
  // Only the item reaches this point: the view ends at 200 and the nested panel at 190.
  EXPECT_EQ(Names(ui().RaycastAll({250, 250})), (V{"Item"}));
}

TEST_F(Raycast, OnlyWhatShowsInsideTheViewportIsDrawn) {
  Object* view = Panel("View", nullptr, 100, 100, 300, 300);
  auto* mask = view->AddComponent<Mask>();
  Object* inside = Panel("Inside", view, 10, 10, 50, 50);
  // The view spans 100 to 400. This panel spans 380 to 430, so it is cut at the view's edge but
  // still drawn; the next one starts at 500 across and is dropped.
  Object* edge = Panel("Edge", view, 280, 280, 50, 50);
  Panel("Outside", view, 400, 0, 50, 50);
  Panel("Off", view, 10, 10, 50, 50)->GetComponent<Image>()->SetEnabled(false);
  Object* top = Panel("Top", nullptr, 0, 0, 50, 50);

  // Collects a new list on each call, so a later call sees changes made to the mask.
  auto names = [this] {
    std::vector<std::string> out;
    for (const UIDrawItem& d : ui().CollectDrawList()) out.push_back(d.graphic->gameObject().name);
    return out;
  };
  using V = std::vector<std::string>;
  // Drawing runs back to front, parents before children, which is the reverse of the order hits
  // are listed in.
  EXPECT_EQ(names(), (V{"View", "Inside", "Edge", "Top"}));
  const std::vector<UIDrawItem> items = ui().CollectDrawList();
  EXPECT_TRUE(items[2].clipped);
  // The clip is the whole rect of the masking view in canvas space, not the part of the panel that
  // is left.
  EXPECT_EQ(items[2].clip, (Rect{100, 100, 300, 300}));
  EXPECT_EQ(items[1].bounds, ui().CanvasRect(*inside));
  EXPECT_FALSE(items[3].clipped);
  (void)edge;
  (void)top;
  // A mask can hide its own picture and still clip.
  mask->showMaskGraphic = false;
  EXPECT_EQ(names(), (V{"Inside", "Edge", "Top"}));
}

TEST_F(Raycast, DisabledRaycasterLetsTapsThroughToWhatIsBehind) {
  // The list is not under the layer, so switching off the layer's raycaster takes away the row
  // alone.
  Panel("List", nullptr, 0, 0, 1080, 1920);
  auto* layer = Object::CreateUI("Layer");
  layer->rectTransform()->Stretch();
  auto* caster = layer->AddComponent<GraphicRaycaster>();
  Panel("Row", layer, 0, 0, 500, 500);
  using V = std::vector<std::string>;
  EXPECT_EQ(Names(ui().RaycastAll({10, 10})), (V{"Row", "List"}));
  caster->SetEnabled(false);
  EXPECT_EQ(Names(ui().RaycastAll({10, 10})), (V{"List"}));
}

TEST_F(Raycast, RotatedElementsAreHitOnTheirOwnShape) {
  Object* bar = Panel("Bar", nullptr, 500, 500, 400, 20);
  // With the pivot in the middle, the position (500, 500) is the bar's centre and the rotation
  // turns around it.
  bar->rectTransform()->pivot = {0.5f, 0.5f};
  bar->transform().SetLocalEulerAngles({0, 0, 45});
  // The centre is hit; a corner of the axis-aligned bounds is not.
  EXPECT_EQ(ui().RaycastAll({500, 500}).size(), 1u);
  // Turned by 45 degrees, the bar's bounds reach about 148 units each way, so both diagonal points
  // are inside them. Each is about 184 from the centre: this one straight across the bar, which is
  // 10 to each side, the next one along it, where it reaches 200.
  EXPECT_TRUE(ui().RaycastAll({500 + 130, 500 - 130}).empty());
  EXPECT_EQ(ui().RaycastAll({500 + 130, 500 + 130}).size(), 1u);
  // Turned back and then moved between queries: each query sees the change.
  bar->transform().SetLocalEulerAngles({0, 0, 0});
  // Lying flat, the bar spans 300 to 700 across and 490 to 510 up.
  EXPECT_TRUE(ui().RaycastAll({500 + 130, 500 + 130}).empty());
  EXPECT_EQ(ui().RaycastAll({500 + 130, 505}).size(), 1u);
  // The bar now spans 590 to 610. The field is written directly and no frame runs before the
  // query, so hit-testing has to work from the current values.
  bar->rectTransform()->anchoredPosition.y += 100;
  EXPECT_TRUE(ui().RaycastAll({500 + 130, 505}).empty());
  EXPECT_EQ(ui().RaycastAll({500 + 130, 605}).size(), 1u);
}

}  // namespace
