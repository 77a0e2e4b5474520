// Rect transforms in canvas space: anchors, stretch, pivot, nesting and rotation, as the UI walk
// computes them, checked against the expected rects and against the core's own worldRect.
#include <gtest/gtest.h>

#include "platform/core/object.h"
#include "ui_fixture.h"

namespace {

using engine::Object;
using engine::Rect;
using engine::Vec2;

// The size is the anchor span times the parent's size plus sizeDelta; the pivot point then sits at
// the anchored position from the anchors. For the top-right case, the parent's corner (500, 500)
// moved by (-5, -5) is (495, 495), and taking off 40 x 30 gives (455, 465).
struct RectCase {
  const char* name;
  Vec2 anchorMin;
  Vec2 anchorMax;
  Vec2 pivot;
  Vec2 anchoredPosition;
  Vec2 sizeDelta;
  Rect expected;  // inside a 400 x 200 parent whose bottom-left corner is at (100, 300)
};

class RectLayout : public testing_support::UIFixture {};

TEST_F(RectLayout, AnchorsPivotAndStretchPlaceTheRect) {
  const RectCase cases[] = {
      {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {250, 375, 100, 50}},
      {"bottom-left pivot", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {110, 320, 100, 50}},
      {"top-right anchor", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {40, 30}, {455, 465, 40, 30}},
      {"stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 300, 400, 200}},
      {"stretch inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {110, 320, 380, 160}},
      {"stretch x, top", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 60}, {100, 440, 400, 60}},
      {"stretch y, pivot offset",
       {0.25f, 0},
       {0.25f, 1},
       {0, 0.5f},
       {5, 0},
       {30, 0},
       {205, 300, 30, 200}},
  };
  Object* parent = Box("Parent", nullptr, 100, 300, 400, 200);
  for (const RectCase& c : cases) {
    // Earlier cases stay in the parent as siblings. That does not matter, since nothing on the
    // parent lays out its children.
    Object* o = Object::CreateUI(c.name, parent);
    auto& rt = *o->rectTransform();
    rt.anchorMin = c.anchorMin;
    rt.anchorMax = c.anchorMax;
    rt.pivot = c.pivot;
    rt.anchoredPosition = c.anchoredPosition;
    rt.sizeDelta = c.sizeDelta;
    // Read straight after the fields are set, with no frame between.
    const Rect got = ui().CanvasRect(*o);
    EXPECT_NEAR(got.x, c.expected.x, 1e-3f) << c.name;
    EXPECT_NEAR(got.y, c.expected.y, 1e-3f) << c.name;
    EXPECT_NEAR(got.width, c.expected.width, 1e-3f) << c.name;
    EXPECT_NEAR(got.height, c.expected.height, 1e-3f) << c.name;
    const Rect core = o->worldRect();
    EXPECT_NEAR(got.x, core.x, 1e-3f) << c.name;
    EXPECT_NEAR(got.y, core.y, 1e-3f) << c.name;
    EXPECT_NEAR(got.width, core.width, 1e-3f) << c.name;
  }
}

TEST_F(RectLayout, RotationAndScaleFollowTheTransform) {
  Object* parent = Box("Parent", nullptr, 500, 900, 200, 100);
  // The scale sits on the parent and the rotation on the child, so the result is right only if the
  // two are combined down the tree.
  parent->transform().SetLocalScale({2, 2, 1});
  Object* child = Box("Child", parent, 0, 0, 50, 20);
  child->transform().SetLocalEulerAngles({0, 0, 90});
  const Rect got = ui().CanvasRect(*child);
  const Rect core = child->worldRect();
  // The corner is checked against the core only. The size also has fixed numbers, so an error
  // shared by both computations would still show there: 50 x 20 becomes 20 x 50 when turned, then
  // 40 x 100.
  EXPECT_NEAR(got.x, core.x, 1e-2f);
  EXPECT_NEAR(got.y, core.y, 1e-2f);
  EXPECT_NEAR(got.width, 40.0f, 1e-2f);  // 20 tall, turned on its side, doubled
  EXPECT_NEAR(got.height, 100.0f, 1e-2f);
}

}  // namespace
