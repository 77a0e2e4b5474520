// PreviewController: the opening screen's list of what a container can give, grouped by rarity
// from the most common grade to the rarest (odds are not shown). It is built each time the screen
// prepares itself and torn down when the screen is hidden.
#pragma once

#include <string_view>
#include <vector>

#include "catalogue/item_type.h"
#include "platform/core/object.h"

class PreviewItem;

class PreviewController : public engine::Component {
 public:
  // The view templates the list is made of.
  static constexpr std::string_view PREVIEW_ITEM = "GameItems/previewItem";
  static constexpr std::string_view PREVIEW_ITEM_BATTLE_PASS = "GameItems/previewItemBattePass";

  engine::Ref<engine::Object> _content;                // parent of the views
  std::vector<engine::Ref<PreviewItem>> previewItems;  // the views now shown, in list order
  bool _isBattlePass = false;                          // chooses the battle-pass view template

  void OnDisable() override;

  // Lists the contents of the container `id` of this kind: every gift content for a gift (the id
  // is not used); otherwise the container's weapons by grade, StatTrack variants left out.
  void InitCase(std::string_view id, SimulatorType simulatorType);

  TC_COMPONENT(PreviewController)

 private:
  PreviewItem* CreateView();
};
