// The pooled list: a long list of cells seen through a scroll view with a pool of tiles for the
// rows in view plus a margin, re-bound as the content scrolls; the content's height from the
// count; hit-testing after a scroll finds the tile the finger is over.
#include "platform/ui/pooled_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/ui_flags.h"
#include "ui_fixture.h"

namespace {

using namespace engine;

// A viewport of 1000 x 1000 at the canvas's bottom left, three columns of 300 x 200 cells with
// 50 between rows below a padding of 10: rows 0 to 3 are in view at the top.
class PooledListTest : public testing_support::UIFixture {
 protected:
  PooledListTest() {
    view = Panel("View", nullptr, 0, 0, 1000, 1000);
    view->AddComponent<RectMask2D>();
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    content = Object::CreateUI("Items", view);
    RectTransform& rt = *content->rectTransform();
    rt.anchorMin = {0, 1};
    rt.anchorMax = {1, 1};
    rt.pivot = {0.5f, 1};
    rt.anchoredPosition = {0, 0};
    rt.sizeDelta = {0, 0};
    scroll->content = content;
    list = content->AddComponent<PooledList>();
    list->columns = 3;
    list->cellSize = {300, 200};
    list->spacing = {20, 50};
    list->padding.top = 10;
    list->viewport = view;
    list->makeTile = [this](Object& parent) {
      ++made;
      Object* tile = Object::CreateUI("Tile", &parent);
      tile->AddComponent<Image>();
      return tile;
    };
    list->bindTile = [this](Object& tile, int index) {
      tile.name = "Tile" + std::to_string(index);
      ++binds[index];
    };
  }

  // The entries with a shown tile, and where each tile stands on the canvas.
  std::map<int, Rect> Shown() {
    std::map<int, Rect> out;
    for (Object* tile : list->Tiles()) {
      if (!tile->activeSelf()) continue;
      const int index = list->IndexOf(*tile);
      EXPECT_GE(index, 0) << tile->name;
      EXPECT_EQ(tile->name, "Tile" + std::to_string(index));
      EXPECT_EQ(list->TileAt(index), tile);
      out[index] = ui().CanvasRect(*tile);
    }
    return out;
  }
  void ScrollTo(float y) {
    content->rectTransform()->anchoredPosition.y = y;
    Frame();
  }

  Object* view = nullptr;
  Object* content = nullptr;
  PooledList* list = nullptr;
  int made = 0;
  std::map<int, int> binds;
};

TEST_F(PooledListTest, ATenThousandEntryListHasTilesForTheRowsInViewOnly) {
  list->SetCount(10000);
  Frame();
  // Every row's height: 10 + 3334 rows of 250 - 50.
  EXPECT_FLOAT_EQ(content->rectTransform()->sizeDelta.y, 10.0f + 3334 * 250.0f - 50.0f);
  // Four rows in view, one margin row below.
  const std::map<int, Rect> shown = Shown();
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.begin()->first, 0);
  EXPECT_EQ(shown.rbegin()->first, 14);
  EXPECT_LE(made, 21);
  // Entries stand where a grid of their cells would put them.
  const Rect first = shown.at(0);
  EXPECT_FLOAT_EQ(first.x, 0);
  EXPECT_FLOAT_EQ(first.y + first.height, 1000 - 10);
  const Rect fifth = shown.at(4);  // second row, second column
  EXPECT_FLOAT_EQ(fifth.x, 320);
  EXPECT_FLOAT_EQ(fifth.y + fifth.height, 1000 - 10 - 250);
}

