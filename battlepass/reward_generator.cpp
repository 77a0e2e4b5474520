// The reward-track panel: its rows, and the preview area that shows what a reward gives.
#include "battlepass/reward_generator.h"

#include "battlepass/battle_pass_core.h"
#include "catalogue/data_base_handler.h"
#include "catalogue/lookups.h"
#include "customization/inspect_test.h"
#include "customization/weapon_model.h"
#include "platform/core/log.h"
#include "platform/scene3d/material.h"
#include "shell/grade_texts.h"

namespace {

// Joined directly to the reward's value, hence the trailing space: the value "500" reads "Coins
// 500".
constexpr const char* GOLD_NAME_PREFIX = "Coins ";
constexpr const char* GOLD_COLLECTION_TEXT = "Basic Tarnhold Currency";
// Local scales set by SetPreviewWeapon; a model that is neither sticker nor charm keeps the scale
// it was instantiated with.
constexpr float STICKER_MODEL_SCALE = 2.5f;
constexpr float CHARM_MODEL_SCALE = 1.5f;

void Show(engine::Object* o, bool shown) {
  if (o) o->SetActive(shown);
}
// For a component reference the whole object is switched, not just the component.
template <typename C>
void Show(const engine::Ref<C>& c, bool shown) {
  if (c) c->gameObject().SetActive(shown);
}
// Being no template, this overload wins for a reference to an Object, which is switched directly
// instead of through gameObject().
void Show(const engine::Ref<engine::Object>& o, bool shown) {
  Show(o.get(), shown);
}

void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (label) label->text = text;
}
void SetPicture(const engine::Ref<engine::Image>& image, const engine::PictureRef& picture) {
  if (image) image->sprite = picture;
}

}  // namespace

// Makes one row per reward record, in database order, and lets the first one fill the preview
// area. The rows live until OnDisable, so every showing reads the stars and the gold pass afresh
// through RewardItem::Init.
void RewardGenerator::OnEnable() {
  // Only drops the references; destroying the rows is OnDisable's work.
  _rewardItems.clear();
  Show(_lockGoldObject, !BattlePassCore::IsGoldPassBought());
  if (!_rowTemplate || !_content) {
    engine::LogError("reward track: no row template or no list to put the rows in");
    return;
  }
  const std::vector<Reward>& rewards = BattlePassCore::RewardDatabase().rewards;
  for (const Reward& reward : rewards) {
    engine::Object* object = engine::Instantiate(_rowTemplate, _content.get());
    RewardItem* row = object ? object->GetComponent<RewardItem>() : nullptr;
    // The object is destroyed so that no unfilled row stays in the list, and the loop ends because
    // the remaining rows would come from the same template.
    if (!row) {
      if (object) engine::Object::Destroy(object);
      engine::LogError("reward track: the row template carries no RewardItem");
      return;
    }
    // Named after the level, so automation and dumps can tell the rows apart.
    object->name = "rewardItem" + std::to_string(reward.id);
    row->Init(reward, this);
    _rewardItems.emplace_back(row);
    // The size is 1 only just after the first row is stored, so the opening preview is set once,
    // from that row's gold reward.
    if (_rewardItems.size() == 1) {
      SetPreview(reward.rewardGoldType, reward.rewardGold, reward.rewardGoldSprite);
    }
  }
}

// A row may already be gone by now, hence the check on each reference. The preview entries are not
// touched here; the next SetPreview clears them before adding its own.
void RewardGenerator::OnDisable() {
  for (const engine::Ref<RewardItem>& row : _rewardItems) {
    if (row) engine::Object::Destroy(&row->gameObject());
  }
  _rewardItems.clear();
}

