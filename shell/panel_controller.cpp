// The panel hub: the Open operations, the first-run sequence and the screen-view reports.
#include "shell/panel_controller.h"

#include "platform/core/context.h"
#include "platform/core/scene.h"
#include "platform/core/static_state.h"
#include "platform/prefs/prefs_store.h"
#include "platform/services/ad_network.h"
#include "platform/services/analytics.h"
#include "platform/services/services.h"
#include "platform/services/system_services.h"
#include "platform/ui/button.h"
#include "platform/ui/input.h"
#include "platform/ui/ui_system.h"
#include "shell/back_navigation.h"
#include "shell/sound_contoller.h"
#include "state/pref_keys.h"

engine::Ref<PanelController> PanelController::instance;
engine::Event<> PanelController::onAgreeAccepted;

namespace {
// Both statics outlive a scene, so a controller still published or a handler still attached is
// reported here.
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

// Runs a hook the screen assembly may have left empty.
template <class Hook, class... Args>
void Call(const Hook& hook, Args&&... args) {
  // Calling an empty std::function throws, so the test is what lets a screen leave hooks unset.
  if (hook) hook(std::forward<Args>(args)...);
}

}  // namespace

void PanelController::Reset() {
  instance.reset();
  onAgreeAccepted.Clear();
}

// ---- Handlers -----------------------------------------------------------------------------------

void PanelController::OnEnable() {
  // Subscribed on enable so that the event raised in Start also reaches this controller's own
  // OnAgreeAccepted.
  _agreeSubscription = onAgreeAccepted.Subscribe([this] { OnAgreeAccepted(); }, this);
}

void PanelController::OnDisable() {
  onAgreeAccepted.Unsubscribe(_agreeSubscription);
  _agreeSubscription = 0;
}

void PanelController::Start() {
  // Set before the steps below, so that code they reach can already find the controller.
  instance = this;
  // Only recorded, not shown here. On a first run OpenShop hides it as the current panel and puts
  // the shop in its place.
  _currentPanel = _inventoryPanel;

  engine::PrefsStore* prefs = engine::Ctx().prefs;
  // The key's presence decides, not its value, and a missing store counts as not accepted. The
  // agreement is shown over the shop without becoming current, so the shop stays in place once it
  // is hidden.
  if (!prefs || !prefs->has(AGREE)) {
    OpenShop();
    Show(_agreePanel);
    ChangePanelEvent("AgreementPanel");
    return;
  }
  if (onAgreeAccepted.HasSubscribers()) onAgreeAccepted.Raise();
}

void PanelController::Update() {
  const engine::Input* input = engine::Ctx().input;
  if (input && input->KeyPressed(BackNavigation::KEY)) Back();
}

bool PanelController::Back() {
  // The refusals come before the search for a button, so a press during a spin or an advert cannot
  // act on the screen underneath.
  if (hooks.backBlocked && hooks.backBlocked()) return false;
  if (engine::Services* services = engine::Ctx().services) {
    engine::AdNetwork& ads = services->ads();
    if (ads.Interstitial().IsShowing() || ads.Rewarded().IsShowing()) return false;
  }
  const engine::UISystem* ui = engine::UISystem::For(gameObject().scene());
  if (!ui) return false;
  engine::Button* target = BackNavigation::Target(*ui);
  if (!target) return false;
  // Pressing the button itself runs the listeners a tap would, so the back key needs no closing
  // logic of its own.
  target->Press();
  return true;
}

void PanelController::OnDestroy() {
  // Clears the reference only if it still points here; a controller that has since published
  // itself stays reachable.
  if (instance.get() == this) instance.reset();
}

void PanelController::OnAgreeAccepted() {
  engine::PrefsStore* prefs = engine::Ctx().prefs;
  // The nickname key doubles as the mark that the gift panel was shown. On the first acceptance it
  // is missing, so the panel opens and "" is stored; on the next start has() is true and the
  // method returns. NickName() still reads as empty, so the nickname label keeps its hint.
  if (!prefs || prefs->has(PrefKeys::NICKNAME)) return;
  Show(_giftPanel);
  prefs->setString(PrefKeys::NICKNAME, "");
}

