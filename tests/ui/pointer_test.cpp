// Pointer delivery on real trees: button clicks, pressed tint, bubbling to the first handler up
// the tree, drags that scroll instead of clicking, slider drags.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/pointer_event.h"
#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "ui_fixture.h"

namespace {

using namespace engine;

// A tile-like component that reacts to the press itself, as game components do.
class PressCounter : public Component {
 public:
  int downs = 0;
  void OnPointerDown(const PointerEvent&) override { ++downs; }
  TC_COMPONENT(PressCounter)
};

class Pointer : public testing_support::UIFixture {
 protected:
  // The button covers 200 x 120 units from (x, y) in its parent. The listener keeps the clicks
  // pointer itself, so the counter has to outlive every press made on the button.
  Button* MakeButton(Object* parent, float x, float y, int* clicks) {
    Object* o = Panel("Button", parent, x, y, 200, 120);
    auto* b = o->AddComponent<Button>();
    b->onClick.AddListener([clicks] { ++*clicks; });
    return b;
  }
};

TEST_F(Pointer, ButtonClicksWhenPressedAndReleasedOnIt) {
  struct Case {
    const char* name;
    Vec2 down;
    Vec2 up;
    bool interactable;
    int clicks;
  };
  // The button made below spans 100 to 300 across and 100 to 220 up, so (150, 150) and (160, 170)
  // are on it and (600, 600) is not. A click needs both ends of the press on the button.
  const Case cases[] = {
      {"down and up on it", {150, 150}, {160, 170}, true, 1},
      {"released elsewhere", {150, 150}, {600, 600}, true, 0},
      {"pressed elsewhere", {600, 600}, {150, 150}, true, 0},
      {"not interactable", {150, 150}, {150, 150}, false, 0},
  };
  for (const Case& k : cases) {
    int clicks = 0;
    Button* b = MakeButton(nullptr, 100, 100, &clicks);
    b->SetInteractable(k.interactable);
    Press(k.down);
    Release(k.up);
    EXPECT_EQ(clicks, k.clicks) << k.name;
    // Each pass puts a new button at the same spot, with a listener pointing at that pass's own
    // counter. The old button has to be gone before the next press, or it could take the press and
    // write to a dead counter.
    Object::Destroy(&b->gameObject());
    Frame();
  }
}

TEST_F(Pointer, ListenersCanBeRemovedOneByOneOrAll) {
  int clicks = 0;
  Button* b = MakeButton(nullptr, 100, 100, &clicks);
  int other = 0;
  // The returned id names this one listener. The one MakeButton added has no id kept here, so only
  // RemoveAllListeners can take it off.
  const auto id = b->onClick.AddListener([&other] { ++other; });
  Tap({150, 150});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(other, 1);
  b->onClick.RemoveListener(id);
  Tap({150, 150});
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(other, 1);
  b->onClick.RemoveAllListeners();
  Tap({150, 150});
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(b->onClick.listenerCount(), 0);
}

TEST_F(Pointer, PressedTintShowsWhileHeldOnTheButton) {
  int clicks = 0;
  Button* b = MakeButton(nullptr, 100, 100, &clicks);
  // Panel supplies the Image that the button tints.
  Image* img = b->gameObject().GetComponent<Image>();
  EXPECT_EQ(img->stateTint, b->normalColor);
  Press({150, 150});
  EXPECT_TRUE(b->pressed());
  EXPECT_EQ(img->stateTint, b->pressedColor);
  // The press is still held but the pointer is off the button: the pressed state ends without
  // ending the press, so coming back restores the tint and the release below still counts as one
  // click.
  MoveTo({700, 700});
  EXPECT_FALSE(b->pressed());
  EXPECT_EQ(img->stateTint, b->normalColor);
  MoveTo({150, 150});
  EXPECT_EQ(img->stateTint, b->pressedColor);
  Release({150, 150});
  EXPECT_EQ(img->stateTint, b->normalColor);
  EXPECT_EQ(clicks, 1);
  b->SetInteractable(false);  // the tint follows at once, not a frame later
  EXPECT_EQ(img->stateTint, b->disabledColor);
}

TEST_F(Pointer, PressGoesToTheFirstHandlerUpTheTree) {
  Object* tile = Panel("Tile", nullptr, 0, 0, 600, 600);
  auto* counter = tile->AddComponent<PressCounter>();
  // Neither the picture nor the caption handles presses, so a press on them climbs to the counter
  // on the tile. The picture ends at 300, clear of the button, which starts at 350.
  Object* picture = Panel("Picture", tile, 0, 0, 300, 300);
  Object* caption = Box("Caption", picture, 0, 0, 300, 60);
  caption->AddComponent<Text>()->text = "Blade";
  int clicks = 0;
  Button* action = MakeButton(tile, 350, 350, &clicks);

  Tap({20, 20});  // on the caption, inside the picture
  EXPECT_EQ(counter->downs, 1);
  Tap({400, 400});  // on the action button: the button takes it, the tile does not
  EXPECT_EQ(counter->downs, 1);
  EXPECT_EQ(clicks, 1);
  // A switched-off button does not take presses; they reach the tile.
  action->SetEnabled(false);
  Tap({400, 400});
  EXPECT_EQ(counter->downs, 2);
  EXPECT_EQ(clicks, 1);
  // The label on a button passes its tap to the button.
  action->SetEnabled(true);
  // The label covers the whole button, so it is the topmost graphic at (400, 400) and the tap has
  // to climb one level to click.
  Box("Label", &action->gameObject(), 0, 0, 200, 120)->AddComponent<Text>()->text = "Sell";
  Tap({400, 400});
  EXPECT_EQ(clicks, 2);
}

TEST_F(Pointer, DraggingAListScrollsItAndDoesNotClick) {
  Object* view = Panel("View", nullptr, 0, 0, 500, 500);
  view->AddComponent<RectMask2D>();
  auto* scroll = view->AddComponent<ScrollRect>();
  // Only vertical movement is left, and without inertia the content stays exactly where the drag
  // put it, so the positions below can be compared with the drag distance.
  scroll->horizontal = false;
  scroll->inertia = false;
  Object* content = Object::CreateUI("Content", view);
  auto& rt = *content->rectTransform();
  // The content hangs from the view's top edge at full width. Position 0 shows the start of the
  // list, and y grows as the content moves up.
  rt.anchorMin = {0, 1};
  rt.anchorMax = {1, 1};
  rt.pivot = {0.5f, 1};
  rt.sizeDelta = {0, 0};
  content->AddComponent<VerticalLayoutGroup>();
  content->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
  scroll->content = content;
  int clicks = 0;
  // The positions are left at zero because the layout group stacks the buttons; the fitter then
  // takes the content's height from them.
  for (int i = 0; i < 10; ++i) MakeButton(content, 0, 0, &clicks);  // 10 x 120 = 1200 tall
  // The content starts with no height, and the scroll range needs the fitted one: 1200 - 500 =
  // 700.
  Frame();

  // The drag starts over a button and moves 200 up. The content follows by the full 200, with
  // nothing lost to the drag threshold.
  Drag({100, 250}, {100, 450});
  EXPECT_EQ(clicks, 0);
  EXPECT_NEAR(rt.anchoredPosition.y, 200, 0.01f);
  // The normalized position is 1 at the top and 0 at the end, so 200 of 700 gives about 0.714.
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f - 200.0f / 700.0f, 1e-4f);
  // Clamped: the list cannot be pulled past its end.
  Drag({100, 100}, {100, 1000});
  // 200 + 900 would be 1100, past the range of 700.
  EXPECT_NEAR(rt.anchoredPosition.y, 700, 0.01f);
  Drag({100, 450}, {100, -400});
  // 700 - 850 would be -150, so the list stops at its start.
  EXPECT_NEAR(rt.anchoredPosition.y, 0, 0.01f);
  // A small wobble below the drag threshold is still a tap.
  Press({100, 250});
  // The move is (4, 5), about 6.4 units long.
  MoveTo({104, 255});
  Release({104, 255});
  EXPECT_EQ(clicks, 1);
}

