// WeaponCustomizationSystem: the customisation screen. It lists every weapon entry that can still
// take a sticker (no knives, charms, stickers or fragments; fewer than four stickers) and opens the
// chosen one in the inspection view in customise mode, with the sticker entry it was opened for.
// While the view is open the list takes no touches. The list is shown through a pooled list on
// `_content`: the listed entries are records, and the rows in view are bound to them. With nothing
// to list, the screen says so.
#pragma once

#include <vector>

#include "customization/custom_item.h"
#include "customization/inspect_weapon.h"
#include "platform/core/object.h"
#include "platform/ui/graphic_raycaster.h"
#include "platform/ui/pooled_list.h"
#include "state/storage_main.h"

namespace WeaponCustomization {

class WeaponCustomizationSystem final : public engine::Component {
 public:
  engine::Ref<engine::Object> _content;                    // parent of the rows, with the pool
  engine::Ref<engine::Object> _emptyMessage;               // shown when nothing can be listed
  engine::Ref<engine::Object> _listHint;                   // "choose a weapon": only over a list
  engine::Ref<::InspectWeapon> inspectWeapon;              // the inspection view
  engine::Ref<engine::GraphicRaycaster> graphicRaycaster;  // hit-testing of this screen
  std::vector<StorageItem> _entries;                       // the entries listed, in order
  int _customItemStorageId = -1;                           // the sticker entry being applied

  void OnEnable() override;
  void OnDestroy() override;

  // Records the sticker entry to apply (after the screen was shown).
  void Init(int storageId);
  // Lists the entries anew and binds the rows in view.
  void GenerateWeapon();
  // The row bound to the listed entry with this storage id, or null when it has none in view.
  CustomItem* RowOf(int storageId) const;
  void OpenCustomMenu(const StorageItem& storageItem);
  void PanelOpen(bool open);
  // Subscribes PanelOpen to the inspection view's OnPanelOpen (once the references are set).
  void ListenToInspection();

  // Whether an entry belongs in the list.
  static bool CanTakeSticker(const StorageItem& item);

  TC_COMPONENT(WeaponCustomizationSystem)

 private:
  // The pooled list on _content, wired to the listed entries on first use.
  engine::PooledList* List();
  void BindRow(engine::Object& tile, int index);

  engine::Ref<::InspectWeapon> _listenedTo;
  engine::Event<bool>::Id _panelOpenSubscription = 0;
};

}  // namespace WeaponCustomization
