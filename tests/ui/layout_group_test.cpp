// Layout groups, grids and content size fitters on small real trees, checked by the canvas rects
// the children end up with after a frame.
#include "platform/ui/layout_group.h"

#include <gtest/gtest.h>

#include "platform/core/object.h"
#include "platform/ui/text.h"
#include "ui_fixture.h"

namespace {

using namespace engine;

void ExpectRect(const Rect& got, const Rect& want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 0.01f) << what;
  EXPECT_NEAR(got.y, want.y, 0.01f) << what;
  EXPECT_NEAR(got.width, want.width, 0.01f) << what;
  EXPECT_NEAR(got.height, want.height, 0.01f) << what;
}

class LayoutGroups : public testing_support::UIFixture {
 protected:
  // A 400 x 500 vertical group at the canvas origin with children A (100 x 50), a hidden B and
  // C (200 x 30).
  VerticalLayoutGroup* BuildColumn() {
    Object* g = Box("Column", nullptr, 0, 0, 400, 500);
    auto* v = g->AddComponent<VerticalLayoutGroup>();
    v->padding = {10, 10, 20, 5};
    v->spacing = 8;
    a = Box("A", g, 0, 0, 100, 50);
    b = Box("B", g, 0, 0, 70, 70);
    b->SetActive(false);
    c = Box("C", g, 0, 0, 200, 30);
    return v;
  }
  Object* a = nullptr;
  Object* b = nullptr;
  Object* c = nullptr;
};

TEST_F(LayoutGroups, VerticalAlignmentAndReverseArrangement) {
  struct Case {
    const char* name;
    TextAnchor alignment;
    bool reverse;
    Rect a;
    Rect c;
  };
  const Case cases[] = {
      {"upper left", TextAnchor::UpperLeft, false, {10, 430, 100, 50}, {10, 392, 200, 30}},
      {"middle centre",
       TextAnchor::MiddleCenter,
       false,
       {150, 236.5f, 100, 50},
       {100, 198.5f, 200, 30}},
      {"lower right", TextAnchor::LowerRight, false, {290, 43, 100, 50}, {190, 5, 200, 30}},
      {"upper left reversed", TextAnchor::UpperLeft, true, {10, 392, 100, 50}, {10, 450, 200, 30}},
      {"lower centre reversed",
       TextAnchor::LowerCenter,
       true,
       {150, 5, 100, 50},
       {100, 63, 200, 30}},
  };
  for (const Case& k : cases) {
    canvas->SetActive(true);
    Object::Destroy(canvas);
    Frame();
    canvas = Object::CreateUI("Canvas");
    canvas->rectTransform()->Stretch();
    VerticalLayoutGroup* v = BuildColumn();
    v->childAlignment = k.alignment;
    v->reverseArrangement = k.reverse;
    Frame();
    ExpectRect(ui().CanvasRect(*a), k.a, k.name);
    ExpectRect(ui().CanvasRect(*c), k.c, k.name);
  }
}

TEST_F(LayoutGroups, HiddenChildIsSkippedUntilShown) {
  BuildColumn();
  Frame();
  ExpectRect(ui().CanvasRect(*c), {10, 392, 200, 30}, "B hidden");
  b->SetActive(true);
  Frame();
  // B (70 tall) now sits between A and C.
  ExpectRect(ui().CanvasRect(*b), {10, 352, 70, 70}, "B shown");
  ExpectRect(ui().CanvasRect(*c), {10, 314, 200, 30}, "C after B");
}

