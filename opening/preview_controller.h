// PreviewController: the opening screen's list of what a container can give, grouped by rarity
// from the most common grade to the rarest, with the chance of each item and of each group,
// worked out exactly from the strip's draw rule. It is built each time the screen prepares itself
// and torn down when the screen is hidden.
#pragma once

#include <string_view>
#include <vector>

#include "catalogue/item_type.h"
#include "catalogue/rarity.h"
#include "platform/core/object.h"

class PreviewItem;

class PreviewController : public engine::Component {
 public:
  // The view templates the list is made of.
  static constexpr std::string_view PREVIEW_ITEM = "GameItems/previewItem";
  static constexpr std::string_view PREVIEW_ITEM_BATTLE_PASS = "GameItems/previewItemBattePass";

  engine::Ref<engine::Object> _content;                // parent of the views
  std::vector<engine::Ref<PreviewItem>> previewItems;  // the views now shown, in list order
  std::vector<engine::Ref<PreviewItem>> gradeViews;    // the views heading each grade's items
  bool _isBattlePass = false;                          // chooses the battle-pass view template

  void OnDisable() override;

  // Lists the contents of the container `id` of this kind: every gift content for a gift (the id
  // is not used); otherwise the container's weapons by grade, StatTrack variants left out (their
  // chance shows on the tile of the skin they copy). Each run of items of one grade is headed by
  // a view with the grade's name and the chance of the run; all the chances add up to 100 %.
  void InitCase(std::string_view id, SimulatorType simulatorType);

  TC_COMPONENT(PreviewController)

 private:
  PreviewItem* CreateView();
  PreviewItem* CreateGradeView(const Rarity* grade);
};
