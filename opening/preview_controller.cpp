// Building and tearing down the contents preview.
#include "opening/preview_controller.h"

#include <cmath>
#include <numeric>
#include <string>

#include "catalogue/data_base_handler.h"
#include "catalogue/lookups.h"
#include "opening/preview_item.h"
#include "opening/strip_odds.h"
#include "platform/core/template_registry.h"
#include "shell/grade_texts.h"
#include "shell/layout_kit.h"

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
  for (const auto* views : {&previewItems, &gradeViews}) {
    for (const engine::Ref<PreviewItem>& view : *views) {
      if (PreviewItem* v = view.get()) engine::Object::Destroy(&v->gameObject());
    }
  }
  previewItems.clear();
  gradeViews.clear();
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

constexpr float GRADE_NAME_SIZE = 28.0f;

// A grade's head: the item view without a picture, its gradient filling the tile, the grade's
// name where an item's name goes.
PreviewItem* PreviewController::CreateGradeView(const Rarity* grade) {
  const std::string_view path = _isBattlePass ? PREVIEW_ITEM_BATTLE_PASS : PREVIEW_ITEM;
  engine::Object* object = engine::Instantiate(engine::LoadTemplate(path), _content.get());
  PreviewItem* view = object ? object->GetComponent<PreviewItem>() : nullptr;
  if (!view) {
    if (object) engine::Object::Destroy(object);
    return nullptr;
  }
  object->name = "previewGrade";
  gradeViews.emplace_back(view);
  if (engine::Image* picture = view->_weapnSprite.get()) picture->gameObject().SetActive(false);
  if (engine::Text* name = view->_weaponName.get()) {
    name->text = grade ? GradeTexts::GradeName(*grade) : std::string();
    // A grade's name is one word: it shrinks rather than breaks, and every head starts from one
    // size that holds the longest grade name of the three languages.
    name->fontSize = GRADE_NAME_SIZE;
    LayoutKit::OneLine(name, 20.0f);
    // White on the grade's own gradient reads whatever the grade's colour.
    name->fontStyle = engine::FontStyle::Bold;
  }
  if (grade) ShowGradient(*view, *grade);
  return view;
}

namespace {

// One tile of the list: a weapon or a gift content, the grade it is listed under, and the
// chances it shows (a skin's StatTrack copies are shown on its tile).
struct Listed {
  const Weapon* weapon = nullptr;
  const Gift* gift = nullptr;
  const Rarity* grade = nullptr;
  double chance = 0.0;
  bool hasStatTrack = false;
  double statTrackChance = 0.0;
};

}  // namespace

