// The crafting panel's content and the entry template.
#include "crafting/crafting_layout.h"

#include "crafting/crafting_item.h"
#include "crafting/crafting_system.h"
#include "opening/preview_item.h"
#include "platform/core/template_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/scroll_rect.h"
#include "shell/layout_kit.h"
#include "shell/panel_controller.h"

namespace {

// What the player reads here, in English, Russian and Ukrainian.
namespace Texts {
// The ten is written out here and in AUTO_SELECT, not taken from CraftingSystem::CRAFT_COUNT, so a
// change of that count has to reach these texts too.
const LayoutKit::Words CHOOSE_TEN{"Choose ten items of one rarity",
                                  "Выберите десять предметов одной редкости",
                                  "Виберіть десять предметів однієї рідкості"};
// The promise that the items stay holds because Craft() looks for candidates first and returns
// before it removes any entry.
const LayoutKit::Words NO_RESULT{
    "No weapon of the next rarity can be made from these items. They stay in your inventory.",
    "Из этих предметов нельзя создать оружие следующей редкости. Они остаются в инвентаре.",
    "З цих предметів не можна створити зброю наступної рідкості. Вони залишаються в інвентарі."};
const LayoutKit::Words CRAFT{"Craft", "Создать", "Створити"};
const LayoutKit::Words AUTO_SELECT{"Select 10", "Выбрать 10", "Вибрати 10"};
// Matches GenerateObjectsForCrafting, which lists only entries whose StatTrack flag equals that of
// the chosen one.
const LayoutKit::Words STAT_TRACK_APART{
    "StatTrack items combine only with each other, so they are listed apart.",
    "Предметы StatTrack объединяются только друг с другом, поэтому показаны отдельно.",
    "Предмети StatTrack об'єднуються лише один з одним, тому показані окремо."};
}  // namespace Texts

}  // namespace

