// The opening screen: preparing it, spending and counting an opening, the spin and its skip, the
// award, the highlight of the prize and its presentation.
//
// [SECTION] Shown and hidden   [SECTION] Init   [SECTION] OpenCase   [SECTION] CompleteOpen
// [SECTION] Highlight and presentation
#include "opening/case_open_controller.h"

#include <cmath>
#include <string>

#include "battlepass/battle_pass_core.h"
#include "catalogue/data_base_handler.h"
#include "catalogue/lookups.h"
#include "customization/weapon_model.h"
#include "opening/case_item.h"
#include "opening/opening_prize.h"
#include "opening/preview_controller.h"
#include "opening/strip_odds.h"
#include "opening/win_panel_controller.h"
#include "platform/assets/asset_store.h"
#include "platform/core/context.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/prefs/prefs_store.h"
#include "platform/services/analytics.h"
#include "platform/services/game_services.h"
#include "platform/services/services.h"
#include "shell/grade_texts.h"
#include "shell/layout_kit.h"
#include "shell/panel_controller.h"
#include "shell/sound_contoller.h"
#include "state/pref_keys.h"
#include "state/storage.h"

namespace {

// What the player reads here, in English, Russian and Ukrainian: the open button's text and the
// fragment title.
namespace Texts {
const LayoutKit::Words CREATE{"Create", "Создать", "Створити"};
const LayoutKit::Words OPEN{"Open", "Открыть", "Відкрити"};
const LayoutKit::Words SKIN_CREATION{"Skin creation: ", "Создание скина: ", "Створення скіна: "};
}  // namespace Texts

// The collection a gift opening shows.
constexpr std::string_view GIFT_COLLECTION = "NAM";
// Points per opening by kind (a gift gives none).
constexpr int CASE_POINTS = 10;
constexpr int BOX_POINTS = 5;
// A fragment opening spends ten fragment entries.
constexpr std::size_t FRAGMENTS_PER_OPENING = 10;

bool IsZero(engine::Vec2 v) {
  return v.x * v.x + v.y * v.y < 1e-10f;
}

void SetShown(engine::Component* c, bool shown) {
  if (c) c->gameObject().SetActive(shown);
}

void PlayClick() {
  if (SoundContoller* sound = SoundContoller::instance.get()) sound->Click();
}

void LogEvent(const std::string& name) {
  if (engine::Services* services = engine::Ctx().services) services->analytics().LogEvent(name);
}

}  // namespace

// [SECTION] Shown and hidden ---------------------------------------------------------------------

void CaseOpenController::OnEnable() {
  _caseItems.clear();
  _caseItemsTransform.clear();
  if (engine::Object* strip = _casePanel.get()) {
    for (CaseItem* cell : strip->GetComponentsInChildren<CaseItem>()) {
      _caseItems.emplace_back(cell);
      _caseItemsTransform.emplace_back(&cell->gameObject());
    }
  }
  // A screen hidden between the stop and the win panel (the prize is stored by then) comes back
  // ready for the next opening.
  if (!_isOpening) {
    _highlighting = false;
    SetSpinControls(false);
  }
  if (_InitOnAwake) Init();
  ResetStrip(_startPos);
  if (SoundContoller* sound = SoundContoller::instance.get()) sound->OpenCase();
  if (const engine::PrefsStore* prefs = engine::Ctx().prefs) {
    _countBox = prefs->getInt(PrefKeys::COUNT, 0);
    _totalEarned = prefs->getFloat(PrefKeys::TOTAL_EARNED, 0.0f);
  }
}

void CaseOpenController::OnDisable() {
  for (const engine::Ref<CaseItem>& cell : _caseItems) {
    if (CaseItem* c = cell.get()) c->Clear();
  }
}

void CaseOpenController::Update() {
  if (_highlighting && gameObject().scene().time.time >= _highlightUntil) Present();
}

void CaseOpenController::SetSpinControls(bool spinning) {
  if (engine::Button* open = _openCaseButton.get()) open->SetInteractable(!spinning);
  if (engine::Button* exit = _exitButton.get()) exit->SetInteractable(!spinning);
  if (engine::Button* skip = _skipButton.get()) skip->gameObject().SetActive(spinning);
  if (engine::Button* tap = _highlightTap.get()) tap->gameObject().SetActive(false);
}

void CaseOpenController::SetNextCase(SimulatorType type, std::string_view caseId,
                                     const std::vector<int>& storageIds) {
  _simulatorType = type;
  _caseId = std::string(caseId);
  _storageIds = storageIds;
}

