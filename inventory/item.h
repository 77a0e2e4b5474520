// Item: one tile of the inventory list — one storage entry, or every fragment of one grade — with
// its picture, rarity gradient, name and marks, and the action menu a press opens: open, inspect,
// sell, market, craft, apply a sticker, strip applied elements, or turn ten fragments into a
// weapon or into one fragment of the next grade. The panel controller and the storage do the work.
// The menu's objects are built the first time the menu opens; a long list is mostly tiles nobody
// presses, and each menu is more than half of its tile.
//
// [SECTION] Fields   [SECTION] Operations   [SECTION] Value of applied elements
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "catalogue/databases.h"
#include "catalogue/item_type.h"
#include "catalogue/rarity.h"
#include "catalogue/weapon.h"
#include "inventory/item_click_event.h"
#include "platform/assets/asset_ref.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "shell/language_contoller.h"
#include "state/custom_storage.h"
#include "state/storage_main.h"

namespace Inventory {

class InventoryHandler;
class UIPositionAdjuster;

// What removing the applied elements of a weapon costs, in gold.
inline constexpr float REMOVE_CUSTOM_PRICE = 100.0f;
// How many fragments of one grade make a weapon, or one fragment of the next grade.
inline constexpr int FRAGMENTS_PER_CRAFT = 10;
// The id of the last fragment grade, which has no next grade to trade up to.
inline constexpr int LAST_FRAGMENT_ID = 803;

class Item : public engine::Component {
 public:
  // [SECTION] Fields -----------------------------------------------------------------------------
  engine::PictureRef _giftSprite;                    // picture of a gift tile
  engine::Ref<engine::Image> _spriteImage;           // the item picture
  engine::Ref<engine::Image> _gradImage;             // rarity gradient behind the picture
  engine::Ref<engine::Text> _nameText;               // item name
  engine::Ref<engine::Image> _fragmentImage;         // fragment mark, switched on from ten held
  engine::Ref<engine::Image> _statTrack;             // StatTrack mark
  engine::Ref<engine::Text> _countText;              // fragment count out of ten
  engine::Ref<engine::Object> _valueRow;             // weapons: what a sale brings, when it can
  engine::Ref<engine::Text> _valueText;              // ... and its amount
  engine::PictureRef _oneItem;                       // inspect/open button when it is the only one
  engine::Ref<engine::Object> _newItem;              // new-entry mark, shown by the template
  std::vector<engine::Ref<engine::Image>> stickers;  // one slot per applied element, in order
  engine::Ref<UIPositionAdjuster> _menuPanel;        // the action menu, once it has been built
  engine::Ref<engine::Button> _createWeaponButton;   // fragments: a weapon from ten
  engine::Ref<engine::Button> _upperRarityButton;    // fragments: ten for one of the next grade
  engine::Ref<engine::Button> _inspectOpenButton;    // inspect a weapon, open a container
  engine::Ref<engine::Button> _removeCustom;         // strip applied elements
  engine::Ref<engine::Text> _removeCustomText;
  engine::Ref<engine::Text> _inspectOpenText;
  engine::Ref<engine::Button> _sellButton;  // dropped for unsellable weapons
  engine::Ref<engine::Text> _sellText;
  engine::Ref<engine::Button> _findInTheMarket;  // dropped for unsellable weapons
  engine::Ref<engine::Button> _craftingButton;   // dropped for unsellable weapons, stickers, charms
  engine::Ref<engine::Button> _useButton;        // stickers: apply to a weapon
  std::vector<int> _storageIds;                  // fragment tiles: every fragment of the grade
  engine::Ref<InventoryHandler> _inventoryHandler;
  int _storageId = -1;  // the entry's (a fragment tile's newest fragment's) storage id
  ItemType _itemType = ItemType::Weapon;
  const Weapon* currentWeapon = nullptr;  // weapon and fragment tiles; null for containers
  std::string itemID;
  static ItemClickEvent onClick;  // raised with a tile's storage id when any tile is pressed
  // Drops every subscriber of onClick, as at start.
  static void Reset() { onClick.Clear(); }
  const Rarity* _rarity = nullptr;

  int StorageId() const { return _storageId; }
  engine::Object* NewItem() const { return _newItem.get(); }
  // The gradient picture of the tile's rarity, handed to the sale panel; empty without one.
  const engine::PictureRef& GradientSprite() const { return _gradientSprite; }