namespace CraftingLayout {

namespace {

using engine::Object;
using engine::TextAnchor;
using engine::Vec2;
using LayoutKit::BOTTOM;
using LayoutKit::CONTENT_WIDTH;
using LayoutKit::Fill;
using LayoutKit::Place;
using LayoutKit::RIGHT;
using LayoutKit::Stack;
using LayoutKit::TOP;
using LayoutKit::TOP_LEFT;
using LayoutKit::TOP_RIGHT;
constexpr float HINT_HEIGHT = 72.0f;
constexpr float NOTE_HEIGHT = 80.0f;
constexpr float FOOTER_HEIGHT = 160.0f;
// The foot, left to right: the counter, the auto-select button, the craft button.
constexpr float AUTO_SELECT_WIDTH = 340.0f;
constexpr float CRAFT_WIDTH = 400.0f;
constexpr float FOOTER_GAP = 16.0f;
// What the two buttons and their gaps leave over: with the 1016-wide content, 1016 - 400 - 340 - 2
// * 16 = 244.
constexpr float COUNT_WIDTH =
    LayoutKit::CONTENT_WIDTH - CRAFT_WIDTH - AUTO_SELECT_WIDTH - 2 * FOOTER_GAP;
constexpr float GAP = 16.0f;
constexpr float NOTICE_HEIGHT = 200.0f;
constexpr float RESULTS_TITLE_HEIGHT = 56.0f;
// Wide enough for a long name on its lines at the full size, as its neighbours are drawn.
constexpr float RESULT_WIDTH = 248.0f;
constexpr float RESULT_HEIGHT = 230.0f;
// Four tiles with three gaps take 4 * 248 + 3 * 12 = 1028, slightly more than the 1016-wide
// content, so the row has to scroll from the fourth tile on.
constexpr float RESULT_SPACING = 12.0f;

}  // namespace

// ---- The entry ----------------------------------------------------------------------------------

Object* BuildCraftingItem(Object* parent) {
  Object* root = Place("craftingItem", parent, TOP_LEFT, {0, 0}, {ITEM_WIDTH, ITEM_HEIGHT});
  engine::Image* card = LayoutKit::AddSliced(root, "UI/Panels/tile", 36.0f);
  // A button without actions gives the pressed tint; the view itself takes the tap.
  root->AddComponent<engine::Button>()->targetGraphic = card;
  auto* item = root->AddComponent<CraftingItem>();

  // The bottom inset of 112 ends the gradient at 420 - 112 = 308, just above the name, which
  // starts at 316.
  Object* gradient = Fill("Gradient", root, 8, 8, 8, 112);
  item->_gradImage = LayoutKit::AddDecoration(gradient, "UI/Panels/glow");
  // The whole object is switched off, and CraftingItem::Init switches it on again only when the
  // weapon resolves to a grade. Init works on the object, not on the image's enabled flag, so both
  // sides must keep to that.
  gradient->SetActive(false);
  Object* picture = Fill("Picture", root, 24, 24, 32, 132);
  engine::Image* sprite = LayoutKit::AddDecoration(picture, "");
  sprite->preserveAspect = true;
  item->_spriteImage = sprite;

  Object* statTrack = Place("StatTrack", root, TOP_LEFT, {14, -14}, {64, 64});
  LayoutKit::AddDecoration(statTrack, "UI/Icons/stattrack")->preserveAspect = true;
  statTrack->SetActive(false);
  item->_statTrack = statTrack;

  // The top inset is 420 - 104 = 316 and the bottom one 12, which leaves the name a band 92 high.
  Object* name = Fill("Name", root, 16, 16, ITEM_HEIGHT - 104, 12);
  item->_nameText =
      LayoutKit::AddText(name, "", 36.0f, TextAnchor::MiddleCenter, LayoutKit::TEXT, true);

  Object* check = Place("CheckMark", root, TOP_RIGHT, {-12, -12}, {96, 96});
  LayoutKit::AddDecoration(check, "UI/Icons/tick")->preserveAspect = true;
  // Init sets the mark from the selection each time a pooled view is bound, and
  // CraftingSystem::Click switches it directly on a tap.
  check->SetActive(false);
  item->_checkMark = check;
  return root;
}

// ---- A possible result: picture on the grade's gradient, chance, name ---------------------------

Object* BuildCraftingResult(Object* parent) {
  Object* root = Place("craftingResult", parent, TOP_LEFT, {0, 0}, {RESULT_WIDTH, RESULT_HEIGHT});
  // The card is no pointer target here, unlike the entry's card, whose view has to receive the
  // tap.
  LayoutKit::AddSliced(root, "UI/Panels/tile", 36.0f)->raycastTarget = false;
  auto* view = root->AddComponent<PreviewItem>();
  Object* gradient = Fill("Gradient", root, 6, 6, 6, 6);
  engine::Image* gradImage = LayoutKit::AddDecoration(gradient, "");
  // Only the image is disabled while its object stays active, because ShowResults turns it on with
  // SetEnabled(true). Deactivating the object instead would leave the gradient hidden.
  gradImage->SetEnabled(false);
  view->_gradSprite = gradImage;
  // The parts are stacked by hand within the height of 230: picture from 14 to 100, chance from
  // 102 to 142, name from 144 to 222. Changing one height means moving those below it.
  Object* picture = Place("Picture", root, TOP, {0, -14}, {RESULT_WIDTH - 24, 86});
  view->_weapnSprite = LayoutKit::AddDecoration(picture, "");
  Object* chance = Place("Chance", root, TOP, {0, -102}, {RESULT_WIDTH - 16, 40});
  engine::Text* chanceText =
      LayoutKit::AddText(chance, "", 30.0f, TextAnchor::MiddleCenter, LayoutKit::ACCENT, true);
  chanceText->bestFit = true;
  chanceText->minFontSize = 22.0f;
  view->_chanceText = chanceText;
  Object* name = Fill("Name", root, 10, 10, 144, 8);
  engine::Text* nameText =
      LayoutKit::AddText(name, "", 28.0f, TextAnchor::MiddleCenter, LayoutKit::TEXT);
  // A long name shrinks from 28 down to 20 to fit its 78-high band.
  nameText->bestFit = true;
  nameText->minFontSize = 20.0f;
  view->_weaponName = nameText;
  return root;
}

void RegisterTemplates() {
  // Each template has its own check, so a repeated call registers nothing twice. The result
  // template comes first because the early return below would otherwise skip it whenever the entry
  // template is already known.
  if (!engine::HasTemplate(CRAFTING_RESULT_TEMPLATE)) {
    engine::RegisterTemplate(CRAFTING_RESULT_TEMPLATE, BuildCraftingResult);
  }
  if (engine::HasTemplate(CRAFTING_ITEM_TEMPLATE)) return;
  engine::RegisterTemplate(CRAFTING_ITEM_TEMPLATE, BuildCraftingItem);
}

// ---- The panel ----------------------------------------------------------------------------------

void BuildCraftingPanel(Object* panel) {
  RegisterTemplates();
  Object* area = LayoutKit::PanelContent(panel);
  if (!area) area = panel;
  // The component is added before its references are filled in below. Its methods test each
  // reference before use, so Refresh() can run while they are still empty.
  auto* system = panel->AddComponent<CraftingSystem>();

  LayoutKit::BackButton(panel, [] {
    if (PanelController* panels = PanelController::instance.get()) panels->OpenInventoryPanel();
  });

  // Top to bottom: the hint, what the craft can give, the list; the foot is at the bottom.
  Stack rows(area);
  LayoutKit::LocalLabel("Hint", rows.Row("HintBox", HINT_HEIGHT), Texts::CHOOSE_TEN,
                        LayoutKit::CAPTION_SIZE, TextAnchor::MiddleCenter, LayoutKit::TEXT_MUTED);
  engine::Text* note =
      LayoutKit::LocalLabel("Text", rows.Row("StatTrackNote", NOTE_HEIGHT), Texts::STAT_TRACK_APART,
                            30.0f, TextAnchor::MiddleCenter, LayoutKit::TEXT_MUTED);
  note->bestFit = true;
  note->minFontSize = 22.0f;

  // ---- what the craft can give, in a row that scrolls sideways
  rows.Space(GAP);
  Object* resultsTitle = rows.Row("ResultsTitle", RESULTS_TITLE_HEIGHT);
  // Starts empty: ShowResults writes the target grade or the nothing-to-craft text, and
  // DestroyResults clears it.
  system->_resultsTitle = LayoutKit::AddText(resultsTitle, "", LayoutKit::CAPTION_SIZE,
                                             TextAnchor::MiddleLeft, LayoutKit::TEXT, true);
  system->_resultsTitle->bestFit = true;
  system->_resultsTitle->minFontSize = 24.0f;
  Object* results = LayoutKit::ScrollList("Results", area, false);
  // ScrollList returns the scrolled content, so it is the parent that gets the position and size.
  // The stack does not know about this row: the cursor is read first and then moved past it by
  // hand.
  LayoutKit::PlaceRect(results->parent(), TOP, {0, -rows.Cursor()}, {CONTENT_WIDTH, RESULT_HEIGHT});
  rows.Space(RESULT_HEIGHT);
  auto* row = results->AddComponent<engine::HorizontalLayoutGroup>();
  row->spacing = RESULT_SPACING;
  row->childAlignment = TextAnchor::UpperLeft;
  // ShowResults creates the result tiles under this object and the layout group sets them side by
  // side.
  system->_resultsContent = results;

  // ---- the list
  rows.Space(GAP);
  // The grid takes the height that is left, from the cursor down to 160 + 16 = 176 above the
  // bottom edge, which keeps the foot clear.
  engine::PooledList* pool =
      LayoutKit::PooledGrid("List", area, COLUMNS, {ITEM_WIDTH, ITEM_HEIGHT},
                            {ITEM_SPACING, ITEM_SPACING}, 0, 0, rows.Cursor(), FOOTER_HEIGHT + GAP);
  pool->padding.bottom = ITEM_SPACING;
  Object* items = &pool->gameObject();
  // This must be the object that carries the PooledList: CraftingSystem::List() looks for the
  // component on it and shows nothing without one.
  system->_content = items;

  // ---- the notice of a craft that has no result, over the foot of the list
  Object* notice =
      Place("NoResult", area, BOTTOM, {0, FOOTER_HEIGHT + GAP}, {CONTENT_WIDTH, NOTICE_HEIGHT});
  LayoutKit::AddCard(notice, true);
  LayoutKit::LocalLabel("Text", Fill("Body", notice, 32, 32, 16, 16), Texts::NO_RESULT,
                        LayoutKit::CAPTION_SIZE, TextAnchor::MiddleCenter, LayoutKit::TEXT);
  // A tap on the notice puts it away.
  LayoutKit::MakeButton(Fill("Dismiss", notice), LayoutKit::ButtonStyle::Plain,
                        [n = engine::Ref<Object>(notice)] {
                          LayoutKit::ClickSound();
                          if (n) n->SetActive(false);
                        });
  // Hidden until Craft() finds no candidate. Refresh() hides it again, so a change of the
  // selection also puts it away.
  notice->SetActive(false);
  system->_noResultMessage = notice;

  // ---- the foot: counter, auto-select and craft buttons
  Object* footer = Place("Footer", area, BOTTOM, {0, 0}, {CONTENT_WIDTH, FOOTER_HEIGHT});
  // The right inset of 1016 - 244 = 772 ends the counter one gap before the auto-select button.
  // With the left inset of 24 the text gets 220.
  Object* count = Fill("Count", footer, 24, CONTENT_WIDTH - COUNT_WIDTH, 0, 0);
  system->_countOfSelectedItems = LayoutKit::AddText(count, "", LayoutKit::TITLE_SIZE,
                                                     TextAnchor::MiddleLeft, LayoutKit::TEXT, true);
  // "10/10" stays on one line.
  system->_countOfSelectedItems->bestFit = true;
  system->_countOfSelectedItems->minFontSize = 40.0f;
  // Both handlers hold this reference and test it before each call. AutoSelect() and Craft() play
  // the click sound themselves, so the handlers do not.
  engine::Ref<CraftingSystem> owner(system);
  engine::Button* autoSelect =
      LayoutKit::TextButton("AutoSelect", footer, RIGHT, {-(CRAFT_WIDTH + FOOTER_GAP), 0},
                            {AUTO_SELECT_WIDTH, LayoutKit::BUTTON_HEIGHT},
                            LayoutKit::ButtonStyle::Secondary, Texts::AUTO_SELECT, [owner] {
                              if (owner) owner->AutoSelect();
                            });
  // Refresh() enables this button only while fewer than CRAFT_COUNT entries are selected and the
  // list still holds unselected ones.
  system->_autoSelectButton = LayoutKit::OneLineCaption(autoSelect, 28.0f);
  engine::Button* craft =
      LayoutKit::TextButton("Craft", footer, RIGHT, {0, 0}, {CRAFT_WIDTH, LayoutKit::BUTTON_HEIGHT},
                            LayoutKit::ButtonStyle::Primary, Texts::CRAFT);
  craft->onClick.AddListener([owner] {
    if (owner) owner->Craft();
  });
  // Despite its name this field holds the craft button. Refresh() enables it only at exactly
  // CRAFT_COUNT selected entries, and Craft() checks the count again.
  system->_selectButton = craft;
}

}  // namespace CraftingLayout
