// The market's templates and the content of its three panels.
//
// [SECTION] Helpers   [SECTION] Templates   [SECTION] The marketplace   [SECTION] The filter panel
// [SECTION] The item page
#include "market/market_layout.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "market/check_filter.h"
#include "market/filter_controller.h"
#include "market/filter_item.h"
#include "market/filter_market_item.h"
#include "market/market_item_controller.h"
#include "market/market_place_controller.h"
#include "market/market_scroll_item.h"
#include "market/selected_item.h"
#include "platform/assets/asset_store.h"
#include "platform/core/context.h"
#include "platform/core/log.h"
#include "platform/core/template_registry.h"
#include "platform/ui/input_field.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/scroll_rect.h"
#include "shell/back_navigation.h"
#include "shell/layout_kit.h"
#include "shop/rewarded_button.h"

namespace {

// What the player reads on the market's panels, in English, Russian and Ukrainian.
namespace Texts {
const LayoutKit::Words RARITY{"Rarity", "Редкость", "Рідкість"};
const LayoutKit::Words PRICE{"Price", "Цена", "Ціна"};
const LayoutKit::Words WEAPON_NAME{"Weapon name", "Название оружия", "Назва зброї"};
const LayoutKit::Words ADD{"Add", "Добавить", "Додати"};
const LayoutKit::Words COLLECTION{"Collection", "Коллекция", "Колекція"};
const LayoutKit::Words CATEGORY{"Category", "Категория", "Категорія"};
const LayoutKit::Words RESET{"Reset", "Сбросить", "Скинути"};
const LayoutKit::Words APPLY{"Apply", "Применить", "Застосувати"};
const LayoutKit::Words BUY{"Buy", "Купить", "Купити"};
const LayoutKit::Words PURCHASE{"Purchase", "Покупка", "Покупка"};
const LayoutKit::Words NOT_ENOUGH_GOLD{"Not enough gold", "Недостаточно золота",
                                       "Недостатньо золота"};
const LayoutKit::Words SELL_ITEM{"Sell item", "Продажа", "Продаж"};
const LayoutKit::Words SELL{"Sell", "Продать", "Продати"};
const LayoutKit::Words MARKET_PRICE{"Market price", "Цена на рынке", "Ціна на ринку"};
const LayoutKit::Words YOU_GET{"You get", "Вы получите", "Ви отримаєте"};
const LayoutKit::Words SHORT_OF_GOLD_MESSAGE{
    "You do not have enough gold for this item. Sell something or watch an advert for 2000 "
    "gold.",
    "Для этого предмета не хватает золота. Продайте что-нибудь или посмотрите рекламу и "
    "получите 2000 золота.",
    "Для цього предмета бракує золота. Продайте щось або перегляньте рекламу та отримайте "
    "2000 золота."};
const LayoutKit::Words WATCH_ADVERT_FOR_GOLD{"Watch advert: +2000", "Реклама: +2000",
                                             "Реклама: +2000"};
const LayoutKit::Words OK{"OK", "OK", "OK"};
const LayoutKit::Words INSPECT{"Inspect", "Осмотреть", "Оглянути"};
const LayoutKit::Words SELLERS{"Sellers", "Продавцы", "Продавці"};
}  // namespace Texts

}  // namespace

