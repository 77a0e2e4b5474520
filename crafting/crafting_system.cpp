// The crafting screen: filling the list, the selection and its counter, the craft itself, and how
// an inventory entry resolves to a weapon and a grade.
//
// [SECTION] Helpers   [SECTION] Showing and hiding   [SECTION] Filling the list
// [SECTION] Selection   [SECTION] Crafting   [SECTION] Entry resolution
#include "crafting/crafting_system.h"

#include <algorithm>
#include <string>

#include "battlepass/battle_pass_core.h"
#include "catalogue/data_base_handler.h"
#include "catalogue/lookups.h"
#include "catalogue/mission.h"
#include "crafting/crafting_item.h"
#include "opening/preview_item.h"
#include "opening/strip_odds.h"
#include "platform/core/context.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/template_registry.h"
#include "shell/grade_texts.h"
#include "shell/layout_kit.h"
#include "shell/panel_controller.h"
#include "shell/sound_contoller.h"
#include "shell/toast.h"
#include "state/drop_history.h"
#include "state/storage.h"

// [SECTION] Helpers ------------------------------------------------------------------------------

namespace {

// What the player reads here, in English, Russian and Ukrainian.
namespace Texts {
const LayoutKit::Words NOTHING_TO_CRAFT{"Nothing can be crafted from these items",
                                        "Из этих предметов ничего не создать",
                                        "З цих предметів нічого не створити"};
const LayoutKit::Words POSSIBLE_RESULTS{"Possible results · ", "Возможные результаты · ",
                                        "Можливі результати · "};
const LayoutKit::Words CRAFTED{"Crafted from {0} items: {1}", "Создано из {0} предметов: {1}",
                               "Створено з {0} предметів: {1}"};
}  // namespace Texts

void ClickSound() {
  if (SoundContoller* sound = SoundContoller::instance.get()) sound->Click();
}

// The first inventory entry with this storage id, or null.
const StorageItem* FindEntry(int storageId) {
  for (const StorageItem& entry : Storage::GetStorage().storageItems) {
    if (entry.storageId == storageId) return &entry;
  }
  return nullptr;
}

// Knives, charms and stickers are never crafted with.
bool ExcludedInput(const Weapon& weapon) {
  return weapon.isKnife || weapon.isCharm || weapon.isSticker;
}

// The weapons a craft of this target grade and StatTrack flag may give, in catalogue order: any
// weapon whose case or box grade is the target, that is not a knife, charm, sticker or fragment.
std::vector<const Weapon*> Candidates(const Rarity& target, bool isStatTrack) {
  std::vector<const Weapon*> out;
  for (const Weapon& w : DataBaseHandler::WeaponDatabase().weapons) {
    if (w.rarityBoxId != target.chanceId && w.rarityCaseId != target.chanceId) continue;
    if (ExcludedInput(w) || w.isFragment) continue;
    if (w.isStatTrack == isStatTrack) out.push_back(&w);
  }
  return out;
}

// "Possible results · Refined": the grade a craft gives; the tiles below show each weapon.
std::string ResultsTitle(const Rarity* target) {
  if (!target) return LayoutKit::InLanguage(Texts::NOTHING_TO_CRAFT);
  return LayoutKit::InLanguage(Texts::POSSIBLE_RESULTS) + GradeTexts::GradeName(*target);
}

std::string CounterText(int selected) {
  std::string text(CraftingSystem::COUNTER_FORMAT);
  text.replace(text.find("{0}"), 3, std::to_string(selected));
  return text;
}

}  // namespace

// [SECTION] Showing and hiding -------------------------------------------------------------------

void CraftingSystem::Awake() {
  // The empty screen: nothing selected, nothing to craft.
  Refresh();
}

void CraftingSystem::OnEnable() {
  // The chosen entry is the first view: bring the list back to its top.
  if (_content) _content->rectTransform()->anchoredPosition = {0.0f, 0.0f};
}

void CraftingSystem::OnDisable() {
  DestroyViews();
  DestroyResults();
  _storageIds.clear();
  Refresh();
}

void CraftingSystem::DestroyViews() {
  _craftingItems.clear();
  // The views stay in the pool, idle, for the next showing.
  if (engine::PooledList* list = List()) list->SetCount(0);
}

// [SECTION] Filling the list ---------------------------------------------------------------------

engine::PooledList* CraftingSystem::List() {
  if (!_content) return nullptr;
  engine::PooledList* list = _content->GetComponent<engine::PooledList>();
  if (!list) {
    engine::LogError("crafting: the list content carries no pooled list; nothing is shown");
    return nullptr;
  }
  if (!list->bindTile) {
    list->makeTile = [](engine::Object& content) -> engine::Object* {
      engine::Object* object =
          engine::Instantiate(engine::LoadTemplate(CRAFTING_ITEM_TEMPLATE), &content);
      if (object && !object->GetComponent<CraftingItem>()) {
        engine::Object::Destroy(object);
        return nullptr;
      }
      return object;
    };
    engine::Ref<CraftingSystem> self(this);
    list->bindTile = [self](engine::Object& view, int index) {
      if (CraftingSystem* system = self.get()) system->BindView(view, index);
    };
  }
  return list;
}