// The layout keeps what it found in the tree between frames; whatever game code changes in
// between must still show in the next frame's rects.
TEST_F(LayoutGroups, ChangesBetweenFramesShowInTheNextLayout) {
  struct Case {
    const char* what;
    void (*change)(Object* child, VerticalLayoutGroup& column);
    float cY;  // C's canvas y afterwards (392 before)
  };
  const Case cases[] = {
      {"a child's size",
       [](Object* child, VerticalLayoutGroup&) {
         child->rectTransform()->sizeDelta = {100, 80};
       },
       362},
      {"the group's spacing", [](Object*, VerticalLayoutGroup& v) { v.spacing = 18; }, 382},
      {"a child set to ignore layout",
       [](Object* child, VerticalLayoutGroup&) {
         child->GetComponent<LayoutElement>()->ignoreLayout = true;
       },
       450},
      {"a child added first",
       [](Object*, VerticalLayoutGroup& v) {
         Object* d = Object::CreateUI("D", &v.gameObject());
         d->rectTransform()->sizeDelta = {40, 40};
         d->SetAsFirstSibling();
       },
       344},
      {"a child destroyed", [](Object* child, VerticalLayoutGroup&) { Object::Destroy(child); },
       450},
  };
  Object* previous = nullptr;
  for (const Case& k : cases) {
    if (previous) Object::Destroy(previous);
    VerticalLayoutGroup* v = BuildColumn();
    previous = &v->gameObject();
    a->AddComponent<LayoutElement>();
    Frame();
    ExpectRect(ui().CanvasRect(*c), {10, 392, 200, 30}, k.what);
    k.change(a, *v);
    Frame();
    Frame();  // a destruction takes effect at the end of the first
    ExpectRect(ui().CanvasRect(*c), {10, k.cY, 200, 30}, k.what);
  }
}

TEST_F(LayoutGroups, DisabledGroupLeavesChildrenWhereTheyAre) {
  VerticalLayoutGroup* v = BuildColumn();
  Frame();
  v->SetEnabled(false);
  c->rectTransform()->anchoredPosition = {123, -45};
  b->SetActive(true);
  Frame();
  const Rect moved = ui().CanvasRect(*c);
  EXPECT_NEAR(moved.x, 123, 0.01f);
  EXPECT_NEAR(moved.y, 500 - 45, 0.01f);  // pivot at the bottom, 45 below the top
  // Enabling it again lays the children out anew, B included.
  v->SetEnabled(true);
  Frame();
  ExpectRect(ui().CanvasRect(*c), {10, 314, 200, 30}, "enabled again");
}

TEST_F(LayoutGroups, HorizontalControlledChildrenShareTheRoom) {
  Object* row = Box("Row", nullptr, 0, 0, 600, 100);
  auto* h = row->AddComponent<HorizontalLayoutGroup>();
  h->spacing = 10;
  h->childControlWidth = true;
  h->childForceExpandWidth = true;
  h->childControlHeight = true;
  h->childForceExpandHeight = true;
  Object* x = Box("X", row, 0, 0, 5, 5);
  Object* y = Box("Y", row, 0, 0, 5, 5);
  Object* z = Box("Z", row, 0, 0, 5, 5);
  Frame();
  const float w = 580.0f / 3.0f;
  ExpectRect(ui().CanvasRect(*x), {0, 0, w, 100}, "X");
  ExpectRect(ui().CanvasRect(*y), {w + 10, 0, w, 100}, "Y");
  ExpectRect(ui().CanvasRect(*z), {2 * w + 20, 0, w, 100}, "Z");

  // A preferred width is met first; the rest of the room is shared.
  auto* e = x->AddComponent<LayoutElement>();
  e->preferredWidth = 100;
  Frame();
  ExpectRect(ui().CanvasRect(*x), {0, 0, 260, 100}, "X preferred");
  ExpectRect(ui().CanvasRect(*z), {440, 0, 160, 100}, "Z after");
  // A child that ignores layout is left alone and takes no room.
  e->ignoreLayout = true;
  x->rectTransform()->anchoredPosition = {-300, -300};
  Frame();
  EXPECT_NEAR(ui().CanvasRect(*x).x, -300, 0.01f);
  ExpectRect(ui().CanvasRect(*y), {0, 0, 295, 100}, "Y alone");
}