namespace MarketLayout {

namespace {

using engine::Object;
using engine::TextAnchor;
using engine::Vec2;
using LayoutKit::BOTTOM;
using LayoutKit::BOTTOM_LEFT;
using LayoutKit::BOTTOM_RIGHT;
using LayoutKit::ButtonStyle;
using LayoutKit::CENTRE;
using LayoutKit::CONTENT_WIDTH;
using LayoutKit::Fill;
using LayoutKit::LEFT;
using LayoutKit::Place;
using LayoutKit::RIGHT;
using LayoutKit::Stack;
using LayoutKit::TOP;
using LayoutKit::TOP_LEFT;
using LayoutKit::TOP_RIGHT;
using LayoutKit::WithClick;
using LayoutKit::Words;

constexpr float ROW_HEIGHT = 124.0f;  // sort controls, the name row, the chip rows
constexpr float ROW_GAP = 16.0f;
constexpr float SELLER_ROW_HEIGHT = 150.0f;
constexpr float SELLER_ROW_GAP = 14.0f;
// What a dialog keeps free of its title on each side: the close control and its margin.
constexpr float TITLE_SIDE_ROOM = 160.0f;
constexpr engine::Color GOLD_TEXT = engine::Color::Hex(0xFFE5BD);
constexpr engine::Color WARNING_TEXT = engine::Color::Hex(0xFF6B6B);

// [SECTION] Helpers ------------------------------------------------------------------------------

using LayoutKit::OneLine;
using LayoutKit::OneLineCaption;

// Narrows a dialog's title to the room between the close control and its mirror on the left, on
// one line, so a long title never runs under the cross.
void TitleClearOfClose(Object* dialog) {
  Object* title = dialog->Find("Title");
  if (!title || !title->rectTransform()) return;
  title->rectTransform()->sizeDelta.x =
      dialog->rectTransform()->sizeDelta.x - 2.0f * TITLE_SIDE_ROOM;
  if (auto* text = title->GetComponentInChildren<engine::Text>(true)) OneLine(text, 36.0f);
}

// A listener that runs `method` on the component while it exists.
template <class T>
std::function<void()> Call(T* component, void (T::*method)()) {
  return [c = engine::Ref<T>(component), method] {
    if (T* target = c.get()) (target->*method)();
  };
}

// Keeps a scrolling list's content over its viewport. Filters and sorts re-list the offers while
// the list may be scrolled far down; a shorter list would leave the player looking at empty room
// until the next drag.
class KeepContentInView final : public engine::Component {
 public:
  engine::Ref<Object> content;
  engine::Ref<Object> viewport;

  void Update() override {
    Object* c = content.get();
    Object* v = viewport.get();
    if (!c || !v || !c->rectTransform()) return;
    const float furthest = std::max(0.0f, c->size().y - v->size().y);
    float& y = c->rectTransform()->anchoredPosition.y;
    y = std::clamp(y, 0.0f, furthest);
  }

