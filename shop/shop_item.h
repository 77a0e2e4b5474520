// ShopItem: one offer tile of the shop — a case for gold, a box for coins, or a case the
// catalogue prices at zero, which is given for watching a rewarded advert. The tile fills its
// name, price and picture from the catalogue whenever it is shown.
#pragma once

#include <string>

#include "catalogue/item_type.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

class ShopItem : public engine::Component {
 public:
  std::string _caseId;                      // caseId or boxId of the offered container
  ItemType _itemType = ItemType::Case;      // Case or Box
  engine::Ref<engine::Text> _caseName;      // container name
  engine::Ref<engine::Text> _priceText;     // unit price
  engine::Ref<engine::Object> _goldObject;  // currency icon beside the price
  engine::Ref<engine::Object> _adsObject;   // advert icon, hidden in the layout
  bool _isAds = false;                      // an advert offer
  engine::Ref<engine::Image> _image;        // the tile's own picture
  engine::Ref<engine::Button> _button;      // the tile's press; its listener is added on creation

  void Awake() override;
  void OnEnable() override;

  // The press: the advert offer, the coin dialog for a box, the gold dialog otherwise.
  void OnClick();

  TC_COMPONENT(ShopItem)
};
