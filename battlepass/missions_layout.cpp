// The missions panel's content and its row template.
#include "battlepass/missions_layout.h"

#include "battlepass/mission_generator.h"
#include "battlepass/mission_item.h"
#include "platform/core/template_registry.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/scroll_rect.h"
#include "shell/layout_kit.h"

namespace {

// What the player reads here, in English, Russian and Ukrainian.
namespace Texts {
const LayoutKit::Words SEASON_MISSIONS{"Season missions", "Задания сезона", "Завдання сезону"};
const LayoutKit::Words DAILY_MISSIONS{"Daily missions", "Ежедневные задания", "Щоденні завдання"};
}  // namespace Texts

}  // namespace

namespace MissionsLayout {

namespace {

using engine::Object;
using engine::TextAnchor;
using LayoutKit::Fill;
using LayoutKit::Place;
using LayoutKit::Words;

constexpr engine::Color STAR_TEXT = engine::Color::Hex(0xFFE5BD);
constexpr float CAPTION_HEIGHT = 96.0f;

// A column that stacks its children from the top at the width of the parent and grows with them.
// Arranges the children of `column` top-down at their preferred heights, each as wide as it.
engine::VerticalLayoutGroup* ColumnGroup(Object* column, float spacing) {
  auto* group = column->AddComponent<engine::VerticalLayoutGroup>();
  group->spacing = spacing;
  group->childControlWidth = true;
  group->childControlHeight = true;
  group->childForceExpandWidth = true;
  group->childForceExpandHeight = false;
  return group;
}

Object* Column(const char* name, Object* parent, float spacing) {
  Object* column = LayoutKit::Node(name, parent);
  engine::RectTransform& rt = *column->rectTransform();
  rt.anchorMin = {0.0f, 1.0f};
  rt.anchorMax = {1.0f, 1.0f};
  rt.pivot = {0.5f, 1.0f};
  rt.anchoredPosition = {0.0f, 0.0f};
  rt.sizeDelta = {0.0f, 0.0f};
  ColumnGroup(column, spacing);
  column->AddComponent<engine::ContentSizeFitter>()->verticalFit = engine::FitMode::PreferredSize;
  return column;
}

void Caption(const char* name, Object* column, const Words& words) {
  Object* o = LayoutKit::Node(name, column);
  o->AddComponent<engine::LayoutElement>()->preferredHeight = CAPTION_HEIGHT;
  LayoutKit::Localize(LayoutKit::AddText(o, words.en, LayoutKit::BODY_SIZE, TextAnchor::LowerLeft,
                                         LayoutKit::TEXT_MUTED, true),
                      words);
}

}  // namespace

Object* BuildMissionItem(Object* parent) {
  Object* root = Place("missionItem", parent, {0.0f, 1.0f}, {0, 0}, {ROW_WIDTH, ROW_HEIGHT});
  root->AddComponent<engine::LayoutElement>()->preferredHeight = ROW_HEIGHT;
  auto* item = root->AddComponent<MissionItem>();
  // The whole row is the button: a wide target that reads as one mission.
  auto* button = root->AddComponent<engine::Button>();
  button->targetGraphic = LayoutKit::AddCard(root);
  button->onClick.AddListener([row = engine::Ref<MissionItem>(item)] {
    if (row) row->Execute();
  });

  Object* star = Place("Star", root, {0.0f, 0.5f}, {28, 0}, {88, 88});
  LayoutKit::AddDecoration(star, "UI/Icons/star_on")->preserveAspect = true;
  Object* stars = Place("Stars", root, {0.0f, 0.5f}, {124, 0}, {96, 88});
  item->_starsText =
      LayoutKit::AddText(stars, "", LayoutKit::BODY_SIZE, TextAnchor::MiddleLeft, STAR_TEXT, true);

  Object* text = Fill("Mission", root, 236, 236, 12, 12);
  engine::Text* missionText =
      LayoutKit::AddText(text, "", LayoutKit::BODY_SIZE, TextAnchor::MiddleLeft, LayoutKit::TEXT);
  missionText->bestFit = true;
  missionText->minFontSize = LayoutKit::CAPTION_SIZE;
  item->_missionText = missionText;

  Object* progress = Place("Progress", root, {1.0f, 0.5f}, {-32, 0}, {200, 88});
  item->_progressText = LayoutKit::AddText(progress, "", LayoutKit::BODY_SIZE,
                                           TextAnchor::MiddleRight, LayoutKit::ACCENT, true);
  return root;
}

void RegisterTemplates() {
  if (engine::HasTemplate(MISSION_ITEM_TEMPLATE)) return;
  engine::RegisterTemplate(MISSION_ITEM_TEMPLATE, BuildMissionItem);
}

void BuildMissionsPanel(Object* panel) {
  RegisterTemplates();
  Object* area = LayoutKit::PanelContent(panel);
  if (!area) area = panel;

  // One scrolling column holds both lists: together they are taller than the screen.
  Object* items = LayoutKit::ScrollList("List", area, true);
  ColumnGroup(items, ROW_SPACING)->padding.bottom = ROW_SPACING;

  auto* generator = panel->AddComponent<MissionGenerator>();
  Caption("SeasonCaption", items, Texts::SEASON_MISSIONS);
  generator->_missionContent = Column("SeasonMissions", items, ROW_SPACING);
  Caption("DailyCaption", items, Texts::DAILY_MISSIONS);
  generator->_dailyMissionContent = Column("DailyMissions", items, ROW_SPACING);
  generator->_item = engine::LoadTemplate(MISSION_ITEM_TEMPLATE);
}

}  // namespace MissionsLayout