void CraftingSystem::BindView(engine::Object& object, int index) {
  if (index < 0 || index >= static_cast<int>(_craftingItems.size())) return;
  const StorageItem& entry = _craftingItems[static_cast<std::size_t>(index)];
  auto* view = object.GetComponent<CraftingItem>();
  if (!view) return;
  // Named after its entry, so automation and dumps can tell the views apart.
  object.name = "craftingItem" + std::to_string(entry.storageId);
  const bool checked =
      std::find(_storageIds.begin(), _storageIds.end(), entry.storageId) != _storageIds.end();
  view->Init(entry, this, checked);
}

void CraftingSystem::CreateView(const StorageItem& entry, bool /*isChecked*/) {
  // Whether it shows checked is read from the selection when its view is bound.
  _craftingItems.push_back(entry);
}

void CraftingSystem::GenerateObjectsForCrafting(int storageId) {
  if (_selectButton) _selectButton->SetInteractable(false);

  const StorageItem* chosen = FindEntry(storageId);
  if (!chosen) {
    // Nothing to build on: an empty weapon's empty grade would match every entry that names no
    // weapon (cases, boxes, gifts), so the list stays empty instead.
    engine::LogWarning("crafting: no inventory entry " + std::to_string(storageId));
    Refresh();
    return;
  }
  // The entries are walked as copies: a view's handlers may read the storage, and an indexed
  // read compacts the list under a walk in progress.
  const StorageItem base = *chosen;
  CreateView(base, true);
  _storageIds.push_back(base.storageId);

  const Weapon& baseWeapon = GetWeapon(base.storageId);
  const Rarity& baseGrade = GetRarityOfStorageId(baseWeapon);
  for (const StorageItem& entry : Storage::GetStorage().storageItems.ToVector()) {
    if (entry.storageId == base.storageId) continue;
    const Weapon& weapon =
        Catalogue::ResolveCraftingWeapon(DataBaseHandler::WeaponDatabase().weapons, entry.itemId);
    if (ExcludedInput(weapon)) continue;
    if (GetRarityOfStorageId(weapon).chanceId == baseGrade.chanceId &&
        weapon.isStatTrack == baseWeapon.isStatTrack) {
      CreateView(entry, false);
    }
  }
  if (engine::PooledList* list = List()) list->SetCount(static_cast<int>(_craftingItems.size()));
  ShowResults(baseWeapon, baseGrade);
  Refresh();
}

void CraftingSystem::DestroyResults() {
  for (const auto& view : _resultViews) {
    if (view) engine::Object::Destroy(view.get());
  }
  _resultViews.clear();
  if (_resultsTitle) _resultsTitle->text.clear();
}

void CraftingSystem::ShowResults(const Weapon& base, const Rarity& grade) {
  DestroyResults();
  const Rarity* target = Catalogue::NextRarity(DataBaseHandler::RarityDatabase().rarities, grade);
  const std::vector<const Weapon*> candidates =
      target ? Candidates(*target, base.isStatTrack) : std::vector<const Weapon*>{};
  if (_resultsTitle) {
    _resultsTitle->text = ResultsTitle(candidates.empty() ? nullptr : target);
  }
  if (!_resultsContent || candidates.empty()) return;
  // Each candidate is equally likely; the shares are rounded together so that they add up to 100.
  const std::vector<double> chances(candidates.size(),
                                    1.0 / static_cast<double>(candidates.size()));
  const StripOdds::PercentShares percent = StripOdds::RoundPercentages(chances);
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    const Weapon& w = *candidates[i];
    engine::Object* object =
        engine::Instantiate(engine::LoadTemplate(CRAFTING_RESULT_TEMPLATE), _resultsContent.get());
    PreviewItem* view = object ? object->GetComponent<PreviewItem>() : nullptr;
    if (!view) {
      if (object) engine::Object::Destroy(object);
      return;
    }
    object->name = "craftingResult" + std::to_string(w.id);
    if (engine::Image* picture = view->_weapnSprite.get()) {
      picture->sprite = w.previewSprite ? w.previewSprite : w.sprite;
      picture->preserveAspect = true;
    }
    if (engine::Text* name = view->_weaponName.get()) name->text = w.weaponName;
    if (engine::Text* chance = view->_chanceText.get()) {
      chance->text = StripOdds::PercentText(percent.units[i], percent.decimals);
    }
    if (engine::Image* gradient = view->_gradSprite.get()) {
      gradient->sprite = target->gradientSprite;
      gradient->SetEnabled(true);
    }
    _resultViews.emplace_back(object);
  }
}

// [SECTION] Selection ----------------------------------------------------------------------------

void CraftingSystem::Click(int storageId, CraftingItem* item) {
  const auto selected = std::find(_storageIds.begin(), _storageIds.end(), storageId);
  if (selected != _storageIds.end()) {
    _storageIds.erase(selected);
    if (item && item->CheckMark()) item->CheckMark()->SetActive(false);
    Refresh();
    return;
  }
  if (static_cast<int>(_storageIds.size()) >= CRAFT_COUNT) return;
  _storageIds.push_back(storageId);
  if (item && item->CheckMark()) item->CheckMark()->SetActive(true);
  Refresh();
}

