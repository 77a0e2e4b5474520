// The game panel's content. The content area is 1016 x 1372 canvas units; positions below are
// measured from its bottom-left corner, y up. The range picture is cropped, not stretched, so its
// horizon lies at HORIZON_Y, where the targets stand; the weapon lies across the floor below them
// and the fire button sits under it, clear of the tab bar.
#include "minigame/minigame_layout.h"

#include <cstddef>
#include <optional>
#include <string>
#include <utility>

#include "minigame/clicker_minigame_controller.h"
#include "minigame/pose_animator.h"
#include "platform/assets/asset_store.h"
#include "platform/core/context.h"
#include "platform/core/log.h"
#include "platform/ui/rect_mask_2d.h"
#include "shell/layout_kit.h"

namespace {

// What the player reads here, in English, Russian and Ukrainian.
namespace Texts {
const LayoutKit::Words FIRE{"Fire", "Огонь", "Вогонь"};
}  // namespace Texts

}  // namespace

namespace MinigameLayout {

namespace {

using engine::Object;
using engine::Vec2;

constexpr float AREA_WIDTH = LayoutKit::CONTENT_WIDTH;
// The range picture (540 x 960) at the area's width; its horizon line is 0.416 of its height up.
constexpr Vec2 RANGE_SIZE{AREA_WIDTH, AREA_WIDTH * 960.0f / 540.0f};
constexpr float HORIZON_Y = 534.0f;
// Targets stand with their shadow on the horizon, right of centre, where the rifle points.
constexpr Vec2 ENEMY_SIZE{500.0f, 500.0f};
constexpr Vec2 ENEMY_AT{150.0f, HORIZON_Y - 38.0f};  // bottom centre, from the bottom centre
// The rifle picture (512 x 256) turns about its grip; at rest it aims slightly up at the targets.
constexpr Vec2 WEAPON_SIZE{720.0f, 360.0f};
constexpr Vec2 WEAPON_PIVOT{0.16f, 0.42f};
constexpr Vec2 WEAPON_AT{175.0f, 340.0f};  // where the grip (the pivot) lies
constexpr float WEAPON_AIM_DEGREES = 4.0f;
// The muzzle in the rifle picture, and the flash just beyond it.
constexpr Vec2 MUZZLE{0.965f, 0.52f};
constexpr Vec2 FLASH_SIZE{220.0f, 220.0f};
constexpr float FLASH_AHEAD = 80.0f;
constexpr Vec2 FIRE_SIZE{640.0f, 156.0f};
constexpr float FIRE_Y = 24.0f;
constexpr Vec2 COUNTER_SIZE{820.0f, 120.0f};

MinigameData LoadData() {
  const engine::AssetStore* assets = engine::Ctx().assets;
  std::string error;
  std::optional<MinigameData> data =
      assets ? assets->LoadRecord<MinigameData>(MINIGAME_DATA, &error) : std::nullopt;
  if (!data) {
    engine::LogError("minigame: " + (assets ? error : std::string("no asset store")) +
                     "; the range has no targets");
    return {};
  }
  return std::move(*data);
}

// A rect at `anchor` of the parent with its own `pivot`, the pivot `position` from the anchor.
Object* Pinned(std::string name, Object* parent, Vec2 anchor, Vec2 pivot, Vec2 position,
               Vec2 size) {
  Object* o = LayoutKit::Node(std::move(name), parent);
  engine::RectTransform& rt = *o->rectTransform();
  rt.anchorMin = rt.anchorMax = anchor;
  rt.pivot = pivot;
  rt.anchoredPosition = position;
  rt.sizeDelta = size;
  return o;
}

}  // namespace

PoseClip FireClip() {
  using engine::Ease;
  PoseClip clip;
  clip.trigger = ClickerMinigameController::FIRE_TRIGGER;
  clip.keys = {
      {0.0f, {0.0f, 0.0f}, 0.0f, 1.0f, Ease::Linear},
      {0.18f, {4.0f, -6.0f}, -1.5f, 1.0f, Ease::InOutQuad},
      {0.23f, {-56.0f, 12.0f}, 7.0f, 1.02f, Ease::OutQuad},
      {0.65f, {0.0f, 0.0f}, 0.0f, 1.0f, Ease::InOutQuad},
  };
  return clip;
}

void BuildGamePanel(Object* panel) {
  const MinigameData data = LoadData();
  Object* area = LayoutKit::PanelContent(panel);
  if (!area) area = panel;
  auto* controller = panel->AddComponent<ClickerMinigameController>();

  // ---- the range and its targets
  Object* range = LayoutKit::Fill("Range", area);
  range->AddComponent<engine::RectMask2D>();
  LayoutKit::AddDecoration(LayoutKit::Place("Picture", range, {0.5f, 0.5f}, {0, 0}, RANGE_SIZE),
                           data.background.path);
  Object* targets = LayoutKit::Fill("Targets", area);
  for (std::size_t i = 0; i < data._enemies.size(); ++i) {
    Object* enemy =
        LayoutKit::Place("Enemy" + std::to_string(i), targets, {0.5f, 0.0f}, ENEMY_AT, ENEMY_SIZE);
    LayoutKit::AddDecoration(enemy, data._enemies[i].path)->preserveAspect = true;
    enemy->SetActive(false);
    controller->_enemies.emplace_back(enemy);
  }

  // ---- the counter
  Object* counter = LayoutKit::Place("Counter", area, {0.5f, 1.0f}, {0, -24}, COUNTER_SIZE);
  LayoutKit::AddCard(counter, true)->raycastTarget = false;
  controller->_enemyDefeated =
      LayoutKit::Label("Text", counter, "", LayoutKit::BODY_SIZE, engine::TextAnchor::MiddleCenter,
                       LayoutKit::TEXT, true);

  // ---- the weapon, its flash and its shot
  Object* weapon = Pinned("Weapon", area, {0.0f, 0.0f}, WEAPON_PIVOT, WEAPON_AT, WEAPON_SIZE);
  LayoutKit::AddDecoration(weapon, data.weapon.path)->preserveAspect = true;
  weapon->transform().SetLocalEulerAngles({0.0f, 0.0f, WEAPON_AIM_DEGREES});
  Object* flash = Pinned("Flash", weapon, MUZZLE, {0.5f, 0.5f}, {FLASH_AHEAD, 0}, FLASH_SIZE);
  LayoutKit::AddDecoration(flash, data._effect.path)->preserveAspect = true;
  flash->SetActive(false);
  auto* animator = weapon->AddComponent<PoseAnimator>();
  animator->clips.push_back(FireClip());
  controller->_weaponAnimator = animator;
  controller->_effect = flash;

  // ---- the fire button
  engine::Ref<ClickerMinigameController> game(controller);
  controller->_fire = LayoutKit::TextButton("Fire", area, {0.5f, 0.0f}, {0, FIRE_Y}, FIRE_SIZE,
                                            LayoutKit::ButtonStyle::Primary, Texts::FIRE, [game] {
                                              if (game) game->Fire();
                                            });
}

}  // namespace MinigameLayout
