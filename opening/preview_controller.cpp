// Building and tearing down the contents preview.
#include "opening/preview_controller.h"

#include <string>

#include "catalogue/data_base_handler.h"
#include "catalogue/lookups.h"
#include "opening/preview_item.h"
#include "platform/core/template_registry.h"

namespace {

bool IsNamelessGrade(const Rarity& grade) {
  return grade.chanceId.find(Catalogue::NAMELESS_MARK) != std::string::npos;
}

// Whether a case's (or a fragment's) weapon is listed under a grade: its own grade for a named
// weapon, every "NAME1" grade for a nameless one.
bool ListedUnder(const Weapon& w, const Rarity& grade, bool alsoBoxGrade) {
  if (w.isNameless) return IsNamelessGrade(grade);
  return w.rarityCaseId == grade.chanceId || (alsoBoxGrade && w.rarityBoxId == grade.chanceId);
}

void ShowGradient(PreviewItem& view, const Rarity& grade) {
  if (engine::Image* gradient = view._gradSprite.get()) {
    gradient->sprite = grade.gradientSprite;
    gradient->SetEnabled(true);
  }
}

}  // namespace

void PreviewController::OnDisable() {
  for (const engine::Ref<PreviewItem>& view : previewItems) {
    if (PreviewItem* v = view.get()) engine::Object::Destroy(&v->gameObject());
  }
  previewItems.clear();
}

PreviewItem* PreviewController::CreateView() {
  const std::string_view path = _isBattlePass ? PREVIEW_ITEM_BATTLE_PASS : PREVIEW_ITEM;
  engine::Object* object = engine::Instantiate(engine::LoadTemplate(path), _content.get());
  PreviewItem* view = object ? object->GetComponent<PreviewItem>() : nullptr;
  if (!view) {
    if (object) engine::Object::Destroy(object);
    return nullptr;
  }
  previewItems.emplace_back(view);
  return view;
}

void PreviewController::InitCase(std::string_view id, SimulatorType simulatorType) {
  const std::vector<Rarity>& rarities = DataBaseHandler::RarityDatabase().rarities;

  if (simulatorType == SimulatorType::Gift) {
    for (const Gift& gift : DataBaseHandler::GiftDatabase().gifts) {
      PreviewItem* view = CreateView();
      if (!view) return;
      if (engine::Image* picture = view->_weapnSprite.get()) {
        picture->sprite = gift.sprite;
        picture->preserveAspect = gift.itemType != ItemType::Weapon;
      }
      if (engine::Text* name = view->_weaponName.get()) name->text = gift.giftName;
      if (const Rarity* grade = Catalogue::FindRarityById(rarities, gift.rarityId)) {
        ShowGradient(*view, *grade);
      }
    }
    return;
  }

  const std::vector<Weapon>& weapons = DataBaseHandler::WeaponDatabase().weapons;
  std::vector<const Weapon*> contents;
  switch (simulatorType) {
    case SimulatorType::Case:
      contents = Catalogue::CaseContents(weapons, id);
      break;
    case SimulatorType::Fragment:
      contents = Catalogue::FragmentSkins(weapons, id);
      break;
    default:
      contents = Catalogue::BoxContents(weapons, id);
      break;
  }
  for (const Rarity& grade : rarities) {
    for (const Weapon* w : contents) {
      if (w->isStatTrack) continue;
      bool listed = false;
      switch (simulatorType) {
        case SimulatorType::Case:
          listed = ListedUnder(*w, grade, false);
          break;
        case SimulatorType::Fragment:
          listed = ListedUnder(*w, grade, true);
          break;
        default:
          // Boxes list every weapon under its box grade, nameless ones included.
          listed = w->rarityBoxId == grade.chanceId;
          break;
      }
      if (!listed) continue;
      PreviewItem* view = CreateView();
      if (!view) return;
      if (engine::Image* picture = view->_weapnSprite.get()) {
        if (w->previewSprite) {
          picture->sprite = w->previewSprite;
        } else {
          picture->sprite = w->sprite;
          picture->preserveAspect = true;
        }
      }
      if (engine::Text* name = view->_weaponName.get()) name->text = w->weaponName;
      ShowGradient(*view, grade);
      view->gameObject().SetAsLastSibling();
    }
  }
}
