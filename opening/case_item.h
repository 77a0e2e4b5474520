// CaseItem: one cell of the opening strip. Before every spin the opening screen asks each cell to
// draw its item afresh with the container's odds (the draw rules live in strip_odds.h); the cell
// keeps what it drew and shows its picture, the rarity gradient behind it and its name. Before the
// first spin it may show an item as a preview, holding nothing. Clearing empties the cell when the
// opening screen is hidden.
#pragma once

#include <string_view>

#include "catalogue/databases.h"
#include "catalogue/item_type.h"
#include "platform/assets/asset_ref.h"
#include "platform/core/object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace StripOdds {
struct StripDraw;
}

class CaseItem : public engine::Component {
 public:
  int id = 0;  // the cell's number, distinct per cell; the prize cell is found by it
  engine::Ref<engine::Image> _weaponImage;  // the item picture, on an object of its own
  engine::Ref<engine::Image> _gradImage;    // the rarity gradient, on an object of its own
  engine::Ref<engine::Text> _weaponName;    // the item name
  engine::Ref<engine::Object> _highlight;   // the frame that marks the prize at the stop

  // What the cell holds: a weapon after a case, box or fragment draw, a gift content after a gift
  // draw, neither when cleared. They point into the lists the draw was given (the catalogue's,
  // which live for the whole run), so a panel handed one may keep it.
  const ::Weapon* Weapon() const { return _weapon; }
  const ::Gift* Gift() const { return _gift; }

  // The case rule for Case, the fragment-case rule for Fragment, the box rule for any other type.
  void InitCase(std::string_view id, SimulatorType type, const WeaponDatabase& weapons,
                const RarityDatabase& rarities);
  // The fragment rule: one of the skins made from fragment `id`; `type` is not used.
  void InitFragment(std::string_view id, SimulatorType type, const WeaponDatabase& weapons,
                    const RarityDatabase& rarities);
  // The gift rule.
  void InitGift(const GiftDatabase& gifts, const RarityDatabase& rarities);
  // Drops what the cell holds, hides the picture, the gradient and the highlight, empties the name.
  void Clear();
  // Shows an item without holding it (the preview row before the first spin); no draw is made.
  void ShowPreview(const engine::PictureRef& picture, std::string_view name, const Rarity* grade);
  void SetHighlighted(bool highlighted);

  TC_COMPONENT(CaseItem)

 private:
  void Show(const StripOdds::StripDraw& draw);

  const ::Weapon* _weapon = nullptr;
  const ::Gift* _gift = nullptr;
};
