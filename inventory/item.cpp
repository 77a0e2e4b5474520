// The inventory tile: filling it from its entry, its menu (built on first opening, then given what
// Init decided), its actions and the value of the elements applied to a weapon.
//
// [SECTION] Helpers   [SECTION] Captions   [SECTION] Handlers   [SECTION] Filling the tile
// [SECTION] The menu   [SECTION] Actions   [SECTION] Value of applied elements
#include "inventory/item.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>
#include <utility>

#include "catalogue/data_base_handler.h"
#include "catalogue/lookups.h"
#include "inventory/inventory_handler.h"
#include "inventory/ui_position_adjuster.h"
#include "market/market_storage.h"
#include "platform/core/context.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/static_state.h"
#include "platform/prefs/prefs_store.h"
#include "shell/grade_texts.h"
#include "shell/layout_kit.h"
#include "shell/number_format.h"
#include "shell/panel_controller.h"
#include "shell/sound_contoller.h"
#include "state/drop_history.h"
#include "state/storage.h"

namespace Inventory {

namespace {

// What the menu's captions read, in English, Russian and Ukrainian. The sell caption is
// SELL_FOR, the value, then SELL_FOR_END.
namespace Texts {
const LayoutKit::Words OPEN{"OPEN", "ОТКРЫТЬ", "ВІДЧИНИТИ"};
const LayoutKit::Words INSPECT{"INSPECT", "ОСМОТРЕТЬ", "ОГЛЯД"};
const LayoutKit::Words SELL_FOR{"SELL FOR <color=#FFE5BD>", "ПРОДАТЬ ЗА <color=#FFE5BD>",
                                "ПРОДАТИ ЗА <color=#FFE5BD>"};
// Closes the color tag that SELL_FOR leaves open in all three languages, so a caption built
// without it would have an unclosed tag. FillMenu puts the formatted value between the two.
constexpr std::string_view SELL_FOR_END = " G</color>";
// The amount is part of the text, while RemoveCustom charges REMOVE_CUSTOM_PRICE, so a change of
// price has to be made in both places.
const LayoutKit::Words REMOVE_CUSTOM{"remove custom for <color=#FFE5BD>100 G</color>",
                                     "Снять кастом за <color=#FFE5BD>100 G</color>",
                                     "Зняти кастом за <color=#FFE5BD>100 G</color>"};
}  // namespace Texts

}  // namespace

// One event serves all tiles. A tap raises it with the tapped tile's storage id, and each enabled
// tile compares that id with its own in Click, which is how opening one menu closes the others.
ItemClickEvent Item::onClick;

namespace {
void Leftovers(std::vector<std::string>& out) {
  engine::StaticState::CountSubscribers(out, "Item::onClick", Item::onClick);
}
// The constant exists for the call that initialises it: Reset and the subscriber count are
// registered during static initialisation, before any tile is made.
const bool kRegistered = engine::StaticState::Register("Item", &Item::Reset, &Leftovers);
}  // namespace

// [SECTION] Helpers ------------------------------------------------------------------------------

namespace {

// An empty reference is accepted on purpose. FillMenu withdraws a button by resetting its
// reference, so OpenMenu can ask to show it without repeating the reason it was withdrawn.
void Show(const engine::Ref<engine::Button>& button, bool shown) {
  if (button) button->gameObject().SetActive(shown);
}

void ClickSound() {
  if (SoundContoller* sound = SoundContoller::instance.get()) sound->Click();
}

PanelController* Panels() {
  return PanelController::instance.get();
}

// Rule 1 of the catalogue lookups (the first weapon whose id, as decimal text, equals the item
// id) without writing every catalogue id out as text: only the decimal text of a number can
// match, and then exactly the weapons with that number do.
const Weapon* WeaponByItemId(const std::string& itemId) {
  return WeaponOfItemId(itemId);
}

}  // namespace

// Writing the number back as text and comparing keeps the match exact. If "007" parses as 7, its
// text is "7", which differs from the id, so the result is null rather than weapon 7. Callers must
// also expect null when the number is not in the catalogue.
const Weapon* WeaponOfItemId(const std::string& itemId) {
  const std::optional<int> number = Catalogue::ParseItemIdNumber(itemId);
  if (!number || Catalogue::ItemIdText(*number) != itemId) return nullptr;
  return Catalogue::FindWeaponById(DataBaseHandler::WeaponDatabase().weapons, *number);
}

namespace {

// The picture a list shows for a record.
const engine::PictureRef& ListPicture(const Weapon& weapon) {
  return weapon.previewSprite.empty() ? weapon.sprite : weapon.previewSprite;
}

// Prefers the graphic the button itself names as its target; when that is missing or is not an
// Image, the search goes to the button's object and its children. May return null, which
// MakeOnlyAction checks.
engine::Image* ButtonImage(const engine::Ref<engine::Button>& button) {
  if (!button) return nullptr;
  if (auto* image = dynamic_cast<engine::Image*>(button->targetGraphic.get())) return image;
  return button->gameObject().GetComponentInChildren<engine::Image>(true);
}

// Adds to the listeners already there, so it suits FillMenu, which wires a newly built menu once.
// Anything wired on every opening must go through ReplaceAction instead.
void SetAction(const engine::Ref<engine::Button>& button, std::function<void()> action) {
  if (button) button->onClick.AddListener(std::move(action));
}

// OpenMenu calls this each time the menu opens. With a plain AddListener the handlers would pile
// up, and after three openings a single tap would craft three times.
void ReplaceAction(const engine::Ref<engine::Button>& button, std::function<void()> action) {
  if (!button) return;
  button->onClick.RemoveAllListeners();
  button->onClick.AddListener(std::move(action));
}

// [SECTION] Captions -----------------------------------------------------------------------------

void SetText(const engine::Ref<engine::Text>& label, std::string text) {
  if (label) label->text = std::move(text);
}

}  // namespace

// [SECTION] Handlers -----------------------------------------------------------------------------

void Item::OnEnable() {
  // The handler captures this, so the subscription must not outlive the tile's enabled time;
  // OnDisable ends it with the number kept here. A disabled tile therefore neither opens nor
  // closes its menu on a tap.
  _clickSubscription = onClick.Subscribe([this](int id) { Click(id); });
}

void Item::OnDisable() {
  onClick.Unsubscribe(_clickSubscription);
  _clickSubscription = 0;
}

// The tapped tile does not open its menu directly. It hears its own event through the subscription
// made in OnEnable, so opening here and closing elsewhere follow from the same call.
void Item::OnPointerDown(const engine::PointerEvent& /*e*/) {
  if (onClick.HasSubscribers()) onClick.Raise(_storageId);
}

// [SECTION] Filling the tile ---------------------------------------------------------------------

bool ListedFirstTime(const StorageItem& item) {
  // Asking also records the answer: the first call for an entry returns true and stores its key,
  // and later calls return false. Ask once per listing and pass the result on. Without a store the
  // answer is false, which is why the two-argument Init handles that case itself.
  engine::PrefsStore* prefs = engine::Ctx().prefs;
  if (!prefs) return false;
  // One buffer for every key (main thread only): listing a long inventory asks once per entry.
  static std::string seenKey;
  // The longest 32-bit value, -2147483648, takes 11 characters, so the conversion fits and its
  // error code need not be checked.
  char digits[16];
  const auto written = std::to_chars(digits, digits + sizeof digits, item.storageId);
  // Entry 12 holding item "345" gets the key "12/345". With the item id in the key, a storage id
  // that later holds a different item counts as new again.
  seenKey.assign(digits, written.ptr);
  seenKey += '/';
  seenKey += item.itemId;
  if (prefs->has(seenKey)) return false;
  // Only the presence of the key is tested above; the stored number is not read here.
  prefs->setInt(seenKey, 1);
  return true;
}

// Use this form when the caller has not yet asked whether the entry is new. A caller that already
// called ListedFirstTime must use the three-argument form, because a second question would answer
// false and remove the mark.
void Item::Init(const StorageItem& item, InventoryHandler* inventoryHandler) {
  // Without a preferences store nothing is remembered, and the tile keeps the template's mark.
  const bool isNew = engine::Ctx().prefs ? ListedFirstTime(item) : true;
  Init(item, inventoryHandler, isNew);
}

// Undoes what Init, AddFragment and the menu did, so that one tile can be filled for another
// entry. The filling functions mostly switch things on and rely on this starting state, so
// anything new they change has to be restored here too.
void Item::ResetToTemplate() {
  if (_newItem) _newItem->SetActive(true);
  if (_gradImage) {
    _gradImage->gameObject().SetActive(true);
    _gradImage->overrideSprite = {};
  }
  if (_spriteImage) {
    // Both pictures are cleared because the kinds use different ones: weapons and fragments set
    // sprite, while cases, boxes and gifts set overrideSprite. A leftover override would stay over
    // the picture of a weapon shown next.
    _spriteImage->sprite = {};
    _spriteImage->overrideSprite = {};
  }
  SetText(_nameText, "");
  if (_statTrack) _statTrack->gameObject().SetActive(false);
  if (_valueRow) _valueRow->SetActive(false);
  if (_countText) {
    _countText->text.clear();
    _countText->gameObject().SetActive(false);
  }
  if (_fragmentImage) _fragmentImage->SetEnabled(false);
  for (const auto& slot : stickers) {
    if (slot) slot->sprite = {};
  }
  if (_menuBuilt) {
    // The menu was made for the entry shown before; it is built again for this one when opened.
    if (UIPositionAdjuster* menu = _menuPanel.get()) {
      // The object is fetched before _menuPanel is reset, then hidden and detached before it is
      // destroyed. That way the old menu is no longer among the tile's children when a new one is
      // built, whenever the destruction takes effect.
      engine::Object& o = menu->gameObject();
      o.SetActive(false);
      o.SetParent(nullptr, false);
      engine::Object::Destroy(&o);
    }
    _menuPanel.reset();
    // These references pointed into the menu just removed. FillMenu may also have emptied some of
    // them, and the next build has to start with none carried over.
    for (auto* button :
         {&_createWeaponButton, &_upperRarityButton, &_inspectOpenButton, &_removeCustom,
          &_sellButton, &_findInTheMarket, &_craftingButton, &_useButton}) {
      button->reset();
    }
    _removeCustomText.reset();
    _inspectOpenText.reset();
    _sellText.reset();
    _menuBuilt = false;
  }
  // Fragment ids belong to the previous stack; if they stayed, AddFragment would go on counting
  // from them and the new tile could offer crafting too early.
  _storageIds.clear();
  currentWeapon = nullptr;
  _rarity = nullptr;
  _gradientSprite = {};
  _containerFound = false;
  _sellValue = 0.0f;
  itemID.clear();
  _itemType = ItemType::Weapon;
}

void Item::Init(const StorageItem& item, InventoryHandler* inventoryHandler, bool isNew) {
  // A new tile already has the template's state, so the reset is needed from the second Init
  // onwards.
  if (_bound) ResetToTemplate();
  _bound = true;
  _inventoryHandler = inventoryHandler;
  // The storage id and the language must be set before the switch below: InitWeapon finds the
  // applied elements by this id, and the names are written in this language.
  _storageId = item.storageId;
  _captionLanguage = LanguageContoller::CurrentLanguage();
  if (!isNew && _newItem) _newItem->SetActive(false);

  // All slots start hidden, for kinds other than weapons as well; InitWeapon shows again the ones
  // that have an element.
  for (const auto& slot : stickers) {
    if (slot) slot->gameObject().SetActive(false);
  }

  switch (item.itemType) {
    case ItemType::Weapon:
      InitWeapon(item.itemId);
      break;
    case ItemType::Case:
      InitCase(item.itemId);
      break;
    case ItemType::Box:
      InitBox(item.itemId);
      break;
    case ItemType::Gift:
      InitGift();
      break;
    case ItemType::Fragment:
      InitFragment(item.itemId);
      break;
  }

  itemID = item.itemId;
  // The kind has to be stored before FillMenu, which chooses captions and actions by it.
  _itemType = item.itemType;
  // A menu that stands already (built before Init, or wired by hand) gets its part now.
  if (_menuBuilt) FillMenu();
}

// Without a matching rarity the gradient is left as it was and _rarity stays null, and OpenMenu
// then does not offer crafting. The gradient is also kept in _gradientSprite because Sell hands it
// to the inventory handler.
void Item::ResolveRarity(const Weapon& weapon) {
  const Rarity* rarity =
      Catalogue::FindDisplayRarity(DataBaseHandler::RarityDatabase().rarities, weapon);
  if (!rarity) return;
  if (_gradImage) {
    _gradImage->gameObject().SetActive(true);
    _gradImage->overrideSprite = rarity->gradientSprite;
  }
  _rarity = rarity;
  _gradientSprite = rarity->gradientSprite;
}

// StatTrack is only switched on here; for an ordinary weapon the off state comes from the template
// or from ResetToTemplate.
void Item::ShowRecord(const Weapon& weapon) {
  if (_spriteImage) _spriteImage->sprite = ListPicture(weapon);
  SetText(_nameText, GradeTexts::ItemName(weapon, _captionLanguage));
  if (_statTrack && weapon.isStatTrack) _statTrack->gameObject().SetActive(true);
}

// Gives the inspect or open button the picture used when it is the main action left. The button
// reference is empty until the menu is built, so this belongs in FillMenu and not in Init.
void Item::MakeOnlyAction() {
  if (engine::Image* image = ButtonImage(_inspectOpenButton)) image->overrideSprite = _oneItem;
}

// For an unknown id currentWeapon stays null, and that is what the rest of the class tests:
// FillMenu wires nothing and OpenMenu shows no weapon buttons.
void Item::InitWeapon(const std::string& itemId) {
  const Weapon* weapon = WeaponByItemId(itemId);
  if (!weapon) {
    engine::LogWarning("inventory: no catalogue weapon for item id \"" + itemId + "\"");
    return;
  }
  currentWeapon = weapon;
  ResolveRarity(*weapon);
  ShowRecord(*weapon);

  if (const CustomData* custom = FindCustomData(_storageId)) {
    const auto& weapons = DataBaseHandler::WeaponDatabase().weapons;
    // Limited by the shorter of the two lists: with seven elements and five slots, the first five
    // are shown, although PriceOfElements still values all seven.
    const std::size_t n = std::min(custom->CustomElementData.size(), stickers.size());
    for (std::size_t i = 0; i < n; ++i) {
      const Weapon* element =
          Catalogue::FindWeaponById(weapons, custom->CustomElementData[i].itemId);
      // Slot and element share an index, so an unknown second element leaves the second slot
      // hidden and the third element still appears in the third slot.
      if (!element || !stickers[i]) continue;
      stickers[i]->gameObject().SetActive(true);
      stickers[i]->sprite = engine::PictureOf(element->albedo);
    }
  }

  // The sell caption shows the value of the moment the tile is listed, even if elements are
  // applied while the list stays shown; the sale itself values them again at the tap.
  if (weapon->price != -1.0f) {
    // A price of exactly -1 marks a weapon that cannot be sold, and such a tile shows no value.
    // Otherwise a price of 50 with elements worth 10 and 5 gives 65. FillMenu reuses this stored
    // sum in the sell caption, so it must be set before the menu is filled.
    _sellValue = weapon->price + GetPriceForCustom(DataBaseHandler::WeaponDatabase());
    SetText(_valueText, NumberFormat::FormatGeneral(_sellValue));
    if (_valueRow) _valueRow->SetActive(true);
  }
}

void Item::InitCase(const std::string& itemId) {
  const Case* record = Catalogue::FindCase(DataBaseHandler::CaseDatabase().cases, itemId);
  if (!record) return;
  if (_spriteImage) _spriteImage->overrideSprite = record->sprite;
  SetText(_nameText, record->caseName);
  // FillMenu gives the open button its caption and action only when this is set, so a container
  // missing from the catalogue cannot be opened from its tile.
  _containerFound = true;
}

void Item::InitBox(const std::string& itemId) {
  const Box* record = Catalogue::FindBox(DataBaseHandler::BoxDatabase().boxes, itemId);
  if (!record) return;
  if (_spriteImage) _spriteImage->overrideSprite = record->sprite;
  SetText(_nameText, record->boxName);
  _containerFound = true;
}

// A gift needs no catalogue record: its picture is a field of the tile and its name comes from the
// grade texts. The gradient hidden here is switched on again by ResetToTemplate.
void Item::InitGift() {
  if (_gradImage) _gradImage->gameObject().SetActive(false);
  if (_spriteImage) _spriteImage->overrideSprite = _giftSprite;
  SetText(_nameText, GradeTexts::KindName(GradeTexts::ItemKind::Gift, _captionLanguage));
}

void Item::InitFragment(const std::string& itemId) {
  const Weapon* weapon = WeaponByItemId(itemId);
  if (!weapon) return;
  currentWeapon = weapon;
  ResolveRarity(*weapon);
  ShowRecord(*weapon);
}

// One tile stands for a whole stack, and each call adds one entry to it. Call it after Init, since
// a repeated Init clears the collected ids.
void Item::AddFragment(int storageId) {
  if (_countText) _countText->gameObject().SetActive(true);
  _storageIds.push_back(storageId);
  const int n = static_cast<int>(_storageIds.size());
  // Three fragments read "3/10" with only the 3 in white; twelve read "12/10" entirely in white,
  // with the fragment image enabled. The 10 is written into both texts, so it must change together
  // with FRAGMENTS_PER_CRAFT.
  if (n < FRAGMENTS_PER_CRAFT) {
    SetText(_countText, "<color=white>" + std::to_string(n) + "</color>/10");
  } else {
    if (_fragmentImage) _fragmentImage->SetEnabled(true);
    SetText(_countText, "<color=white>" + std::to_string(n) + "/10</color>");
  }
}

bool Item::HasAppliedElements() const {
  const CustomData* custom = FindCustomData(_storageId);
  // A record alone is not enough, because RemoveCustom empties the list of elements but leaves the
  // record in storage.
  return custom && !custom->CustomElementData.empty();
}

// [SECTION] The menu -----------------------------------------------------------------------------

void Item::BuildMenu() {
  if (_menuBuilt) return;
  // Set before the builder runs, so that a call arriving while the menu is being built returns at
  // once instead of building a second one.
  _menuBuilt = true;
  if (_menuBuilder) {
    // As a template's copy is built: every field is set before the creation handlers run.
    engine::BuildScope scope(gameObject().scene());
    _menuBuilder(*this, _captionLanguage);
  }
  FillMenu();
}

void Item::FillMenu() {
  // Init's moment decides the language, however late the menu is built.
  auto caption = [language = _captionLanguage](const LayoutKit::Words& words) {
    return LayoutKit::InLanguage(words, language);
  };
  switch (_itemType) {
    case ItemType::Weapon: {
      // Leaves the buttons without captions and actions; OpenMenu makes the same test and shows
      // none of them.
      if (!currentWeapon) break;
      SetText(_inspectOpenText, caption(Texts::INSPECT));
      SetAction(_inspectOpenButton, [this] { Inspect(); });
      // The strip caption and action are given to every weapon, so that a reward weapon that
      // cannot be sold still lets the player take back the stickers put on it.
      SetText(_removeCustomText, caption(Texts::REMOVE_CUSTOM));
      SetAction(_removeCustom, [this] { RemoveCustom(); });
      if (currentWeapon->price == -1.0f) {
        MakeOnlyAction();
        // Resetting drops the reference only. The button object stays in the menu, hidden as it
        // was built, and Show passes over the empty reference from now on.
        _sellButton.reset();
        _findInTheMarket.reset();
        _craftingButton.reset();
        break;
      }
      SetText(_sellText, caption(Texts::SELL_FOR) + NumberFormat::FormatGeneral(_sellValue) +
                             std::string(Texts::SELL_FOR_END));
      SetAction(_sellButton, [this] { Sell(); });
      SetAction(_findInTheMarket, [this] { FindInTheMarket(); });
      // Stickers and charms cannot be used for crafting. This withdraws the button for good,
      // whereas the test of the grade is made in OpenMenu at each opening.
      if (currentWeapon->isSticker || currentWeapon->isCharm) {
        _craftingButton.reset();
      } else {
        SetAction(_craftingButton, [this] { Crafting(); });
      }
      break;
    }
    case ItemType::Case:
    case ItemType::Box: {
      if (!_containerFound) break;
      SetText(_inspectOpenText, caption(Texts::OPEN));
      MakeOnlyAction();
      // The container was found by this very id.
      const SimulatorType simulator =
          _itemType == ItemType::Case ? SimulatorType::Case : SimulatorType::Box;
      SetAction(_inspectOpenButton, [this, simulator] { Open(simulator, itemID); });
      break;
    }
    case ItemType::Gift:
      SetText(_inspectOpenText, caption(Texts::OPEN));
      MakeOnlyAction();
      SetAction(_inspectOpenButton, [this] { Open(SimulatorType::Gift, ""); });
      break;
    case ItemType::Fragment:
      if (!currentWeapon) break;
      SetText(_inspectOpenText, caption(Texts::INSPECT));
      // The create and upgrade actions are not wired here, because they depend on the size of the
      // stack, which AddFragment can still change after Init. OpenMenu wires them.
      SetAction(_findInTheMarket, [this] { FindInTheMarket(); });
      break;
  }
}

void Item::Click(int id) {
  // This runs in each enabled tile for every tap, so all tiles but the one addressed take this
  // branch.
  if (id != _storageId) {
    CloseMenu();
    return;
  }
  // Must come before the next line, since _menuPanel is empty until the menu has been built. The
  // second call inside OpenMenu then does nothing.
  BuildMenu();
  if (_menuPanel) _menuPanel->SetInspected(true);
  OpenMenu();
}

void Item::OpenMenu() {
  BuildMenu();
  ClickSound();
  if (_menuPanel) _menuPanel->gameObject().SetActive(true);
  switch (_itemType) {
    case ItemType::Fragment: {
      Show(_findInTheMarket, true);
      // Below FRAGMENTS_PER_CRAFT the stack can only be looked up in the market; from that number
      // on, creating a weapon is offered as well.
      if (!currentWeapon || static_cast<int>(_storageIds.size()) < FRAGMENTS_PER_CRAFT) break;
      ReplaceAction(_createWeaponButton, [this] { CreateWeapon(); });
      Show(_createWeaponButton, true);
      // UpperRarity trades for the record with the next id, and the last fragment has no next one
      // to trade for.
      if (currentWeapon->id != LAST_FRAGMENT_ID) {
        ReplaceAction(_upperRarityButton, [this] { UpperRarity(); });
        Show(_upperRarityButton, true);
      }
      break;
    }
    case ItemType::Weapon: {
      // A weapon the catalogue does not know has no working action to offer.
      if (!currentWeapon) break;
      Show(_inspectOpenButton, true);
      Show(_sellButton, true);
      Show(_findInTheMarket, true);
      // Asked again at each opening, because elements may have been applied or removed since the
      // tile was filled.
      Show(_removeCustom, HasAppliedElements());
      // Without a grade there is nothing to craft towards.
      const bool craftable =
          _rarity && _rarity->chanceId != "CASE4" && _rarity->chanceId != "NAME1";
      // Shows the button and never hides it; CloseMenu does the hiding. The reference is already
      // empty for stickers, charms and weapons that cannot be sold, so these stay without crafting
      // whatever their grade.
      if (craftable) Show(_craftingButton, true);
      if (currentWeapon->isSticker) {
        ReplaceAction(_useButton, [this] { Use(); });
        Show(_useButton, true);
      }
      break;
    }
    case ItemType::Case:
    case ItemType::Box:
    case ItemType::Gift:
      Show(_inspectOpenButton, true);
      break;
  }
}

void Item::CloseMenu() {
  // Tiles whose menu was never opened hear other tiles' taps too, and have nothing to hide.
  if (!_menuBuilt) return;
  for (const auto* button :
       {&_inspectOpenButton, &_sellButton, &_findInTheMarket, &_craftingButton, &_upperRarityButton,
        &_createWeaponButton, &_useButton, &_removeCustom}) {
    Show(*button, false);
  }
  if (_menuPanel) _menuPanel->gameObject().SetActive(false);
}

// [SECTION] Actions ------------------------------------------------------------------------------

void Item::Open(SimulatorType simulatorType, const std::string& id) {
  // The braces make a list with this one entry; the same call takes ten ids when CreateWeapon
  // spends fragments.
  if (PanelController* panels = Panels()) panels->OpenCasePanel(simulatorType, id, {_storageId});
  ClickSound();
}

void Item::Inspect() {
  if (!currentWeapon) return;
  if (PanelController* panels = Panels()) {
    // Charms and stickers are presented by the win panel from their record alone. Other weapons
    // also pass the storage id, which identifies the entry that may carry applied elements.
    if (currentWeapon->isCharm || currentWeapon->isSticker) {
      panels->OpenWinPanel(*currentWeapon);
    } else {
      panels->OpenInspectWeapon(*currentWeapon, _storageId);
    }
  }
  ClickSound();
}

void Item::Sell() {
  ClickSound();
  if (!currentWeapon || !_inventoryHandler) return;
  // The value of the elements is passed separately from the record, whose price covers the bare
  // weapon only.
  _inventoryHandler->SellItem(*currentWeapon, this, _gradientSprite,
                              GetPriceForCustom(DataBaseHandler::WeaponDatabase()));
}

void Item::FindInTheMarket() {
  ClickSound();
  if (currentWeapon) {
    MarketStorage::currentClickedWeapon = *currentWeapon;
  } else {
    // Clearing the choice keeps the market from opening on a weapon picked from another tile
    // earlier.
    MarketStorage::currentClickedWeapon.reset();
  }
  if (PanelController* panels = Panels()) panels->OpenMarketItemFromInventory();
}

void Item::Crafting() {
  ClickSound();
  if (PanelController* panels = Panels()) panels->OpenCraftingPanel(_storageId);
}

void Item::Use() {
  if (PanelController* panels = Panels()) panels->OpenCustomWeapon(_storageId);
  ClickSound();
  CloseMenu();
}

void Item::RemoveCustom() {
  ClickSound();
  // The gold and the record are both checked before anything is changed, so an early return leaves
  // storage and money untouched.
  if (Storage::Gold() < REMOVE_CUSTOM_PRICE) return;
  const CustomData* found = FindCustomData(_storageId);
  if (!found) return;

  const auto& weapons = DataBaseHandler::WeaponDatabase().weapons;
  // The ids are gathered before the list is cleared, because found points to the very record being
  // emptied. An element missing from the catalogue is logged and is lost with the clearing.
  std::vector<int> returned;
  for (const CustomElementData& element : found->CustomElementData) {
    if (const Weapon* w = Catalogue::FindWeaponById(weapons, element.itemId)) {
      returned.push_back(w->id);
    } else {
      engine::LogWarning("inventory: applied element " + std::to_string(element.itemId) +
                         " is not in the catalogue; it cannot be returned");
    }
  }
  // The record exists, so this only hands it out for changing; the next save writes it.
  Storage::AddCustom(_storageId).CustomElementData.clear();
  // Each element comes back as an inventory entry of its own, while the price below is charged
  // once, however many there were.
  for (int id : returned) Storage::AddItem(ItemType::Weapon, Catalogue::ItemIdText(id));
  Storage::RemoveMoney(REMOVE_CUSTOM_PRICE);
  // Showing the panel builds the list again, so the returned elements and the bare weapon appear.
  if (PanelController* panels = Panels()) panels->OpenInventoryPanel();
}

void Item::CreateWeapon() {
  if (!currentWeapon) return;
  // Puts the ids added last at the front, so they are spent first. From ids 1 to 12 in that order,
  // the ten handed over are 12 down to 3.
  std::reverse(_storageIds.begin(), _storageIds.end());
  const std::size_t n = std::min<std::size_t>(_storageIds.size(), FRAGMENTS_PER_CRAFT);
  const std::vector<int> spent(_storageIds.begin(), _storageIds.begin() + static_cast<long>(n));
  if (PanelController* panels = Panels()) {
    // Nothing is removed from storage here; the panel receives the fragment's weapon id together
    // with the ids to be spent.
    panels->OpenCasePanel(SimulatorType::Fragment, Catalogue::ItemIdText(currentWeapon->id), spent);
  }
  ClickSound();
}

void Item::UpperRarity() {
  if (!currentWeapon) return;
  // The next grade of a fragment is the record with the following id: fragment 20 trades up to 21.
  // OpenMenu withholds this action for LAST_FRAGMENT_ID.
  const int nextId = currentWeapon->id + 1;
  std::reverse(_storageIds.begin(), _storageIds.end());
  const std::size_t n = std::min<std::size_t>(_storageIds.size(), FRAGMENTS_PER_CRAFT);
  // Valued before the loop below, while the entries are still in storage.
  const float spentValue = DropHistory::ValueOfEntries(
      std::vector<int>(_storageIds.begin(), _storageIds.begin() + static_cast<long>(n)));
  for (std::size_t i = 0; i < n; ++i) Storage::RemoveItem(_storageIds[i]);
  Storage::AddItem(ItemType::Fragment, Catalogue::ItemIdText(nextId));
  DropHistory::RecordItem(DropSource::Upgrade, Catalogue::ItemIdText(currentWeapon->id),
                          ItemType::Fragment, Catalogue::ItemIdText(nextId), {}, spentValue,
                          DropCurrency::Entries);
  // The trade is complete and recorded by now, so without panels only its presentation is skipped.
  PanelController* panels = Panels();
  if (!panels) return;
  if (const Weapon* next =
          Catalogue::FindWeaponById(DataBaseHandler::WeaponDatabase().weapons, nextId)) {
    panels->OpenWinPanel(*next);
  } else {
    // Nothing to present; the list must still show the trade.
    engine::LogWarning("inventory: no fragment record " + std::to_string(nextId));
    panels->OpenInventoryPanel();
  }
}

float Item::GetPriceForCustom(const WeaponDatabase& weaponDatabase) const {
  return PriceOfElements(_storageId, weaponDatabase.weapons);
}

// [SECTION] Value of applied elements ------------------------------------------------------------

namespace {
// The index in use at the moment, or null, in which case FindCustomData scans the storage. It is
// owned by whoever created it, not by this pointer.
const CustomDataIndex* g_customIndex = nullptr;
}  // namespace

// Building one makes it the index used by all lookups until it is destroyed. It holds addresses of
// records in storage and does not follow later changes, so keep it only while no custom records
// are added or removed.
CustomDataIndex::CustomDataIndex() : outer_(g_customIndex) {
  const auto& records = Storage::GetCustomStorage().CustomDataItem;
  first_.reserve(records.size());
  for (const CustomData& data : records) first_.emplace(data.StorageId, &data);  // keeps the first
  g_customIndex = this;
}

// Puts back the index that was active before. Nested ones must therefore end in reverse order of
// creation, as local variables do.
CustomDataIndex::~CustomDataIndex() {
  g_customIndex = outer_;
}

const CustomData* CustomDataIndex::Find(int storageId) const {
  const auto it = first_.find(storageId);
  return it == first_.end() ? nullptr : it->second;
}

const CustomData* FindCustomData(int storageId) {
  // Both ways return the first record with this id, so results do not depend on whether an index
  // is alive. The index saves a scan of all records per tile when many are listed.
  if (g_customIndex) return g_customIndex->Find(storageId);
  for (const CustomData& data : Storage::GetCustomStorage().CustomDataItem) {
    if (data.StorageId == storageId) return &data;
  }
  return nullptr;
}

float PriceOfElements(int storageId, const std::vector<Weapon>& weapons) {
  const CustomData* custom = FindCustomData(storageId);
  if (!custom) return 0.0f;
  float sum = 0.0f;
  for (const CustomElementData& element : custom->CustomElementData) {
    // Elements missing from the catalogue add nothing: with prices 10 and 5 and one unknown
    // element the sum is 15.
    if (const Weapon* w = Catalogue::FindWeaponById(weapons, element.itemId)) sum += w->price;
  }
  return sum;
}

}  // namespace Inventory
