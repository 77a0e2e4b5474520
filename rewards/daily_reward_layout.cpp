// The daily-reward panel's tiles: six days in two rows of three and the seventh across the width.
#include "rewards/daily_reward_layout.h"

#include <string>

#include "platform/assets/asset_store.h"
#include "platform/core/context.h"
#include "platform/core/log.h"
#include "rewards/daily_rewarded_manager.h"
#include "shell/layout_kit.h"

namespace {

// What the player reads here, in English, Russian and Ukrainian.
namespace Texts {
const LayoutKit::Words DAILY_REWARDS{"Daily rewards", "Ежедневные награды", "Щоденні нагороди"};
}  // namespace Texts

}  // namespace

namespace DailyRewarded {

namespace {

using LayoutKit::CAPTION_SIZE;
using LayoutKit::Fill;
using LayoutKit::Place;

constexpr float TILE_WIDTH = 290.0f;
constexpr float TILE_HEIGHT = 370.0f;
constexpr float GAP = 24.0f;
constexpr float GRID_TOP = 170.0f;  // below the dialog's title
constexpr float WIDE_HEIGHT = 300.0f;
constexpr float GRID_WIDTH = 3 * TILE_WIDTH + 2 * GAP;
constexpr float DIALOG_WIDTH = GRID_WIDTH + 2 * 40.0f;
constexpr float DIALOG_HEIGHT = GRID_TOP + 2 * TILE_HEIGHT + WIDE_HEIGHT + 2 * GAP + 56.0f;

DailyRewardsData LoadSlots() {
  const engine::AssetStore* assets = engine::Ctx().assets;
  std::string error;
  std::optional<DailyRewardsData> data =
      assets ? assets->LoadRecord<DailyRewardsData>(DAILY_REWARDS_DATA, &error) : std::nullopt;
  if (!data) {
    engine::LogError("daily rewards: " + (assets ? error : std::string("no asset store")) +
                     "; the panel has no slots");
    return {};
  }
  return std::move(*data);
}

// One day's tile at the given rect of the dialog (top-left corner measured from the dialog's
// top-left corner).
RewardedItem* BuildTile(engine::Object* dialog, int day, int count, engine::Vec2 topLeft,
                        engine::Vec2 size, bool wide) {
  engine::Object* tile =
      Place("Day" + std::to_string(day), dialog, {0, 1}, {topLeft.x, -topLeft.y}, size);
  auto* view = tile->AddComponent<RewardedItem>();
  engine::Image* back = LayoutKit::AddSliced(tile, "UI/Panels/tile", 36.0f);
  view->Button = tile->AddComponent<engine::Button>();
  view->Button->targetGraphic = back;

  engine::Object* selected = Fill("Selected", tile, -6, -6, -6, -6);
  LayoutKit::AddSliced(selected, "UI/Panels/tile_selected", 36.0f, engine::Color::White(), 1.6f)
      ->raycastTarget = false;
  // A warm glow behind the picture of the day to collect.
  engine::Object* glow = wide ? Place("Glow", selected, {0, 0.5f}, {30, 0}, {size.y, size.y})
                              : Place("Glow", selected, {0.5f, 1}, {0, -40}, {size.x, size.x});
  LayoutKit::AddDecoration(glow, "UI/Panels/glow", engine::Color{0.95f, 0.6f, 0.18f, 0.8f});
  selected->SetActive(false);
  view->Selected = selected;

  // The wide tile puts its picture on the left and its texts on the right half.
  const float textCentre = wide ? size.x * 0.25f : 0.0f;
  const float textWidth = wide ? size.x * 0.5f - 28 : size.x - 28;
  engine::Object* dayBox =
      Place("Day", tile, {0.5f, 1}, {textCentre, wide ? -40.0f : -14.0f}, {textWidth, 52});
  view->Day = LayoutKit::AddText(dayBox, "", CAPTION_SIZE, engine::TextAnchor::MiddleCenter,
                                 LayoutKit::TEXT_MUTED, true);

  engine::Object* picture =
      wide ? Place("Image", tile, {0, 0.5f}, {60, 0}, {size.x * 0.45f, size.y - 60})
           : Place("Image", tile, {0.5f, 1}, {0, -70}, {size.x - 40, size.y - 190});
  view->Image = LayoutKit::AddDecoration(picture, "");
  view->Image->preserveAspect = true;

  engine::Object* nameBox = Place("WeaponName", tile, {0.5f, wide ? 0.5f : 0.0f},
                                  {textCentre, wide ? 0.0f : 62.0f}, {textWidth, 52});
  // One line; the manager gives every tile's name the size the longest one fits at.
  view->WeaponName = LayoutKit::AddText(nameBox, "", LayoutKit::CAPTION_SIZE);
  view->WeaponName->horizontalOverflow = engine::HorizontalWrapMode::Overflow;

  engine::Object* statusBox =
      Place("Status", tile, {0.5f, 0}, {textCentre, wide ? 44.0f : 14.0f}, {textWidth, 50});
  view->Status = LayoutKit::AddText(statusBox, "", CAPTION_SIZE, engine::TextAnchor::MiddleCenter,
                                    LayoutKit::ACCENT, true);

  // How many of the item the day gives, when more than one.
  if (count > 1) {
    engine::Object* badge = wide ? Place("Count", tile, {0, 1}, {size.x * 0.45f, -24}, {84, 56})
                                 : Place("Count", tile, {1, 1}, {-14, -72}, {84, 56});
    LayoutKit::AddSliced(badge, "UI/Buttons/primary", 62.0f, engine::Color::White(), 0.45f)
        ->raycastTarget = false;
    LayoutKit::Label("Text", badge, "x" + std::to_string(count), CAPTION_SIZE,
                     engine::TextAnchor::MiddleCenter, LayoutKit::TEXT, true);
  }

  engine::Object* fade = Fill("Fade", tile, 0, 0, 0, 0);
  LayoutKit::AddSliced(fade, "UI/Panels/tile", 36.0f, engine::Color{0.05f, 0.06f, 0.09f, 0.72f})
      ->raycastTarget = false;
  engine::Object* tick = Place("Tick", fade, {0.5f, 0.5f}, {0, 10}, {110, 110});
  LayoutKit::AddDecoration(tick, "UI/Icons/tick")->preserveAspect = true;
  fade->SetActive(false);
  view->Fade = fade;
  return view;
}

}  // namespace

engine::Object* BuildDailyRewardPanel(engine::Object* parent) {
  engine::Object* overlay =
      LayoutKit::Overlay("GiftPanel", parent, Texts::DAILY_REWARDS, {DIALOG_WIDTH, DIALOG_HEIGHT});
  engine::Object* dialog = LayoutKit::OverlayDialog(overlay);

  DailyRewardsData data = LoadSlots();
  auto* manager = overlay->AddComponent<DailyRewardedManager>();
  manager->gift = data.gift;
  manager->randomKnife = data.randomKnife;
  manager->nameSize = CAPTION_SIZE;
  manager->rewards = std::move(data.rewards);

  const int n = static_cast<int>(manager->rewards.size());
  for (int k = 0; k < n; ++k) {
    // Rows of three; a last day that would sit alone in its row takes the whole width.
    const int row = k / 3;
    const int column = k % 3;
    const bool wide = k == n - 1 && column == 0;
    const engine::Vec2 topLeft{40.0f + static_cast<float>(column) * (TILE_WIDTH + GAP),
                               GRID_TOP + static_cast<float>(row) * (TILE_HEIGHT + GAP)};
    const engine::Vec2 size =
        wide ? engine::Vec2{GRID_WIDTH, WIDE_HEIGHT} : engine::Vec2{TILE_WIDTH, TILE_HEIGHT};
    RewardData& slot = manager->rewards[static_cast<std::size_t>(k)];
    slot.RewardedItem = BuildTile(dialog, k + 1, slot.Count, topLeft, size, wide);
  }

  engine::Object* close = overlay;
  LayoutKit::CloseButton(dialog, [close = engine::Ref<engine::Object>(close)] {
    LayoutKit::ClickSound();
    if (close) close->SetActive(false);
  });
  overlay->SetActive(false);
  return overlay;
}

}  // namespace DailyRewarded
