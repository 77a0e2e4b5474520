// The whole screen, assembled in code: the screen root "Canvas" with its background, every
// full-screen panel (the inventory shown, the others hidden), the top bar with the balances, the
// tab bars, and the overlays above them, all wired to the PanelController on the root. This is the
// one place that knows every panel: it sets the hooks through which the shell reaches them.
#pragma once

#include "crafting/crafting_system.h"
#include "customization/inspect_weapon.h"
#include "customization/weapon_customization_system.h"
#include "inventory/inventory_handler.h"
#include "market/market_item_controller.h"
#include "opening/case_open_controller.h"
#include "opening/win_panel_controller.h"
#include "platform/core/object.h"
#include "shell/panel_controller.h"
#include "shop/shop_controller.h"

namespace engine {
class Engine;
}  // namespace engine

namespace screen {

// Name of the screen root every object path starts from.
inline constexpr const char* kScreenRootName = "Canvas";

// Builds the screen layout and the audio objects beside it; call inside the layout's build
// scope (the creation and when-shown handlers run when it closes).
void BuildScreen(engine::Engine& engine);

// The components behind the panel controller's hooks; any may be empty (its hooks then do
// nothing), so a test screen wires only the panels it has.
struct PanelTargets {
  engine::Ref<CaseOpenController> caseController;
  engine::Ref<WinPanelController> winController;
  engine::Ref<MarketItemController> marketController;
  engine::Ref<CraftingSystem> craftingSystem;
  engine::Ref<Inventory::InventoryHandler> inventoryHandler;
  engine::Ref<ShopController> buyDialog;        // cases, for gold
  engine::Ref<ShopController> buySilverDialog;  // boxes, for coins
  engine::Ref<InspectWeapon> inspectWeapon;     // the inspection view
  engine::Ref<WeaponCustomization::WeaponCustomizationSystem> customizationSystem;
};
// Points the controller's hooks at these components, and the mission check at the battle pass.
void SetPanelHooks(PanelController& panels, const PanelTargets& targets);

}  // namespace screen