// Records the strip container's position the first time, and returns it there every later time.
void CaseOpenController::ResetStrip(engine::Vec2& recorded) {
  engine::Object* strip = _casePanel.get();
  if (!strip) return;
  if (IsZero(recorded)) {
    const engine::Vec3 p = strip->transform().position();
    recorded = {p.x, p.y};
  } else {
    strip->transform().SetPosition({recorded.x, recorded.y, 0.0f});
  }
}

// [SECTION] Init ---------------------------------------------------------------------------------

void CaseOpenController::Init() {
  if (engine::Button* button = _openCaseButton.get()) {
    if (engine::Text* label = button->gameObject().GetComponentInChildren<engine::Text>(true)) {
      if (_simulatorType == SimulatorType::Fragment) {
        label->text = LayoutKit::InLanguage(Texts::CREATE);
      } else {
        label->text = LayoutKit::InLanguage(Texts::OPEN);
      }
    }
  }
  gameObject().scene().time.timeScale = 1.0f;
  if (PreviewController* preview = _previewController.get()) {
    preview->InitCase(_caseId, _simulatorType);
  }
  ShowPreviewRow();

  const std::vector<Collection>& collections = DataBaseHandler::CollectionDatabase().collections;
  const Collection* collection = nullptr;
  switch (_simulatorType) {
    case SimulatorType::Case:
      if (const Case* c = Catalogue::FindCase(DataBaseHandler::CaseDatabase().cases, _caseId)) {
        collection = Catalogue::FindCollection(collections, c->collectionId);
      }
      break;
    case SimulatorType::Box:
      if (const Box* b = Catalogue::FindBox(DataBaseHandler::BoxDatabase().boxes, _caseId)) {
        collection = Catalogue::FindCollection(collections, b->collectionId);
      }
      break;
    case SimulatorType::Fragment: {
      const Weapon* fragment =
          Catalogue::FindWeaponByIdText(DataBaseHandler::WeaponDatabase().weapons, _caseId);
      const Rarity* grade =
          fragment ? Catalogue::FindRarityById(DataBaseHandler::RarityDatabase().rarities,
                                               fragment->rarityCaseId)
                   : nullptr;
      if (grade) {
        SetShown(_collectionLogo.get(), false);
        SetShown(_collectionName.get(), true);
        if (engine::Text* title = _collectionName.get()) {
          title->text = LayoutKit::InLanguage(Texts::SKIN_CREATION) + GradeTexts::GradeName(*grade);
        }
      }
      return;
    }
    default:
      collection = Catalogue::FindCollection(collections, GIFT_COLLECTION);
      break;
  }
  if (!collection) return;
  SetShown(_collectionLogo.get(), true);
  SetShown(_collectionName.get(), true);
  if (engine::Image* logo = _collectionLogo.get()) logo->sprite = collection->collectionLogoSprite;
  if (engine::Text* title = _collectionName.get()) title->text = collection->collectionName;
}

// [SECTION] OpenCase -----------------------------------------------------------------------------

void CaseOpenController::FillStrip() {
  const WeaponDatabase& weapons = DataBaseHandler::WeaponDatabase();
  const RarityDatabase& rarities = DataBaseHandler::RarityDatabase();
  const GiftDatabase& gifts = DataBaseHandler::GiftDatabase();
  const StripOdds::StripRule rule = StripOdds::RuleFor(_simulatorType, _caseId, weapons);
  for (const engine::Ref<CaseItem>& ref : _caseItems) {
    CaseItem* cell = ref.get();
    if (!cell) continue;
    switch (rule) {
      case StripOdds::StripRule::Fragment:
        cell->InitFragment(_caseId, SimulatorType::Fragment, weapons, rarities);
        break;
      case StripOdds::StripRule::Case:
        cell->InitCase(_caseId, SimulatorType::Case, weapons, rarities);
        break;
      case StripOdds::StripRule::FragmentCase:
        cell->InitCase(_caseId, SimulatorType::Fragment, weapons, rarities);
        break;
      case StripOdds::StripRule::Box:
        cell->InitCase(_caseId, SimulatorType::Box, weapons, rarities);
        break;
      case StripOdds::StripRule::Gift:
        cell->InitGift(gifts, rarities);
        break;
    }
  }
}