// Switches the row's layout off, drops the old entries, adds those of the new reward and shows the
// first one large. Relayout switches the layout back on at the end of the frame. What rewardId
// means depends on the type: a container's id, an amount of gold, or nothing for the random kinds.
void RewardGenerator::SetPreview(RewardBattleType type, const std::string& rewardId,
                                 const engine::PictureRef& sprite) {
  if (_horiz) _horiz->SetEnabled(false);
  DestroyPreviewEntries();
  const std::vector<Weapon>& weapons = DataBaseHandler::WeaponDatabase().weapons;
  // The weapons a battle-pass container or a case gives, StatTrack variants left out of the row.
  const auto showWeapons = [&](const std::vector<const Weapon*>& contents) {
    Show(_previewSet, true);
    bool first = true;
    for (const Weapon* weapon : contents) {
      // Skipped before `first` is looked at, so the large preview goes to the first weapon that is
      // not StatTrack, even when the contents start with a StatTrack one.
      if (weapon->isStatTrack) continue;
      // A failed entry only leaves a gap in the row; the large preview below does not depend on
      // it.
      if (PreviewItemBattlePass* entry = AddPreviewEntry()) entry->InitWeapon(*weapon, this);
      if (first) SetPreviewWeapon(*weapon);
      first = false;
    }
  };
  switch (type) {
    case RewardBattleType::RandomCase: {
      // Stands until SetPreviewCase replaces it with the first case's picture, and remains if
      // there are no cases or that case's collection is not found.
      SetPicture(_inspectImage, sprite);
      Show(_previewSet, true);
      // A random reward can be any case, so the whole database is listed and rewardId is not read.
      const std::vector<Case>& cases = DataBaseHandler::CaseDatabase().cases;
      for (std::size_t i = 0; i < cases.size(); ++i) {
        if (PreviewItemBattlePass* entry = AddPreviewEntry()) entry->InitCase(cases[i], this);
        if (i == 0) SetPreviewCase(cases[i]);
      }
      break;
    }
    case RewardBattleType::RandomBox: {
      Show(_previewSet, true);
      const std::vector<Box>& boxes = DataBaseHandler::BoxDatabase().boxes;
      for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (PreviewItemBattlePass* entry = AddPreviewEntry()) entry->InitBox(boxes[i], this);
        if (i == 0) SetPreviewBox(boxes[i]);
      }
      break;
    }
    // Both kinds carry a case id and list its contents the same way.
    case RewardBattleType::BattleCase:
    case RewardBattleType::Case:
      showWeapons(Catalogue::CaseContents(weapons, rewardId));
      break;
    case RewardBattleType::BattleBox:
      showWeapons(Catalogue::BoxContents(weapons, rewardId));
      break;
    // Here rewardId is the amount itself, not a key to look up.
    case RewardBattleType::Gold:
      // Comes first because removing a model also brings the large picture back, which the coins
      // need.
      RemoveModel();
      SetPicture(_collectionLogo, _coins);
      Show(_rarityName, false);
      SetText(_inspectName, GOLD_NAME_PREFIX + rewardId);
      SetText(_collectionName, GOLD_COLLECTION_TEXT);
      SetPicture(_inspectImage, sprite);
      // Gold has no items to choose from, so the whole row is hidden; the other kinds show it
      // again.
      Show(_previewSet, false);
      break;
  }
  Relayout();
}

void RewardGenerator::SetPreviewCase(const Case& item) {
  SetPreviewContainer(item.collectionId, item.caseName, item.sprite);
}

void RewardGenerator::SetPreviewBox(const Box& item) {
  SetPreviewContainer(item.collectionId, item.boxName, item.sprite);
}

void RewardGenerator::SetPreviewContainer(const std::string& collectionId, const std::string& name,
                                          const engine::PictureRef& sprite) {
  // Done here as well as in SetPreview, because pressing an entry of the row arrives here
  // directly.
  if (_horiz) _horiz->SetEnabled(false);
  // Runs before the lookup, so the flat picture is visible again whether or not the collection is
  // found.
  RemoveModel();
  // Without its collection the area keeps what it showed before.
  if (const Collection* collection = Catalogue::FindCollection(
          DataBaseHandler::CollectionDatabase().collections, collectionId)) {
    SetPicture(_collectionLogo, collection->collectionLogoSprite);
    // Containers show no grade; SetPreviewWeapon switches the label on again.
    Show(_rarityName, false);
    SetText(_inspectName, name);
    SetText(_collectionName, collection->collectionName);
    SetPicture(_inspectImage, sprite);
  }
  Relayout();
}