  TC_COMPONENT(KeepContentInView)
};

// A row of chips that scrolls sideways, the next row of `rows`; returns the chips' parent.
Object* ChipRow(const char* name, Stack& rows) {
  Object* row = rows.Row(name, CHIP_HEIGHT);
  Object* content = LayoutKit::ScrollList("List", row, false, 0, 0, 0, 0);
  auto* line = content->AddComponent<engine::HorizontalLayoutGroup>();
  line->spacing = ROW_GAP;
  line->childControlWidth = true;
  line->childControlHeight = true;
  line->childAlignment = TextAnchor::MiddleLeft;
  return content;
}

// A grid of fixed cells, `columns` wide, that sizes itself to its rows.
engine::GridLayoutGroup* Grid(Object* o, Vec2 cell, Vec2 spacing, int columns) {
  auto* grid = o->AddComponent<engine::GridLayoutGroup>();
  grid->cellSize = cell;
  grid->spacing = spacing;
  grid->constraint = engine::GridConstraint::FixedColumnCount;
  grid->constraintCount = columns;
  grid->childAlignment = TextAnchor::UpperLeft;
  return grid;
}

// A gold amount: a coin, then the value.
engine::Text* GoldAmount(Object* parent, float size, TextAnchor alignment) {
  Object* coin = Place("Coin", parent, LEFT, {0, 0}, {size * 1.3f, size * 1.3f});
  LayoutKit::AddDecoration(coin, "UI/Icons/gold")->preserveAspect = true;
  Object* value = Fill("Value", parent, size * 1.5f, 0, 0, 0);
  return LayoutKit::AddText(value, "", size, alignment, GOLD_TEXT, true);
}

// A caption on the left of a dialog row and a gold amount on its right, the next row of `rows`.
engine::Text* DialogAmount(const char* name, Stack& rows, const Words& caption, float size) {
  Object* row = rows.Row(name, {760, 96});
  LayoutKit::LocalLabel("Caption", Fill("CaptionBox", row, 0, 380, 0, 0), caption,
                        LayoutKit::BODY_SIZE, TextAnchor::MiddleLeft, LayoutKit::TEXT_MUTED);
  return GoldAmount(Fill("Amount", row, 420, 0, 0, 0), size, TextAnchor::MiddleRight);
}

// A chip: a pill with a caption and a cross that says a tap removes it.
struct Chip {
  Object* root = nullptr;
  engine::Button* button = nullptr;
  engine::Text* text = nullptr;
};
Chip MakeChip(const char* name, Object* parent) {
  Chip chip;
  chip.root = Place(name, parent, LEFT, {0, 0}, {CHIP_WIDTH, CHIP_HEIGHT});
  auto* element = chip.root->AddComponent<engine::LayoutElement>();
  element->preferredWidth = CHIP_WIDTH;
  element->preferredHeight = CHIP_HEIGHT;
  engine::Image* pill = LayoutKit::AddSliced(chip.root, "UI/Panels/chip", 46.0f);
  chip.button = chip.root->AddComponent<engine::Button>();
  chip.button->targetGraphic = pill;
  chip.text =
      OneLine(LayoutKit::AddText(Fill("Text", chip.root, 28, 76, 8, 8), "", LayoutKit::CAPTION_SIZE,
                                 TextAnchor::MiddleCenter, LayoutKit::TEXT, true),
              22.0f);
  LayoutKit::AddDecoration(Place("Remove", chip.root, RIGHT, {-24, 0}, {44, 44}), "UI/Icons/close")
      ->preserveAspect = true;
  return chip;
}

}  // namespace

// [SECTION] Templates ----------------------------------------------------------------------------

Object* BuildOfferTile(Object* parent) {
  Object* root = Place("marketScrollItem", parent, TOP_LEFT, {0, 0}, {OFFER_WIDTH, OFFER_HEIGHT});
  engine::Image* tile = LayoutKit::AddSliced(root, "UI/Panels/tile", 36.0f);
  auto* item = root->AddComponent<MarketScrollItem>();
  auto* button = root->AddComponent<engine::Button>();
  button->targetGraphic = tile;
  button->onClick.AddListener(Call(item, &MarketScrollItem::Click));

  item->_rarityImage = LayoutKit::AddDecoration(Fill("Gradient", root, 8, 8, 8, 150), "");
  engine::Image* picture = LayoutKit::AddDecoration(Fill("Picture", root, 24, 24, 56, 170), "");
  picture->preserveAspect = true;
  item->_previewImage = picture;
  item->_countText = LayoutKit::AddText(Place("Count", root, TOP_RIGHT, {-16, -12}, {220, 44}), "",
                                        30.0f, TextAnchor::MiddleRight, LayoutKit::TEXT_MUTED);
  item->_nameText = LayoutKit::AddText(Fill("Name", root, 16, 16, 296, 76), "", 34.0f,
                                       TextAnchor::MiddleCenter, LayoutKit::TEXT, true);
  item->_priceText =
      GoldAmount(Place("Price", root, BOTTOM, {0, 16}, {240, 52}), 38.0f, TextAnchor::MiddleLeft);
  item->SetMarkBuilder(BuildOfferStatTrack);
  return root;
}

engine::Image* BuildOfferStatTrack(MarketScrollItem& item) {
  Object* mark = Place("StatTrack", &item.gameObject(), TOP_LEFT, {14, -14}, {64, 64});
  return LayoutKit::AddDecoration(mark, "UI/Icons/stattrack");
}

Object* BuildFilterMarketChip(Object* parent) {
  const Chip chip = MakeChip("filterMarketItem", parent);
  auto* item = chip.root->AddComponent<FilterMarketItem>();
  item->_text = chip.text;
  chip.button->onClick.AddListener(Call(item, &FilterMarketItem::Click));
  return chip.root;
}

Object* BuildSelectedChip(Object* parent) {
  const Chip chip = MakeChip("selectedItem", parent);
  auto* item = chip.root->AddComponent<SelectedItem>();
  item->_chipText = chip.text;
  chip.button->onClick.AddListener(Call(item, &SelectedItem::RemoveFilter));
  return chip.root;
}

Object* BuildFilterChoice(Object* parent) {
  Object* root = Place("filterItem", parent, TOP_LEFT, {0, 0}, {OFFER_WIDTH, CHOICE_HEIGHT});
  engine::Button* button = LayoutKit::MakeButton(root, ButtonStyle::Secondary);
  auto* item = root->AddComponent<FilterItem>();
  item->_statTrack = engine::PictureRef{"UI/Icons/stattrack"};
  // The logo, when shown, stands left of the name; without it the name has the whole pill.
  auto* row = root->AddComponent<engine::HorizontalLayoutGroup>();
  row->padding = {20.0f, 20.0f, 14.0f, 14.0f};
  row->spacing = 10.0f;
  row->childControlWidth = true;
  row->childControlHeight = true;
  row->childForceExpandHeight = true;
  row->childAlignment = TextAnchor::MiddleCenter;
  Object* logoBox = LayoutKit::Node("Logo", root);
  auto* logoSize = logoBox->AddComponent<engine::LayoutElement>();
  logoSize->minWidth = logoSize->preferredWidth = 84.0f;
  engine::Image* logo = LayoutKit::AddDecoration(logoBox, "");
  logo->preserveAspect = true;
  item->_logo = logo;
  Object* textBox = LayoutKit::Node("Text", root);
  auto* textSize = textBox->AddComponent<engine::LayoutElement>();
  textSize->preferredWidth = 0.0f;
  textSize->flexibleWidth = 1.0f;
  item->_text = OneLine(LayoutKit::AddText(textBox, "", LayoutKit::CAPTION_SIZE,
                                           TextAnchor::MiddleCenter, LayoutKit::TEXT, true),
                        22.0f);
  button->onClick.AddListener(Call(item, &FilterItem::Click));
  return root;
}

void RegisterTemplates() {
  const std::pair<const char*, Object* (*)(Object*)> templates[] = {
      {MARKET_SCROLL_ITEM_TEMPLATE, BuildOfferTile},
      {FILTER_MARKET_ITEM_TEMPLATE, BuildFilterMarketChip},
      {FILTER_ITEM_TEMPLATE, BuildFilterChoice},
      {SELECTED_ITEM_TEMPLATE, BuildSelectedChip},
  };
  for (const auto& [path, build] : templates) {
    if (!engine::HasTemplate(path)) engine::RegisterTemplate(path, build);
  }
}

// [SECTION] The marketplace ----------------------------------------------------------------------

namespace {

// A sort control: its caption, and the arrow of its direction at the right end.
engine::Button* SortControl(const char* name, Object* header, Vec2 anchor, const Words& caption,
                            Object** arrow) {
  Object* o = Place(name, header, anchor, {0, 0}, {500, ROW_HEIGHT});
  engine::Button* button = LayoutKit::MakeButton(o, ButtonStyle::Secondary);
  OneLine(
      LayoutKit::LocalLabel("Label", Fill("LabelBox", o, 32, 110, 8, 12), caption,
                            LayoutKit::BODY_SIZE, TextAnchor::MiddleCenter, LayoutKit::TEXT, true),
      28.0f);
  *arrow = Place("Arrow", o, RIGHT, {-40, 0}, {56, 56});
  engine::RectTransform& rt = *(*arrow)->rectTransform();
  rt.pivot = {0.5f, 0.5f};  // the arrow turns about its centre
  rt.anchoredPosition = {-68, 0};
  LayoutKit::AddDecoration(*arrow, "UI/Icons/arrow", LayoutKit::ACCENT)->preserveAspect = true;
  (*arrow)->SetActive(false);
  return button;
}

}  // namespace

void BuildMarketPanel(Object* panel) {
  RegisterTemplates();
  Object* area = LayoutKit::PanelContent(panel);
  if (!area) area = panel;
  auto* market = panel->AddComponent<MarketPlaceController>();
  // After the controller, so a first showing makes the list before the filters are checked.
  panel->AddComponent<CheckFilter>()->_market = market;
  market->_selectedFilterTemplate = {FILTER_MARKET_ITEM_TEMPLATE, BuildFilterMarketChip};

  // The sort controls, the chosen filters, and the offers below them.
  Stack rows(area, 0, ROW_GAP);
  Object* header = rows.Row("Header", ROW_HEIGHT);
  Object* rarityArrow = nullptr;
  Object* priceArrow = nullptr;
  SortControl("SortRarity", header, LEFT, Texts::RARITY, &rarityArrow)
      ->onClick.AddListener(WithClick(Call(market, &MarketPlaceController::SortByRarity)));
  SortControl("SortPrice", header, RIGHT, Texts::PRICE, &priceArrow)
      ->onClick.AddListener(WithClick(Call(market, &MarketPlaceController::SortByPrice)));
  market->_rarityArrow = rarityArrow;
  market->_priceArrow = priceArrow;

  market->_filterContent = ChipRow("Filters", rows);

  engine::PooledList* pool =
      LayoutKit::PooledGrid("List", area, COLUMNS, {OFFER_WIDTH, OFFER_HEIGHT},
                            {OFFER_SPACING, OFFER_SPACING}, 0, 0, rows.Cursor(), 0);
  pool->padding.bottom = OFFER_SPACING;
  Object* offers = &pool->gameObject();
  auto* inView = offers->parent()->AddComponent<KeepContentInView>();
  inView->content = offers;
  inView->viewport = offers->parent();
  market->_handler = offers;
}

// [SECTION] The filter panel ---------------------------------------------------------------------

namespace {

engine::InputField* NameField(Object* row) {
  Object* o = Fill("NameField", row, 0, 276, 0, 0);
  engine::Image* frame = LayoutKit::AddSliced(o, "UI/Panels/input", 48.0f);
  auto* field = o->AddComponent<engine::InputField>();
  field->targetGraphic = frame;
  field->characterLimit = 32;
  field->textComponent = LayoutKit::Label("Text", Fill("TextBox", o, 36, 36, 8, 8), "",
                                          LayoutKit::BODY_SIZE, TextAnchor::MiddleLeft);
  field->placeholder = LayoutKit::LocalLabel("Placeholder", Fill("PlaceholderBox", o, 36, 36, 8, 8),
                                             Texts::WEAPON_NAME, LayoutKit::BODY_SIZE,
                                             TextAnchor::MiddleLeft, LayoutKit::TEXT_MUTED);
  return field;
}

// A titled grid of choices, `columns` wide, in the filter panel's scrolling column; returns the
// grid.
Object* ChoiceSection(const char* name, Object* column, const Words& title, int columns) {
  Object* heading = LayoutKit::Node(std::string(name) + "Title", column);
  heading->AddComponent<engine::LayoutElement>()->preferredHeight = 76.0f;
  LayoutKit::Localize(LayoutKit::AddText(heading, title.en, LayoutKit::BODY_SIZE,
                                         TextAnchor::LowerLeft, LayoutKit::TEXT_MUTED, true),
                      title);
  Object* grid = LayoutKit::Node(name, column);
  const float width = (CONTENT_WIDTH - OFFER_SPACING * static_cast<float>(columns - 1)) /
                      static_cast<float>(columns);
  Grid(grid, {width, CHOICE_HEIGHT}, {OFFER_SPACING, ROW_GAP}, columns);
  return grid;
}

}  // namespace

void BuildFilterPanel(Object* panel) {
  RegisterTemplates();
  Object* area = LayoutKit::PanelContent(panel);
  if (!area) area = panel;
  auto* filters = panel->AddComponent<FilterController>();
  filters->_filterItem = {FILTER_ITEM_TEMPLATE, BuildFilterChoice};
  filters->_selectedItem = {SELECTED_ITEM_TEMPLATE, BuildSelectedChip};

  // ---- the name, and the chips of the chosen filters
  Stack rows(area, 0, ROW_GAP);
  Object* nameRow = rows.Row("Name", ROW_HEIGHT);
  filters->_inputField = NameField(nameRow);
  OneLineCaption(LayoutKit::TextButton("Add", nameRow, RIGHT, {0, 0}, {260, ROW_HEIGHT},
                                       ButtonStyle::Primary, Texts::ADD,
                                       WithClick(Call(filters, &FilterController::AddNameFilter))));
  filters->_selectedContent = ChipRow("Chosen", rows);

  // ---- the choices, down to the bottom row
  const float bottomRow = LayoutKit::BUTTON_HEIGHT + 24.0f;
  Object* column = LayoutKit::ScrollList("Choices", area, true, 0, 0, rows.Cursor(), bottomRow);
  auto* stack = column->AddComponent<engine::VerticalLayoutGroup>();
  stack->spacing = 8.0f;
  stack->padding.bottom = 24.0f;
  stack->childControlWidth = true;
  stack->childControlHeight = true;
  stack->childForceExpandWidth = true;
  filters->_rarityContent = ChoiceSection("Rarities", column, Texts::RARITY, COLUMNS);
  filters->_collectionContent = ChoiceSection("Collections", column, Texts::COLLECTION, 2);
  filters->_categoryContent = ChoiceSection("Categories", column, Texts::CATEGORY, COLUMNS);

  // ---- reset and apply
  OneLineCaption(LayoutKit::TextButton("Reset", area, BOTTOM_LEFT, {0, 0},
                                       {500, LayoutKit::BUTTON_HEIGHT}, ButtonStyle::Danger,
                                       Texts::RESET, Call(filters, &FilterController::Reset)));
  OneLineCaption(LayoutKit::TextButton("Apply", area, BOTTOM_RIGHT, {0, 0},
                                       {500, LayoutKit::BUTTON_HEIGHT}, ButtonStyle::Primary,
                                       Texts::APPLY, Call(filters, &FilterController::Apply)));
}

// [SECTION] The item page ------------------------------------------------------------------------

namespace {

MarketItemController::Auction SellerRow(Stack& rows, int index) {
  MarketItemController::Auction row;
  Object* card = rows.Row("Seller" + std::to_string(index), SELLER_ROW_HEIGHT);
  LayoutKit::AddCard(card);
  engine::Image* avatar =
      LayoutKit::AddDecoration(Place("Avatar", card, LEFT, {18, 0}, {114, 114}), "");
  avatar->preserveAspect = true;
  row.avatarImage = avatar;
  row.name = LayoutKit::AddText(Fill("Name", card, 152, 290, 14, 78), "", LayoutKit::CAPTION_SIZE,
                                TextAnchor::MiddleLeft, LayoutKit::TEXT, true);
  row.priceText = GoldAmount(Fill("Price", card, 152, 290, 76, 16), 36.0f, TextAnchor::MiddleLeft);
  row.buyButton = OneLineCaption(LayoutKit::TextButton(
      "Buy", card, RIGHT, {-16, 0}, {250, ROW_HEIGHT}, ButtonStyle::Primary, Texts::BUY));
  return row;
}

// A confirmation over the page: its dialog, with a close control that hides it.
Object* Dialog(Object* panel, const char* name, const Words& title, Vec2 size, Object** overlay) {
  *overlay = LayoutKit::Overlay(name, panel, title, size);
  Object* dialog = LayoutKit::OverlayDialog(*overlay);
  LayoutKit::CloseButton(dialog, LayoutKit::HideWithClick(*overlay));
  TitleClearOfClose(dialog);
  return dialog;
}

// The parts the purchase and the sale dialogs share: the weapon's picture on its rarity gradient,
// its name, and the confirm control. Returns the stack of the dialog's rows below the name, to
// go on with; the overlay is hidden.
struct WeaponDialogParts {
  engine::Ref<engine::Image>* gradient;
  engine::Ref<engine::Image>* picture;
  engine::Ref<engine::Text>* name;
  engine::Ref<engine::Button>* confirm;
  engine::Ref<engine::Object>* overlay;
};
Stack WeaponDialog(Object* panel, const char* name, const Words& title, ButtonStyle style,
                   const Words& confirm, const WeaponDialogParts& parts) {
  Object* overlay = nullptr;
  Object* dialog = Dialog(panel, name, title, {920, 1120}, &overlay);
  Stack rows(dialog, 160);
  Object* card = rows.Row("Preview", {620, 380});
  LayoutKit::AddCard(card, true);
  *parts.gradient = LayoutKit::AddDecoration(Fill("Gradient", card, 10, 10, 10, 10), "");
  engine::Image* image = LayoutKit::AddDecoration(Fill("Picture", card, 40, 40, 40, 40), "");
  image->preserveAspect = true;
  *parts.picture = image;
  rows.Space(20);
  *parts.name = LayoutKit::AddText(rows.Row("Name", {820, 100}), "", LayoutKit::BODY_SIZE,
                                   TextAnchor::MiddleCenter, LayoutKit::TEXT, true);
  rows.Space(10);
  *parts.confirm = OneLineCaption(LayoutKit::TextButton(
      "Confirm", dialog, BOTTOM, {0, 60}, {600, LayoutKit::BUTTON_HEIGHT}, style, confirm));
  *parts.overlay = overlay;
  overlay->SetActive(false);
  return rows;
}

void BuildBuyPanel(Object* panel, MarketItemController* page) {
  Stack rows = WeaponDialog(panel, "BuyPanel", Texts::PURCHASE, ButtonStyle::Primary, Texts::BUY,
                            {&page->_prevBuyRarityImage, &page->_prevBuyImage,
                             &page->_prevBuyWeaponNameText, &page->_buy, &page->_buyPanel});
  page->_prevBuyPriceText = DialogAmount("Price", rows, Texts::PRICE, LayoutKit::TITLE_SIZE);
  rows.Space(14);
  Object* shortOfGold = rows.Row("NotEnoughMoney", {820, 80});
  LayoutKit::LocalLabel("Text", shortOfGold, Texts::NOT_ENOUGH_GOLD, LayoutKit::BODY_SIZE,
                        TextAnchor::MiddleCenter, WARNING_TEXT, true);
  shortOfGold->SetActive(false);
  page->_prevNotEnoughMoney = shortOfGold;
}

void BuildSellPanel(Object* panel, MarketItemController* page) {
  Stack rows = WeaponDialog(panel, "SellPanel", Texts::SELL_ITEM, ButtonStyle::Success, Texts::SELL,
                            {&page->_prevSellRarityImage, &page->_prevSellImage,
                             &page->_prevSellWeaponNameText, &page->_sell, &page->_sellPanel});
  page->_prevSellPriceWithoutComissionText =
      DialogAmount("MarketPrice", rows, Texts::MARKET_PRICE, LayoutKit::BODY_SIZE);
  rows.Space(4);
  page->_prevSellPriceText = DialogAmount("YouGet", rows, Texts::YOU_GET, LayoutKit::TITLE_SIZE);
}

// Offered instead of a purchase when the gold balance is short of the price: a rewarded advert
// for gold. Its reward re-shows the page (the purchase dialog then reads the new balance) and
// closes this panel, so the player can buy at once.
void BuildAdPanel(Object* panel, MarketItemController* page) {
  Object* overlay = nullptr;
  Object* dialog = Dialog(panel, "AdPanel", Texts::NOT_ENOUGH_GOLD, {920, 820}, &overlay);
  LayoutKit::LocalLabel("Message", Place("MessageBox", dialog, TOP, {0, -170}, {800, 200}),
                        Texts::SHORT_OF_GOLD_MESSAGE, LayoutKit::BODY_SIZE,
                        TextAnchor::MiddleCenter, LayoutKit::TEXT);
  Object* offer = Fill("Offer", dialog, 60, 60, 390, 230);
  engine::Button* watch =
      LayoutKit::TextButton("RewardedGold", offer, CENTRE, {0, 0}, {700, LayoutKit::BUTTON_HEIGHT},
                            ButtonStyle::Gold, Texts::WATCH_ADVERT_FOR_GOLD);
  auto* rewarded = watch->gameObject().AddComponent<RewardedButton>();
  rewarded->_button = watch;
  rewarded->_rewardType = RewardType::Coins;
  rewarded->_adsPanel = overlay;
  BackNavigation::Mark(
      LayoutKit::TextButton("Close", dialog, BOTTOM, {0, 60}, {600, LayoutKit::BUTTON_HEIGHT},
                            ButtonStyle::Secondary, Texts::OK, LayoutKit::HideWithClick(overlay)));
  page->_adPanel = overlay;
  overlay->SetActive(false);
}

}  // namespace

void BuildMarketItemPanel(Object* panel, const engine::Ref<AvatarController>& avatars) {
  RegisterTemplates();
  Object* area = LayoutKit::PanelContent(panel);
  if (!area) area = panel;
  auto* page = panel->AddComponent<MarketItemController>();
  page->_avatarController = avatars;

  // The page from the top: the weapon, its name and collection, inspect and sell, the sellers.
  Stack rows(area);

  // ---- the weapon
  Object* card = rows.Row("Preview", 480);
  LayoutKit::AddCard(card, true);
  page->_rarityImage = LayoutKit::AddDecoration(Fill("Gradient", card, 10, 10, 10, 10), "");
  engine::Image* picture = LayoutKit::AddDecoration(Fill("Picture", card, 90, 90, 40, 80), "");
  picture->preserveAspect = true;
  page->_previewImage = picture;
  Object* statTrack = Place("StatTrack", card, TOP_LEFT, {20, -20}, {76, 76});
  page->_statImage = LayoutKit::AddDecoration(statTrack, "UI/Icons/stattrack");
  statTrack->SetActive(false);
  engine::Image* logo = LayoutKit::AddDecoration(
      Place("CollectionLogo", card, TOP_RIGHT, {-20, -20}, {110, 110}), "");
  logo->preserveAspect = true;
  page->_collectionImage = logo;
  // The card states the grade; the weapon's name is the title below it, and only there.
  // On a dark badge, so every grade's colour reads over the gradient's bright edge.
  Object* badge = Place("Rarity", card, BOTTOM, {0, 18}, {600, 68});
  LayoutKit::AddSliced(badge, "UI/Panels/input", 34.0f)->raycastTarget = false;
  page->_rarityLine = badge;
  page->_rarityText =
      OneLine(LayoutKit::AddText(Fill("Text", badge, 28, 28, 4, 4), "", LayoutKit::CAPTION_SIZE,
                                 TextAnchor::MiddleCenter, LayoutKit::TEXT, true),
              24.0f);

  rows.Space(16);
  page->_name = OneLine(LayoutKit::AddText(rows.Row("Title", 84), "", 52.0f,
                                           TextAnchor::MiddleCenter, LayoutKit::TEXT, true),
                        30.0f);
  rows.Space(4);
  page->_collectionName =
      LayoutKit::AddText(rows.Row("Collection", 56), "", LayoutKit::CAPTION_SIZE,
                         TextAnchor::MiddleCenter, LayoutKit::TEXT_MUTED);

  // ---- inspect and sell, side by side
  rows.Space(20);
  const Vec2 buttons{0, -rows.Cursor()};
  OneLineCaption(LayoutKit::TextButton("Inspect", area, TOP_LEFT, buttons,
                                       {500, LayoutKit::BUTTON_HEIGHT}, ButtonStyle::Secondary,
                                       Texts::INSPECT, Call(page, &MarketItemController::Inspect)));
  page->_sellButton = OneLineCaption(LayoutKit::TextButton("Sell", area, TOP_RIGHT, buttons,
                                                           {500, LayoutKit::BUTTON_HEIGHT},
                                                           ButtonStyle::Success, Texts::SELL));
  rows.Space(LayoutKit::BUTTON_HEIGHT + 16);

  // ---- the sellers
  LayoutKit::LocalLabel("Title", rows.Row("Sellers", 60), Texts::SELLERS, LayoutKit::BODY_SIZE,
                        TextAnchor::MiddleLeft, LayoutKit::TEXT_MUTED, true);
  rows.Space(12);
  for (int i = 0; i < SELLER_ROWS; ++i) {
    page->_auctions.push_back(SellerRow(rows, i));
    rows.Space(SELLER_ROW_GAP);
  }

  // ---- above everything of the panel: the dialogs
  BuildBuyPanel(panel, page);
  BuildSellPanel(panel, page);
  BuildAdPanel(panel, page);
}

}  // namespace MarketLayout