float CraftingSystem::EntryValue(const StorageItem& entry) {
  const auto& weapons = DataBaseHandler::WeaponDatabase().weapons;
  float value = Catalogue::ResolveCraftingWeapon(weapons, entry.itemId).price;
  for (const CustomData& custom : Storage::GetCustomStorage().CustomDataItem) {
    if (custom.StorageId != entry.storageId) continue;
    for (const CustomElementData& element : custom.CustomElementData) {
      if (const Weapon* sticker = Catalogue::FindWeaponById(weapons, element.itemId)) {
        value += sticker->price;
      }
    }
    break;
  }
  return value;
}

void CraftingSystem::AutoSelect() {
  ClickSound();
  std::vector<std::size_t> free;
  for (std::size_t i = 0; i < _craftingItems.size(); ++i) {
    const int id = _craftingItems[i].storageId;
    if (std::find(_storageIds.begin(), _storageIds.end(), id) == _storageIds.end()) {
      free.push_back(i);
    }
  }
  std::vector<float> values(_craftingItems.size(), 0.0f);
  for (std::size_t i : free) values[i] = EntryValue(_craftingItems[i]);
  std::stable_sort(free.begin(), free.end(),
                   [&values](std::size_t a, std::size_t b) { return values[a] < values[b]; });
  for (std::size_t i : free) {
    if (static_cast<int>(_storageIds.size()) >= CRAFT_COUNT) break;
    _storageIds.push_back(_craftingItems[i].storageId);
  }
  // The views in view show their check marks from the selection.
  if (engine::PooledList* list = List()) list->RebindAll();
  Refresh();
}

void CraftingSystem::Refresh() {
  const int selected = static_cast<int>(_storageIds.size());
  if (_countOfSelectedItems) _countOfSelectedItems->text = CounterText(selected);
  if (_selectButton) _selectButton->SetInteractable(selected == CRAFT_COUNT);
  if (_autoSelectButton) {
    _autoSelectButton->SetInteractable(selected < CRAFT_COUNT &&
                                       selected < static_cast<int>(_craftingItems.size()));
  }
  if (_noResultMessage) _noResultMessage->SetActive(false);
}

// [SECTION] Crafting -----------------------------------------------------------------------------

void CraftingSystem::Craft() {
  ClickSound();
  if (static_cast<int>(_storageIds.size()) != CRAFT_COUNT) return;

  const Weapon& baseWeapon = GetWeapon(_storageIds.front());
  const Rarity& baseGrade = GetRarityOfStorageId(baseWeapon);

  // The result is chosen before anything is spent: without one the entries stay where they are.
  const Rarity* target =
      Catalogue::NextRarity(DataBaseHandler::RarityDatabase().rarities, baseGrade);
  const std::vector<const Weapon*> candidates =
      target ? Candidates(*target, baseWeapon.isStatTrack) : std::vector<const Weapon*>{};
  if (candidates.empty()) {
    engine::LogInfo("crafting: nothing of the grade after \"" + baseGrade.chanceId +
                    "\" can be crafted" + (baseWeapon.isStatTrack ? " (StatTrack)" : ""));
    if (_noResultMessage) _noResultMessage->SetActive(true);
    return;
  }
  engine::Random* random = engine::Ctx().random;
  const int count = static_cast<int>(candidates.size());
  const Weapon& result =
      *candidates[random ? static_cast<std::size_t>(random->Range(0, count)) : 0];

  // Hiding the screen (the win panel replaces it) clears the selection, so spend from a copy.
  const std::vector<int> spent = _storageIds;
  const float spentValue = DropHistory::ValueOfEntries(spent);
  for (int id : spent) Storage::RemoveItem(id);
  Storage::AddItem(ItemType::Weapon, Catalogue::ItemIdText(result.id));
  DropHistory::RecordItem(DropSource::Craft, baseGrade.chanceId, ItemType::Weapon,
                          Catalogue::ItemIdText(result.id), {}, spentValue, DropCurrency::Entries);
  BattlePassCore::CountAction(MissionType::Craft);
  Toast::Show(
      Toast::Fill(Texts::CRAFTED, {std::to_string(spent.size()), GradeTexts::ItemName(result)}));
  if (PanelController* panels = PanelController::instance.get()) panels->OpenWinPanel(result);
}

// [SECTION] Entry resolution ---------------------------------------------------------------------

const Weapon& CraftingSystem::GetWeapon(int storageId) {
  const StorageItem* entry = FindEntry(storageId);
  if (!entry) return Catalogue::EmptyWeapon();
  return Catalogue::ResolveCraftingWeapon(DataBaseHandler::WeaponDatabase().weapons, entry->itemId);
}

const Rarity& CraftingSystem::GetRarityOfStorageId(const Weapon& weapon) {
  return Catalogue::ResolveCraftingRarity(DataBaseHandler::WeaponDatabase().weapons,
                                          DataBaseHandler::RarityDatabase().rarities, weapon);
}