void CaseOpenController::ShowPreviewRow() {
  const WeaponDatabase& weapons = DataBaseHandler::WeaponDatabase();
  const RarityDatabase& rarities = DataBaseHandler::RarityDatabase();
  const StripOdds::StripRule rule = StripOdds::RuleFor(_simulatorType, _caseId, weapons);
  const StripOdds::ContainerOdds odds =
      StripOdds::ComputeOdds(rule, _caseId, weapons, rarities, DataBaseHandler::GiftDatabase());
  // What a cell can come to hold, StatTrack copies left out (the row shows each skin once).
  std::vector<const StripOdds::ItemOdds*> shown;
  for (const StripOdds::ItemOdds& item : odds.items) {
    if (item.probability <= 0.0) continue;
    if (item.weapon && item.weapon->isStatTrack) continue;
    shown.push_back(&item);
  }
  std::size_t next = 0;
  for (const engine::Ref<CaseItem>& ref : _caseItems) {
    CaseItem* cell = ref.get();
    if (!cell) continue;
    if (shown.empty()) {
      cell->Clear();
      continue;
    }
    const StripOdds::ItemOdds& item = *shown[next++ % shown.size()];
    if (item.gift) {
      cell->ShowPreview(item.gift->sprite, item.gift->giftName, item.grade);
      continue;
    }
    const Weapon& w = *item.weapon;
    // The gradient a draw would show: the plain case and fragment rules show a nameless
    // weapon with the nameless grade.
    const bool namelessGrade = w.isNameless && (rule == StripOdds::StripRule::Case ||
                                                rule == StripOdds::StripRule::Fragment);
    cell->ShowPreview(
        w.previewSprite ? w.previewSprite : w.sprite, w.weaponName,
        namelessGrade ? Catalogue::FindNamelessRarity(rarities.rarities) : item.grade);
  }
}

bool CaseOpenController::EntriesToSpendExist() const {
  // The price: one entry of the container (a case, a box, a gift), or ten distinct fragment
  // entries of the fragment, every one still in the inventory.
  ItemType kind = ItemType::Gift;
  std::size_t needed = 1;
  switch (_simulatorType) {
    case SimulatorType::Case:
      kind = ItemType::Case;
      break;
    case SimulatorType::Box:
      kind = ItemType::Box;
      break;
    case SimulatorType::Fragment:
      kind = ItemType::Fragment;
      needed = FRAGMENTS_PER_OPENING;
      break;
    default:
      break;
  }
  if (_storageIds.size() != needed) return false;
  for (std::size_t i = 0; i < _storageIds.size(); ++i) {
    const int id = _storageIds[i];
    for (std::size_t j = 0; j < i; ++j) {
      if (_storageIds[j] == id) return false;
    }
    bool found = false;
    for (const StorageItem& item : Storage::GetStorage().storageItems) {
      if (item.storageId != id) continue;
      found = item.itemType == kind && (kind == ItemType::Gift || item.itemId == _caseId);
      break;
    }
    if (!found) return false;
  }
  return true;
}

