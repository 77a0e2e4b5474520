// WeaponCustomizationSystem: the customisation screen. It lists every weapon entry that can still
// take a sticker (no knives, charms, stickers or fragments; fewer than four stickers) and opens the
// chosen one in the inspection view in customise mode, with the sticker entry it was opened for.
// While the view is open the list takes no touches.
#pragma once

#include <vector>

#include "customization/custom_item.h"
#include "customization/inspect_weapon.h"
#include "platform/core/object.h"
#include "platform/ui/graphic_raycaster.h"
#include "state/storage_main.h"

namespace WeaponCustomization {

class WeaponCustomizationSystem final : public engine::Component {
 public:
  engine::Ref<engine::Object> _content;                    // container of the rows
  engine::Ref<::InspectWeapon> inspectWeapon;              // the inspection view
  engine::Ref<engine::GraphicRaycaster> graphicRaycaster;  // hit-testing of this screen
  std::vector<engine::Ref<CustomItem>> _customItem;        // the rows built
  int _customItemStorageId = -1;                           // the sticker entry being applied

  void OnEnable() override;
  void OnDestroy() override;

  // Records the sticker entry to apply (after the screen was shown).
  void Init(int storageId);
  // Rebuilds the list.
  void GenerateWeapon();
  void OpenCustomMenu(const StorageItem& storageItem);
  void PanelOpen(bool open);
  // Subscribes PanelOpen to the inspection view's OnPanelOpen (once the references are set).
  void ListenToInspection();

  // Whether an entry belongs in the list.
  static bool CanTakeSticker(const StorageItem& item);

  TC_COMPONENT(WeaponCustomizationSystem)

 private:
  engine::Ref<::InspectWeapon> _listenedTo;
  engine::Event<bool>::Id _panelOpenSubscription = 0;
};

}  // namespace WeaponCustomization
