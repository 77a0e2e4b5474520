// The sell-all confirmation.
#include "inventory/sell_all_item_panel.h"

#include <string>
#include <vector>

#include "inventory/inventory_handler.h"
#include "inventory/sell_all_button.h"
#include "shell/layout_kit.h"
#include "shell/number_format.h"
#include "shell/panel_controller.h"
#include "shell/sound_contoller.h"
#include "shell/toast.h"
#include "state/storage.h"

namespace SellAll {

namespace {

// The confirmation of a sale: SOLD_WEAPONS, how many, then the gold paid.
namespace Texts {
const LayoutKit::Words SOLD_WEAPONS{"Weapons sold: ", "Продано оружия: ", "Продано зброї: "};
}  // namespace Texts

}  // namespace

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
  _real = Payout(total);
  if (realPrice) realPrice->text = NumberFormat::FormatGeneral(_real);
}

void SellAllItemPanel::Sell() {
  // Valued now, from the very entries removed: whatever changed since the panel was shown, the
  // player is paid for what leaves the inventory and nothing else.
  const WeaponSale sale = WeaponsForSale();
  for (int storageId : sale.storageIds) Storage::RemoveItem(storageId);
  _real = Payout(sale.value);
  Storage::AddMoney(_real);
  if (!sale.storageIds.empty()) {
    Toast::Show(LayoutKit::InLanguage(Texts::SOLD_WEAPONS) +
                std::to_string(sale.storageIds.size()) + "  +" +
                NumberFormat::FormatGeneral(_real) + " G");
  }
  SoundContoller* sound = SoundContoller::instance.get();
  if (sound) sound->Coins();
  Inventory::InventoryHandler* list = inventory.get();
  if (list && list->isActiveAndEnabled()) {
    // The inventory is the panel in view: its sold rows leave the list where it stands.
    if (sound) sound->Click();
    list->RemoveGoneEntries();
  } else if (PanelController* panels = PanelController::instance.get()) {
    panels->OpenInventoryPanel();
  }
  Close();
}

void SellAllItemPanel::Close() {
  gameObject().SetActive(false);
}

}  // namespace SellAll