void CaseOpenController::OpenCase() {
  if (_isOpening || _highlighting) return;
  // The entries are the price: an opening whose entries are gone (spent already, sold), too few
  // or of another container would be free, so it does not start.
  if (!EntriesToSpendExist()) {
    engine::LogWarning("opening screen: the entries to spend for \"" + _caseId +
                       "\" are no longer in the inventory (or are not its price); nothing is "
                       "opened");
    return;
  }
  if (engine::Button* open = _openCaseButton.get()) open->SetInteractable(false);
  _countBox += 1;
  Storage::AddCountCases(1);
  LogEvent("OpenBox" + std::to_string(_countBox));
  OpeningPrize::ReportScore(OpeningPrize::Board::Openings, _countBox);
  if (engine::PrefsStore* prefs = engine::Ctx().prefs) prefs->setInt(PrefKeys::COUNT, _countBox);
  PlayClick();

  switch (_simulatorType) {
    case SimulatorType::Fragment:
    case SimulatorType::Case:
      BattlePassCore::CountAction(MissionType::Case);
      FillStrip();
      Storage::AddPoints(CASE_POINTS);
      break;
    case SimulatorType::Box:
      BattlePassCore::CountAction(MissionType::Box);
      FillStrip();
      Storage::AddPoints(BOX_POINTS);
      break;
    default:
      BattlePassCore::CountAction(MissionType::Gift);
      FillStrip();
      break;
  }

  // The entries are the whole price of the opening. What they were is kept until the award, so
  // that a strip that turns out to hold no prize can give them back.
  _spentItems.clear();
  for (int id : _storageIds) {
    for (const StorageItem& item : Storage::GetStorage().storageItems) {
      if (item.storageId == id) {
        _spentItems.push_back(item);
        break;
      }
    }
    Storage::RemoveItem(id);
  }

  PrefetchPrizePictures();
  ResetStrip(_prevPos);
  engine::Random* random = engine::Ctx().random;
  const float d = random ? random->Range(_minTime, _maxTime) : _minTime;
  _lastDuration = d;
  engine::Object* strip = _casePanel.get();
  // The travel is proportional to the rest position: 8x/d towards smaller x, so a longer spin
  // covers less ground and ends more slowly. The tween's default easing starts fast and stops
  // gently, the same for every spin.
  const float x = strip ? strip->transform().position().x : 0.0f;
  const float travel = (2.0f * x / d) * -4.0f;
  // Where the slide ends is known now, and so is the prize: it is noted down in the frame the
  // entries are spent, so that a session ending during the slide cannot lose it.
  const CaseItem* prizeCell = strip ? CellNearestCentreAfter(travel) : nullptr;
  OpeningPrize::NotePending(_simulatorType, _caseId, prizeCell ? prizeCell->Weapon() : nullptr,
                            prizeCell ? prizeCell->Gift() : nullptr, _spentItems);
  if (strip) {
    engine::Ref<CaseOpenController> self(this);
    _spin = engine::Tween::MoveX(strip, x + travel, d).OnComplete([self] {
      if (CaseOpenController* c = self.get()) c->CompleteOpen();
    });
  }
  _isOpening = true;
  SetSpinControls(true);
}

void CaseOpenController::Skip() {
  if (!_isOpening || !_spin.IsActive()) return;
  // Completing the tween puts the strip where the full slide would have left it, and runs
  // CompleteOpen as the end of the slide does.
  _spin.Kill(true);
}

void CaseOpenController::PrefetchPrizePictures() {
  // Any cell may win: what the win panel would show of each is decoded now, off the main thread,
  // and sent to the GPU during the spin, so the frame of the reveal only draws.
  engine::AssetStore* assets = engine::Ctx().assets;
  if (!assets) return;
  const auto& rarities = DataBaseHandler::RarityDatabase().rarities;
  const auto& collections = DataBaseHandler::CollectionDatabase().collections;
  auto collection = [&](std::string_view id) {
    if (const Collection* c = Catalogue::FindCollection(collections, id)) {
      assets->PrefetchTexture(c->collectionLogoSprite.path);
      assets->PrefetchTexture(c->collectionBgSprite.path);
    }
  };
  for (const engine::Ref<CaseItem>& ref : _caseItems) {
    const CaseItem* cell = ref.get();
    if (!cell) continue;
    if (const Weapon* w = cell->Weapon()) {
      assets->PrefetchTexture(w->sprite.path);
      WeaponModel::PrefetchTextures(*w);
      if (const Rarity* r = Catalogue::FindDisplayRarity(rarities, *w)) {
        assets->PrefetchTexture(r->bgSprite.path);
      }
      collection(w->collectionId);
    } else if (const Gift* g = cell->Gift()) {
      assets->PrefetchTexture(g->sprite.path);
      if (const Rarity* r = Catalogue::FindRarityById(rarities, g->rarityId)) {
        assets->PrefetchTexture(r->bgSprite.path);
      }
      collection(g->collectionId);
    }
  }
}

// [SECTION] CompleteOpen -------------------------------------------------------------------------

void CaseOpenController::GiveBackSpentEntries() {
  // The entries come back under new numbers; the screen keeps them as its price, so pressing open
  // again spends them again.
  _storageIds.clear();
  for (const StorageItem& item : _spentItems) {
    Storage::AddItem(item.itemType, item.itemId);
    _storageIds.push_back(Storage::GetStorage().storageItems.back().storageId);
  }
  _spentItems.clear();
}

const CaseItem* CaseOpenController::CellNearestCentreAfter(float dx) const {
  const engine::Object* center = _center.get();
  if (!center) return nullptr;
  const engine::Vec3 c = center->transform().position();
  const CaseItem* best = nullptr;
  float bestDistance = 0.0f;
  // The same choice as GetClosestEnemy makes at the stop, with every cell moved by `dx`.
  for (const engine::Ref<engine::Object>& ref : _caseItemsTransform) {
    const engine::Object* o = ref.get();
    const CaseItem* cell = o ? o->GetComponent<CaseItem>() : nullptr;
    if (!cell) continue;
    const engine::Vec3 d = o->transform().position() + engine::Vec3{dx, 0.0f, 0.0f} - c;
    const float distance = glm::dot(d, d);
    if (!best || distance < bestDistance) {
      best = cell;
      bestDistance = distance;
    }
  }
  return best;
}

