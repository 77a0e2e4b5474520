// CustomItem: one row of the customisation list — a weapon entry that can still take a sticker,
// with its picture, rarity gradient, name, stat-track badge and the icons of the stickers it
// already carries. Choosing the row raises OnItemSelected.
#pragma once

#include <vector>

#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "state/storage_main.h"

namespace WeaponCustomization {

// Where the row template is loaded from.
inline constexpr const char* CUSTOM_ITEM_TEMPLATE = "GameItems/customItem";
// A row is named this and its entry's storage id ("customItem17").
inline constexpr const char* CUSTOM_ITEM_NAME = "customItem";
// The row's gradient when the weapon has no grade.
inline constexpr const char* PLAIN_GRADIENT_PICTURE = "UI/Panels/glow";

class CustomItem final : public engine::Component {
 public:
  engine::Ref<engine::Image> _spriteImage;  // weapon picture
  engine::Ref<engine::Image> _gradImage;    // rarity gradient
  engine::Ref<engine::Text> _nameText;
  engine::Ref<engine::Image> _statTrack;              // stat-track badge
  std::vector<engine::Ref<engine::Image>> _stickers;  // one icon per stored sticker, four or more
  StorageItem _item;                                  // the entry shown
  engine::Event<const StorageItem&> OnItemSelected;

  void Init(const StorageItem& item);
  // The row was chosen: the click effect, then OnItemSelected.
  void Click();

  TC_COMPONENT(CustomItem)
};

}  // namespace WeaponCustomization