// ---- Shared steps -------------------------------------------------------------------------------

void PanelController::UpdateAction() {
  Call(hooks.checkMissions);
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
  // _currentPanel still names the hidden panel until MakeCurrent replaces it.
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

// The old panel is hidden before the new one is shown, so reopening the current panel turns it off
// and on again instead of leaving it hidden. Both callbacks run before MakeCurrent, so a hook that
// reads _currentPanel there still sees the old panel. With an unset `panel` the old one is hidden
// all the same, nothing replaces it, and the screen view is still reported.
void PanelController::OpenCurrent(const engine::Ref<engine::Object>& panel,
                                  std::string_view screenName, OpenSteps steps) {
  if (steps.checkMissions) UpdateAction();
  if (steps.click) Click();
  HideCurrent();
  Call(steps.beforeShow);
  Show(panel);
  Call(steps.afterShow);
  MakeCurrent(panel);
  ChangePanelEvent(screenName);
}

// ---- Panels that become current ----------------------------------------------------------------

void PanelController::OpenCasePanel(SimulatorType simulatorType, const std::string& id,
                                    const std::vector<int>& storageIds) {
  // Capturing by reference works because OpenCurrent runs the callback before it returns; the
  // callback must not be kept for later.
  OpenCurrent(_openCasePanel, "OpenCasePanel",
              {.beforeShow = [&] { Call(hooks.setNextCase, simulatorType, id, storageIds); }});
}

void PanelController::OpenWinPanel(const Weapon& weapon) {
  // The win panel serves three operations, and the hook called once it is shown decides its
  // content. None of the three plays the click effect.
  OpenCurrent(_winPanel, "WinPanel",
              {.click = false, .afterShow = [&] { Call(hooks.showWin, weapon); }});
}

void PanelController::OpenInspectPanel(const Weapon& weapon) {
  OpenCurrent(_winPanel, "WinPanel",
              {.click = false, .afterShow = [&] { Call(hooks.showInspection, weapon); }});
}

void PanelController::OpenWinGiftPanel(const Gift& gift) {
  // Uses the win panel's object but reports its own screen name, so gifts can be told apart from
  // weapon wins in the analytics.
  OpenCurrent(_winPanel, "GiftPanel",
              {.click = false, .afterShow = [&] { Call(hooks.showWinGift, gift); }});
}

void PanelController::OpenInventoryPanel() {
  // Empty steps mean the defaults: mission check and click effect on, no callbacks.
  OpenCurrent(_inventoryPanel, "InventoryPanel", {});
}

void PanelController::OpenSettingsPanel() {
  OpenCurrent(_settingsPanel, "Settings", {});
}

void PanelController::OpenPresentADSPanel() {
  OpenCurrent(_presentAdsPanel, "PresentADS", {});
}

void PanelController::OpenShop() {
  OpenCurrent(_shopPanel, "ShopPanel", {});
}

void PanelController::OpenPromocode() {
  OpenCurrent(_promocodePanel, "PromoPanel", {});
}

void PanelController::OpenProfilePanel() {
  OpenCurrent(_profilePanel, "ProfilePanel", {});
}

void PanelController::OpenGamePanel() {
  OpenCurrent(_gamePanel, "GamePanel", {});
}

void PanelController::OpenAvatarPanel() {
  OpenCurrent(_avatarPanel, "AvatarPanel", {});
}

void PanelController::OpenBattlePassPanel() {
  OpenCurrent(_battlePassPanel, "BattlePassPanel", {});
}

void PanelController::OpenBattlePasswTasksPanel() {
  // Reported under the same name as the battle-pass panel, so screen views count the two together.
  OpenCurrent(_battlePassTasksPanel, "BattlePassPanel", {});
}

void PanelController::OpenCraftingPanel(int id) {
  // Hidden first, the screen empties; it is filled before it shows.
  OpenCurrent(_craftingPanel, "CraftingPanel",
              {.beforeShow = [&] { Call(hooks.fillCrafting, id); }});
}

// The market's own screens run no mission check.
void PanelController::OpenMarket() {
  OpenCurrent(_marketPanel, "MarketPanel", {.checkMissions = false});
}

void PanelController::OpenMarketItemFromMarket() {
  // Set before the page opens, so its way back is already chosen when it shows; false leads to the
  // market, true to the inventory.
  Call(hooks.setMarketItemReturn, false);
  OpenCurrent(_marketItemPanel, "MarketItemPanel", {.checkMissions = false});
}

void PanelController::OpenMarketItemFromInventory() {
  Call(hooks.setMarketItemReturn, true);
  OpenCurrent(_marketItemPanel, "MarketItemPanel", {.checkMissions = false});
}

void PanelController::OpenFilter() {
  OpenCurrent(_filterPanel, "FilterPanel", {.checkMissions = false});
}

void PanelController::OpenRecordsPanel() {
  OpenCurrent(_recordsPanel, "RecordsPanel", {});
}

// ---- Overlays -----------------------------------------------------------------------------------

void PanelController::OpenBuyPanel(const std::string& id, ItemType itemType) {
  // Does not go through OpenCurrent, which would hide the panel below. _currentPanel stays as it
  // was, and the dialog is filled after it is shown.
  UpdateAction();
  Click();
  Show(_buyPanel);
  Call(hooks.initBuyDialog, id, itemType);
  ChangePanelEvent("BuyPanel");
}

void PanelController::OpenBuyCoinsPanel(const std::string& id, ItemType itemType) {
  UpdateAction();
  Click();
  Show(_buySilverPanel);
  Call(hooks.initBuySilverDialog, id, itemType);
  ChangePanelEvent("BuySilverPanel");
}

void PanelController::OpenNickNameModule(bool isCancelOff) {
  if (NicknameModule* module = _nicknameModule.get()) {
    if (isCancelOff) {
      module->OpenModuleWithoutCancel();
    } else {
      module->OpenModule();
    }
  }
  // Reported even when no dialog is set.
  ChangePanelEvent("NicknamePanel");
}

void PanelController::OpenInspectWeapon(const Weapon& weapon, int storageId) {
  // The inspection and customisation overlays run no mission check or click effect here and report
  // no screen view.
  Show(_inspectPanel);
  Call(hooks.openInspectWeapon, weapon, storageId);
}

void PanelController::CloseInspectWeapon() {
  // Closing mirrors opening: the hook runs while the overlay is still shown, and only then is it
  // hidden.
  Call(hooks.closeInspectWeapon);
  Hide(_inspectPanel);
}

void PanelController::OpenCustomWeapon(int storageId) {
  Show(_customizationPanel);
  Call(hooks.openCustomWeapon, storageId);
}

void PanelController::CloseCustomWeapon() {
  // Same order as CloseInspectWeapon, the hook before the hiding.
  Call(hooks.closeCustomWeapon);
  Hide(_customizationPanel);
}

// ---- Further operations -------------------------------------------------------------------------

void PanelController::SortInventoryPanel() {
  Call(hooks.sortInventory);
}

void PanelController::ReOpenPanel() {
  // Toggles the object directly, so a rebuild adds no mission check, click effect or screen view.
  if (!_currentPanel) return;
  _currentPanel->SetActive(false);
  _currentPanel->SetActive(true);
}

void PanelController::Agree() {
  Click();
  // Stored before the event is raised, so subscribers already find the key, and the next Start
  // skips the agreement.
  if (engine::PrefsStore* prefs = engine::Ctx().prefs) prefs->setInt(AGREE, 1);
  // On a first acceptance OnAgreeAccepted shows the gift panel during this call; hiding the
  // agreement afterwards leaves the gift over the shop.
  if (onAgreeAccepted.HasSubscribers()) onAgreeAccepted.Raise();
  Hide(_agreePanel);
  if (engine::Services* services = engine::Ctx().services) services->analytics().LogEvent("agree");
}

void PanelController::OpenPrivacyPolicy() {
  Click();
  engine::Services* services = engine::Ctx().services;
  // With no address configured the link only plays the click effect.
  if (!services || _privacyPolicyUrl.empty()) return;
  services->system().OpenURL(_privacyPolicyUrl);
}
