// The inventory panel's content and the tile template.
//
// [SECTION] Helpers   [SECTION] The tile   [SECTION] Header and list   [SECTION] Confirmations
// [SECTION] The panel
#include "inventory/inventory_layout.h"

#include <string>

#include "inventory/context_menu.h"
#include "inventory/context_menu_controller.h"
#include "inventory/inventory_handler.h"
#include "inventory/item.h"
#include "inventory/sell_all_button.h"
#include "inventory/sell_all_item_panel.h"
#include "inventory/ui_position_adjuster.h"
#include "platform/core/scene.h"
#include "platform/core/template_registry.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/pooled_list.h"
#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/scroll_rect.h"
#include "shell/back_navigation.h"
#include "shell/language_contoller.h"
#include "shell/layout_kit.h"

namespace {

// What the player reads on the inventory panel, in English, Russian and Ukrainian.
namespace Texts {
const LayoutKit::Words MARKET{"MARKET", "РЫНОК", "РИНОК"};
const LayoutKit::Words CRAFT{"CRAFT", "КРАФТ", "КРАФТ"};
const LayoutKit::Words USE{"USE", "ПРИМЕНИТЬ", "ЗАСТОСУВАТИ"};
const LayoutKit::Words CREATE{"CREATE", "СОЗДАТЬ", "СТВОРИТИ"};
const LayoutKit::Words UPGRADE{"UPGRADE", "УЛУЧШИТЬ", "ПОКРАЩИТИ"};
const LayoutKit::Words HELP{
    "Tap an item to see what you can do with it. The sort buttons order by rarity or price; "
    "tap again to turn the order round.",
    "Нажмите на предмет, чтобы увидеть, что с ним можно сделать. Кнопки сортировки "
    "упорядочивают по редкости или цене; нажмите ещё раз, чтобы развернуть порядок.",
    "Натисніть на предмет, щоб побачити, що з ним можна зробити. Кнопки сортування "
    "впорядковують за рідкістю або ціною; натисніть ще раз, щоб розвернути порядок."};
const LayoutKit::Words SELL_ITEM{"Sell item", "Продажа", "Продаж"};
const LayoutKit::Words MARKET_PRICE{"Market price", "Цена на рынке", "Ціна на ринку"};
const LayoutKit::Words YOU_GET{"You get", "Вы получите", "Ви отримаєте"};
const LayoutKit::Words SELL{"Sell", "Продать", "Продати"};
const LayoutKit::Words SELL_ALL_TITLE{"Sell all weapons", "Продать всё оружие",
                                      "Продати всю зброю"};
const LayoutKit::Words SELL_ALL_NOTE{
    "Every weapon is sold. Cases, boxes, gifts and fragments stay in your inventory.",
    "Всё оружие будет продано. Кейсы, коробки, подарки и фрагменты останутся в инвентаре.",
    "Уся зброя буде продана. Кейси, коробки, подарунки й фрагменти залишаться в інвентарі."};
const LayoutKit::Words TOTAL_VALUE{"Total value", "Общая стоимость", "Загальна вартість"};
const LayoutKit::Words PAYOUT{"You get (-20%)", "Вы получите (-20%)", "Ви отримаєте (-20%)"};
const LayoutKit::Words SELL_ALL{"Sell all", "Продать всё", "Продати все"};
const LayoutKit::Words RARITY{"Rarity", "Редкость", "Рідкість"};
const LayoutKit::Words PRICE{"Price", "Цена", "Ціна"};
}  // namespace Texts

}  // namespace

