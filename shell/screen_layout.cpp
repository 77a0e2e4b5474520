// The screen layout. Sibling order is drawing order: background, the full-screen panels, the top
// bar, then the overlays (the agreement last, above everything).
//
// [SECTION] Navigation helpers   [SECTION] Top bar and tab bar   [SECTION] Panels
// [SECTION] Overlays             [SECTION] The screen
#include "shell/screen_layout.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "app/startup.h"
#include "battlepass/missions_layout.h"
#include "battlepass/reward_track_layout.h"
#include "crafting/crafting_layout.h"
#include "crafting/crafting_system.h"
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
#include "platform/services/services.h"
#include "ranks/rank_layout.h"
#include "rewards/daily_reward_layout.h"
#include "rewards/gift_timer.h"
#include "rewards/present_layout.h"
#include "rewards/promo_layout.h"
#include "shell/language_contoller.h"
#include "shell/layout_kit.h"
#include "shell/left_panel_profile.h"
#include "shell/localization_button.h"
#include "shell/localization_text.h"
#include "shell/money_text.h"
#include "shell/panel_controller.h"
#include "shell/settings.h"
#include "shell/sound_button.h"
#include "shell/sound_contoller.h"
#include "shop/interstitial.h"
#include "shop/shop_controller.h"
#include "shop/shop_layout.h"

