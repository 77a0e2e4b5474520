// PreviewItemBattlePass: one entry of the preview row of the reward track — a case, a box or a
// weapon a reward can give, with its picture and name; pressing it shows that item large in the
// preview area.
#pragma once

#include "catalogue/box.h"
#include "catalogue/case.h"
#include "catalogue/weapon.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

class RewardGenerator;

class PreviewItemBattlePass : public engine::Component {
 public:
  engine::Ref<engine::Image> _weaponSprite;
  engine::Ref<engine::Image> _gradSprite;  // rarity gradient behind the picture
  engine::Ref<engine::Text> _weaponName;
  engine::Ref<engine::Button> _mainButton;

  void InitCase(const Case& item, RewardGenerator* generator);
  void InitBox(const Box& item, RewardGenerator* generator);
  void InitWeapon(const Weapon& weapon, RewardGenerator* generator);

  TC_COMPONENT(PreviewItemBattlePass)
};