  // Builds the action menu under the tile's object and sets _menuPanel, the buttons and their
  // caption labels; fixed captions are written in `language`. The tile's layout supplies it.
  using MenuBuilder = void (*)(Item& item, SystemLanguage language);
  void SetMenuBuilder(MenuBuilder builder) { _menuBuilder = builder; }
  // Whether the action menu's objects exist yet; they are made when the menu first opens.
  bool HasMenu() const { return _menuBuilt; }

  // [SECTION] Operations -------------------------------------------------------------------------
  void OnEnable() override;
  void OnDisable() override;
  void OnPointerDown(const engine::PointerEvent& e) override;

  // Fills the tile from its entry. The entry is new (the tile shows the new-entry mark) until it
  // has been listed once: this form reads and stores the entry's seen key.
  void Init(const StorageItem& item, InventoryHandler* inventoryHandler);
  // Fills the tile from its entry, which the list has already found new or seen. A tile that
  // showed another entry before is first put back as the template made it (marks, pictures,
  // fragments, and its menu, which is built again when it next opens).
  void Init(const StorageItem& item, InventoryHandler* inventoryHandler, bool isNew);
  // Adds one fragment of the tile's grade; called for every fragment entry, the first included.
  void AddFragment(int storageId);
  // Shows the buttons the tile offers, building the menu first if it has never been opened.
  void OpenMenu();
  // Hides the buttons; a menu that was never built stays unbuilt.
  void CloseMenu();
  // Any tile was pressed: the pressed one opens its menu, every other one closes its own.
  void Click(int id);
  // The catalogue value of the elements applied to this entry (its own price not included).
  float GetPriceForCustom(const WeaponDatabase& weaponDatabase) const;

  // The actions the buttons carry.
  void Open(SimulatorType simulatorType, const std::string& id);
  void Inspect();
  void Sell();
  void FindInTheMarket();
  void Crafting();
  void Use();
  void RemoveCustom();
  void CreateWeapon();
  void UpperRarity();

  TC_COMPONENT(Item)

 private:
  void ResetToTemplate();
  void InitWeapon(const std::string& itemId);
  void InitCase(const std::string& itemId);
  void InitBox(const std::string& itemId);
  void InitGift();
  void InitFragment(const std::string& itemId);
  // Picture, name, inspect caption and StatTrack mark of a weapon or fragment record.
  void ShowRecord(const Weapon& weapon);
  void ResolveRarity(const Weapon& weapon);
  void MakeOnlyAction();
  bool HasAppliedElements() const;
  // Builds the menu once and gives it what Init decided.
  void BuildMenu();
  // What Init decides about the menu, applied to a menu that has been built: captions, the
  // single-action picture, the actions, and the buttons this tile drops.
  void FillMenu();

  engine::PictureRef _gradientSprite;
  ItemClickEvent::Id _clickSubscription = 0;
  MenuBuilder _menuBuilder = nullptr;
  bool _menuBuilt = false;
  bool _bound = false;           // Init has filled the tile once
  bool _containerFound = false;  // case and box tiles: the catalogue knows the container
  // Init's captions are in the language of its moment, however late the menu is built.
  SystemLanguage _captionLanguage = LanguageContoller::CurrentLanguage();
  float _sellValue = 0.0f;  // the sell caption's value: price and applied elements at Init
};

// [SECTION] Value of applied elements ---------------------------------------------------------

// The catalogue record a weapon or fragment entry's item id names (the first weapon whose id, as
// decimal text, equals it), or null.
const Weapon* WeaponOfItemId(const std::string& itemId);
// Whether the entry is listed for the first time; stores its seen key when it is.
bool ListedFirstTime(const StorageItem& item);

// The customisation record of an entry: the first one with this storage id, or null.
const CustomData* FindCustomData(int storageId);

// While one is alive, FindCustomData answers from an index of the customisation records made when
// it began, instead of scanning every record: building a list of many tiles asks once or twice
// per tile. The records must not change while it lives.
class CustomDataIndex {
 public:
  CustomDataIndex();
  ~CustomDataIndex();
  CustomDataIndex(const CustomDataIndex&) = delete;
  CustomDataIndex& operator=(const CustomDataIndex&) = delete;

  const CustomData* Find(int storageId) const;

 private:
  std::unordered_map<int, const CustomData*> first_;
  const CustomDataIndex* outer_;
};
// The sum, in element order and single precision, of the catalogue prices of the elements
// applied to the entry with this storage id; 0 without a customisation record. An element whose
// id names no catalogue record adds nothing.
float PriceOfElements(int storageId, const std::vector<Weapon>& weapons);

}  // namespace Inventory
