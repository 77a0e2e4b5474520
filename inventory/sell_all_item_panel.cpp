// The sell-all confirmation.
#include "inventory/sell_all_item_panel.h"

#include <vector>

#include "inventory/sell_all_button.h"
#include "shell/number_format.h"
#include "shell/panel_controller.h"
#include "shell/sound_contoller.h"
#include "state/storage.h"

namespace SellAll {

void SellAllItemPanel::Awake() {
  if (sell) sell->onClick.AddListener([this] { Sell(); });
  if (close) {
    close->onClick.AddListener([this] {
      if (SoundContoller* sound = SoundContoller::instance.get()) sound->Click();
      Close();
    });
  }
}

void SellAllItemPanel::OnEnable() {
  const float total = InventoryValue();
  if (price) price->text = NumberFormat::FormatGeneral(total);
  _real = total + total * -0.2f;
  if (realPrice) realPrice->text = NumberFormat::FormatGeneral(_real);
}

void SellAllItemPanel::Sell() {
  const std::vector<StorageItem> entries = Storage::GetStorage().storageItems.ToVector();
  for (const StorageItem& entry : entries) {
    if (entry.itemType == ItemType::Weapon) Storage::RemoveItem(entry.storageId);
  }
  Storage::AddMoney(_real);
  if (SoundContoller* sound = SoundContoller::instance.get()) sound->Coins();
  if (PanelController* panels = PanelController::instance.get()) panels->OpenInventoryPanel();
  Close();
}

void SellAllItemPanel::Close() {
  gameObject().SetActive(false);
}

}  // namespace SellAll
