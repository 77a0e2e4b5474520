// The shop panel's content, the purchase dialogs and their add-money panels, and the advertising
// components.
//
// [SECTION] The offer tile   [SECTION] The shop panel   [SECTION] The purchase dialogs
// [SECTION] Advertising
#include "shop/shop_layout.h"

#include <string>

#include "catalogue/data_base_handler.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/slider.h"
#include "shell/layout_kit.h"
#include "shop/ads_controller.h"
#include "shop/interstitial.h"
#include "shop/rewarded_ads.h"
#include "shop/rewarded_button.h"
#include "shop/shop_controller.h"
#include "shop/shop_item.h"

namespace {

// What the player reads here, in English, Russian and Ukrainian.
namespace Texts {
const LayoutKit::Words MORE_GOLD{"More gold", "Больше золота", "Більше золота"};
const LayoutKit::Words MORE_COINS{"More coins", "Больше монет", "Більше монет"};
// The 2000 here and in the coins text below is typed into each translation. It has to be changed
// together with RewardedButton::REWARD_AMOUNT, which is what gets paid.
const LayoutKit::Words WATCH_ADVERT_GET_2000_GOLD{"Watch an advert to get 2000 gold.",
                                                  "Посмотрите рекламу и получите 2000 золота.",
                                                  "Перегляньте рекламу та отримайте 2000 золота."};
const LayoutKit::Words WATCH_ADVERT_GET_2000_COINS{"Watch an advert to get 2000 coins.",
                                                   "Посмотрите рекламу и получите 2000 монет.",
                                                   "Перегляньте рекламу та отримайте 2000 монет."};
const LayoutKit::Words WATCH_ADVERT{"Watch advert", "Смотреть рекламу", "Дивитися рекламу"};
const LayoutKit::Words AMOUNT{"Amount", "Количество", "Кількість"};
const LayoutKit::Words TOTAL{"Total", "Итого", "Разом"};
const LayoutKit::Words NOT_ENOUGH_GOLD{"Not enough gold", "Недостаточно золота",
                                       "Недостатньо золота"};
const LayoutKit::Words NOT_ENOUGH_COINS{"Not enough coins", "Недостаточно монет",
                                        "Недостатньо монет"};
const LayoutKit::Words BUY{"Buy", "Купить", "Купити"};
}  // namespace Texts

}  // namespace