namespace shell {

namespace {

using engine::Object;
using engine::TextAnchor;
using engine::Vec2;
using LayoutKit::ButtonStyle;
using LayoutKit::Words;

// The rank list the rank screen and the profile tabs' markers share, loaded as the screen is built.
std::shared_ptr<const RankDatabase> g_ranks;

// [SECTION] Navigation helpers -------------------------------------------------------------------

// A listener that runs an operation of the panel controller once it exists (its first frame).
std::function<void()> Go(void (PanelController::*open)()) {
  // The controller is looked up at each press, not when the listener is made. Buttons can thus be
  // wired while the screen is still being built, and a press with no controller does nothing.
  return [open] {
    if (PanelController* panels = PanelController::instance.get()) (panels->*open)();
  };
}

// A listener that hides an overlay with the click effect.
std::function<void()> HideWithClick(Object* overlay) {
  // The Ref is checked at the press, so a listener that outlives its overlay only plays the click.
  return [o = engine::Ref<Object>(overlay)] {
    LayoutKit::ClickSound();
    if (o) o->SetActive(false);
  };
}

// [SECTION] Top bar and tab bar ------------------------------------------------------------------

Object* MoneyChip(const char* name, Object* bar, float x, const char* icon,
                  MoneyText::MoneyType type) {
  // Chips are 300 wide. BuildTopBar places them at 24 and 340, a step of 316, which leaves 16
  // between them.
  Object* chip = LayoutKit::Place(name, bar, {0, 0.5f}, {x, 0}, {300, 104});
  // The chip only displays an amount, so its background lets taps through.
  LayoutKit::AddSliced(chip, "UI/Panels/chip", 46.0f, engine::Color::White(), 1.0f)->raycastTarget =
      false;
  Object* picture = LayoutKit::Place("Icon", chip, {0, 0.5f}, {12, 0}, {80, 80});
  LayoutKit::AddDecoration(picture, icon)->preserveAspect = true;
  // The icon ends at 12 + 80 = 92, and the left inset of 100 starts the amount 8 units after it.
  Object* value = LayoutKit::Fill("Value", chip, 100, 20, 6, 6);
  // The zero amount is only the starting text; MoneyText is given this label and the currency it
  // stands for.
  engine::Text* label = LayoutKit::AddText(value, "0.00", LayoutKit::BODY_SIZE,
                                           TextAnchor::MiddleLeft, LayoutKit::TEXT, true);
  auto* money = value->AddComponent<MoneyText>();
  money->_moneyType = type;
  money->_moneyText = label;
  return chip;
}

// Builds a separate bar for each tab panel; `own` is the tab that panel belongs to. For each tab
// the bar's LeftPanelProfile receives the button, its grey glyph and its type, which together with
// `own` let it tell its own tab from the others.
Object* TabBar(Object* panel, LeftButtonType own) {
  struct Tab {
    const char* name;
    LeftButtonType type;
    const char* glyph;
    Words caption;
  };
  // The table's order is the order from left to right. The width below and the loop both count on
  // five entries, so adding a tab means changing all three.
  static const Tab kTabs[] = {
      {"Profile", LeftButtonType::Profile, "UI/Tabs/profile", {"Profile", "Профиль", "Профіль"}},
      {"Inventory",
       LeftButtonType::Inventory,
       "UI/Tabs/inventory",
       {"Inventory", "Инвентарь", "Інвентар"}},
      {"PresentAds",
       LeftButtonType::PresentAds,
       "UI/Tabs/present",
       {"Present", "Подарок", "Подарунок"}},
      {"Settings",
       LeftButtonType::Settings,
       "UI/Tabs/settings",
       {"Settings", "Настройки", "Налаштування"}},
      {"Game", LeftButtonType::Game, "UI/Tabs/game", {"Game", "Игра", "Гра"}},
  };
  Object* bar = LayoutKit::Place("TabBar", panel, {0.5f, 0}, {0, 0},
                                 {LayoutKit::CANVAS_WIDTH, LayoutKit::TAB_BAR_HEIGHT});
  LayoutKit::AddImage(bar, "UI/Panels/tabbar");
  auto* profile = bar->AddComponent<LeftPanelProfile>();
  profile->leftButtonType = own;

  const float width = LayoutKit::CANVAS_WIDTH / 5.0f;
  for (int i = 0; i < 5; ++i) {
    const Tab& t = kTabs[i];
    // Each tab takes a fifth of the canvas: the third, at i = 2, starts at two fifths of the
    // width. With no gaps between them, the whole bar answers taps.
    Object* tab = LayoutKit::Place(std::string("Tab") + t.name, bar, {0, 0}, {i * width, 0},
                                   {width, LayoutKit::TAB_BAR_HEIGHT});
    engine::Button* button = LayoutKit::MakeButton(tab, ButtonStyle::Plain);
    // The accent glyph shows through on the bar's own tab, whose grey glyph is not drawn.
    Object* active = LayoutKit::Place("ActiveIcon", tab, {0.5f, 1}, {0, -22}, {96, 96});
    LayoutKit::AddDecoration(active, t.glyph, LayoutKit::ACCENT)->preserveAspect = true;
    // Same place and size as the accent glyph, and added after it, so the grey one covers it
    // exactly while it is drawn.
    Object* icon = LayoutKit::Place("Icon", tab, {0.5f, 1}, {0, -22}, {96, 96});
    engine::Image* glyph = LayoutKit::AddDecoration(icon, t.glyph, LayoutKit::GLYPH);
    glyph->preserveAspect = true;
    // Press feedback goes to the grey glyph, the same image that is passed to LeftPanelProfile
    // below.
    button->targetGraphic = glyph;
    Object* caption = LayoutKit::Place("Caption", tab, {0.5f, 0}, {0, 22}, {width - 12, 52});
    // The caption starts in English, and Localize is given all three texts for it.
    LayoutKit::Localize(LayoutKit::AddText(caption, t.caption.en, LayoutKit::CAPTION_SIZE,
                                           TextAnchor::MiddleCenter, LayoutKit::TEXT_MUTED),
                        t.caption);
    profile->leftButtonPanels.push_back({button, glyph, t.type});
    // A waiting rank reward shows on the profile tab of every bar but the profile panel's own.
    if (t.type == LeftButtonType::Profile && own != LeftButtonType::Profile) {
      // Uses the shared rank list, so BuildScreen has to load it before it builds the first tab
      // panel.
      RankLayout::BuildRankNotification(tab, g_ranks);
    }
  }
  return bar;
}

// [SECTION] Panels -------------------------------------------------------------------------------

// A panel of the tab bar.
Object* TabPanel(const char* name, Object* canvas, const Words& title, LeftButtonType type) {
  // The panel and its bar are made together, so a tab panel cannot lack its bar. The content is
  // added by the caller, and hiding the panel hides the bar with it.
  Object* panel = LayoutKit::ScreenPanel(name, canvas, title, true);
  TabBar(panel, type);
  return panel;
}

// A row card of the settings panel with its caption on the left.
Object* SettingsRow(const char* name, Object* content, int index, const Words& caption) {
  Object* row =
      LayoutKit::Place(name, content, {0.5f, 1}, {0, -24.0f - index * 196.0f}, {1016, 172});
  LayoutKit::AddCard(row);
  // The right inset of 420 keeps the caption to the left part of the row, away from the control on
  // the right.
  Object* label = LayoutKit::Fill("Caption", row, 48, 420, 0, 0);
  LayoutKit::Localize(LayoutKit::AddText(label, caption.en, LayoutKit::BODY_SIZE,
                                         TextAnchor::MiddleLeft, LayoutKit::TEXT, true),
                      caption);
  return row;
}

// Puts a round switch at the right end of a settings row. The disc is only decoration; the button
// is the glyph inside it, inset by 26, so the part that answers taps is 84 of the disc's 136
// units.
void SoundToggle(Object* row, SoundType type, const char* on, const char* off) {
  Object* disc = LayoutKit::Place("Toggle", row, {1, 0.5f}, {-40, 0}, {136, 136});
  LayoutKit::AddDecoration(disc, "UI/Buttons/round")->preserveAspect = true;
  Object* o = LayoutKit::Fill("Button", disc, 26, 26, 26, 26);
  // The glyph starts with the "on" picture. SoundButton is given both pictures and the sound type,
  // so it can match the glyph to the setting.
  engine::Image* glyph = LayoutKit::AddImage(o, on, LayoutKit::TEXT);
  glyph->preserveAspect = true;
  auto* button = o->AddComponent<engine::Button>();
  button->targetGraphic = glyph;
  auto* toggle = o->AddComponent<SoundButton>();
  toggle->_soundType = type;
  toggle->_button = button;
  toggle->_activeSprite = engine::PictureRef{on};
  toggle->_unActiveSprite = engine::PictureRef{off};
}

Object* LanguageChooser(Object* panel) {
  Object* chooser =
      LayoutKit::Overlay("LanguageChooser", panel, {"Language", "Язык", "Мова"}, {820, 760});
  Object* dialog = LayoutKit::OverlayDialog(chooser);
  struct Choice {
    const char* name;
    SystemLanguage language;
    const char* caption;
  };
  // Each language is written in its own script and is not localized, so players can find theirs
  // even when the game is set to one they cannot read.
  static const Choice kChoices[] = {
      {"English", SystemLanguage::English, "English"},
      {"Russian", SystemLanguage::Russian, "Русский"},
      {"Ukrainian", SystemLanguage::Ukrainian, "Українська"},
  };
  for (int i = 0; i < 3; ++i) {
    const Choice& c = kChoices[i];
    // Choices are 144 high on a step of 176, which leaves 32 between them. The third spans 532 to
    // 676 in a dialog 760 high, so a fourth would need a taller dialog.
    Object* o = LayoutKit::Place(c.name, dialog, {0.5f, 1}, {0, -180.0f - i * 176.0f}, {560, 144});
    engine::Button* button = LayoutKit::MakeButton(o, ButtonStyle::Secondary);
    LayoutKit::Label("Label", o, c.caption, LayoutKit::BODY_SIZE, TextAnchor::MiddleCenter,
                     LayoutKit::TEXT, true);
    auto* choice = o->AddComponent<LocalizationButton>();
    choice->_button = button;
    choice->_language = c.language;
    // The chosen language takes the primary button's picture and the others the secondary one, so
    // the choice looks like the rest of the game's buttons.
    choice->_activeSprite =
        engine::PictureRef{std::string(LayoutKit::ButtonPicture(ButtonStyle::Primary))};
    choice->_inActiveSprite =
        engine::PictureRef{std::string(LayoutKit::ButtonPicture(ButtonStyle::Secondary))};
    // Each choice also holds the chooser itself, which lets a press act on the whole overlay and
    // not just on its own button.
    choice->_languagePanel = chooser;
  }
  LayoutKit::CloseButton(dialog, HideWithClick(chooser));
  chooser->SetActive(false);
  return chooser;
}

// [SECTION] Overlays -----------------------------------------------------------------------------

// An overlay whose content comes later; its close control hides it.
Object* PlainOverlay(const char* name, Object* canvas, const Words& title,
                     std::function<void()> close = {}) {
  Object* overlay = LayoutKit::Overlay(name, canvas, title, {920, 1000});
  // An empty `close` tests false and falls back to hiding this overlay. The inspect and sticker
  // overlays pass their own, so that closing them runs an operation of the panel controller.
  LayoutKit::CloseButton(LayoutKit::OverlayDialog(overlay),
                         close ? std::move(close) : HideWithClick(overlay));
  overlay->SetActive(false);
  return overlay;
}

}  // namespace

// [SECTION] The parts ----------------------------------------------------------------------------

Object* BuildTopBar(Object* parent) {
  // The bar spans the canvas at its top edge. BuildScreen adds it after the full-screen panels and
  // before the overlays, so it stays visible over the former and is covered by the latter.
  Object* bar = LayoutKit::Place("TopBar", parent, {0.5f, 1}, {0, 0},
                                 {LayoutKit::CANVAS_WIDTH, LayoutKit::TOP_BAR_HEIGHT});
  LayoutKit::AddImage(bar, "UI/Panels/topbar");
  MoneyChip("Gold", bar, 24, "UI/Icons/gold", MoneyText::MoneyType::Gold);
  MoneyChip("Coins", bar, 340, "UI/Icons/coins", MoneyText::MoneyType::Coins);
  // The three buttons are 124 wide and placed from the right edge at -300, -162 and -24. The step
  // of 138 leaves 14 between them.
  LayoutKit::IconButton("Shop", bar, {1, 0.5f}, {-300, 0}, 124, "UI/Tabs/shop",
                        Go(&PanelController::OpenShop));
  LayoutKit::IconButton("Market", bar, {1, 0.5f}, {-162, 0}, 124, "UI/Tabs/market",
                        Go(&PanelController::OpenMarket));
  LayoutKit::IconButton("BattlePass", bar, {1, 0.5f}, {-24, 0}, 124, "UI/Tabs/battlepass",
                        Go(&PanelController::OpenBattlePassPanel));
  return bar;
}

// This builder adds no close control, unlike PlainOverlay: the Accept button, which runs
// PanelController::Agree, is the way on. The panel starts hidden and has to be shown by the
// controller that receives it as _agreePanel.
Object* BuildAgreementPanel(Object* parent) {
  Object* overlay = LayoutKit::Overlay("AgreementPanel", parent,
                                       {"Agreement", "Соглашение", "Угода"}, {940, 960});
  Object* dialog = LayoutKit::OverlayDialog(overlay);
  // The bottom inset of 400 keeps the text above both buttons: Accept reaches 72 + 156 = 228 and
  // the policy link 260 + 128 = 388. Longer text has to fit in what is left, since the body does
  // not scroll.
  Object* body = LayoutKit::Fill("Body", dialog, 64, 64, 170, 400);
  LayoutKit::Localize(
      LayoutKit::AddText(body, "", LayoutKit::BODY_SIZE, TextAnchor::UpperCenter, LayoutKit::TEXT),
      {"Before you start, please read our privacy policy. By tapping Accept you agree to it and "
       "to the use of anonymous usage data for analytics and adverts.",
       "Прежде чем начать, прочитайте нашу политику конфиденциальности. Нажимая «Принять», вы "
       "соглашаетесь с ней и с использованием анонимных данных для аналитики и рекламы.",
       "Перш ніж почати, прочитайте нашу політику конфіденційності. Натискаючи «Прийняти», ви "
       "погоджуєтеся з нею та з використанням анонімних даних для аналітики й реклами."});

  Object* link = LayoutKit::Place("PrivacyPolicy", dialog, {0.5f, 0}, {0, 260}, {820, 128});
  engine::Button* linkButton =
      LayoutKit::MakeButton(link, ButtonStyle::Plain, Go(&PanelController::OpenPrivacyPolicy));
  // The link has no background of its own; its label is the target graphic, so the words
  // themselves show the press.
  linkButton->targetGraphic = LayoutKit::LocalLabel(
      "Label", link, {"Privacy policy", "Политика конфиденциальности", "Політика конфіденційності"},
      LayoutKit::BODY_SIZE, TextAnchor::MiddleCenter, LayoutKit::LINK, true);

  LayoutKit::TextButton("Accept", dialog, {0.5f, 0}, {0, 72}, {600, 156}, ButtonStyle::Primary,
                        {"Accept", "Принять", "Прийняти"}, Go(&PanelController::Agree));
  overlay->SetActive(false);
  return overlay;
}

// Three rows for sound, music and language come first, then the policy button. The language button
// needs the chooser, so the chooser is built before it. BuildScreen later adds the music player
// button in place 4, once that overlay exists.
Object* BuildSettingsPanel(Object* parent) {
  Object* panel = TabPanel("SettingsPanel", parent, {"Settings", "Настройки", "Налаштування"},
                           LeftButtonType::Settings);
  Object* content = LayoutKit::PanelContent(panel);
  SoundToggle(SettingsRow("Sound", content, 0, {"Sound", "Звук", "Звук"}), SoundType::Sound,
              "UI/Icons/sound_on", "UI/Icons/sound_off");
  SoundToggle(SettingsRow("Music", content, 1, {"Music", "Музыка", "Музика"}), SoundType::Music,
              "UI/Icons/music_on", "UI/Icons/music_off");

  // The button in this row shows the current language because its Words hold each language's own
  // name: when the game is in Russian, the Russian entry, "Русский", is the one picked.
  Object* languageRow = SettingsRow("Language", content, 2, {"Language", "Язык", "Мова"});
  Object* chooser = LanguageChooser(panel);
  // The button names the current language; it opens the chooser.
  LayoutKit::TextButton("Choose", languageRow, {1, 0.5f}, {-40, 0}, {400, 128},
                        ButtonStyle::Secondary, {"English", "Русский", "Українська"},
                        [c = engine::Ref<Object>(chooser)] {
                          LayoutKit::ClickSound();
                          // The chooser was left hidden by its builder; its close button or a
                          // later press hides it again.
                          if (c) c->SetActive(true);
                        });

  LayoutKit::TextButton(
      "PrivacyPolicy", content, {0.5f, 1}, {0, -24.0f - 3 * 196.0f}, {900, 136},
      ButtonStyle::Secondary,
      {"Privacy policy", "Политика конфиденциальности", "Політика конфіденційності"},
      Go(&PanelController::OpenPrivacyPolicy));
  // The chooser covers the rows.
  chooser->SetAsLastSibling();
  panel->SetActive(false);
  return panel;
}

// [SECTION] The screen ---------------------------------------------------------------------------

void BuildScreen(engine::Engine& /*engine*/) {
  // Built before the canvas, ahead of the many buttons whose listeners play the click sound.
  BuildSoundContoller();
  // Loaded before the first TabPanel call, since each tab bar except the profile's own passes the
  // list on, and the rank panel uses the same one. Moved lower, the bars would get an empty
  // pointer.
  g_ranks = RankLayout::LoadRankDatabase();

  Object* canvas = Object::CreateUI(app::kScreenRootName);
  canvas->rectTransform()->Stretch();
  // Added early so the helpers below can follow it in order; its panel references are filled in at
  // the end of this function, once the panels exist.
  auto* panels = canvas->AddComponent<PanelController>();
  // The advertising glue subscribes to the agreement before the controller's first frame.
  Interstitial* interstitial = ShopLayout::AddAdvertising(canvas);
  // After the panel controller, so that its first frame follows the controller's.
  PromoLayout::AddRemoteConfigController(canvas);
  if (engine::Services* services = engine::Ctx().services) {
    // Without services the policy address keeps its default value.
    panels->_privacyPolicyUrl = services->settings().privacyPolicyUrl;
  }

  // The first child, so everything added later is drawn over it.
  Object* background = LayoutKit::Fill("Background", canvas);
  LayoutKit::AddImage(background, "UI/Backgrounds/main");

  // ---- full-screen panels
  Object* inventory = TabPanel("InventoryPanel", canvas, {"Inventory", "Инвентарь", "Інвентар"},
                               LeftButtonType::Inventory);
  InventoryLayout::BuildInventoryPanel(inventory);
  // Sits on the inventory panel, but its gift panel is one of the overlays made later, so that
  // link is set near the end.
  auto* giftTimer = inventory->AddComponent<GiftTimer>();

  Object* shop = LayoutKit::ScreenPanel("ShopPanel", canvas, {"Shop", "Магазин", "Магазин"}, false);
  // Panels outside the tab bar get a back button that leads to a fixed panel: shop, market and
  // battle pass to the inventory, promo codes and avatar to the profile, filters to the market,
  // missions to the battle pass.
  LayoutKit::BackButton(shop, Go(&PanelController::OpenInventoryPanel));
  ShopLayout::BuildShopPanel(shop);

  Object* openCase = OpeningLayout::BuildCaseOpenPanel(canvas);
  Object* win = OpeningLayout::BuildWinPanel(canvas);

  Object* settings = BuildSettingsPanel(canvas);
  Object* profile =
      TabPanel("ProfilePanel", canvas, {"Profile", "Профиль", "Профіль"}, LeftButtonType::Profile);
  // The avatar button ends at 40 + 136 = 176 and the promo button starts at 200 and ends at 336.
  // The rank section below is inset by 360 from the top to clear them.
  Object* profileContent = LayoutKit::PanelContent(profile);
  LayoutKit::TextButton("Avatar", profileContent, {0.5f, 1}, {0, -40}, {640, 136},
                        ButtonStyle::Secondary, {"Avatar", "Аватар", "Аватар"},
                        Go(&PanelController::OpenAvatarPanel));
  LayoutKit::TextButton("Promocode", profileContent, {0.5f, 1}, {0, -200}, {640, 136},
                        ButtonStyle::Secondary, {"Promo codes", "Промокоды", "Промокоди"},
                        Go(&PanelController::OpenPromocode));
  RankLayout::BuildRankPanel(LayoutKit::Fill("Rank", profileContent, 0, 0, 360, 0), g_ranks);
  Object* game = TabPanel("GamePanel", canvas, {"Game", "Игра", "Гра"}, LeftButtonType::Game);
  MinigameLayout::BuildGamePanel(game);
  Object* present = TabPanel("PresentADSPanel", canvas, {"Present", "Подарок", "Подарунок"},
                             LeftButtonType::PresentAds);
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
    // The button is made before BuildMarketItemPanel runs, so the page's controller is looked up
    // at the press and not captured now.
    if (auto* page = p->GetComponent<MarketItemController>()) page->Return();
  });
  MarketLayout::BuildMarketItemPanel(marketItem);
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
  // The missions button on this page and the back button of the missions page lead to each other,
  // so a change to one route affects the pair.
  RewardTrackLayout::BuildBattlePassPanel(battlePass);
  Object* missions = LayoutKit::ScreenPanel("BattlePassTasksPanel", canvas,
                                            {"Missions", "Задания", "Завдання"}, false);
  LayoutKit::BackButton(missions, Go(&PanelController::OpenBattlePassPanel));
  MissionsLayout::BuildMissionsPanel(missions);
  Object* avatar =
      LayoutKit::ScreenPanel("AvatarPanel", canvas, {"Avatar", "Аватар", "Аватар"}, false);
  LayoutKit::BackButton(avatar, Go(&PanelController::OpenProfilePanel));

  // The inventory is left out of the list, so it is the full-screen panel that shows at the start.
  // A new full-screen panel has to be added here, or it will cover those built before it. Entries
  // may be null.
  for (Object* hidden : {shop, openCase, win, settings, profile, game, present, promo, market,
                         marketItem, filter, crafting, battlePass, missions, avatar}) {
    if (hidden) hidden->SetActive(false);
  }

  BuildTopBar(canvas);

  // ---- overlays
  Object* buy = PlainOverlay("BuyPanel", canvas, {"Purchase", "Покупка", "Покупка"});
  Object* buySilver = PlainOverlay("BuySilverPanel", canvas, {"Purchase", "Покупка", "Покупка"});
  // The purchase overlays come with only a title and a close button; these calls fill them and
  // return the controllers that PanelController keeps.
  panels->_shopController = ShopLayout::BuildBuyPanel(buy);
  panels->_shopSilverController = ShopLayout::BuildBuySilverPanel(buySilver);
  Object* nickname = PlainOverlay("NicknamePanel", canvas, {"Nickname", "Никнейм", "Нікнейм"});
  Object* inspect = PlainOverlay("InspectPanel", canvas, {"Inspect", "Осмотр", "Огляд"},
                                 Go(&PanelController::CloseInspectWeapon));
  Object* customize =
      PlainOverlay("CustomizationPanel", canvas, {"Stickers", "Наклейки", "Наліпки"},
                   Go(&PanelController::CloseCustomWeapon));
  Object* gift = DailyRewarded::BuildDailyRewardPanel(canvas);
  // The music player overlay, opened from a settings row; below the agreement, which stays on top.
  Object* musicPlayer = MusicLayout::BuildMusicPlayer(canvas);
  // This takes place 4 of the settings column, 24 + 784 = 808 below the top, under the policy
  // button that ends at 748. It is added here because the listener needs the music overlay, which
  // has to be created after the panels to be drawn above them.
  LayoutKit::TextButton("MusicPlayer", LayoutKit::PanelContent(settings), {0.5f, 1},
                        {0, -24.0f - 4 * 196.0f}, {900, 136}, ButtonStyle::Secondary,
                        {"Music player", "Музыкальный плеер", "Музичний плеєр"},
                        [m = engine::Ref<Object>(musicPlayer)] {
                          LayoutKit::ClickSound();
                          if (m) m->SetActive(true);
                        });
  // Built after the other overlays, because the last sibling is drawn on top: the agreement has to
  // cover whatever else is open.
  Object* agreement = BuildAgreementPanel(canvas);

  // Completes the timer that was added to the inventory panel before this overlay existed.
  giftTimer->_giftPanel = gift;

  // From here on the controller is given what it opens and closes. These assignments come after
  // all the builders, and a new panel that the controller should handle needs a line here besides
  // its place in the drawing order.
  panels->_giftPanel = gift;
  panels->_openCasePanel = openCase;
  // The controller component is not added in this function, so it is looked up beneath the panel
  // after its builder has run. Without a panel the reference is null.
  panels->_caseController =
      openCase ? openCase->GetComponentInChildren<CaseOpenController>(true) : nullptr;
  panels->_winPanel = win;
  panels->_winController = win ? win->GetComponentInChildren<WinPanelController>(true) : nullptr;
  if (WinPanelController* winController = panels->_winController.get()) {
    // Gives the win panel the same interstitial object that was created with the advertising glue,
    // so both work on one instance.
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
  panels->_nicknamePanel = nickname;
  panels->_marketPanel = market;
  panels->_marketItemPanel = marketItem;
  // Looked up after BuildMarketItemPanel has run. It is the same component that the page's back
  // button asks for at each press.
  panels->_marketController = marketItem->GetComponent<MarketItemController>();
  panels->_filterPanel = filter;
  panels->_craftingPanel = crafting;
  // Looked up on the panel itself, once BuildCraftingPanel has filled it.
  panels->_craftingSystem = crafting->GetComponent<CraftingSystem>();
  panels->_battlePassPanel = battlePass;
  panels->_battlePassTasksPanel = missions;
  panels->_gamePanel = game;
  panels->_customizationPanel = customize;
  panels->_inspectPanel = inspect;
}

}  // namespace shell
