// The panel hub: the Open operations, the first-run sequence and the screen-view reports.
#include "shell/panel_controller.h"

#include "battlepass/battle_pass_core.h"
#include "crafting/crafting_system.h"
#include "inventory/inventory_handler.h"
#include "market/market_item_controller.h"
#include "opening/case_open_controller.h"
#include "opening/win_panel_controller.h"
#include "platform/core/context.h"
#include "platform/core/static_state.h"
#include "platform/prefs/prefs_store.h"
#include "platform/services/analytics.h"
#include "platform/services/services.h"
#include "platform/services/system_services.h"
#include "shell/sound_contoller.h"
#include "shop/shop_controller.h"
#include "state/pref_keys.h"

engine::Ref<PanelController> PanelController::instance;
engine::Event<> PanelController::onAgreeAccepted;

namespace {
void Leftovers(std::vector<std::string>& out) {
  engine::StaticState::CheckInstance(out, "PanelController::instance", PanelController::instance);
  engine::StaticState::CountSubscribers(out, "PanelController::onAgreeAccepted",
                                        PanelController::onAgreeAccepted);
}
const bool kRegistered =
    engine::StaticState::Register("PanelController", &PanelController::Reset, &Leftovers);
}  // namespace

namespace {

void Show(const engine::Ref<engine::Object>& panel) {
  if (panel) panel->SetActive(true);
}

void Hide(const engine::Ref<engine::Object>& panel) {
  if (panel) panel->SetActive(false);
}

}  // namespace

void PanelController::Reset() {
  instance.reset();
  onAgreeAccepted.Clear();
}

// ---- Handlers -----------------------------------------------------------------------------------

void PanelController::OnEnable() {
  _agreeSubscription = onAgreeAccepted.Subscribe([this] { OnAgreeAccepted(); }, this);
}

void PanelController::OnDisable() {
  onAgreeAccepted.Unsubscribe(_agreeSubscription);
  _agreeSubscription = 0;
}

void PanelController::Start() {
  instance = this;
  _currentPanel = _inventoryPanel;

  engine::PrefsStore* prefs = engine::Ctx().prefs;
  if (!prefs || !prefs->has(AGREE)) {
    OpenShop();
    Show(_agreePanel);
    ChangePanelEvent("AgreementPanel");
    return;
  }
  if (onAgreeAccepted.HasSubscribers()) onAgreeAccepted.Raise();
}

void PanelController::OnDestroy() {
  if (instance.get() == this) instance.reset();
}

void PanelController::OnAgreeAccepted() {
  engine::PrefsStore* prefs = engine::Ctx().prefs;
  if (!prefs || prefs->has(PrefKeys::NICKNAME)) return;
  Show(_giftPanel);
  prefs->setString(PrefKeys::NICKNAME, "");
}

// ---- Shared steps -------------------------------------------------------------------------------

void PanelController::UpdateAction() {
  BattlePassCore::CheckStarsDailyMissions();
}

void PanelController::ChangePanelEvent(std::string_view panelName) {
  engine::Services* services = engine::Ctx().services;
  if (!services) return;
  services->analytics().LogScreenView(panelName, panelName);
}

void PanelController::Click() {
  if (SoundContoller* sound = SoundContoller::instance.get()) sound->Click();
}

void PanelController::HideCurrent() {
  Hide(_currentPanel);
}

void PanelController::MakeCurrent(const engine::Ref<engine::Object>& panel) {
  _currentPanel = panel;
}

void PanelController::Switch(const engine::Ref<engine::Object>& panel) {
  HideCurrent();
  Show(panel);
  MakeCurrent(panel);
}

// ---- Panels that become current ----------------------------------------------------------------

void PanelController::OpenCasePanel(SimulatorType simulatorType, const std::string& id,
                                    const std::vector<int>& storageIds) {
  UpdateAction();
  Click();
  HideCurrent();
  if (_caseController) _caseController->SetNextCase(simulatorType, id, storageIds);
  Show(_openCasePanel);
  MakeCurrent(_openCasePanel);
  ChangePanelEvent("OpenCasePanel");
}

void PanelController::OpenWinPanel(const Weapon& weapon) {
  UpdateAction();
  HideCurrent();
  Show(_winPanel);
  if (_winController) _winController->Win(weapon, TypeBack::Inventory);
  MakeCurrent(_winPanel);
  ChangePanelEvent("WinPanel");
}

void PanelController::OpenInspectPanel(const Weapon& weapon) {
  UpdateAction();
  HideCurrent();
  Show(_winPanel);
  if (_winController) _winController->Win(weapon, TypeBack::MarketItem);
  MakeCurrent(_winPanel);
  ChangePanelEvent("WinPanel");
}

void PanelController::OpenWinGiftPanel(const Gift& gift) {
  UpdateAction();
  HideCurrent();
  Show(_winPanel);
  if (_winController) _winController->Win(gift);
  MakeCurrent(_winPanel);
  ChangePanelEvent("GiftPanel");
}

void PanelController::OpenInventoryPanel() {
  UpdateAction();
  Click();
  Switch(_inventoryPanel);
  ChangePanelEvent("InventoryPanel");
}

