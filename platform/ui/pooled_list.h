// PooledList: a long vertical list of equal cells seen through a scroll view, shown with a pool of
// tiles for the rows in view plus a margin instead of one object per entry. The content object it
// sits on gets the height of every row; as the content scrolls, tiles whose entries leave the
// bound rows are placed at the entries coming into view and handed to `bindTile` again. What
// a list costs to show, scroll and hide so depends on the size of the viewport, not on the number
// of entries.
//
// Tiles are made by `makeTile` under the content, in pool order; while every entry has a tile
// (a list no longer than the pool) the content's child order is the entries' order. The UI
// system refreshes every shown pooled list at the start of its layout pass, so a frame's scroll is
// bound before that frame is laid out, hit-tested or drawn.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/ui/layout_group.h"

namespace engine {

class PooledList : public Component {
 public:
  Vec2 cellSize{100.0f, 100.0f};
  Vec2 spacing{0.0f, 0.0f};
  int columns = 1;
  RectOffset padding;
  int marginRows = 1;    // rows bound beyond each edge of the viewport
  Ref<Object> viewport;  // what the list is seen through; the content's parent when unset

  // Makes one tile under the content (which is passed) and returns it.
  std::function<Object*(Object& content)> makeTile;
  // Fills a tile for the entry at `index` (0-based, in list order).
  std::function<void(Object& tile, int index)> bindTile;

  int count() const { return count_; }
  // Sets the number of entries: sizes the content and binds again every tile in view.
  void SetCount(int count);
  // The entries changed (in place or in order): every tile in view is bound again.
  void RebindAll();
  // Entries from `index` on changed or moved: the tiles in view from there on are bound again.
  void RebindFrom(int index);
  // Binds what the current scroll position shows; cheap when nothing moved across a row.
  void Refresh();
  // Destroys the pool's tiles (the entries stay counted).
  void Clear();

  // The tile bound to the entry at `index`, or null when the entry has no tile now.
  Object* TileAt(int index) const;
  // The entry a tile is bound to, or -1.
  int IndexOf(const Object& tile) const;
  // Every tile of the pool, bound or idle.
  std::vector<Object*> Tiles() const;
  int PoolSize() const { return static_cast<int>(slots_.size()); }
  // The first entry bound and one past the last.
  int BoundBegin() const { return begin_; }
  int BoundEnd() const { return end_; }
  // The height of the content for `count` entries.
  float ContentHeight(int count) const;
  // The top left corner of an entry's cell, from the content's top left corner (y downwards).
  Vec2 CellOffset(int index) const;

  void OnEnable() override;
  void OnDisable() override;

  TC_COMPONENT(PooledList)

 private:
  struct Slot {
    Ref<Object> tile;
    int index = -1;  // the entry bound, -1 when idle (hidden)
  };
  float Pitch() const { return cellSize.y + spacing.y; }
  int Columns() const { return columns < 1 ? 1 : columns; }
  // The rows of the content that the viewport shows now, with the margin, as entry indices.
  void Window(int* begin, int* end, int* rowsInView) const;
  void Resize(int capacity);
  void Place(Object& tile, int index) const;

  std::vector<Slot> slots_;
  int count_ = 0;
  int begin_ = 0;
  int end_ = 0;
  bool stale_ = true;  // tiles must be bound again even where their entry stayed
  int staleFrom_ = 0;
};

}  // namespace engine
