// The screen assembly. Sibling order is drawing order: background, the full-screen panels, the top
// bar, then the overlays (the agreement last, above everything). After building, it points the
// panel controller's hooks at the panels' own operations.
#include "screen/screen_layout.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "battlepass/battle_pass_core.h"
#include "battlepass/missions_layout.h"
#include "battlepass/reward_track_layout.h"
#include "crafting/crafting_layout.h"
#include "crafting/crafting_system.h"
#include "customization/customization_layout.h"
#include "inventory/inventory_handler.h"
#include "inventory/inventory_layout.h"
#include "market/market_item_controller.h"
#include "market/market_layout.h"
#include "minigame/minigame_layout.h"
#include "music/music_layout.h"
#include "opening/case_open_controller.h"
#include "opening/opening_layout.h"
#include "opening/win_panel_controller.h"
#include "platform/core/context.h"
#include "platform/engine.h"
#include "platform/scene3d/material.h"
#include "platform/services/services.h"
#include "ranks/rank_layout.h"
#include "records/records_layout.h"
#include "rewards/daily_reward_layout.h"
#include "rewards/gift_timer.h"
#include "rewards/present_layout.h"
#include "rewards/promo_layout.h"
#include "shell/layout_kit.h"
#include "shell/left_panel_profile.h"
#include "shell/panel_controller.h"
#include "shell/pin_to_safe_area.h"
#include "shell/profile_layout.h"
#include "shell/shell_layout.h"
#include "shell/sound_contoller.h"
#include "shell/toast.h"
#include "shop/interstitial.h"
#include "shop/shop_controller.h"
#include "shop/shop_layout.h"