namespace ShopLayout {

namespace {

using engine::Object;
using engine::TextAnchor;
using engine::Vec2;
using LayoutKit::ButtonStyle;
using LayoutKit::Fill;
using LayoutKit::Place;
using LayoutKit::Words;

using LayoutKit::BOTTOM;
using LayoutKit::TOP;
using LayoutKit::TOP_LEFT;
constexpr engine::Color PRICE_TEXT = engine::Color::Hex(0xFFE5BD);
constexpr engine::Color WARNING_TEXT = engine::Color::Hex(0xFF6B5E);

// Any type other than gold gets the coins icon, the same split ShopController::Balance makes.
const char* CurrencyIcon(CoinsType type) {
  return type == CoinsType::Gold ? "UI/Icons/gold" : "UI/Icons/coins";
}

// [SECTION] The offer tile -----------------------------------------------------------------------

void BuildTile(Object* parent, const std::string& id, ItemType itemType) {
  // The zero position is only a placeholder, since the grid in BuildShopPanel arranges the tiles.
  // The id in the name tells them apart in the object tree.
  Object* root = Place("ShopItem_" + id, parent, TOP_LEFT, {0, 0}, {TILE_WIDTH, TILE_HEIGHT});
  engine::Button* button = LayoutKit::MakeButton(root, ButtonStyle::Plain);
  // The card covers the whole tile, so it is kept out of hit testing and leaves the press to the
  // button on the root.
  LayoutKit::AddSliced(Fill("Card", root), "UI/Panels/tile", 36.0f)->raycastTarget = false;
  auto* item = root->AddComponent<ShopItem>();
  // The tile stores only the id and type. ShopItem::OnEnable looks up the name, price and picture
  // by them, so the texts and the picture below start empty.
  item->_caseId = id;
  item->_itemType = itemType;
  item->_button = button;

  Object* picture = Fill("Picture", root, 40, 40, 36, 200);
  engine::Image* image = LayoutKit::AddDecoration(picture, "");
  // Catalogue pictures may differ in shape; this fits them into the frame without stretching.
  image->preserveAspect = true;
  item->_image = image;

  Object* name = Fill("Name", root, 20, 20, 370, 110);
  item->_caseName =
      LayoutKit::AddText(name, "", 40.0f, TextAnchor::MiddleCenter, LayoutKit::TEXT, true);

  // The price row: the amount with the currency icon left of it, or the advert icon alone.
  Object* row = Place("Price", root, BOTTOM, {0, 24}, {TILE_WIDTH - 40, 80});
  // The icon stands at the left of the row, and the value's left inset of 150 keeps the number
  // clear of it.
  Object* icon = Place("Currency", row, {0.0f, 0.5f}, {60, 0}, {72, 72});
  // The icon must agree with ShopItem::OnClick, which opens the coin dialog for a box and the gold
  // dialog for the rest.
  LayoutKit::AddDecoration(icon, itemType == ItemType::Box ? CurrencyIcon(CoinsType::Coins)
                                                           : CurrencyIcon(CoinsType::Gold))
      ->preserveAspect = true;
  item->_goldObject = icon;
  Object* price = Fill("Value", row, 150, 20, 0, 0);
  item->_priceText =
      LayoutKit::AddText(price, "", LayoutKit::BODY_SIZE, TextAnchor::MiddleLeft, PRICE_TEXT, true);
  // The advert icon is centred because it stands alone: OnEnable hides the price and the currency
  // icon when it shows this one.
  Object* advert = Place("Advert", row, {0.5f, 0.5f}, {0, 0}, {80, 80});
  LayoutKit::AddDecoration(advert, "UI/Icons/advert", LayoutKit::ACCENT)->preserveAspect = true;
  item->_adsObject = advert;
  // It starts hidden, and only a case priced at zero turns it on.
  advert->SetActive(false);
}

// [SECTION] The purchase dialogs -----------------------------------------------------------------

// A caption on the left of a row and its value on the right.
engine::Text* ValueRow(const char* name, Object* dialog, float top, float height,
                       const Words& caption, float valueSize, Object** rowOut = nullptr) {
  // The top argument is a distance down from the dialog's upper edge, hence the minus sign: 440
  // becomes a y of -440.
  Object* row = Place(name, dialog, TOP, {0, -top}, {780, height});
  // The caption and the value share the 780 width without overlapping: a right inset of 400 ends
  // the caption at 380, where the value begins.
  LayoutKit::Localize(
      LayoutKit::AddText(Fill("Caption", row, 0, 400, 0, 0), caption.en, LayoutKit::BODY_SIZE,
                         TextAnchor::MiddleLeft, LayoutKit::TEXT_MUTED),
      caption);
  // The row is handed back only on request; the total row needs it to hold the currency icon.
  if (rowOut) *rowOut = row;
  // The right inset of 88 leaves room for the 72-wide currency icon at the end of the total row.
  // The amount row has no icon but keeps the same inset, so both values line up.
  return LayoutKit::AddText(Fill("Value", row, 380, 88, 0, 0), "", valueSize,
                            TextAnchor::MiddleRight, PRICE_TEXT, true);
}

// Builds the slider from a track, a fill inside it and a handle. ShopController listens to its
// changes and reads its value as the amount to buy.
engine::Slider* AmountSlider(Object* dialog, float top) {
  Object* o = Place("Slider", dialog, TOP, {0, -top}, {760, 120});
  // The clear hit area is as tall as a tap target needs.
  LayoutKit::AddImage(o, "", engine::Color::Clear());
  auto* slider = o->AddComponent<engine::Slider>();
  // Insets of 42 above and below leave a bar 36 high in the middle of the 120-high hit area.
  Object* track = Fill("Track", o, 0, 0, 42, 42);
  LayoutKit::AddSliced(track, "UI/Panels/progress_bg", 18.0f)->raycastTarget = false;
  Object* fill = Fill("Fill", track);
  LayoutKit::AddSliced(fill, "UI/Panels/progress_fill", 18.0f)->raycastTarget = false;
  // The insets of 40 shorten the handle's path, so that the 88-wide handle stays close to the
  // slider's ends instead of hanging half outside them.
  Object* handleArea = Fill("HandleArea", o, 40, 40, 0, 0);
  Object* handle = Place("Handle", handleArea, {0.0f, 0.5f}, {0, 0}, {88, 88});
  // With the pivot in the middle, the handle is centred on the point that marks the value.
  handle->rectTransform()->pivot = {0.5f, 0.5f};
  slider->fillRect = fill;
  slider->handleRect = handle;
  slider->targetGraphic = LayoutKit::AddDecoration(handle, "UI/Panels/slider_handle");
  slider->minValue = MIN_AMOUNT;
  slider->maxValue = MAX_AMOUNT;
  // ShopController::Buy relies on whole amounts. It charges price times amount but adds entries
  // while the count is below the amount, so 2.5 would charge for two and a half units and add
  // three.
  slider->wholeNumbers = true;
  slider->SetValueWithoutNotify(MIN_AMOUNT);
  return slider;
}

// The panel a refused purchase opens: a rewarded advert that pays the dialog's currency.
Object* BuildAddMoneyPanel(Object* overlay, CoinsType type) {
  const bool gold = type == CoinsType::Gold;
  // The panel is a sibling of the purchase overlay, not its child. ShopController::Buy shows this
  // panel and then hides the overlay, which would take a child down with it.
  Object* panel = LayoutKit::Overlay(gold ? "AddMoneyPanel" : "AddSilverPanel", overlay->parent(),
                                     gold ? Texts::MORE_GOLD : Texts::MORE_COINS, {860, 760});
  // Placing it directly after the overlay keeps each dialog and its add-money panel together among
  // the siblings.
  panel->SetSiblingIndex(overlay->GetSiblingIndex() + 1);
  Object* dialog = LayoutKit::OverlayDialog(panel);
  Object* picture = Place("Icon", dialog, TOP, {0, -140}, {180, 180});
  LayoutKit::AddDecoration(picture, CurrencyIcon(type))->preserveAspect = true;
  LayoutKit::Localize(
      LayoutKit::AddText(Fill("Body", dialog, 60, 60, 340, 220), "", LayoutKit::BODY_SIZE,
                         TextAnchor::MiddleCenter, LayoutKit::TEXT),
      gold ? Texts::WATCH_ADVERT_GET_2000_GOLD : Texts::WATCH_ADVERT_GET_2000_COINS);
  // No press action is passed, because the RewardedButton added below attaches its own listener to
  // the button.
  engine::Button* watch =
      LayoutKit::TextButton("Watch", dialog, BOTTOM, {0, 48}, {600, LayoutKit::BUTTON_HEIGHT},
                            ButtonStyle::Primary, Texts::WATCH_ADVERT);
  auto* rewarded = watch->gameObject().AddComponent<RewardedButton>();
  rewarded->_button = watch;
  // The names mislead here: RewardType::Coins pays gold through Storage::AddMoney, while
  // RewardType::Silver pays coins through Storage::AddCoins. The choice has to agree with the body
  // text above.
  rewarded->_rewardType = gold ? RewardType::Coins : RewardType::Silver;
  // The whole panel is given, not the inner dialog, so paying the reward closes all of it.
  rewarded->_adsPanel = panel;
  // The close action can outlive the panel, so it holds a checked reference instead of the bare
  // pointer.
  LayoutKit::CloseButton(dialog, [p = engine::Ref<Object>(panel)] {
    LayoutKit::ClickSound();
    if (p) p->SetActive(false);
  });
  // The panel waits hidden until a purchase is refused for lack of money.
  panel->SetActive(false);
  return panel;
}

// Builds one currency's dialog and wires its parts into the controller, which fills them in Init
// and UpdateSlider. The currency chosen here decides the balance charged, the icon, the warning
// text and the reward in the add-money panel.
ShopController* BuildDialog(Object* overlay, CoinsType type) {
  Object* dialog = LayoutKit::OverlayDialog(overlay);
  // The controller sits on the overlay because HideDialog switches off its own object; on the
  // inner dialog it would leave the overlay showing.
  auto* controller = overlay->AddComponent<ShopController>();
  controller->_coinsType = type;

  // The parts are stacked by hand from the top: logo 120 to 360, name 370 to 434, amount 440 to
  // 512, slider 515 to 635, total 645 to 729, warning 735 to 787. A taller part means moving every
  // one below it.
  Object* logo = Place("Logo", dialog, TOP, {0, -120}, {240, 240});
  engine::Image* picture = LayoutKit::AddDecoration(logo, "");
  picture->preserveAspect = true;
  controller->_caseLogo = picture;
  controller->_caseName =
      LayoutKit::Label("Name", Place("Name", dialog, TOP, {0, -370}, {800, 64}), "",
                       LayoutKit::BODY_SIZE, TextAnchor::MiddleCenter, LayoutKit::TEXT, true);
  controller->_amountCount =
      ValueRow("Amount", dialog, 440, 72, Texts::AMOUNT, LayoutKit::BODY_SIZE);
  controller->_slider = AmountSlider(dialog, 515);
  Object* totalRow = nullptr;
  // ValueRow sets totalRow here, so this call has to come before the icon is placed in that row.
  controller->_priceText =
      ValueRow("Total", dialog, 645, 84, Texts::TOTAL, LayoutKit::TITLE_SIZE, &totalRow);
  Object* coin = Place("Currency", totalRow, {1.0f, 0.5f}, {0, 0}, {72, 72});
  LayoutKit::AddDecoration(coin, CurrencyIcon(type))->preserveAspect = true;

  Object* warning = Place("NotEnoughMoney", dialog, TOP, {0, -735}, {800, 52});
  LayoutKit::Localize(LayoutKit::AddText(warning, "", LayoutKit::CAPTION_SIZE,
                                         TextAnchor::MiddleCenter, WARNING_TEXT, true),
                      type == CoinsType::Gold ? Texts::NOT_ENOUGH_GOLD : Texts::NOT_ENOUGH_COINS);
  // UpdateSlider turns the warning on and off from here on.
  warning->SetActive(false);
  controller->_notEnoughMoney = warning;

  LayoutKit::TextButton("Buy", dialog, BOTTOM, {0, 40}, {560, LayoutKit::BUTTON_HEIGHT},
                        ButtonStyle::Success, Texts::BUY,
                        [c = engine::Ref<ShopController>(controller)] {
                          if (c) c->Buy();
                        });
  // This panel goes beside the overlay, so the overlay must already have its parent and its place
  // among the siblings.
  controller->_addMoneyPanel = BuildAddMoneyPanel(overlay, type);
  return controller;
}

}  // namespace

// [SECTION] The shop panel -----------------------------------------------------------------------

void BuildShopPanel(Object* panel) {
  Object* content = panel->Find("Content");
  // A panel without a Content child takes the list directly.
  Object* area = content ? content : panel;
  Object* items = LayoutKit::ScrollList("List", area, true, 0, 0, 24, 0);
  auto* grid = items->AddComponent<engine::GridLayoutGroup>();
  grid->cellSize = {TILE_WIDTH, TILE_HEIGHT};
  grid->spacing = {TILE_SPACING, TILE_SPACING};
  // The column count is fixed, so more offers add rows and the list grows downwards.
  grid->constraint = engine::GridConstraint::FixedColumnCount;
  grid->constraintCount = COLUMNS;
  grid->childAlignment = TextAnchor::UpperLeft;
  grid->padding.bottom = TILE_SPACING;
  // Cases come first and boxes after them, each in catalogue order. Tiles are made only for what
  // the catalogue holds at this moment; an entry added later gets none until the panel is built
  // again.
  for (const Case& c : DataBaseHandler::CaseDatabase().cases) {
    BuildTile(items, c.caseId, ItemType::Case);
  }
  for (const Box& b : DataBaseHandler::BoxDatabase().boxes) {
    BuildTile(items, b.boxId, ItemType::Box);
  }
}

// [SECTION] The purchase dialogs (public) --------------------------------------------------------

ShopController* BuildBuyPanel(Object* overlay) {
  return BuildDialog(overlay, CoinsType::Gold);
}

ShopController* BuildBuySilverPanel(Object* overlay) {
  return BuildDialog(overlay, CoinsType::Coins);
}

// [SECTION] Advertising --------------------------------------------------------------------------

Interstitial* AddAdvertising(Object* parent) {
  Object* ads = engine::Object::Create("Ads", parent);
  ads->AddComponent<AdsController>();
  ads->AddComponent<RewardedAds>();
  return ads->AddComponent<Interstitial>();
}

}  // namespace ShopLayout
