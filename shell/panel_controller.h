// PanelController: the one hub through which the current full-screen panel changes. Every Open
// operation runs the battle-pass mission check and the click effect where it should, reports a
// screen view, and shows its panel or overlay. It also runs the first-run sequence: the shop with
// the agreement over it until the player accepts, then onAgreeAccepted and the first gift panel;
// and it answers the back key (Back, see shell/back_navigation.h).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/gift.h"
#include "catalogue/item_type.h"
#include "catalogue/weapon.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "shell/nickname_module.h"

class PanelController : public engine::Component {
 public:
  // What the controller asks of the panels above the shell: the screen assembly sets each hook to
  // the panel's own operation. A hook left empty does nothing, so a screen may lack a panel.
  struct Hooks {
    std::function<void()> checkMissions;  // the battle-pass mission check before a switch
    // The opening screen's next container and the entries it spends.
    std::function<void(SimulatorType, const std::string&, const std::vector<int>&)> setNextCase;
    std::function<void(const Weapon&)> showWin;         // the win panel, back to the inventory
    std::function<void(const Weapon&)> showInspection;  // the win panel, back to the market page
    std::function<void(const Gift&)> showWinGift;
    std::function<void(int)> fillCrafting;  // the crafting list for an entry's grade
    // Where the market item page's back button returns to.
    std::function<void(bool fromInventory)> setMarketItemReturn;
    std::function<void(const std::string&, ItemType)> initBuyDialog;        // cases, for gold
    std::function<void(const std::string&, ItemType)> initBuySilverDialog;  // boxes, for coins
    std::function<void()> sortInventory;  // re-sort the inventory list by the seen marks
    // The inspection view and the customisation screen; the overlay is shown first.
    std::function<void(const Weapon&, int storageId)> openInspectWeapon;
    std::function<void()> closeInspectWeapon;
    std::function<void(int storageId)> openCustomWeapon;
    std::function<void()> closeCustomWeapon;
    // True while the back key must do nothing (a spin runs or its prize is being presented).
    std::function<bool()> backBlocked;
  };

  // The preferences key of the agreement: present once the player has accepted it.
  static constexpr std::string_view AGREE = "Agreement";

  // Layout references, set by the builder of the screen.
  engine::Ref<engine::Object> _giftPanel;      // overlay: the daily-reward panel
  engine::Ref<engine::Object> _openCasePanel;  // opening screen
  engine::Ref<engine::Object> _winPanel;
  engine::Ref<engine::Object> _inventoryPanel;  // the home panel, shown at start
  engine::Ref<engine::Object> _settingsPanel;
  engine::Ref<engine::Object> _presentAdsPanel;
  engine::Ref<engine::Object> _shopPanel;
  engine::Ref<engine::Object> _promocodePanel;
  engine::Ref<engine::Object> _agreePanel;      // overlay
  engine::Ref<engine::Object> _buyPanel;        // overlay: purchase dialog for cases
  engine::Ref<engine::Object> _buySilverPanel;  // overlay: purchase dialog for boxes
  engine::Ref<engine::Object> _profilePanel;
  engine::Ref<engine::Object> _avatarPanel;
  engine::Ref<NicknameModule> _nicknameModule;  // the nickname dialog (an overlay)
  engine::Ref<engine::Object> _marketPanel;
  engine::Ref<engine::Object> _marketItemPanel;
  engine::Ref<engine::Object> _filterPanel;
  engine::Ref<engine::Object> _craftingPanel;
  engine::Ref<engine::Object> _battlePassPanel;
  engine::Ref<engine::Object> _battlePassTasksPanel;
  engine::Ref<engine::Object> _gamePanel;
  engine::Ref<engine::Object> _customizationPanel;  // overlay: the sticker customisation screen
  engine::Ref<engine::Object> _inspectPanel;        // overlay: the 3D inspection view
  engine::Ref<engine::Object> _recordsPanel;        // the history, luck and collection book

  Hooks hooks;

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
  void Update() override;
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
  void OpenRecordsPanel();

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

  // The back key: presses the way back from what is shown (see shell/back_navigation.h), unless
  // a spin runs or an advert shows. True when it pressed something.
  bool Back();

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
  // The common steps of an Open operation that makes `panel` current: the mission check and the
  // click effect (where the operation has them), the old panel hidden, `beforeShow` (fills the new
  // panel while it is still hidden), the new panel shown, `afterShow` (starts what needs the panel
  // shown: tweens and routines), the new panel made current, the screen view reported.
  struct OpenSteps {
    bool checkMissions = true;
    bool click = true;
    std::function<void()> beforeShow;
    std::function<void()> afterShow;
  };
  void OpenCurrent(const engine::Ref<engine::Object>& panel, std::string_view screenName,
                   OpenSteps steps);
  static void Click();

  engine::Event<>::Id _agreeSubscription = 0;
};