engine::Object* CaseOpenController::GetClosestEnemy(
    const std::vector<engine::Ref<engine::Object>>& items) const {
  const engine::Object* center = _center.get();
  if (!center) return nullptr;
  const engine::Vec3 c = center->transform().position();
  engine::Object* best = nullptr;
  float bestDistance = 0.0f;
  for (const engine::Ref<engine::Object>& ref : items) {
    engine::Object* o = ref.get();
    if (!o) continue;
    const engine::Vec3 d = o->transform().position() - c;
    const float distance = glm::dot(d, d);
    if (!best || distance < bestDistance) {
      best = o;
      bestDistance = distance;
    }
  }
  return best;
}

void CaseOpenController::CompleteOpen() {
  _isOpening = false;
  const engine::Object* winner = GetClosestEnemy(_caseItemsTransform);
  const CaseItem* winnerCell = winner ? winner->GetComponent<CaseItem>() : nullptr;
  if (engine::Button* skip = _skipButton.get()) skip->gameObject().SetActive(false);

  CaseItem* prize = nullptr;
  if (winnerCell) {
    for (const engine::Ref<CaseItem>& ref : _caseItems) {
      if (CaseItem* cell = ref.get(); cell && cell->id == winnerCell->id) {
        prize = cell;
        break;
      }
    }
  }
  // The panel that presents the prize hides this screen, which clears the cells: take what the
  // prize cell holds first (it points into the catalogue, which outlives the screen).
  const Weapon* weapon = prize ? prize->Weapon() : nullptr;
  const Gift* gift = prize ? prize->Gift() : nullptr;
  const bool isGiftOpening = _simulatorType != SimulatorType::Case &&
                             _simulatorType != SimulatorType::Box &&
                             _simulatorType != SimulatorType::Fragment;

  if ((isGiftOpening && !gift) || (!isGiftOpening && !weapon)) {
    // The entries were spent before anyone knew whether the strip held a prize; an opening never
    // ends with nothing, so the price goes back.
    engine::LogError("opening screen: the prize cell of \"" + _caseId +
                     "\" holds nothing; the spent entries are given back");
    GiveBackSpentEntries();
    OpeningPrize::ClearPending();
    SetSpinControls(false);
    return;
  }
  const std::vector<StorageItem> spent = std::move(_spentItems);
  _spentItems.clear();

  // The prize is the player's from the stop on, whatever happens to the screen afterwards.
  OpeningPrize::Store(_simulatorType, _caseId, weapon, gift, spent, &_totalEarned);

  _pendingWeapon = isGiftOpening ? nullptr : weapon;
  _pendingGift = isGiftOpening ? gift : nullptr;
  _highlightCell = prize;
  _highlighting = true;
  _highlightUntil = gameObject().scene().time.time + static_cast<double>(_highlightSeconds);
  if (_highlightSeconds <= 0.0f) {
    Present();
    return;
  }
  if (prize) prize->SetHighlighted(true);
  if (engine::Button* tap = _highlightTap.get()) tap->gameObject().SetActive(true);
}

// [SECTION] Highlight and presentation -----------------------------------------------------------

void CaseOpenController::SkipHighlight() {
  if (_highlighting) Present();
}

void CaseOpenController::Present() {
  if (!_highlighting) return;
  _highlighting = false;
  if (CaseItem* cell = _highlightCell.get()) cell->SetHighlighted(false);
  _highlightCell.reset();
  SetSpinControls(false);
  const Weapon* weapon = _pendingWeapon;
  const Gift* gift = _pendingGift;
  _pendingWeapon = nullptr;
  _pendingGift = nullptr;

  PanelController* panels = PanelController::instance.get();
  if (!panels) return;
  if (weapon) {
    panels->OpenWinPanel(*weapon);
  } else if (gift) {
    panels->OpenWinGiftPanel(*gift);
  } else {
    return;
  }
  // The win panel offers the next one of the same container.
  if (WinPanelController* win = WinPanelController::instance.get()) {
    win->OfferOpenAnother(_simulatorType, _caseId);
  }
}