TEST_F(LayoutGroups, GridPlacesCellsByConstraintAndCorner) {
  struct Case {
    const char* name;
    GridConstraint constraint;
    int count;
    GridCorner corner;
    Rect cell0;
    Rect cell4;
  };
  const Case cases[] = {
      // 330 wide: three 100-wide columns with 10 between.
      {"flexible",
       GridConstraint::Flexible,
       1,
       GridCorner::UpperLeft,
       {0, 350, 100, 50},
       {110, 295, 100, 50}},
      {"two columns from lower right",
       GridConstraint::FixedColumnCount,
       2,
       GridCorner::LowerRight,
       {110, 185, 100, 50},
       {110, 295, 100, 50}},
      // Two rows of four: rows fill first, so cell 4 opens the second row.
      {"two rows",
       GridConstraint::FixedRowCount,
       2,
       GridCorner::UpperLeft,
       {0, 350, 100, 50},
       {0, 295, 100, 50}},
  };
  for (const Case& k : cases) {
    Object* g = Box(k.name, nullptr, 0, 0, 330, 400);
    auto* grid = g->AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 50};
    grid->spacing = {10, 5};
    grid->constraint = k.constraint;
    grid->constraintCount = k.count;
    grid->startCorner = k.corner;
    Object* cells[7];
    for (int i = 0; i < 7; ++i) cells[i] = Box("cell" + std::to_string(i), g, 0, 0, 1, 1);
    Frame();
    ExpectRect(ui().CanvasRect(*cells[0]), k.cell0, k.name);
    ExpectRect(ui().CanvasRect(*cells[4]), k.cell4, k.name);
    g->SetActive(false);
  }
}

TEST_F(LayoutGroups, ScrollContentGrowsWithItsGridsAndRows) {
  // A scroll list's content: a column of two grids, each as tall as its rows.
  Object* view = Box("View", nullptr, 0, 0, 330, 300);
  Object* content = Object::CreateUI("Content", view);
  auto& rt = *content->rectTransform();
  rt.anchorMin = {0, 1};
  rt.anchorMax = {1, 1};
  rt.pivot = {0.5f, 1};
  rt.sizeDelta = {0, 0};
  auto* column = content->AddComponent<VerticalLayoutGroup>();
  column->childControlWidth = true;
  column->childForceExpandWidth = true;
  column->spacing = 20;
  content->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
  Object* grids[2];
  Object* lastCell = nullptr;
  for (int gi = 0; gi < 2; ++gi) {
    grids[gi] = Box("Grid" + std::to_string(gi), content, 0, 0, 10, 10);
    auto* grid = grids[gi]->AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 50};
    grid->spacing = {10, 5};
    grids[gi]->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
    for (int i = 0; i < 7; ++i) lastCell = Box("cell", grids[gi], 0, 0, 1, 1);
  }
  Frame();
  // Seven cells in three columns: three rows, 160 tall; two grids and the gap: 340.
  EXPECT_NEAR(ui().CanvasRect(*content).height, 340, 0.01f);
  ExpectRect(ui().CanvasRect(*grids[1]), {0, 300 - 340, 330, 160}, "second grid");
  ExpectRect(ui().CanvasRect(*lastCell), {0, -40, 100, 50}, "its last cell");
  // Three more cells make a fourth row in the second grid.
  for (int i = 0; i < 3; ++i) Box("cell", grids[1], 0, 0, 1, 1);
  Frame();
  EXPECT_NEAR(ui().CanvasRect(*content).height, 395, 0.01f);
}

TEST_F(LayoutGroups, TextFittersLineUpLabelsInARow) {
  Object* row = Box("Row", nullptr, 0, 0, 1000, 100);
  auto* h = row->AddComponent<HorizontalLayoutGroup>();
  h->spacing = 12;
  Object* first = Box("Name", row, 0, 0, 10, 60);
  auto* t1 = first->AddComponent<Text>();
  t1->text = "<color=#FFAD41>STAT </color>Blade";
  first->AddComponent<ContentSizeFitter>()->horizontalFit = FitMode::PreferredSize;
  Object* second = Box("Grade", row, 0, 0, 10, 60);
  second->AddComponent<Text>()->text = "Rare";
  second->AddComponent<ContentSizeFitter>()->horizontalFit = FitMode::PreferredSize;
  Frame();
  const float w1 = UIFont().Width("STAT Blade", 44, false);
  EXPECT_GT(w1, 100.0f);
  EXPECT_NEAR(ui().CanvasRect(*first).width, w1, 0.01f);
  EXPECT_NEAR(ui().CanvasRect(*second).x, w1 + 12, 0.01f);
  // New texts lay out anew on the next pass.
  t1->text = "Blade";
  Frame();
  EXPECT_NEAR(ui().CanvasRect(*second).x, UIFont().Width("Blade", 44, false) + 12, 0.01f);
}

}  // namespace