TEST_F(PooledListTest, ScrollingBindsTheEntriesComingIntoViewAndNothingElse) {
  list->SetCount(10000);
  Frame();
  const int pool = list->PoolSize();
  binds.clear();
  // Not far enough for another row to come into view: the same entries stay bound.
  ScrollTo(5);
  EXPECT_TRUE(binds.empty());
  // Far down the list: rows 400 to 403 are in view, row 400 at the top of the viewport.
  ScrollTo(10 + 400 * 250.0f);
  std::map<int, Rect> shown = Shown();
  ASSERT_TRUE(shown.count(1200));
  EXPECT_FLOAT_EQ(shown.at(1200).y + shown.at(1200).height, 1000);
  EXPECT_EQ(shown.begin()->first, 399 * 3);  // the margin row above
  EXPECT_EQ(list->PoolSize(), pool);
  for (const auto& [index, count] : binds) EXPECT_EQ(count, 1) << index;
  // Row 404 touches the bottom edge; row 405 is the margin.
  EXPECT_EQ(shown.rbegin()->first, 405 * 3 + 2);
  // One row further: only the three entries coming in are bound.
  binds.clear();
  ScrollTo(10 + 401 * 250.0f);
  std::vector<int> bound;
  for (const auto& [index, count] : binds) bound.push_back(index);
  EXPECT_EQ(bound, (std::vector<int>{1218, 1219, 1220}));
}

TEST_F(PooledListTest, APressAfterAScrollHitsTheTileUnderTheFinger) {
  list->SetCount(10000);
  Frame();
  ScrollTo(10 + 700 * 250.0f + 30.0f);
  // The second tile of the row at the top of the viewport.
  const std::vector<Object*> hits = ui().RaycastAll({480, 900});
  ASSERT_FALSE(hits.empty());
  EXPECT_EQ(hits.front()->name, "Tile2101");
  // Below the viewport (masked) nothing of the list is hit.
  for (Object* o : ui().RaycastAll({480, 1010})) EXPECT_NE(o->parent(), content) << o->name;
}

TEST_F(PooledListTest, FewerEntriesThanThePoolKeepTheirOrderAsChildren) {
  list->SetCount(7);
  Frame();
  std::vector<std::string> names;
  for (Object* tile : list->Tiles()) {
    if (tile->activeSelf()) names.push_back(tile->name);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Tile0", "Tile1", "Tile2", "Tile3", "Tile4", "Tile5",
                                             "Tile6"}));
  EXPECT_FALSE(list->TileAt(7));
}

TEST_F(PooledListTest, ShorteningTheListRebindsAndBringsItBackIntoView) {
  list->SetCount(300);
  Frame();
  ScrollTo(10 + 90 * 250.0f);  // near the end of 100 rows
  binds.clear();
  list->SetCount(30);  // ten rows, 2460 high: the furthest scroll is 1460
  Frame();
  EXPECT_FLOAT_EQ(content->rectTransform()->anchoredPosition.y, 10 + 10 * 250.0f - 50 - 1000);
  const std::map<int, Rect> shown = Shown();
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.rbegin()->first, 29);
  for (const auto& [index, rect] : shown) EXPECT_EQ(binds[index], 1) << index;
  // Rebinding from an entry on binds that entry and the later ones only.
  binds.clear();
  list->RebindFrom(27);
  std::vector<int> bound;
  for (const auto& [index, count] : binds) bound.push_back(index);
  EXPECT_EQ(bound, (std::vector<int>{27, 28, 29}));
  list->SetCount(0);
  EXPECT_TRUE(Shown().empty());
  EXPECT_FLOAT_EQ(content->rectTransform()->sizeDelta.y, 10);
}

TEST_F(PooledListTest, ComponentsAreClassifiedWhenAttached) {
  Object* o = Box("Box", nullptr, 0, 0, 10, 10);
  const Image* image = o->AddComponent<Image>();
  EXPECT_TRUE(image->classFlags() & kUIGraphic);
  EXPECT_FALSE(list->classFlags() & kUIGraphic);
  EXPECT_TRUE(view->GetComponent<RectMask2D>()->classFlags() & kUIMask);
  EXPECT_TRUE(view->GetComponent<ScrollRect>()->classFlags() & kUIDragHandler);
}

}  // namespace
