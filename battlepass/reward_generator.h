// RewardGenerator: the reward-track panel. Each time it is shown it lists every level as a row
// with its free and gold-pass reward, shows the gold-pass lock while the pass is locked, and fills
// the preview area with the first level's gold reward. Pressing a reward previews it: the cases or
// boxes a random reward draws from, the weapons a battle-pass case or box gives, a single case's
// contents, or the amount of gold; pressing an entry of the preview row shows that item large, as
// a 3D model where it has one.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "battlepass/preview_item_battle_pass.h"
#include "battlepass/reward_item.h"
#include "catalogue/box.h"
#include "catalogue/case.h"
#include "catalogue/reward.h"
#include "catalogue/weapon.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/core/template_registry.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/text.h"

namespace engine {
class Material;
}

class RewardGenerator : public engine::Component {
 public:
  engine::Ref<engine::Object> _content;            // parent of the rows
  const engine::Template* _rowTemplate = nullptr;  // a RewardItem
  engine::Ref<engine::Object> _lockGoldObject;     // shown while the gold pass is locked
  // ---- preview area
  engine::Ref<engine::Image> _collectionLogo;
  engine::Ref<engine::Text> _inspectName;
  engine::Ref<engine::Text> _rarityName;
  engine::Ref<engine::Text> _collectionName;
  engine::Ref<engine::Image> _inspectImage;            // the large picture
  engine::Ref<engine::Object> _previewSet;             // the row of preview entries
  engine::Ref<engine::HorizontalLayoutGroup> _horiz;   // that row's layout
  engine::Ref<engine::Object> _previewContent;         // parent of the preview entries
  const engine::Template* _previewTemplate = nullptr;  // a PreviewItemBattlePass
  engine::PictureRef _coins;                           // the currency's picture
  std::shared_ptr<engine::Material> _mainMaterial;     // the preview model's material
  engine::Ref<engine::Object> _container;              // parent of the preview model
  // ---- at run time
  std::vector<engine::Ref<RewardItem>> _rewardItems;
  std::vector<engine::Ref<PreviewItemBattlePass>> _previewItems;
  engine::Ref<engine::Object> _prevModel;  // the 3D preview model, or none

  void OnEnable() override;
  void OnDisable() override;

  // Shows what one reward of this kind and value gives; `sprite` is the reward's own picture.
  void SetPreview(RewardBattleType type, const std::string& rewardId,
                  const engine::PictureRef& sprite);
  void SetPreviewCase(const Case& item);
  void SetPreviewBox(const Box& item);
  void SetPreviewWeapon(const Weapon& weapon);

  // For the layout: a shown preview model turns with the finger, or holds still.
  void EnablePreview();
  void DisablePreview();

  TC_COMPONENT(RewardGenerator)

 private:
  // A case or a box large in the preview area, with its collection.
  void SetPreviewContainer(const std::string& collectionId, const std::string& name,
                           const engine::PictureRef& sprite);
  PreviewItemBattlePass* AddPreviewEntry();
  void DestroyPreviewEntries();
  void RemoveModel();
  void SetModelHeldStill(bool still);
  // Lets the preview row lay itself out anew once this frame's changes are in.
  void Relayout();
  engine::Routine EnableHorizAtEndOfFrame();
};