namespace screen {

namespace {

using engine::Object;
using LayoutKit::ButtonStyle;
using LayoutKit::TOP;
using LayoutKit::TOP_LEFT;
using LayoutKit::TOP_RIGHT;
using LayoutKit::Words;
using shell::Go;
using shell::PlainOverlay;
using shell::TabPanel;

// The panels' titles and the captions the assembly adds to them.
namespace Texts {
const Words INVENTORY{"Inventory", "Инвентарь", "Інвентар"};
const Words SHOP{"Shop", "Магазин", "Магазин"};
const Words PROFILE{"Profile", "Профиль", "Профіль"};
const Words AVATAR{"Avatar", "Аватар", "Аватар"};
const Words RECORDS{"Records", "Журнал", "Журнал"};
const Words PROMO_CODES{"Promo codes", "Промокоды", "Промокоди"};
const Words GAME{"Game", "Игра", "Гра"};
const Words PRESENT{"Present", "Подарок", "Подарунок"};
const Words MARKET{"Market", "Рынок", "Ринок"};
const Words ITEM{"Item", "Предмет", "Предмет"};
const Words FILTERS{"Filters", "Фильтры", "Фільтри"};
const Words CRAFTING{"Crafting", "Крафт", "Крафт"};
const Words BATTLE_PASS{"Battle pass", "Боевой пропуск", "Бойова перепустка"};
const Words MISSIONS{"Missions", "Задания", "Завдання"};
const Words PURCHASE{"Purchase", "Покупка", "Покупка"};
}  // namespace Texts

// The profile panel's column: the card, the avatar and promo-code buttons side by side, and the
// rank section below them, left room for its header, its count row and a whole track segment.
constexpr float PROFILE_GAP = 16.0f;
constexpr engine::Vec2 PROFILE_BUTTON{496, 128};

// The rank list the rank screen and the profile tabs' markers share, loaded as the screen is built.
std::shared_ptr<const RankDatabase> g_ranks;

// A waiting rank reward shows on the profile tab of every tab bar but the profile panel's own.
void RankMarker(Object* profileTab) {
  RankLayout::BuildRankNotification(profileTab, g_ranks);
}

// The first component of type T in `o`'s subtree, hidden ones included.
template <class T>
engine::Ref<T> Find(Object* o) {
  return engine::Ref<T>(o ? o->GetComponentInChildren<T>(true) : nullptr);
}

}  // namespace

// [SECTION] The screen ---------------------------------------------------------------------------

void BuildScreen(engine::Engine& /*engine*/) {
  BuildSoundContoller();
  g_ranks = RankLayout::LoadRankDatabase();

  Object* canvas = Object::CreateUI(kScreenRootName);
  canvas->rectTransform()->Stretch();
  auto* panels = canvas->AddComponent<PanelController>();
  // The advertising glue subscribes to the agreement before the controller's first frame.
  Interstitial* interstitial = ShopLayout::AddAdvertising(canvas);
  // After the panel controller, so that its first frame follows the controller's.
  PromoLayout::AddRemoteConfigController(canvas);
  ProfileLayout::AddPlayServices(canvas);
  AvatarController* avatars = ProfileLayout::AddAvatarController(canvas);
  std::string storeUrl;
  if (engine::Services* services = engine::Ctx().services) {
    panels->_privacyPolicyUrl = services->settings().privacyPolicyUrl;
    storeUrl = services->settings().storeUrl;
  }

  Object* background = LayoutKit::Fill("Background", canvas);
  LayoutKit::AddImage(background, "UI/Backgrounds/main");

  // ---- full-screen panels
  Object* inventory =
      TabPanel("InventoryPanel", canvas, Texts::INVENTORY, LeftButtonType::Inventory, RankMarker);
  InventoryLayout::BuildInventoryPanel(inventory);
  auto* giftTimer = inventory->AddComponent<GiftTimer>();

  Object* shop = LayoutKit::ScreenPanel("ShopPanel", canvas, Texts::SHOP, false);
  LayoutKit::BackButton(shop, Go(&PanelController::OpenInventoryPanel));
  ShopLayout::BuildShopPanel(shop);

  Object* openCase = OpeningLayout::BuildCaseOpenPanel(canvas);
  // The win panel and the inspection view show their models with one shared skin material.
  auto skinMaterial = std::make_shared<engine::Material>(engine::kLitShader);
  skinMaterial->name = "MainWeapon";
  Object* win = OpeningLayout::BuildWinPanel(canvas, skinMaterial);

  // The music player overlay is built with the overlays, above the panels; its settings button
  // opens it once it is there.
  auto musicPlayer = std::make_shared<engine::Ref<Object>>();
  Object* settings = shell::BuildSettingsPanel(canvas, RankMarker, [musicPlayer] {
    if (*musicPlayer) (*musicPlayer)->SetActive(true);
  });
  Object* profile =
      TabPanel("ProfilePanel", canvas, Texts::PROFILE, LeftButtonType::Profile, RankMarker);
  Object* profileContent = LayoutKit::PanelContent(profile);
  LayoutKit::Stack profileColumn(profileContent, 0, PROFILE_GAP);
  ProfileLayout::BuildProfileCard(profileColumn, avatars);
  // Three buttons in a row under the card: the avatar, the promo codes and the records.
  const float buttonsTop = profileColumn.Take(PROFILE_BUTTON.y);
  const engine::Vec2 third{(LayoutKit::CONTENT_WIDTH - 2 * PROFILE_GAP) / 3.0f, PROFILE_BUTTON.y};
  for (engine::Button* b :
       {LayoutKit::TextButton("Avatar", profileContent, TOP_LEFT, {0, -buttonsTop}, third,
                              ButtonStyle::Secondary, Texts::AVATAR,
                              Go(&PanelController::OpenAvatarPanel)),
        LayoutKit::TextButton("Promocode", profileContent, TOP, {0, -buttonsTop}, third,
                              ButtonStyle::Secondary, Texts::PROMO_CODES,
                              Go(&PanelController::OpenPromocode)),
        LayoutKit::TextButton("Records", profileContent, TOP_RIGHT, {0, -buttonsTop}, third,
                              ButtonStyle::Secondary, Texts::RECORDS,
                              Go(&PanelController::OpenRecordsPanel))}) {
    LayoutKit::OneLineCaption(b, 28.0f);
  }
  RankLayout::BuildRankPanel(profileColumn.Rest("Rank"), g_ranks);
  Object* game = TabPanel("GamePanel", canvas, Texts::GAME, LeftButtonType::Game, RankMarker);
  MinigameLayout::BuildGamePanel(game);
  Object* present =
      TabPanel("PresentADSPanel", canvas, Texts::PRESENT, LeftButtonType::PresentAds, RankMarker);
  PresentLayout::BuildPresentPanel(present);

  Object* promo = LayoutKit::ScreenPanel("PromoPanel", canvas, Texts::PROMO_CODES, false);
  LayoutKit::BackButton(promo, Go(&PanelController::OpenProfilePanel));
  PromoLayout::BuildPromoPanel(promo);
  Object* market = LayoutKit::ScreenPanel("MarketPanel", canvas, Texts::MARKET, false);
  LayoutKit::BackButton(market, Go(&PanelController::OpenInventoryPanel));
  LayoutKit::IconButton("Filter", market, TOP_RIGHT, {-28, -8}, 128, "UI/Icons/filter",
                        Go(&PanelController::OpenFilter));
  MarketLayout::BuildMarketPanel(market);
  Object* marketItem = LayoutKit::ScreenPanel("MarketItemPanel", canvas, Texts::ITEM, false);
  // The page's back goes where the page was opened from; its dialogs lie above the button.
  LayoutKit::BackButton(marketItem, [p = engine::Ref<Object>(marketItem)] {
    if (!p) return;
    if (auto* page = p->GetComponent<MarketItemController>()) page->Return();
  });
  MarketLayout::BuildMarketItemPanel(marketItem, avatars);
  Object* filter = LayoutKit::ScreenPanel("FilterPanel", canvas, Texts::FILTERS, false);
  LayoutKit::BackButton(filter, Go(&PanelController::OpenMarket));
  MarketLayout::BuildFilterPanel(filter);
  Object* crafting = LayoutKit::ScreenPanel("CraftingPanel", canvas, Texts::CRAFTING, false);
  CraftingLayout::BuildCraftingPanel(crafting);
  Object* battlePass = LayoutKit::ScreenPanel("BattlePassPanel", canvas, Texts::BATTLE_PASS, false);
  LayoutKit::BackButton(battlePass, Go(&PanelController::OpenInventoryPanel));
  LayoutKit::IconButton("Missions", battlePass, TOP_RIGHT, {-28, -8}, 128, "UI/Icons/missions",
                        Go(&PanelController::OpenBattlePasswTasksPanel));
  RewardTrackLayout::BuildBattlePassPanel(battlePass);
  Object* missions = LayoutKit::ScreenPanel("BattlePassTasksPanel", canvas, Texts::MISSIONS, false);
  LayoutKit::BackButton(missions, Go(&PanelController::OpenBattlePassPanel));
  MissionsLayout::BuildMissionsPanel(missions);
  Object* avatar = LayoutKit::ScreenPanel("AvatarPanel", canvas, Texts::AVATAR, false);
  LayoutKit::BackButton(avatar, Go(&PanelController::OpenProfilePanel));
  ProfileLayout::BuildAvatarPanel(avatar, avatars);
  Object* records = LayoutKit::ScreenPanel("RecordsPanel", canvas, Texts::RECORDS, false);
  LayoutKit::BackButton(records, Go(&PanelController::OpenProfilePanel));
  RecordsLayout::BuildRecordsPanel(records);

  for (Object* hidden : {shop, openCase, win, settings, profile, game, present, promo, market,
                         marketItem, filter, crafting, battlePass, missions, avatar, records}) {
    if (hidden) hidden->SetActive(false);
  }
  // Every full-screen panel keeps clear of the screen's cut-outs, and the top bar with them.
  for (Object* full :
       {inventory, shop, openCase, win, settings, profile, game, present, promo, market, marketItem,
        filter, crafting, battlePass, missions, avatar, records}) {
    if (full) full->AddComponent<PinToSafeArea>();
  }

  shell::BuildTopBar(canvas)->AddComponent<PinToSafeArea>()->keepSize = true;

  // ---- overlays
  Object* buy = PlainOverlay("BuyPanel", canvas, Texts::PURCHASE);
  Object* buySilver = PlainOverlay("BuySilverPanel", canvas, Texts::PURCHASE);
  engine::Ref<ShopController> buyDialog = ShopLayout::BuildBuyPanel(buy);
  engine::Ref<ShopController> buySilverDialog = ShopLayout::BuildBuySilverPanel(buySilver);
  NicknameModule* nickname = ProfileLayout::BuildNicknamePanel(canvas);
  // The customisation screen and, above it, the inspection view it opens.
  CustomizationLayout::Overlays customization =
      CustomizationLayout::BuildOverlays(canvas, skinMaterial);
  Object* customize = customization.customization;
  Object* inspect = customization.inspect;
  Object* gift = DailyRewarded::BuildDailyRewardPanel(canvas);
  // The rating prompt, which the interstitial logic asks for on every seventh opening.
  ProfileLayout::BuildRatePanel(canvas, storeUrl);
  // The music player overlay, opened from a settings row; below the agreement, which stays on top.
  *musicPlayer = MusicLayout::BuildMusicPlayer(canvas);
  // Confirmations show above every panel and dialog; only the agreement lies above them.
  shell::BuildToast(canvas);
  Object* agreement = shell::BuildAgreementPanel(canvas);

  giftTimer->_giftPanel = gift;

  panels->_giftPanel = gift;
  panels->_openCasePanel = openCase;
  panels->_winPanel = win;
  if (WinPanelController* winController = Find<WinPanelController>(win).get()) {
    winController->_inter = interstitial;
  }
  panels->_inventoryPanel = inventory;
  panels->_settingsPanel = settings;
  panels->_presentAdsPanel = present;
  panels->_shopPanel = shop;
  panels->_promocodePanel = promo;
  panels->_agreePanel = agreement;
  panels->_buyPanel = buy;
  panels->_buySilverPanel = buySilver;
  panels->_profilePanel = profile;
  panels->_avatarPanel = avatar;
  panels->_nicknameModule = nickname;
  panels->_marketPanel = market;
  panels->_marketItemPanel = marketItem;
  panels->_filterPanel = filter;
  panels->_craftingPanel = crafting;
  panels->_battlePassPanel = battlePass;
  panels->_battlePassTasksPanel = missions;
  panels->_gamePanel = game;
  panels->_customizationPanel = customize;
  panels->_inspectPanel = inspect;
  panels->_recordsPanel = records;
  SetPanelHooks(*panels, {.caseController = Find<CaseOpenController>(openCase),
                          .winController = Find<WinPanelController>(win),
                          .marketController = Find<MarketItemController>(marketItem),
                          .craftingSystem = Find<CraftingSystem>(crafting),
                          .inventoryHandler = Find<Inventory::InventoryHandler>(inventory),
                          .buyDialog = buyDialog,
                          .buySilverDialog = buySilverDialog,
                          .inspectWeapon = customization.inspectWeapon,
                          .customizationSystem = customization.customizationSystem});
}

void SetPanelHooks(PanelController& panels, const PanelTargets& targets) {
  PanelController::Hooks& h = panels.hooks;
  h.checkMissions = [] { BattlePassCore::CheckStarsDailyMissions(); };
  // No way back while a spin runs or its prize is highlighted before the win panel comes.
  h.backBlocked = [c = targets.caseController] {
    return c && (c->_isOpening || c->isHighlighting());
  };
  h.setNextCase = [c = targets.caseController](SimulatorType type, const std::string& id,
                                               const std::vector<int>& ids) {
    if (c) c->SetNextCase(type, id, ids);
  };
  h.showWin = [w = targets.winController](const Weapon& weapon) {
    if (w) w->Win(weapon, TypeBack::Inventory);
  };
  h.showInspection = [w = targets.winController](const Weapon& weapon) {
    if (w) w->Win(weapon, TypeBack::MarketItem);
  };
  h.showWinGift = [w = targets.winController](const Gift& gift) {
    if (w) w->Win(gift);
  };
  h.fillCrafting = [c = targets.craftingSystem](int storageId) {
    if (c) c->GenerateObjectsForCrafting(storageId);
  };
  h.setMarketItemReturn = [page = targets.marketController](bool fromInventory) {
    if (page) {
      page->returnTypeMarketItem =
          fromInventory ? ReturnTypeMarketItem::Inventory : ReturnTypeMarketItem::Market;
    }
  };
  h.initBuyDialog = [d = targets.buyDialog](const std::string& id, ItemType type) {
    if (d) d->Init(id, type);
  };
  h.initBuySilverDialog = [d = targets.buySilverDialog](const std::string& id, ItemType type) {
    if (d) d->Init(id, type);
  };
  h.sortInventory = [list = targets.inventoryHandler] {
    if (list) list->SortByKeyPresence();
  };
  h.openInspectWeapon = [v = targets.inspectWeapon](const Weapon& weapon, int storageId) {
    if (v) v->OpenPanel(weapon, storageId, -1);
  };
  h.closeInspectWeapon = [v = targets.inspectWeapon] {
    if (v) v->Close();
  };
  h.openCustomWeapon = [s = targets.customizationSystem](int storageId) {
    if (s) s->Init(storageId);
  };
}

}  // namespace screen