namespace InventoryLayout {

namespace {

using engine::Object;
using engine::TextAnchor;
using engine::Vec2;
using LayoutKit::BOTTOM;
using LayoutKit::BOTTOM_LEFT;
using LayoutKit::ButtonStyle;
using LayoutKit::CENTRE;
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

constexpr float HEADER_HEIGHT = 128.0f;
constexpr float SORT_WIDTH = 260.0f;
// What a dialog keeps free of its title on each side: the close control and its margin.
constexpr float TITLE_SIDE_ROOM = 160.0f;
constexpr float ROW_GAP = 16.0f;
constexpr engine::Color GOLD_TEXT = engine::Color::Hex(0xFFE5BD);

// [SECTION] Helpers ------------------------------------------------------------------------------

using LayoutKit::OneLine;

// Narrows a dialog's title to the room between the close control and its mirror on the left, on
// one line, so a long title never runs under the cross.
void TitleClearOfClose(Object* dialog) {
  Object* title = dialog->Find("Title");
  if (!title || !title->rectTransform()) return;
  const float room = dialog->rectTransform()->sizeDelta.x - 2.0f * TITLE_SIDE_ROOM;
  title->rectTransform()->sizeDelta.x = room;
  if (auto* text = title->GetComponentInChildren<engine::Text>(true)) OneLine(text, 36.0f);
}

// Brings the list back to its top whenever the panel is shown, so the newest entries are in view.
class ScrollToTopOnShow final : public engine::Component {
 public:
  engine::Ref<engine::Object> content;
  void OnEnable() override {
    if (content) content->rectTransform()->anchoredPosition = {0.0f, 0.0f};
  }
  TC_COMPONENT(ScrollToTopOnShow)
};

// One action button of a tile's menu: a slot the menu's vertical arrangement sizes between the
// pill's height and twice that, and the pill at the slot's top carrying its caption. (Pill and
// caption share one object: a long inventory holds tens of thousands of these.)
engine::Button* MenuButton(const char* name, Object* menu, ButtonStyle style,
                           SystemLanguage language, engine::Text** label,
                           const Words* fixedCaption = nullptr) {
  Object* slot = LayoutKit::Node(name, menu);
  auto* element = slot->AddComponent<engine::LayoutElement>();
  element->minHeight = MENU_BUTTON_HEIGHT;
  element->preferredHeight = MENU_SLOT_HEIGHT;

  Object* pill = LayoutKit::Node("Pill", slot);
  engine::RectTransform& rt = *pill->rectTransform();
  rt.anchorMin = {0.0f, 1.0f};
  rt.anchorMax = {1.0f, 1.0f};
  rt.pivot = {0.5f, 1.0f};
  rt.anchoredPosition = {0.0f, 0.0f};
  rt.sizeDelta = {0.0f, MENU_BUTTON_HEIGHT};
  engine::Image* image = LayoutKit::AddSliced(pill, LayoutKit::ButtonPicture(style), 62.0f,
                                              engine::Color::White(), MENU_BUTTON_HEIGHT / 128.0f);
  auto* button = slot->AddComponent<engine::Button>();
  button->targetGraphic = image;

  // A tile lives only while its list is shown, and the list is built anew each time it is
  // shown, so the fixed captions are chosen once, in the language the tile was listed in.
  engine::Text* text = LayoutKit::AddText(
      pill, fixedCaption ? LayoutKit::InLanguage(*fixedCaption, language) : std::string(),
      LayoutKit::CAPTION_SIZE, TextAnchor::MiddleCenter, LayoutKit::TEXT, true);
  // A caption with a value ("SELL FOR 112 G") must not leave its last word alone on a line.
  OneLine(text, 20.0f);
  if (label) *label = text;
  slot->SetActive(false);
  return button;
}

// A value row of a confirmation, the next row of `rows`: a caption on the left, the amount and a
// gold coin on the right.
engine::Text* AmountRow(const char* name, Stack& rows, const Words& caption, bool emphasised) {
  Object* row = rows.Row(name, {760, 96});
  Object* label = Fill("Caption", row, 0, 340, 0, 0);
  LayoutKit::Localize(LayoutKit::AddText(label, caption.en, LayoutKit::BODY_SIZE,
                                         TextAnchor::MiddleLeft, LayoutKit::TEXT_MUTED),
                      caption);
  Object* coin = Place("Coin", row, RIGHT, {0, 0}, {72, 72});
  LayoutKit::AddDecoration(coin, "UI/Icons/gold")->preserveAspect = true;
  Object* value = Fill("Value", row, 420, 88, 0, 0);
  return LayoutKit::AddText(value, "", emphasised ? LayoutKit::TITLE_SIZE : LayoutKit::BODY_SIZE,
                            TextAnchor::MiddleRight, emphasised ? GOLD_TEXT : LayoutKit::TEXT,
                            emphasised);
}

}  // namespace

// [SECTION] The tile -----------------------------------------------------------------------------

Object* BuildInventoryTile(Object* parent) {
  Object* root = Place("inventoryItem", parent, TOP_LEFT, {0, 0}, {TILE_WIDTH, TILE_HEIGHT});
  LayoutKit::AddSliced(root, "UI/Panels/tile", 36.0f);
  auto* item = root->AddComponent<Inventory::Item>();
  item->_giftSprite = engine::PictureRef{"Gifts/gift"};
  item->_oneItem = engine::PictureRef{"UI/Buttons/one_item"};

  // The picture area: the rarity gradient behind the picture.
  Object* gradient = Fill("Gradient", root, 8, 8, 8, 208);
  item->_gradImage = LayoutKit::AddDecoration(gradient, "UI/Panels/glow");
  Object* picture = Fill("Picture", root, 22, 22, 36, 232);
  engine::Image* sprite = LayoutKit::AddDecoration(picture, "");
  sprite->preserveAspect = true;
  item->_spriteImage = sprite;

  Object* statTrack = Place("StatTrack", root, TOP_LEFT, {14, -14}, {64, 64});
  item->_statTrack = LayoutKit::AddDecoration(statTrack, "UI/Icons/stattrack");
  statTrack->SetActive(false);
  Object* newMark = Place("New", root, TOP_RIGHT, {-10, -10}, {84, 84});
  LayoutKit::AddDecoration(newMark, "UI/Icons/new");
  item->_newItem = newMark;

  // Weapons: what a sale brings, at the top between the StatTrack and new-entry marks.
  Object* value = Place("Value", root, TOP, {0, -18}, {136, 52});
  LayoutKit::AddDecoration(Place("Coin", value, LEFT, {0, 0}, {40, 40}), "UI/Icons/gold")
      ->preserveAspect = true;
  item->_valueText = OneLine(LayoutKit::AddText(Fill("Amount", value, 46, 0, 0, 0), "", 34.0f,
                                                TextAnchor::MiddleLeft, GOLD_TEXT, true),
                             20.0f);
  value->SetActive(false);
  item->_valueRow = value;

  Object* count = Place("Count", root, TOP_RIGHT, {-18, -286}, {180, 56});
  item->_countText =
      LayoutKit::AddText(count, "", 40.0f, TextAnchor::MiddleRight, LayoutKit::TEXT_MUTED, true);
  // The fragment mark stands left of the count and is shown with it, switched on from ten.
  Object* fragmentMark = Place("FragmentMark", count, LEFT, {-4, 0}, {56, 56});
  engine::Image* mark = LayoutKit::AddDecoration(fragmentMark, "UI/Icons/fragment");
  mark->SetEnabled(false);
  item->_fragmentImage = mark;
  count->SetActive(false);

  Object* name = Fill("Name", root, 18, 18, 360, 92);
  engine::Text* nameText =
      LayoutKit::AddText(name, "", 38.0f, TextAnchor::MiddleCenter, LayoutKit::TEXT, true);
  item->_nameText = nameText;

  // The sticker slots in a row along the bottom edge.
  for (int i = 0; i < STICKER_SLOTS; ++i) {
    Object* slot = Place("Sticker" + std::to_string(i), root, BOTTOM_LEFT,
                         {22.0f + static_cast<float>(i) * 56.0f, 22.0f}, {52, 52});
    engine::Image* image = LayoutKit::AddDecoration(slot, "");
    image->preserveAspect = true;
    item->stickers.emplace_back(image);
    slot->SetActive(false);
  }

  // The action menu is built by BuildTileMenu when the player first opens it: most tiles of a
  // long list are never pressed, and the menu holds more objects than the rest of the tile.
  item->SetMenuBuilder(BuildTileMenu);
  return root;
}

void BuildTileMenu(Inventory::Item& item, SystemLanguage language) {
  // The menu lies over the tile. Its buttons take between one and two pill heights each, so
  // the menu never needs more than the tile (see TILE_SPACING_Y for the fullest one). It is
  // shown only while open, which keeps a long list's frames to the objects the player sees.
  Object* menu = Fill("Menu", &item.gameObject());
  // A dark veil over the tile keeps the captions readable over the picture.
  LayoutKit::AddSliced(menu, "UI/Panels/tile", 36.0f, engine::Color{0.06f, 0.07f, 0.10f, 0.86f})
      ->raycastTarget = false;
  auto* column = menu->AddComponent<engine::VerticalLayoutGroup>();
  column->padding.left = 12.0f;
  column->padding.right = 12.0f;
  column->childControlWidth = true;
  column->childControlHeight = true;
  column->childForceExpandWidth = true;
  column->childForceExpandHeight = false;
  auto* adjuster = menu->AddComponent<Inventory::UIPositionAdjuster>();
  adjuster->rectTransform = menu;
  adjuster->verticalLayoutGroup = column;
  item._menuPanel = adjuster;

  engine::Text* label = nullptr;
  item._inspectOpenButton = MenuButton("InspectOpen", menu, ButtonStyle::Primary, language, &label);
  item._inspectOpenText = label;
  item._sellButton = MenuButton("Sell", menu, ButtonStyle::Success, language, &label);
  item._sellText = label;
  item._findInTheMarket =
      MenuButton("Market", menu, ButtonStyle::Secondary, language, nullptr, &Texts::MARKET);
  item._craftingButton =
      MenuButton("Crafting", menu, ButtonStyle::Secondary, language, nullptr, &Texts::CRAFT);
  item._useButton = MenuButton("Use", menu, ButtonStyle::Primary, language, nullptr, &Texts::USE);
  item._removeCustom = MenuButton("RemoveCustom", menu, ButtonStyle::Danger, language, &label);
  item._removeCustomText = label;
  item._createWeaponButton =
      MenuButton("CreateWeapon", menu, ButtonStyle::Primary, language, nullptr, &Texts::CREATE);
  item._upperRarityButton =
      MenuButton("UpperRarity", menu, ButtonStyle::Secondary, language, nullptr, &Texts::UPGRADE);
  menu->SetActive(false);
}

void RegisterTemplates() {
  if (engine::HasTemplate(Inventory::INVENTORY_ITEM_TEMPLATE)) return;
  engine::RegisterTemplate(Inventory::INVENTORY_ITEM_TEMPLATE, BuildInventoryTile);
}

// [SECTION] Header and list ----------------------------------------------------------------------

namespace {

struct SortControl {
  engine::Button* button = nullptr;
  engine::Text* caption = nullptr;
  Object* arrow = nullptr;
};

SortControl SortButton(const char* name, Object* header, float right, const Words& caption) {
  SortControl s;
  Object* o = Place(name, header, RIGHT, {-right, 0}, {SORT_WIDTH, 112});
  // A dark pill: the caption of the sort not in use is grey, and must still read against it.
  engine::Image* pill = LayoutKit::AddSliced(o, "UI/Panels/input", 48.0f);
  s.button = o->AddComponent<engine::Button>();
  s.button->targetGraphic = pill;
  // The caption may reach under the arrow's margin; the arrow shows only on the sort in use.
  Object* label = Fill("Label", o, 24, 64, 8, 10);
  s.caption = OneLine(LayoutKit::AddText(label, caption.en, LayoutKit::CAPTION_SIZE,
                                         TextAnchor::MiddleCenter, LayoutKit::TEXT, true),
                      22.0f);
  LayoutKit::Localize(s.caption, caption);
  s.arrow = Place("Arrow", o, RIGHT, {-22, 0}, {52, 52});
  engine::RectTransform& rt = *s.arrow->rectTransform();
  rt.pivot = {0.5f, 0.5f};  // the arrow turns about its centre
  rt.anchoredPosition = {-48, 0};
  LayoutKit::AddDecoration(s.arrow, "UI/Icons/arrow", LayoutKit::ACCENT)->preserveAspect = true;
  s.arrow->SetActive(false);
  return s;
}

Object* BuildContextMenu(Object* panel) {
  Object* menu = Place("HelpMenu", panel, CENTRE, {0, 0}, {640, 360});
  LayoutKit::AddCard(menu, true);
  auto* controller = menu->AddComponent<Inventory::ContextMenuController>();
  controller->_rectTransform = menu;
  // Tapping the card closes it.
  BackNavigation::Mark(LayoutKit::MakeButton(Fill("Close", menu), ButtonStyle::Plain,
                                             LayoutKit::HideWithClick(menu)));
  LayoutKit::LocalLabel("Text", Fill("Body", menu, 36, 36, 28, 28), Texts::HELP,
                        LayoutKit::CAPTION_SIZE, TextAnchor::MiddleLeft, LayoutKit::TEXT);
  menu->SetActive(false);
  return menu;
}

}  // namespace

// [SECTION] Confirmations ------------------------------------------------------------------------

namespace {

void BuildSalePanel(Object* panel, Inventory::InventoryHandler* handler) {
  Object* overlay = LayoutKit::Overlay("SellPanel", panel, Texts::SELL_ITEM, {920, 1180});
  Object* dialog = LayoutKit::OverlayDialog(overlay);
  LayoutKit::CloseButton(dialog, LayoutKit::HideWithClick(overlay));
  TitleClearOfClose(dialog);
  // From the title down: the weapon, its name, the market price and the payout.
  Stack rows(dialog, 160);
  Object* card = rows.Row("Preview", {620, 400});
  LayoutKit::AddCard(card, true);
  Object* gradient = Fill("Gradient", card, 10, 10, 10, 10);
  handler->_gradSprite = LayoutKit::AddDecoration(gradient, "");
  Object* picture = Fill("Picture", card, 40, 40, 40, 40);
  engine::Image* sprite = LayoutKit::AddDecoration(picture, "");
  sprite->preserveAspect = true;
  handler->_weaponSprite = sprite;

  rows.Space(30);
  Object* name = rows.Row("Name", {820, 100});
  handler->_weaponName = LayoutKit::AddText(name, "", LayoutKit::BODY_SIZE,
                                            TextAnchor::MiddleCenter, LayoutKit::TEXT, true);
  rows.Space(10);
  handler->_priceNoCommission = AmountRow("MarketPrice", rows, Texts::MARKET_PRICE, false);
  rows.Space(4);
  handler->_priceWithCommission = AmountRow("YouGet", rows, Texts::YOU_GET, true);
  handler->_sellButton =
      LayoutKit::TextButton("Confirm", dialog, BOTTOM, {0, 60}, {600, LayoutKit::BUTTON_HEIGHT},
                            ButtonStyle::Success, Texts::SELL);
  handler->_sellPanel = overlay;
  overlay->SetActive(false);
}

SellAll::SellAllItemPanel* BuildSellAllPanel(Object* panel) {
  Object* overlay = LayoutKit::Overlay("SellAllPanel", panel, Texts::SELL_ALL_TITLE, {920, 940});
  Object* dialog = LayoutKit::OverlayDialog(overlay);
  auto* confirm = overlay->AddComponent<SellAll::SellAllItemPanel>();
  confirm->close = LayoutKit::CloseButton(dialog, {});
  TitleClearOfClose(dialog);
  // From the title down: what is sold, the total, the payout.
  Stack rows(dialog, 170);
  LayoutKit::LocalLabel("Note", rows.Row("NoteBox", {800, 150}), Texts::SELL_ALL_NOTE,
                        LayoutKit::CAPTION_SIZE, TextAnchor::MiddleCenter, LayoutKit::TEXT_MUTED);
  rows.Space(40);
  confirm->price = AmountRow("Total", rows, Texts::TOTAL_VALUE, false);
  rows.Space(14);
  confirm->realPrice = AmountRow("Payout", rows, Texts::PAYOUT, true);
  confirm->sell =
      LayoutKit::TextButton("Sell", dialog, BOTTOM, {0, 60}, {600, LayoutKit::BUTTON_HEIGHT},
                            ButtonStyle::Danger, Texts::SELL_ALL);
  overlay->SetActive(false);
  return confirm;
}

}  // namespace

// [SECTION] The panel ----------------------------------------------------------------------------

void BuildInventoryPanel(Object* panel) {
  RegisterTemplates();
  Object* area = LayoutKit::PanelContent(panel);
  if (!area) area = panel;
  auto* handler = panel->AddComponent<Inventory::InventoryHandler>();
  handler->_rewardGive = panel->AddComponent<BattlePassRewardGive>();

  // From the top: the header, sell all, the list.
  Stack rows(area, 0, ROW_GAP);

  // ---- header: help, count, the two sorts
  Object* header = rows.Row("Header", HEADER_HEIGHT);
  Object* help = Place("Help", header, LEFT, {0, 0}, {112, 112});
  LayoutKit::MakeButton(help, ButtonStyle::Round, [] { LayoutKit::ClickSound(); });
  LayoutKit::AddDecoration(Fill("Icon", help, 24, 24, 24, 24), "UI/Icons/info", LayoutKit::GLYPH)
      ->preserveAspect = true;
  Object* count = Fill("Count", header, 132, 540, 0, 0);
  handler->_countOfItems =
      OneLine(LayoutKit::AddText(count, "", LayoutKit::BODY_SIZE, TextAnchor::MiddleLeft,
                                 LayoutKit::TEXT, true),
              28.0f);
  const SortControl rarity = SortButton("SortRarity", header, SORT_WIDTH + 10, Texts::RARITY);
  const SortControl price = SortButton("SortPrice", header, 0, Texts::PRICE);
  handler->_rarityText = rarity.caption;
  handler->_rarityArrow = rarity.arrow;
  handler->_priceText = price.caption;
  handler->_priceArrow = price.arrow;
  engine::Ref<Inventory::InventoryHandler> h(handler);
  rarity.button->onClick.AddListener(WithClick([h] {
    if (h) h->SortByRarity();
  }));
  price.button->onClick.AddListener(WithClick([h] {
    if (h) h->SortByPrice();
  }));

  // ---- sell all
  Object* sellAll = rows.Row("SellAll", HEADER_HEIGHT);
  auto* sellAllButton = sellAll->AddComponent<SellAll::SellAllButton>();
  sellAllButton->button = LayoutKit::MakeButton(sellAll, ButtonStyle::Primary);
  sellAllButton->text =
      OneLine(LayoutKit::AddText(Fill("Label", sellAll, 32, 32, 8, 12), "", LayoutKit::BODY_SIZE,
                                 TextAnchor::MiddleCenter, LayoutKit::TEXT, true),
              28.0f);

  // ---- the list
  engine::PooledList* pool =
      LayoutKit::PooledGrid("List", area, COLUMNS, {TILE_WIDTH, TILE_HEIGHT},
                            {TILE_SPACING_X, TILE_SPACING_Y}, 0, 0, rows.Cursor(), 0);
  pool->padding.bottom = TILE_SPACING_Y;
  Object* items = &pool->gameObject();
  items->parent()->AddComponent<ScrollToTopOnShow>()->content = items;
  handler->_content = items;

  // ---- above everything of the panel: the confirmations and the help menu
  BuildSalePanel(panel, handler);
  sellAllButton->sellAllItemPanel = BuildSellAllPanel(panel);
  sellAllButton->sellAllItemPanel->inventory = handler;
  Object* helpMenu = BuildContextMenu(panel);
  help->AddComponent<Inventory::ContextMenu>()->_contextMenuController =
      helpMenu->GetComponent<Inventory::ContextMenuController>();
}

}  // namespace InventoryLayout
