// PanelController: the one hub through which the current full-screen panel changes. Every Open
// operation runs the battle-pass mission check and the click effect where it should, reports a
// screen view, and shows its panel or overlay. It also runs the first-run sequence: the shop with
// the agreement over it until the player accepts, then onAgreeAccepted and the first gift panel.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "catalogue/gift.h"
#include "catalogue/item_type.h"
#include "catalogue/weapon.h"
#include "platform/core/event.h"
#include "platform/core/object.h"

class CaseOpenController;
class CraftingSystem;
class MarketItemController;
class ShopController;
class WinPanelController;

class PanelController : public engine::Component {
 public:
  // The preferences key of the agreement: present once the player has accepted it.
  static constexpr std::string_view AGREE = "Agreement";

  // Layout references, set by the builder of the screen.
  engine::Ref<engine::Object> _giftPanel;      // overlay: the daily-reward panel
  engine::Ref<engine::Object> _openCasePanel;  // opening screen
  engine::Ref<CaseOpenController> _caseController;
  engine::Ref<engine::Object> _winPanel;
  engine::Ref<WinPanelController> _winController;
  engine::Ref<engine::Object> _inventoryPanel;  // the home panel, shown at start
  engine::Ref<engine::Object> _settingsPanel;
  engine::Ref<engine::Object> _presentAdsPanel;
  engine::Ref<engine::Object> _shopPanel;
  engine::Ref<engine::Object> _promocodePanel;
  engine::Ref<engine::Object> _agreePanel;            // overlay
  engine::Ref<engine::Object> _buyPanel;              // overlay: purchase dialog for cases
  engine::Ref<engine::Object> _buySilverPanel;        // overlay: purchase dialog for boxes
  engine::Ref<ShopController> _shopController;        // the cases' dialog (gold)
  engine::Ref<ShopController> _shopSilverController;  // the boxes' dialog (coins)
  engine::Ref<engine::Object> _profilePanel;
  engine::Ref<engine::Object> _avatarPanel;
  engine::Ref<engine::Object> _nicknamePanel;  // overlay: the nickname dialog
  engine::Ref<engine::Object> _marketPanel;
  engine::Ref<engine::Object> _marketItemPanel;
  engine::Ref<MarketItemController> _marketController;  // the market item page's controller
  engine::Ref<engine::Object> _filterPanel;
  engine::Ref<engine::Object> _craftingPanel;
  engine::Ref<CraftingSystem> _craftingSystem;  // the crafting screen's controller
  engine::Ref<engine::Object> _battlePassPanel;
  engine::Ref<engine::Object> _battlePassTasksPanel;
  engine::Ref<engine::Object> _gamePanel;
  engine::Ref<engine::Object> _customizationPanel;  // overlay: the sticker customisation screen
  engine::Ref<engine::Object> _inspectPanel;        // overlay: the 3D inspection view

  // The privacy-policy document, a build setting ("privacyPolicyUrl" of settings.json).
  std::string _privacyPolicyUrl;

  // The panel now shown as the current one.
  engine::Ref<engine::Object> _currentPanel;

  // The one controller, published on its first frame; empty before it.
  static engine::Ref<PanelController> instance;
  // Raised when the agreement is accepted, and on every later start's first frame.
  static engine::Event<> onAgreeAccepted;

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void OnDestroy() override;

  // Panels that become current.
  void OpenCasePanel(SimulatorType simulatorType, const std::string& id,
                     const std::vector<int>& storageIds);
  void OpenWinPanel(const Weapon& weapon);
  void OpenInspectPanel(const Weapon& weapon);
  void OpenWinGiftPanel(const Gift& gift);
  void OpenInventoryPanel();
  void OpenSettingsPanel();
  void OpenPresentADSPanel();
  void OpenShop();
  void OpenPromocode();
  void OpenProfilePanel();
  void OpenGamePanel();
  void OpenAvatarPanel();
  void OpenBattlePassPanel();
  void OpenBattlePasswTasksPanel();
  void OpenCraftingPanel(int id);
  void OpenMarket();
  void OpenMarketItemFromMarket();
  void OpenMarketItemFromInventory();
  void OpenFilter();

  // Overlays above the current panel; the current panel stays.
  void OpenBuyPanel(const std::string& id, ItemType itemType);
  void OpenBuyCoinsPanel(const std::string& id, ItemType itemType);
  void OpenNickNameModule(bool isCancelOff);
  void OpenInspectWeapon(const Weapon& weapon, int storageId);
  void CloseInspectWeapon();
  void OpenCustomWeapon(int storageId);
  void CloseCustomWeapon();

  // Hides the current panel and shows it again so that it rebuilds its content.
  void ReOpenPanel();
  // Re-sorts the inventory list by the seen marks (after a sticker was applied).
  void SortInventoryPanel();

  // The agreement panel's accept button and privacy-policy link.
  void Agree();
  void OpenPrivacyPolicy();

  // The battle-pass mission check run before a panel switch.
  void UpdateAction();
  // Reports a screen view with both the screen class and the screen name set to `panelName`.
  static void ChangePanelEvent(std::string_view panelName);

  // Back to the state before any controller existed (no instance, nobody subscribed); tests
  // start from here.
  static void Reset();

  TC_COMPONENT(PanelController)

 private:
  void OnAgreeAccepted();
  // Hides the current panel, shows `panel` and makes it current.
  void Switch(const engine::Ref<engine::Object>& panel);
  void HideCurrent();
  void MakeCurrent(const engine::Ref<engine::Object>& panel);
  static void Click();

  engine::Event<>::Id _agreeSubscription = 0;
};