void PanelController::OpenSettingsPanel() {
  UpdateAction();
  Click();
  Switch(_settingsPanel);
  ChangePanelEvent("Settings");
}

void PanelController::OpenPresentADSPanel() {
  UpdateAction();
  Click();
  Switch(_presentAdsPanel);
  ChangePanelEvent("PresentADS");
}

void PanelController::OpenShop() {
  UpdateAction();
  Click();
  Switch(_shopPanel);
  ChangePanelEvent("ShopPanel");
}

void PanelController::OpenPromocode() {
  UpdateAction();
  Click();
  Switch(_promocodePanel);
  ChangePanelEvent("PromoPanel");
}

void PanelController::OpenProfilePanel() {
  UpdateAction();
  Click();
  Switch(_profilePanel);
  ChangePanelEvent("ProfilePanel");
}

void PanelController::OpenGamePanel() {
  UpdateAction();
  Click();
  Switch(_gamePanel);
  ChangePanelEvent("GamePanel");
}

void PanelController::OpenAvatarPanel() {
  UpdateAction();
  Click();
  Switch(_avatarPanel);
  ChangePanelEvent("AvatarPanel");
}

void PanelController::OpenBattlePassPanel() {
  UpdateAction();
  Click();
  Switch(_battlePassPanel);
  ChangePanelEvent("BattlePassPanel");
}

void PanelController::OpenBattlePasswTasksPanel() {
  UpdateAction();
  Click();
  Switch(_battlePassTasksPanel);
  ChangePanelEvent("BattlePassPanel");
}

void PanelController::OpenCraftingPanel(int id) {
  UpdateAction();
  Click();
  // Hidden first, the screen empties; it is filled before it shows.
  HideCurrent();
  if (CraftingSystem* crafting = _craftingSystem.get()) crafting->GenerateObjectsForCrafting(id);
  Show(_craftingPanel);
  MakeCurrent(_craftingPanel);
  ChangePanelEvent("CraftingPanel");
}

void PanelController::OpenMarket() {
  Click();
  Switch(_marketPanel);
  ChangePanelEvent("MarketPanel");
}

void PanelController::OpenMarketItemFromMarket() {
  if (_marketController) _marketController->returnTypeMarketItem = ReturnTypeMarketItem::Market;
  Click();
  Switch(_marketItemPanel);
  ChangePanelEvent("MarketItemPanel");
}

void PanelController::OpenMarketItemFromInventory() {
  if (_marketController) {
    _marketController->returnTypeMarketItem = ReturnTypeMarketItem::Inventory;
  }
  Click();
  Switch(_marketItemPanel);
  ChangePanelEvent("MarketItemPanel");
}

void PanelController::OpenFilter() {
  Click();
  Switch(_filterPanel);
  ChangePanelEvent("FilterPanel");
}

// ---- Overlays -----------------------------------------------------------------------------------

void PanelController::OpenBuyPanel(const std::string& id, ItemType itemType) {
  UpdateAction();
  Click();
  Show(_buyPanel);
  if (ShopController* dialog = _shopController.get()) dialog->Init(id, itemType);
  ChangePanelEvent("BuyPanel");
}

void PanelController::OpenBuyCoinsPanel(const std::string& id, ItemType itemType) {
  UpdateAction();
  Click();
  Show(_buySilverPanel);
  if (ShopController* dialog = _shopSilverController.get()) dialog->Init(id, itemType);
  ChangePanelEvent("BuySilverPanel");
}

void PanelController::OpenNickNameModule(bool /*isCancelOff*/) {
  Show(_nicknamePanel);
  ChangePanelEvent("NicknamePanel");
}

void PanelController::OpenInspectWeapon(const Weapon& /*weapon*/, int /*storageId*/) {
  Show(_inspectPanel);
}

void PanelController::CloseInspectWeapon() {
  Hide(_inspectPanel);
}

void PanelController::OpenCustomWeapon(int /*storageId*/) {
  Show(_customizationPanel);
}

void PanelController::CloseCustomWeapon() {
  Hide(_customizationPanel);
}

// ---- Further operations -------------------------------------------------------------------------

void PanelController::SortInventoryPanel() {
  if (engine::Object* panel = _inventoryPanel.get()) {
    if (auto* handler = panel->GetComponent<Inventory::InventoryHandler>())
      handler->SortByKeyPresence();
  }
}

void PanelController::ReOpenPanel() {
  if (!_currentPanel) return;
  _currentPanel->SetActive(false);
  _currentPanel->SetActive(true);
}

void PanelController::Agree() {
  Click();
  if (engine::PrefsStore* prefs = engine::Ctx().prefs) prefs->setInt(AGREE, 1);
  if (onAgreeAccepted.HasSubscribers()) onAgreeAccepted.Raise();
  Hide(_agreePanel);
  if (engine::Services* services = engine::Ctx().services) services->analytics().LogEvent("agree");
}

void PanelController::OpenPrivacyPolicy() {
  Click();
  engine::Services* services = engine::Ctx().services;
  if (!services || _privacyPolicyUrl.empty()) return;
  services->system().OpenURL(_privacyPolicyUrl);
}
