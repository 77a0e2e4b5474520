// CraftingItem: one entry of the crafting list — an inventory weapon with its picture, rarity
// gradient, name and StatTrack mark, and the check mark that shows while it is selected. A tap
// plays the click effect and hands the entry to the crafting screen, which decides the selection.
#pragma once

#include "platform/core/object.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer_event.h"
#include "platform/ui/text.h"
#include "state/storage_main.h"

class CraftingSystem;

class CraftingItem : public engine::Component {
 public:
  engine::Ref<engine::Image> _spriteImage;      // weapon picture
  engine::Ref<engine::Image> _gradImage;        // rarity gradient behind the picture
  engine::Ref<engine::Text> _nameText;          // weapon name
  engine::Ref<engine::Object> _checkMark;       // shown while the entry is selected
  engine::Ref<engine::Object> _statTrack;       // StatTrack mark
  engine::Ref<CraftingSystem> _craftingSystem;  // the owning screen
  StorageItem _item;                            // the inventory entry shown

  engine::Object* CheckMark() const { return _checkMark.get(); }
  const StorageItem& Entry() const { return _item; }

  void OnPointerClick(const engine::PointerEvent& e) override;

  // Fills the view from its entry; the check mark is shown when `isChecked`.
  void Init(const StorageItem& item, CraftingSystem* system, bool isChecked);

  TC_COMPONENT(CraftingItem)
};
