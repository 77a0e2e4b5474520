// The pooled list: the bound window of rows, the pool's slots and the content's height.
#include "platform/ui/pooled_list.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene.h"
#include "platform/ui/ui_system.h"

namespace engine {

namespace {

float Top(const Rect& r) {
  return r.y + r.height;
}

}  // namespace

// Rounds up to whole rows and drops the spacing after the last one: 7 entries in 3 columns make 3
// rows, which at cell height 100 and spacing 10 take 3 * 110 - 10 = 320 plus padding. An empty
// list keeps only its padding.
float PooledList::ContentHeight(int n) const {
  const int rows = (n + Columns() - 1) / Columns();
  const float body = rows > 0 ? static_cast<float>(rows) * Pitch() - spacing.y : 0.0f;
  return padding.top + body + padding.bottom;
}

Vec2 PooledList::CellOffset(int index) const {
  const int row = index / Columns();
  const int column = index % Columns();
  return {padding.left + static_cast<float>(column) * (cellSize.x + spacing.x),
          padding.top + static_cast<float>(row) * Pitch()};
}

void PooledList::OnEnable() {
  if (UISystem* ui = UISystem::For(gameObject().scene())) ui->RegisterPooledList(this);
}

void PooledList::OnDisable() {
  if (UISystem* ui = UISystem::For(gameObject().scene())) ui->UnregisterPooledList(this);
}

void PooledList::SetCount(int n) {
  count_ = std::max(0, n);
  // The content hangs from its top edge (both vertical anchors at the top); its height is every
  // row's.
  if (RectTransform* rt = gameObject().rectTransform()) {
    rt->sizeDelta.y = ContentHeight(count_);
    // A shorter list keeps covering the viewport: the scroll position moves back into range.
    const Object* view = viewport ? viewport.get() : gameObject().parent();
    if (view) {
      // Content 1000 high in a view of 400 can scroll from 0 to 600; content shorter than the view
      // stays at 0.
      const float room = std::max(0.0f, rt->sizeDelta.y - view->localRect().height);
      rt->anchoredPosition.y = std::clamp(rt->anchoredPosition.y, 0.0f, room);
    }
  }
  RebindAll();
}

void PooledList::RebindAll() {
  RebindFrom(0);
}

void PooledList::RebindFrom(int index) {
  // A pending rebind keeps the lower start, so RebindFrom(5) after Clear still begins at 0.
  staleFrom_ = stale_ ? std::min(staleFrom_, index) : index;
  stale_ = true;
  Refresh();
}

// World rects are divided by the content's scale, so the scroll distance and view height are in
// the same units as the cells. With pitch 110, no padding, scroll 250 and height 400, rows 2 to 5
// are in view, and a margin of 1 makes that 1 to 6. `rowsInView` is 5, one more than the
// rounded-up 3.64 would give, because a view can cut through a row at both edges.
void PooledList::Window(int* begin, int* end, int* rowsInView) const {
  const Object* view = viewport ? viewport.get() : gameObject().parent();
  const float pitch = Pitch();
  float from = 0.0f;
  float height = 0.0f;
  if (view && pitch > 0.0f) {
    const Rect viewRect = view->worldRect();
    const Rect contentRect = gameObject().worldRect();
    const float scale = gameObject().transform().lossyScale().y;
    const float unit = scale != 0.0f ? 1.0f / scale : 1.0f;
    from = (Top(contentRect) - Top(viewRect)) * unit;
    height = viewRect.height * unit;
  }
  const int rows = (count_ + Columns() - 1) / Columns();
  *rowsInView = pitch > 0.0f ? static_cast<int>(std::ceil(height / pitch)) + 1 : rows;
  int firstRow = pitch > 0.0f ? static_cast<int>(std::floor((from - padding.top) / pitch)) : 0;
  int lastRow =
      pitch > 0.0f ? static_cast<int>(std::floor((from + height - padding.top) / pitch)) : rows;
  firstRow = std::max(0, firstRow - marginRows);
  lastRow = std::min(rows - 1, lastRow + marginRows);
  // An empty list ends up here, since its last row is -1.
  if (lastRow < firstRow) {
    *begin = *end = 0;
    return;
  }
  *begin = firstRow * Columns();
  *end = std::min(count_, (lastRow + 1) * Columns());
}

// Only ever adds tiles. If makeTile is unset or returns null the pool stays smaller than asked,
// which Refresh has to cope with.
void PooledList::Resize(int capacity) {
  Object& content = gameObject();
  while (static_cast<int>(slots_.size()) < capacity) {
    Object* tile = makeTile ? makeTile(content) : nullptr;
    if (!tile) break;
    tile->SetActive(false);
    slots_.push_back({tile, -1});
  }
  // A new capacity maps entries to other slots: everything is bound again.
  for (Slot& s : slots_) s.index = -1;
}

void PooledList::Place(Object& tile, int index) const {
  RectTransform* rt = tile.rectTransform();
  if (!rt) return;
  const Vec2 at = CellOffset(index);
  rt->anchorMin = rt->anchorMax = {0.0f, 1.0f};
  rt->sizeDelta = cellSize;
  // Cell offsets run downwards from the top left while anchored positions run upwards and refer to
  // the pivot: a 100 by 100 cell at (110, 220) with a centred pivot lands at (160, -270).
  rt->anchoredPosition = {at.x + cellSize.x * rt->pivot.x, -at.y - cellSize.y * (1 - rt->pivot.y)};
}

void PooledList::Refresh() {
  int begin = 0;
  int end = 0;
  int rowsInView = 0;
  Window(&begin, &end, &rowsInView);
  // The usual exit while scrolling within a row: same window and no rebind asked for.
  if (!stale_ && begin == begin_ && end == end_) return;
  // Room for the rows in view and both margins, so a row coming in never takes a slot in use.
  const int capacity = std::max(end - begin, (rowsInView + 2 * marginRows) * Columns());
  if (capacity > static_cast<int>(slots_.size())) Resize(capacity);
  const int size = static_cast<int>(slots_.size());
  if (size == 0) {
    // With nothing marked as bound, the next Refresh that finds rows in view differs from this
    // range and tries makeTile again.
    begin_ = end_ = 0;
    stale_ = false;
    return;
  }
  const bool all = stale_;
  const int from = staleFrom_;
  stale_ = false;
  staleFrom_ = 0;
  // Slots whose entry left the window go idle first, so none is shown twice.
  for (Slot& s : slots_) {
    if (s.index >= 0 && (s.index < begin || s.index >= end)) {
      s.index = -1;
      if (Object* t = s.tile.get()) t->SetActive(false);
    }
  }
  for (int i = begin; i < end && i - begin < size; ++i) {
    // Consecutive entries no more numerous than the pool fall on different slots, and an entry
    // keeps its slot while it stays in view. With 7 slots, moving from entries 1-7 to 2-8 puts
    // entry 8 into slot 1, just left by entry 1, and the others stay put.
    Slot& s = slots_[static_cast<std::size_t>(i % size)];
    Object* tile = s.tile.get();
    if (!tile) continue;
    // A tile that already shows its entry is left alone unless a rebind covers that entry.
    if (s.index == i && !(all && i >= from)) continue;
    s.index = i;
    Place(*tile, i);
    tile->SetActive(true);
    if (bindTile) bindTile(*tile, i);
  }
  begin_ = begin;
  // Cut to what the pool could hold, so the bound range never claims entries that had no slot.
  end_ = std::min(end, begin + size);
}

void PooledList::Clear() {
  for (Slot& s : slots_) {
    if (Object* t = s.tile.get()) Object::Destroy(t);
  }
  slots_.clear();
  begin_ = end_ = 0;
  // Makes the next Refresh run in full and build a new pool, even if the window is empty or
  // unchanged.
  stale_ = true;
  staleFrom_ = 0;
}

Object* PooledList::TileAt(int index) const {
  if (index < begin_ || index >= end_ || slots_.empty()) return nullptr;
  const Slot& s = slots_[static_cast<std::size_t>(index) % slots_.size()];
  // The slot may be idle or hold another entry, so its own index decides.
  return s.index == index ? s.tile.get() : nullptr;
}

// An idle tile and an object from outside the pool both give -1.
int PooledList::IndexOf(const Object& tile) const {
  for (const Slot& s : slots_) {
    if (s.tile.get() == &tile) return s.index;
  }
  return -1;
}

// Follows pool order, which differs from entry order once the slots have wrapped round; tiles that
// no longer exist are left out.
std::vector<Object*> PooledList::Tiles() const {
  std::vector<Object*> out;
  out.reserve(slots_.size());
  for (const Slot& s : slots_) {
    if (Object* t = s.tile.get()) out.push_back(t);
  }
  return out;
}

}  // namespace engine