TEST_F(Pointer, ScrollGlidesOnAfterAFlickAndStops) {
  Object* view = Panel("View", nullptr, 0, 0, 500, 500);
  auto* scroll = view->AddComponent<ScrollRect>();
  scroll->vertical = false;
  Object* content = Panel("Content", view, 0, 0, 3000, 500);
  scroll->content = content;
  Press({400, 250});
  // Four steps of 75 units to the left carry the content from 0 to -300.
  for (float x : {325.0f, 250.0f, 175.0f, 100.0f}) MoveTo({x, 250});
  EXPECT_NEAR(content->rectTransform()->anchoredPosition.x, -300, 0.01f);
  Release({100, 250});
  // Taken before any further frames, so that movement after this point comes from the glide and
  // not from the drag.
  const float afterDrag = content->rectTransform()->anchoredPosition.x;
  EXPECT_LT(scroll->velocity().x, 0.0f);
  Frame(10);
  const float gliding = content->rectTransform()->anchoredPosition.x;
  EXPECT_LT(gliding, afterDrag);
  Frame(600);
  // The comparison is exact: the velocity has to reach zero, not just become small.
  EXPECT_EQ(scroll->velocity().x, 0.0f);
  // The furthest position is 500 - 3000 = -2500; the extra 0.01 allows for rounding.
  EXPECT_GE(content->rectTransform()->anchoredPosition.x, -2500.01f);  // clamped at the far end
}

TEST_F(Pointer, SliderFollowsPressAndDrag) {
  Object* track = Panel("Amount", nullptr, 100, 100, 400, 40);
  auto* slider = track->AddComponent<Slider>();
  slider->minValue = 1;
  slider->maxValue = 10;
  slider->wholeNumbers = true;
  Object* handle = Box("Handle", track, 0, 0, 20, 40);
  slider->handleRect = handle;
  std::vector<float> seen;
  slider->onValueChanged.AddListener([&seen](float v) { seen.push_back(v); });
  // This sets the starting value and reports nothing: the list checked below begins with 6.
  slider->SetValue(1);

  Press({300, 120});  // the middle: 5.5 rounds to 6
  EXPECT_EQ(slider->value(), 6.0f);
  // The track runs from 100 to 500. At 350 the value is 1 + 0.625 * 9 = 6.625, so 7; at 450 it is
  // 8.875, so 9; 700 is past the end and gives the maximum.
  for (float x : {350.0f, 450.0f, 700.0f}) MoveTo({x, 120});
  Release({700, 120});
  EXPECT_EQ(slider->value(), 10.0f);
  // Listeners hear changes only: the release at 700 finds the value already at 10 and adds no
  // second entry.
  EXPECT_EQ(seen, (std::vector<float>{6, 7, 9, 10}));
  // The handle is moved through its anchors, which carry the normalized value: 10 is the far end,
  // 1.
  EXPECT_NEAR(handle->rectTransform()->anchorMin.x, 1.0f, 1e-6f);
  // Values set from code are rounded as well: 3.4 becomes 3, and (3 - 1) / (10 - 1) is 2/9.
  slider->SetValue(3.4f);
  EXPECT_EQ(slider->value(), 3.0f);
  EXPECT_NEAR(slider->normalizedValue(), 2.0f / 9.0f, 1e-6f);
}

}  // namespace