// Tries the 3D model first and falls back to the flat picture, then fills in the name, collection
// and grade. Called for the first weapon of a container and for a pressed entry.
void RewardGenerator::SetPreviewWeapon(const Weapon& weapon) {
  if (_horiz) _horiz->SetEnabled(false);
  // At most one model is kept: the old one goes before a new one is made. This also shows the
  // picture again, which the model branch below hides.
  RemoveModel();
  SetText(_inspectName, weapon.weaponName);
  engine::Object* model = nullptr;
  if (!weapon.modelTemplate.empty() && _container) {
    // One material serves each model in turn, so its texture is exchanged before the next model is
    // built with it.
    if (_mainMaterial) _mainMaterial->SetMainTexture(weapon.albedo);
    model = WeaponModel::Instantiate(weapon, _container.get(), _mainMaterial);
  }
  if (model) {
    Show(_inspectImage, false);
    _prevModel = model;
    if (InspectTest* inspect = model->GetComponent<InspectTest>()) {
      if (inspect->statTrackObject) inspect->statTrackObject->SetActive(weapon.isStatTrack);
      // A new model starts held still, the state DisablePreview sets; EnablePreview lets it turn.
      inspect->isPreviewBP = true;
    }
    // Zero means "leave the scale alone". The sticker test comes first and wins if both flags are
    // set.
    const float scale =
        weapon.isSticker ? STICKER_MODEL_SCALE : (weapon.isCharm ? CHARM_MODEL_SCALE : 0.0f);
    // Stickers and charms are small models: enlarged, they fill the view as a weapon does. They
    // stay at the container's centre, where the preview camera looks.
    if (scale > 0.0f) model->transform().SetLocalScale({scale, scale, scale});
  } else {
    // No model, or one that cannot be loaded: the flat picture stands in.
    SetPicture(_inspectImage, weapon.sprite);
  }
  if (const Collection* collection = Catalogue::FindCollection(
          DataBaseHandler::CollectionDatabase().collections, weapon.collectionId)) {
    SetPicture(_collectionLogo, collection->collectionLogoSprite);
    SetText(_collectionName, collection->collectionName);
  }
  if (const Rarity* grade =
          Catalogue::FindRarityOfWeapon(DataBaseHandler::RarityDatabase().rarities, weapon)) {
    // A case, box or gold preview may have hidden the label before.
    Show(_rarityName, true);
    SetText(_rarityName, GradeTexts::GradeName(*grade));
  }
  Relayout();
}

void RewardGenerator::EnablePreview() {
  SetModelHeldStill(false);
}

void RewardGenerator::DisablePreview() {
  SetModelHeldStill(true);
}

// Does nothing without a model, or when the model carries no InspectTest, so the layout may call
// it at any time.
void RewardGenerator::SetModelHeldStill(bool still) {
  if (!_prevModel) return;
  if (InspectTest* inspect = _prevModel->GetComponent<InspectTest>()) inspect->isPreviewBP = still;
}

// Returns null after logging when an entry cannot be made; callers then skip filling it. A stored
// entry belongs to the row until DestroyPreviewEntries.
PreviewItemBattlePass* RewardGenerator::AddPreviewEntry() {
  if (!_previewTemplate || !_previewContent) {
    engine::LogError("reward track: no preview template or no row to put the entries in");
    return nullptr;
  }
  engine::Object* object = engine::Instantiate(_previewTemplate, _previewContent.get());
  PreviewItemBattlePass* entry = object ? object->GetComponent<PreviewItemBattlePass>() : nullptr;
  if (!entry) {
    if (object) engine::Object::Destroy(object);
    engine::LogError("reward track: the preview template carries no PreviewItemBattlePass");
    return nullptr;
  }
  _previewItems.emplace_back(entry);
  return entry;
}

void RewardGenerator::DestroyPreviewEntries() {
  for (const engine::Ref<PreviewItemBattlePass>& entry : _previewItems) {
    if (entry) engine::Object::Destroy(&entry->gameObject());
  }
  _previewItems.clear();
}

// Without a model nothing changes, the large picture included. Otherwise the picture hidden by
// SetPreviewWeapon returns and the reference is cleared, so SetModelHeldStill finds no model.
void RewardGenerator::RemoveModel() {
  if (!_prevModel) return;
  engine::Object::Destroy(_prevModel.get());
  Show(_inspectImage, true);
  _prevModel.reset();
}

// One SetPreview can start this twice, once from the nested item preview and once itself; both
// only switch the layout on, so the repeat changes nothing.
void RewardGenerator::Relayout() {
  StartCoroutine(EnableHorizAtEndOfFrame());
}

engine::Routine RewardGenerator::EnableHorizAtEndOfFrame() {
  co_await engine::WaitForEndOfFrame{};
  // Read again after the wait, since the row may have been destroyed in the meantime.
  if (auto* horiz = _horiz.get()) horiz->SetEnabled(true);
}