void PreviewController::InitCase(std::string_view id, SimulatorType simulatorType) {
  const std::vector<Rarity>& rarities = DataBaseHandler::RarityDatabase().rarities;
  const WeaponDatabase& weaponDatabase = DataBaseHandler::WeaponDatabase();
  const GiftDatabase& giftDatabase = DataBaseHandler::GiftDatabase();
  const StripOdds::StripRule rule = StripOdds::RuleFor(simulatorType, id, weaponDatabase);
  const StripOdds::ContainerOdds odds = StripOdds::ComputeOdds(
      rule, id, weaponDatabase, DataBaseHandler::RarityDatabase(), giftDatabase);
  auto chanceOf = [&](const auto* item) {
    const StripOdds::ItemOdds* o = odds.Find(item);
    return o ? o->probability : 0.0;
  };

  std::vector<Listed> listed;
  if (simulatorType == SimulatorType::Gift) {
    for (const Gift& gift : giftDatabase.gifts) {
      listed.push_back({nullptr, &gift, Catalogue::FindRarityById(rarities, gift.rarityId),
                        chanceOf(&gift), false, 0.0});
    }
  } else {
    const std::vector<Weapon>& weapons = weaponDatabase.weapons;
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
        bool shown = false;
        switch (simulatorType) {
          case SimulatorType::Case:
            shown = ListedUnder(*w, grade, false);
            break;
          case SimulatorType::Fragment:
            shown = ListedUnder(*w, grade, true);
            break;
          default:
            // Boxes list every weapon under its box grade, nameless ones included.
            shown = w->rarityBoxId == grade.chanceId;
            break;
        }
        if (shown) listed.push_back({w, nullptr, &grade, chanceOf(w), false, 0.0});
      }
    }
    // A StatTrack copy shows its chance on the tile of the skin of the same name.
    for (const Weapon* copy : contents) {
      if (!copy->isStatTrack) continue;
      for (Listed& l : listed) {
        if (l.weapon->weaponName == copy->weaponName) {
          l.hasStatTrack = true;
          l.statTrackChance += chanceOf(copy);
          break;
        }
      }
    }
  }

  // Every chance shown, rounded so that the grades add up to 100 % and each grade's items to the
  // grade's figure: the grades' sums first, then the items within each.
  std::vector<double> shares;
  std::vector<std::size_t> runOfShare;
  std::vector<double> runSums;
  for (std::size_t i = 0; i < listed.size(); ++i) {
    if (i == 0 || listed[i].grade != listed[i - 1].grade) runSums.push_back(0.0);
    auto add = [&](double p) {
      shares.push_back(p);
      runOfShare.push_back(runSums.size() - 1);
      runSums.back() += p;
    };
    add(listed[i].chance);
    if (listed[i].hasStatTrack) add(listed[i].statTrackChance);
  }
  StripOdds::PercentShares percent = StripOdds::RoundPercentages(shares);
  {
    const double total = std::accumulate(runSums.begin(), runSums.end(), 0.0);
    const long long whole = std::llround(total * 100.0 * std::pow(10.0, percent.decimals));
    const std::vector<long long> runUnits =
        StripOdds::RoundToTotal(runSums, percent.decimals, whole);
    for (std::size_t run = 0; run < runSums.size(); ++run) {
      std::vector<double> inRun;
      for (std::size_t k = 0; k < shares.size(); ++k) {
        if (runOfShare[k] == run) inRun.push_back(shares[k]);
      }
      const std::vector<long long> units =
          StripOdds::RoundToTotal(inRun, percent.decimals, runUnits[run]);
      std::size_t next = 0;
      for (std::size_t k = 0; k < shares.size(); ++k) {
        if (runOfShare[k] == run) percent.units[k] = units[next++];
      }
    }
  }

  std::size_t share = 0;
  PreviewItem* head = nullptr;
  long long headUnits = 0;
  const Rarity* headGrade = nullptr;
  auto closeHead = [&] {
    if (!head) return;
    if (engine::Text* chance = head->_chanceText.get()) {
      chance->text = StripOdds::PercentText(headUnits, percent.decimals);
    }
    head = nullptr;
  };
  for (std::size_t i = 0; i < listed.size(); ++i) {
    const Listed& l = listed[i];
    if (i == 0 || l.grade != headGrade) {
      closeHead();
      headGrade = l.grade;
      headUnits = 0;
      if (l.grade) {
        head = CreateGradeView(l.grade);
        if (!head) return;
      }
    }
    PreviewItem* view = CreateView();
    if (!view) return;
    const long long units = percent.units[share++];
    const long long statTrackUnits = l.hasStatTrack ? percent.units[share++] : 0;
    headUnits += units + statTrackUnits;
    if (engine::Text* chance = view->_chanceText.get()) {
      chance->text = StripOdds::PercentText(units, percent.decimals);
    }
    if (engine::Object* row = view->_statTrackRow.get()) row->SetActive(l.hasStatTrack);
    if (engine::Text* statTrack = view->_statTrackChance.get(); statTrack && l.hasStatTrack) {
      statTrack->text = StripOdds::PercentText(statTrackUnits, percent.decimals);
    }
    if (l.gift) {
      if (engine::Image* picture = view->_weapnSprite.get()) {
        picture->sprite = l.gift->sprite;
        picture->preserveAspect = l.gift->itemType != ItemType::Weapon;
      }
      if (engine::Text* name = view->_weaponName.get()) name->text = l.gift->giftName;
      if (l.grade) ShowGradient(*view, *l.grade);
      continue;
    }
    const Weapon* w = l.weapon;
    if (engine::Image* picture = view->_weapnSprite.get()) {
      if (w->previewSprite) {
        picture->sprite = w->previewSprite;
      } else {
        picture->sprite = w->sprite;
        picture->preserveAspect = true;
      }
    }
    if (engine::Text* name = view->_weaponName.get()) name->text = w->weaponName;
    ShowGradient(*view, *l.grade);
    view->gameObject().SetAsLastSibling();
  }
  closeHead();
}
