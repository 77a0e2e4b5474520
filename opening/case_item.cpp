// A strip cell: the draw through the strip's odds, copied into the cell's widgets.
#include "opening/case_item.h"

#include <string>

#include "opening/strip_odds.h"
#include "platform/core/context.h"
#include "platform/core/log.h"
#include "platform/core/random.h"

namespace {

engine::Random* RandomSource() {
  engine::Random* random = engine::Ctx().random;
  if (!random) engine::LogError("strip cell: no random source installed; the cell stays empty");
  return random;
}

void SetShown(engine::Image* image, bool shown) {
  if (image) image->gameObject().SetActive(shown);
}

}  // namespace

void CaseItem::InitCase(std::string_view caseId, SimulatorType type, const WeaponDatabase& weapons,
                        const RarityDatabase& rarities) {
  engine::Random* random = RandomSource();
  if (!random) return Clear();
  Show(StripOdds::DrawCase(caseId, type, weapons, rarities, *random));
}

void CaseItem::InitFragment(std::string_view fragmentId, SimulatorType /*type*/,
                            const WeaponDatabase& weapons, const RarityDatabase& rarities) {
  engine::Random* random = RandomSource();
  if (!random) return Clear();
  Show(StripOdds::DrawFragment(fragmentId, weapons, rarities, *random));
}

void CaseItem::InitGift(const GiftDatabase& gifts, const RarityDatabase& rarities) {
  engine::Random* random = RandomSource();
  if (!random) return Clear();
  Show(StripOdds::DrawGift(gifts, rarities, *random));
}

void CaseItem::Show(const StripOdds::StripDraw& draw) {
  // A container that can yield nothing leaves the cell empty (the draw has logged why), so the
  // opening screen never finds a stale item in it.
  if (draw.empty()) return Clear();
  _weapon = draw.weapon;
  _gift = draw.gift;
  if (engine::Image* picture = _weaponImage.get()) picture->sprite = draw.picture;
  if (engine::Text* name = _weaponName.get()) name->text = draw.name;
  engine::Image* gradient = _gradImage.get();
  if (gradient && draw.gradient) gradient->sprite = draw.gradient->gradientSprite;
  // Without a grade to colour it (a skin whose grade is missing from the list) the gradient stays
  // hidden rather than showing the previous cell's colour.
  SetShown(gradient, draw.gradient != nullptr);
  SetShown(_weaponImage.get(), true);
}

void CaseItem::ShowPreview(const engine::PictureRef& picture, std::string_view name,
                           const Rarity* grade) {
  _weapon = nullptr;
  _gift = nullptr;
  if (engine::Image* image = _weaponImage.get()) image->sprite = picture;
  if (engine::Text* label = _weaponName.get()) label->text = std::string(name);
  engine::Image* gradient = _gradImage.get();
  if (gradient && grade) gradient->sprite = grade->gradientSprite;
  SetShown(gradient, grade != nullptr);
  SetShown(_weaponImage.get(), true);
  SetHighlighted(false);
}

void CaseItem::SetHighlighted(bool highlighted) {
  if (engine::Object* frame = _highlight.get()) frame->SetActive(highlighted);
}

void CaseItem::Clear() {
  _weapon = nullptr;
  _gift = nullptr;
  SetHighlighted(false);
  SetShown(_gradImage.get(), false);
  SetShown(_weaponImage.get(), false);
  if (engine::Text* name = _weaponName.get()) name->text.clear();
}
