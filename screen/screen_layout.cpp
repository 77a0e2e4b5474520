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
#include "shop/interstitial.h"
#include "shop/shop_controller.h"
#include "shop/shop_layout.h"

namespace screen {

namespace {

using engine::Object;
using LayoutKit::ButtonStyle;
using shell::Go;
using shell::PlainOverlay;
using shell::TabPanel;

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
  Object* inventory = TabPanel("InventoryPanel", canvas, {"Inventory", "Инвентарь", "Інвентар"},
                               LeftButtonType::Inventory, RankMarker);
  InventoryLayout::BuildInventoryPanel(inventory);
  auto* giftTimer = inventory->AddComponent<GiftTimer>();

  Object* shop = LayoutKit::ScreenPanel("ShopPanel", canvas, {"Shop", "Магазин", "Магазин"}, false);
  LayoutKit::BackButton(shop, Go(&PanelController::OpenInventoryPanel));
  ShopLayout::BuildShopPanel(shop);

  Object* openCase = OpeningLayout::BuildCaseOpenPanel(canvas);
  // The win panel and the inspection view show their models with one shared skin material.
  auto skinMaterial = std::make_shared<engine::Material>(engine::kLitShader);
  skinMaterial->name = "MainWeapon";
  Object* win = OpeningLayout::BuildWinPanel(canvas, skinMaterial);

  Object* settings = shell::BuildSettingsPanel(canvas, RankMarker);
  Object* profile = TabPanel("ProfilePanel", canvas, {"Profile", "Профиль", "Профіль"},
                             LeftButtonType::Profile, RankMarker);
  Object* profileContent = LayoutKit::PanelContent(profile);
  const float card = ProfileLayout::BuildProfileCard(profileContent, avatars);
  // Three buttons in a row under the card: the avatar, the promo codes and the records.
  const float third = (LayoutKit::CONTENT_WIDTH - 2 * 16.0f) / 3.0f;
  for (engine::Button* b :
       {LayoutKit::TextButton("Avatar", profileContent, {0, 1}, {0, -card - 24}, {third, 136},
                              ButtonStyle::Secondary, {"Avatar", "Аватар", "Аватар"},
                              Go(&PanelController::OpenAvatarPanel)),
        LayoutKit::TextButton("Promocode", profileContent, {0.5f, 1}, {0, -card - 24}, {third, 136},
                              ButtonStyle::Secondary, {"Promo codes", "Промокоды", "Промокоди"},
                              Go(&PanelController::OpenPromocode)),
        LayoutKit::TextButton("Records", profileContent, {1, 1}, {0, -card - 24}, {third, 136},
                              ButtonStyle::Secondary, {"Records", "Журнал", "Журнал"},
                              Go(&PanelController::OpenRecordsPanel))}) {
    // A third of the row holds "Промокоды" on one line at this size.
    if (auto* label = b->gameObject().GetComponentInChildren<engine::Text>()) {
      label->fontSize = 38.0f;
    }
  }
  RankLayout::BuildRankPanel(LayoutKit::Fill("Rank", profileContent, 0, 0, card + 184, 0), g_ranks);
  Object* game =
      TabPanel("GamePanel", canvas, {"Game", "Игра", "Гра"}, LeftButtonType::Game, RankMarker);
  MinigameLayout::BuildGamePanel(game);
  Object* present = TabPanel("PresentADSPanel", canvas, {"Present", "Подарок", "Подарунок"},
                             LeftButtonType::PresentAds, RankMarker);
  PresentLayout::BuildPresentPanel(present);

  Object* promo = LayoutKit::ScreenPanel("PromoPanel", canvas,
                                         {"Promo codes", "Промокоды", "Промокоди"}, false);
  LayoutKit::BackButton(promo, Go(&PanelController::OpenProfilePanel));
  PromoLayout::BuildPromoPanel(promo);
  Object* market =
      LayoutKit::ScreenPanel("MarketPanel", canvas, {"Market", "Рынок", "Ринок"}, false);
  LayoutKit::BackButton(market, Go(&PanelController::OpenInventoryPanel));
  LayoutKit::IconButton("Filter", market, {1, 1}, {-28, -8}, 128, "UI/Icons/filter",
                        Go(&PanelController::OpenFilter));
  MarketLayout::BuildMarketPanel(market);
  Object* marketItem =
      LayoutKit::ScreenPanel("MarketItemPanel", canvas, {"Item", "Предмет", "Предмет"}, false);
  // The page's back goes where the page was opened from; its dialogs lie above the button.
  LayoutKit::BackButton(marketItem, [p = engine::Ref<Object>(marketItem)] {
    if (!p) return;
    if (auto* page = p->GetComponent<MarketItemController>()) page->Return();
  });
  MarketLayout::BuildMarketItemPanel(marketItem, avatars);
  Object* filter =
      LayoutKit::ScreenPanel("FilterPanel", canvas, {"Filters", "Фильтры", "Фільтри"}, false);
  LayoutKit::BackButton(filter, Go(&PanelController::OpenMarket));
  MarketLayout::BuildFilterPanel(filter);
  Object* crafting =
      LayoutKit::ScreenPanel("CraftingPanel", canvas, {"Crafting", "Крафт", "Крафт"}, false);
  CraftingLayout::BuildCraftingPanel(crafting);
  Object* battlePass = LayoutKit::ScreenPanel(
      "BattlePassPanel", canvas, {"Battle pass", "Боевой пропуск", "Бойова перепустка"}, false);
  LayoutKit::BackButton(battlePass, Go(&PanelController::OpenInventoryPanel));
  LayoutKit::IconButton("Missions", battlePass, {1, 1}, {-28, -8}, 128, "UI/Icons/missions",
                        Go(&PanelController::OpenBattlePasswTasksPanel));
  RewardTrackLayout::BuildBattlePassPanel(battlePass);
  Object* missions = LayoutKit::ScreenPanel("BattlePassTasksPanel", canvas,
                                            {"Missions", "Задания", "Завдання"}, false);
  LayoutKit::BackButton(missions, Go(&PanelController::OpenBattlePassPanel));
  MissionsLayout::BuildMissionsPanel(missions);
  Object* avatar =
      LayoutKit::ScreenPanel("AvatarPanel", canvas, {"Avatar", "Аватар", "Аватар"}, false);
  LayoutKit::BackButton(avatar, Go(&PanelController::OpenProfilePanel));
  ProfileLayout::BuildAvatarPanel(avatar, avatars);
  Object* records =
      LayoutKit::ScreenPanel("RecordsPanel", canvas, {"Records", "Журнал", "Журнал"}, false);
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
  Object* buy = PlainOverlay("BuyPanel", canvas, {"Purchase", "Покупка", "Покупка"});
  Object* buySilver = PlainOverlay("BuySilverPanel", canvas, {"Purchase", "Покупка", "Покупка"});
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
  Object* musicPlayer = MusicLayout::BuildMusicPlayer(canvas);
  LayoutKit::TextButton("MusicPlayer", LayoutKit::PanelContent(settings), {0.5f, 1},
                        {0, -24.0f - 4 * 196.0f}, {900, 136}, ButtonStyle::Secondary,
                        {"Music player", "Музыкальный плеер", "Музичний плеєр"},
                        [m = engine::Ref<Object>(musicPlayer)] {
                          LayoutKit::ClickSound();
                          if (m) m->SetActive(true);
                        });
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
