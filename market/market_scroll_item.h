// MarketScrollItem: one offer of the marketplace list — a catalogue weapon with its picture,
// rarity gradient, name, price and the quantity "on offer". Pressing it opens the weapon's market
// page. The marketplace draws each weapon's quantity once per run and hands it to the offer that
// shows the weapon, so a weapon keeps its quantity until the game restarts, whichever offer of the
// list's pool shows it.
#pragma once

#include "catalogue/weapon.h"
#include "platform/core/object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

// The offer template every offer of the list is a copy of.
inline constexpr const char* MARKET_SCROLL_ITEM_TEMPLATE = "GameItems/marketScrollItem";

// The range the offered quantity is drawn from, both ends included.
inline constexpr int OFFER_COUNT_MIN = 5;
inline constexpr int OFFER_COUNT_MAX = 9999;

class MarketScrollItem : public engine::Component {
 public:
  engine::Ref<engine::Image> _previewImage;  // picture of the weapon
  engine::Ref<engine::Image> _rarityImage;   // rarity gradient
  engine::Ref<engine::Text> _nameText;
  engine::Ref<engine::Text> _priceText;
  engine::Ref<engine::Text> _countText;   // the offered quantity, "<count> pcs"
  engine::Ref<engine::Image> _statTrack;  // StatTrack mark, once it has been built
  const Weapon* _weapon = nullptr;        // the offered catalogue record
  int count = 0;                          // offered quantity

  // Builds the StatTrack mark under the offer's object and returns it. Most weapons have none,
  // so the offer's layout supplies this and the mark is made only for the offers that show it.
  using MarkBuilder = engine::Image* (*)(MarketScrollItem& item);
  void SetMarkBuilder(MarkBuilder builder) { _markBuilder = builder; }

  // Fills the offer from its weapon, drawing the offered quantity.
  void Init(const Weapon& weapon);
  // Fills the offer from its weapon with the quantity given; an offer that showed another weapon
  // before takes this one's looks entirely.
  void Init(const Weapon& weapon, int offered);
  // The player pressed the offer: its weapon's page opens, with the marketplace to return to.
  void Click();

  TC_COMPONENT(MarketScrollItem)

 private:
  MarkBuilder _markBuilder = nullptr;
};
