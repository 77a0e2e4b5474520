// The opening screen: preparing it, spending and counting an opening, the spin, and the award.
//
// [SECTION] Shown and hidden   [SECTION] Init   [SECTION] OpenCase   [SECTION] CompleteOpen
#include "opening/case_open_controller.h"

#include <cmath>
#include <string>

#include "battlepass/battle_pass_core.h"
#include "catalogue/data_base_handler.h"
#include "catalogue/lookups.h"
#include "opening/case_item.h"
#include "opening/preview_controller.h"
#include "platform/assets/asset_store.h"
#include "platform/core/context.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/prefs/prefs_store.h"
#include "platform/services/analytics.h"
#include "platform/services/game_services.h"
#include "platform/services/services.h"
#include "shell/language_contoller.h"
#include "shell/panel_controller.h"
#include "shell/sound_contoller.h"
#include "state/pref_keys.h"
#include "state/storage.h"

namespace {

// The open button's text and the fragment title, English for English and Russian otherwise.
constexpr const char* CREATE_EN = "Create";
constexpr const char* CREATE_RU = "Создать";
constexpr const char* OPEN_EN = "Open";
constexpr const char* OPEN_RU = "Открыть";
constexpr const char* SKIN_CREATION_EN = "Skin creation: ";
constexpr const char* SKIN_CREATION_RU = "Создание скина: ";
// The collection a gift opening shows.
constexpr std::string_view GIFT_COLLECTION = "NAM";
// Points per opening by kind (a gift gives none).
constexpr int CASE_POINTS = 10;
constexpr int BOX_POINTS = 5;

bool IsZero(engine::Vec2 v) {
  return v.x * v.x + v.y * v.y < 1e-10f;
}

bool English() {
  return LanguageContoller::CurrentLanguage() == SystemLanguage::English;
}

void SetShown(engine::Component* c, bool shown) {
  if (c) c->gameObject().SetActive(shown);
}

void PlayClick() {
  if (SoundContoller* sound = SoundContoller::instance.get()) sound->Click();
}

// Leaderboard reports are fire-and-forget: no services, no board, or a refused score change
// nothing here.
enum class Board { Openings, Winnings };

void ReportScore(Board board, long long score) {
  engine::Services* services = engine::Ctx().services;
  if (!services) return;
  const engine::LeaderboardSettings& boards = services->settings().leaderboards;
  const std::string& id = board == Board::Openings ? boards.openings : boards.winnings;
  services->gameServices().ReportScore(id, score);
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
        label->text = English() ? CREATE_EN : CREATE_RU;
      } else {
        label->text = English() ? OPEN_EN : OPEN_RU;
      }
    }
  }
  gameObject().scene().time.timeScale = 1.0f;
  if (PreviewController* preview = _previewController.get()) {
    preview->InitCase(_caseId, _simulatorType);
  }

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
          title->text = (English() ? SKIN_CREATION_EN : SKIN_CREATION_RU) + grade->chanceName;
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
  const bool fragmentCase =
      _simulatorType == SimulatorType::Case && Catalogue::IsFragmentCase(weapons.weapons, _caseId);
  for (const engine::Ref<CaseItem>& ref : _caseItems) {
    CaseItem* cell = ref.get();
    if (!cell) continue;
    switch (_simulatorType) {
      case SimulatorType::Fragment:
        cell->InitFragment(_caseId, SimulatorType::Fragment, weapons, rarities);
        break;
      case SimulatorType::Case:
        cell->InitCase(_caseId, fragmentCase ? SimulatorType::Fragment : SimulatorType::Case,
                       weapons, rarities);
        break;
      case SimulatorType::Box:
        cell->InitCase(_caseId, SimulatorType::Box, weapons, rarities);
        break;
      default:
        cell->InitGift(gifts, rarities);
        break;
    }
  }
}

void CaseOpenController::OpenCase() {
  if (engine::Button* open = _openCaseButton.get()) open->SetInteractable(false);
  _countBox += 1;
  Storage::AddCountCases(1);
  LogEvent("OpenBox" + std::to_string(_countBox));
  ReportScore(Board::Openings, _countBox);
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
  if (strip) {
    // The travel is proportional to the rest position: 8x/d towards smaller x, so a longer spin
    // covers less ground and ends more slowly. The tween's default easing starts fast and stops
    // gently, the same for every spin.
    const float x = strip->transform().position().x;
    engine::Ref<CaseOpenController> self(this);
    _spin = engine::Tween::MoveX(strip, x + (2.0f * x / d) * -4.0f, d).OnComplete([self] {
      if (CaseOpenController* c = self.get()) c->CompleteOpen();
    });
  }
  _isOpening = true;
  if (engine::Button* exit = _exitButton.get()) exit->SetInteractable(false);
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
      for (const engine::TextureRef* t : {&w->albedo, &w->metalic, &w->normalMap, &w->heightMap,
                                          &w->occlussin, &w->detailMask, &w->detailAlbedo}) {
        assets->PrefetchTexture(t->path);
      }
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
  if (engine::Button* open = _openCaseButton.get()) open->SetInteractable(true);

  const CaseItem* prize = nullptr;
  if (winnerCell) {
    for (const engine::Ref<CaseItem>& ref : _caseItems) {
      if (const CaseItem* cell = ref.get(); cell && cell->id == winnerCell->id) {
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
    if (engine::Button* exit = _exitButton.get()) exit->SetInteractable(true);
    return;
  }
  _spentItems.clear();

  if (weapon && weapon->price > 0.0f) {
    _totalEarned += weapon->price;
    if (engine::PrefsStore* prefs = engine::Ctx().prefs) {
      prefs->setFloat(PrefKeys::TOTAL_EARNED, _totalEarned);
    }
    ReportScore(Board::Winnings, static_cast<long long>(std::trunc(_totalEarned)));
  }

  PanelController* panels = PanelController::instance.get();
  if (!isGiftOpening) {
    if (panels) panels->OpenWinPanel(*weapon);
    Storage::AddItem(weapon->isFragment ? ItemType::Fragment : ItemType::Weapon,
                     Catalogue::ItemIdText(weapon->id));
    if (weapon->isKnife) BattlePassCore::CountAction(MissionType::Open);
  } else {
    if (panels) panels->OpenWinGiftPanel(*gift);
    const Catalogue::GiftContent content = Catalogue::ContentOfGift(*gift);
    Storage::AddItem(content.itemType, content.itemId);
    if (content.itemType == ItemType::Weapon) {
      const Weapon* won =
          Catalogue::FindWeaponByIdText(DataBaseHandler::WeaponDatabase().weapons, content.itemId);
      if (won && won->isKnife) BattlePassCore::CountAction(MissionType::Open);
    }
  }
  if (engine::Button* exit = _exitButton.get()) exit->SetInteractable(true);
}
