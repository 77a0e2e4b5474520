// The reward-track panel's content and its two templates.
#include "battlepass/reward_track_layout.h"

#include <memory>

#include "battlepass/battle_pass_reward_give.h"
#include "battlepass/but_gold_pass.h"
#include "battlepass/preview_item_battle_pass.h"
#include "battlepass/preview_next_reward.h"
#include "battlepass/progress_widget.h"
#include "battlepass/reward_generator.h"
#include "battlepass/reward_item.h"
#include "customization/weapon_model.h"
#include "platform/core/template_registry.h"
#include "platform/scene3d/camera.h"
#include "platform/scene3d/material.h"
#include "platform/ui/layout_group.h"
#include "shell/layout_kit.h"

namespace RewardTrackLayout {

namespace {

using engine::Object;
using engine::TextAnchor;
using LayoutKit::Fill;
using LayoutKit::LEFT;
using LayoutKit::Place;
using LayoutKit::TOP_LEFT;
using LayoutKit::TOP_RIGHT;
using LayoutKit::Words;

// What the player reads on the reward track.
namespace Texts {
// The order inside each entry is fixed: English, Russian, Ukrainian.
const Words NEXT{"Next", "Далее", "Далі"};
const Words FREE{"Free", "Бесплатно", "Безкоштовно"};
const Words GOLD_PASS{"Gold pass", "Золотой пропуск", "Золота перепустка"};
const Words UNLOCK_FOR_AN_AD{"Unlock for an ad", "Открыть за рекламу", "Відкрити за рекламу"};
}  // namespace Texts

constexpr engine::Color GOLD_TEXT = engine::Color::Hex(0xFFD166);
// These four heights belong to the fixed rows above the level list. Together they take 150 + 190 +
// 560 + 130 = 1030 units before gaps, so raising one of them shortens the list.
constexpr float PROGRESS_HEIGHT = 150.0f;
constexpr float NEXT_HEIGHT = 190.0f;
constexpr float PREVIEW_HEIGHT = 560.0f;
constexpr float HEADER_HEIGHT = 130.0f;
constexpr float GAP = 16.0f;
// Shared by the header and the level rows so that captions stand over their cells. The free column
// runs from 180 to 560; after the gap of 16 the gold one runs from 576 to 956.
constexpr float CELL_WIDTH = 380.0f;
constexpr float LEVEL_WIDTH = 180.0f;

// A reward cell of a row: a card button with the reward's picture and a tick in its corner.
engine::Button* RewardCell(const char* name, Object* row, float x, engine::Image** picture,
                           Object** tick) {
  // 24 units lower than the row, so that the row's own card shows around the cell.
  Object* cell = Place(name, row, LEFT, {x, 0}, {CELL_WIDTH, ROW_HEIGHT - 24});
  auto* button = cell->AddComponent<engine::Button>();
  button->targetGraphic = LayoutKit::AddCard(cell, true);
  Object* pic = Fill("Picture", cell, 24, 24, 16, 16);
  *picture = LayoutKit::AddDecoration(pic, "");
  (*picture)->preserveAspect = true;
  *tick = Place("Check", cell, TOP_RIGHT, {-12, -12}, {64, 64});
  // Hidden on the next line; RewardItem::Init shows it once the level is reached, for gold only
  // with the pass bought.
  LayoutKit::AddDecoration(*tick, "UI/Icons/tick");
  (*tick)->SetActive(false);
  return button;
}

// The 3D sub-scene of the preview area: a camera before the model's container and two lights,
// drawn into a viewport over the large picture.
void BuildModelView(Object* panel, Object* area, RewardGenerator* generator) {
  // Created under the panel and not under `area`: the scene is no part of the card's layout and
  // reaches it only through the viewport made below.
  Object* scene = Object::Create("PreviewScene", panel);
  engine::Camera* camera = WeaponModel::BuildStage(scene, {0.0f, 0.0f, -2.5f}, 200.0f);
  // SetPreviewWeapon puts its models in here; without a container it shows flat pictures only.
  generator->_container = Object::Create("Container", scene);
  // Filled without insets, the viewport covers all of `area` at first. BuildPreview then finds it
  // by the name "ModelView" and shrinks it, so the name has to stay the same in both places.
  LayoutKit::ModelView(Fill("ModelView", area), scene, camera);
}

// The level badge, the bar and "stars|target"; the widget runs the grant step when shown.
void BuildProgress(LayoutKit::Stack& column) {
  Object* card = column.Row("Progress", PROGRESS_HEIGHT);
  LayoutKit::AddCard(card);
  auto* widget = card->AddComponent<ProgressWidget>();
  // Sits on the same card, and ProgressWidget::OnEnable calls it after the display is filled;
  // without this reference no grant step would run from here.
  widget->_rewardGive = card->AddComponent<BattlePassRewardGive>();

  Object* badge = Place("Level", card, LEFT, {24, 0}, {120, 120});
  LayoutKit::AddDecoration(badge, "UI/BattlePass/level_badge");
  // A starting text that ProgressWidget::OnEnable overwrites. It agrees with the "0|10" below: no
  // stars, level 1, target 10.
  widget->_levelText = LayoutKit::AddText(badge, "1", LayoutKit::TITLE_SIZE,
                                          TextAnchor::MiddleCenter, LayoutKit::TEXT, true);

  // Starts 24 units after the badge, which ends at 24 + 120 = 144.
  Object* bar = Place("Bar", card, LEFT, {168, 0}, {560, 40});
  LayoutKit::AddDecoration(bar, "", engine::Color::Hex(0x2A3342));
  Object* fill = Fill("Fill", bar);
  engine::Image* fillImage = LayoutKit::AddDecoration(fill, "", LayoutKit::ACCENT);
  // The fill amount only has a visible effect on an image of the Filled type. At level 4 with 37
  // stars the widget sets (37 - 30) / 10 = 0.7, and the bar is seven tenths full from its side.
  fillImage->type = engine::ImageType::Filled;
  fillImage->fillMethod = engine::FillMethod::Horizontal;
  fillImage->fillAmount = 0.0f;
  widget->_fillImage = fillImage;

  Object* progress = Place("ProgressText", card, LayoutKit::RIGHT, {-24, 0}, {240, 88});
  widget->_progressText = LayoutKit::AddText(progress, "0|10", LayoutKit::BODY_SIZE,
                                             TextAnchor::MiddleRight, LayoutKit::TEXT, true);
}

// One picture of the next-rewards card with its level number in the corner; the gold one also
// gets the lock overlay.
engine::Image* NextCell(const char* name, Object* block, float x, engine::Ref<engine::Text>* level,
                        engine::Ref<Object>* lock) {
  // Returns the picture and hands the level label, and the lock if asked for, back through the
  // pointers, so the caller can store them straight in PreviewNextReward.
  Object* cell = Place(name, block, LEFT, {x, 0}, {190, 158});
  LayoutKit::AddCard(cell, true);
  engine::Image* picture = LayoutKit::AddDecoration(Fill("Picture", cell, 20, 20, 14, 14), "");
  picture->preserveAspect = true;
  // Null for a free reward, which is never locked.
  if (lock) {
    Object* o = Fill("Lock", cell);
    LayoutKit::AddDecoration(o, "UI/BattlePass/lock_overlay");
    LayoutKit::AddDecoration(Place("Icon", o, TOP_RIGHT, {-8, -8}, {52, 52}), "UI/Icons/lock");
    *lock = o;
  }
  Object* badge = Place("Level", cell, TOP_LEFT, {6, -6}, {60, 60});
  LayoutKit::AddDecoration(badge, "UI/BattlePass/level_badge");
  *level = LayoutKit::AddText(badge, "", LayoutKit::CAPTION_SIZE, TextAnchor::MiddleCenter,
                              LayoutKit::TEXT, true);
  return picture;
}

// The rewards of the next two levels: the pass emblem, then for each level its free and its gold
// reward.
void BuildNextRewards(LayoutKit::Stack& column) {
  Object* card = column.Row("NextRewards", NEXT_HEIGHT);
  LayoutKit::AddCard(card);
  auto* next = card->AddComponent<PreviewNextReward>();
  // Kept aside for PreviewNextReward::OnEnable, which swaps it in once the pass is bought.
  next->_goldPass = engine::PictureRef{"UI/BattlePass/gold_pass"};
  Object* pass = Place("Pass", card, LEFT, {16, 0}, {180, 120});
  // The free emblem is the starting picture, and stays while the pass is locked because OnEnable
  // then leaves it alone.
  next->_passPreview = LayoutKit::AddDecoration(pass, "UI/BattlePass/free_pass");
  next->_passPreview->preserveAspect = true;
  LayoutKit::LocalLabel(
      "Caption", Place("Caption", card, LayoutKit::BOTTOM_LEFT, {16, 4}, {180, 44}), Texts::NEXT,
      LayoutKit::CAPTION_SIZE, TextAnchor::MiddleCenter, LayoutKit::TEXT_MUTED, true);

  // Begins after the emblem: 16 + 180 + 16 = 212. The block holds two cells of 190 with 16 between
  // them, so it is 396 wide and its gold cell starts at 206. The second block starts at 616, 8
  // units after this one ends at 608.
  Object* first = Place("First", card, LEFT, {212, 0}, {396, 158});
  next->_freePassPreviewFirst = NextCell("Free", first, 0, &next->_levelFreePassFirst, nullptr);
  next->_goldPassPreviewFirst =
      NextCell("Gold", first, 206, &next->_levelGoldPassFirst, &next->_firstLock);
  Object* second = Place("Second", card, LEFT, {616, 0}, {396, 158});
  next->_freePassPreviewSecond = NextCell("Free", second, 0, &next->_levelFreePassSecond, nullptr);
  next->_goldPassPreviewSecond =
      NextCell("Gold", second, 206, &next->_levelGoldPassSecond, &next->_secondLock);
}

// The large picture (or 3D model) with the item's name, grade and collection, and the row of the
// items the reward can give.
void BuildPreview(Object* panel, LayoutKit::Stack& column, RewardGenerator* g) {
  Object* card = column.Row("Preview", PREVIEW_HEIGHT);
  LayoutKit::AddCard(card);

  // Takes up the card's top left down to 24 + 300 = 324; the entry row further down is placed by
  // that number.
  Object* picture = Place("Inspect", card, TOP_LEFT, {24, -24}, {400, 300});
  g->_inspectImage = LayoutKit::AddDecoration(picture, "");
  g->_inspectImage->preserveAspect = true;
  // The picture's parent is the card, so the viewport becomes the picture's sibling and can be
  // found there afterwards.
  BuildModelView(panel, picture->parent(), g);
  // The model view covers the picture's place only; keep it the picture's size.
  if (Object* view = card->Find("ModelView")) {
    // Same corner, offset and size as "Inspect" above; change the two together, or a model will
    // appear beside the place of its flat picture.
    LayoutKit::PlaceRect(view, TOP_LEFT, {24, -24}, {400, 300});
  }

  // The details column starts 24 units right of the picture: 24 + 400 + 24 = 448. Its lines end at
  // 260 + 52 = 312, still above the picture's lower edge.
  Object* logo = Place("CollectionLogo", card, TOP_LEFT, {448, -24}, {96, 96});
  g->_collectionLogo = LayoutKit::AddDecoration(logo, "");
  g->_collectionLogo->preserveAspect = true;
  Object* name = Place("InspectName", card, TOP_LEFT, {448, -128}, {544, 64});
  g->_inspectName = LayoutKit::AddText(name, "", LayoutKit::BODY_SIZE, TextAnchor::MiddleLeft,
                                       LayoutKit::TEXT, true);
  // Long names shrink to fit the line, but not below the caption size.
  g->_inspectName->bestFit = true;
  g->_inspectName->minFontSize = LayoutKit::CAPTION_SIZE;
  Object* rarity = Place("RarityName", card, TOP_LEFT, {448, -200}, {544, 52});
  g->_rarityName =
      LayoutKit::AddText(rarity, "", LayoutKit::CAPTION_SIZE, TextAnchor::MiddleLeft, GOLD_TEXT);
  Object* collection = Place("CollectionName", card, TOP_LEFT, {448, -260}, {544, 52});
  g->_collectionName = LayoutKit::AddText(collection, "", LayoutKit::CAPTION_SIZE,
                                          TextAnchor::MiddleLeft, LayoutKit::TEXT_MUTED);

  // The items a reward can give: a sideways scrolling row below the picture.
  Object* set = Fill("PreviewSet", card, 16, 16, 340, 16);
  // The generator hides this whole object for a gold reward, list and all.
  g->_previewSet = set;
  // False makes the list scroll sideways; the lists of rows pass true.
  Object* items = LayoutKit::ScrollList("List", set, false);
  auto* horiz = items->AddComponent<engine::HorizontalLayoutGroup>();
  horiz->spacing = GAP;
  // The layout only positions the entries. Their size comes from BuildPreviewItem, so it must
  // neither control nor stretch them.
  horiz->childControlWidth = false;
  horiz->childControlHeight = false;
  horiz->childForceExpandWidth = false;
  horiz->childForceExpandHeight = false;
  horiz->childAlignment = TextAnchor::MiddleLeft;
  // The generator switches this layout off while it exchanges entries and on again at the end of
  // the frame.
  g->_horiz = horiz;
  g->_previewContent = items;
}

// Captions over the two columns, the lock over the gold column and the unlock button.
void BuildHeader(LayoutKit::Stack& column, RewardGenerator* g) {
  Object* header = column.Row("Header", HEADER_HEIGHT);
  // The same sums as in BuildRewardItem: 180 for the free column and 180 + 380 + 16 = 576 for the
  // gold one. If they differ, the captions no longer stand over the cells.
  const float freeX = LEVEL_WIDTH;
  const float goldX = LEVEL_WIDTH + CELL_WIDTH + GAP;
  Object* freeCaption = Place("Free", header, LEFT, {freeX, 0}, {CELL_WIDTH, 120});
  // The banner's emblem sits where the caption does: kept faint so the caption reads.
  LayoutKit::AddDecoration(freeCaption, "UI/BattlePass/free_pass", engine::Color{1, 1, 1, 0.35f});
  LayoutKit::LocalLabel("Caption", freeCaption, Texts::FREE, LayoutKit::BODY_SIZE,
                        TextAnchor::MiddleCenter, LayoutKit::TEXT, true);
  Object* goldCaption = Place("Gold", header, LEFT, {goldX, 0}, {CELL_WIDTH, 120});
  LayoutKit::AddDecoration(goldCaption, "UI/BattlePass/gold_pass");
  LayoutKit::LocalLabel("Caption", goldCaption, Texts::GOLD_PASS, LayoutKit::BODY_SIZE,
                        TextAnchor::MiddleCenter, GOLD_TEXT, true);

  Object* lock = Fill("LockGold", goldCaption);
  LayoutKit::AddDecoration(lock, "UI/BattlePass/lock_overlay");
  // RewardGenerator::OnEnable shows this while the pass is locked. The unlock button is its child,
  // so buying the pass hides both together the next time the panel is shown.
  g->_lockGoldObject = lock;
  // While locked the gold caption is the unlock button: one rewarded advert opens the pass.
  engine::Button* unlock = LayoutKit::OneLineCaption(
      LayoutKit::TextButton("GoldPassButton", lock, LayoutKit::CENTRE, {0, 0}, {CELL_WIDTH, 120},
                            LayoutKit::ButtonStyle::Gold, Texts::UNLOCK_FOR_AN_AD),
      22.0f);
  // The component sits on the button it controls, and so is hidden along with it.
  unlock->gameObject().AddComponent<ButGoldPass>()->_buyButton = unlock;
}

}  // namespace

// Factory of the row template. It creates the parts and stores them in the RewardItem; texts,
// pictures, ticks and button actions follow in RewardItem::Init.
Object* BuildRewardItem(Object* parent) {
  Object* root = Place("rewardItem", parent, TOP_LEFT, {0, 0}, {ROW_WIDTH, ROW_HEIGHT});
  // The list's layout sets the height of its children from their preferred height, so the size
  // given to Place would not hold by itself.
  root->AddComponent<engine::LayoutElement>()->preferredHeight = ROW_HEIGHT;
  LayoutKit::AddCard(root);
  auto* item = root->AddComponent<RewardItem>();

  // 24 units free on either side of the badge: 180 - 48 = 132 wide within the level column.
  Object* level = Place("Level", root, LEFT, {24, 0}, {LEVEL_WIDTH - 48, 120});
  LayoutKit::AddDecoration(level, "UI/BattlePass/level_badge");
  item->_levelText = LayoutKit::AddText(level, "", LayoutKit::TITLE_SIZE, TextAnchor::MiddleCenter,
                                        LayoutKit::TEXT, true);

  // RewardCell writes both pointers before it returns, so they are set by the time the item takes
  // them over.
  engine::Image* freePicture = nullptr;
  Object* freeTick = nullptr;
  item->_freeButton = RewardCell("Free", root, LEVEL_WIDTH, &freePicture, &freeTick);
  item->_freePass = freePicture;
  item->_freePassCheck = freeTick;

  engine::Image* goldPicture = nullptr;
  Object* goldTick = nullptr;
  engine::Button* gold =
      RewardCell("Gold", root, LEVEL_WIDTH + CELL_WIDTH + GAP, &goldPicture, &goldTick);
  item->_goldButton = gold;
  item->_goldPass = goldPicture;
  item->_goldPassCheck = goldTick;
  // A child of the gold button's own object, so the overlay covers exactly that cell.
  Object* lock = Fill("Lock", &gold->gameObject());
  LayoutKit::AddDecoration(lock, "UI/BattlePass/lock_overlay");
  // Same corner, offset and size as the gold tick. The two never meet: RewardItem::Init shows the
  // lock only without the pass and the tick only with it.
  Object* lockIcon = Place("Icon", lock, TOP_RIGHT, {-12, -12}, {64, 64});
  LayoutKit::AddDecoration(lockIcon, "UI/Icons/lock");
  item->_goldPassLock = lock;
  return root;
}

// Factory of the preview entry, shared by cases, boxes and weapons. The matching Init of
// PreviewItemBattlePass fills it and attaches the press.
Object* BuildPreviewItem(Object* parent) {
  Object* root =
      Place("previewItem", parent, LEFT, {0, 0}, {PREVIEW_ENTRY_WIDTH, PREVIEW_ENTRY_HEIGHT});
  auto* entry = root->AddComponent<PreviewItemBattlePass>();
  auto* button = root->AddComponent<engine::Button>();
  button->targetGraphic = LayoutKit::AddCard(root, true);
  entry->_mainButton = button;
  // The last inset keeps the bottom 64 units free for the name, whose top inset is the entry's
  // height less 64; with 4 units left below, the name is 60 high. Change these numbers together.
  Object* grad = Fill("Gradient", root, 8, 8, 8, 64);
  // Only InitWeapon gives this a picture; for cases and boxes it stays as made here.
  entry->_gradSprite = LayoutKit::AddDecoration(grad, "");
  Object* picture = Fill("Picture", root, 16, 16, 16, 72);
  entry->_weaponSprite = LayoutKit::AddDecoration(picture, "");
  // The default for flat pictures; InitWeapon turns it off for a weapon that has a model.
  entry->_weaponSprite->preserveAspect = true;
  Object* name = Fill("Name", root, 8, 8, PREVIEW_ENTRY_HEIGHT - 64, 4);
  engine::Text* text = LayoutKit::AddText(name, "", LayoutKit::CAPTION_SIZE,
                                          TextAnchor::MiddleCenter, LayoutKit::TEXT);
  text->bestFit = true;
  text->minFontSize = 22.0f;
  entry->_weaponName = text;
  return root;
}

// Each template is checked by itself, so a repeated call keeps what is registered and adds only
// what is not there yet.
void RegisterTemplates() {
  if (!engine::HasTemplate(REWARD_ITEM_TEMPLATE))
    engine::RegisterTemplate(REWARD_ITEM_TEMPLATE, BuildRewardItem);
  if (!engine::HasTemplate(PREVIEW_ITEM_TEMPLATE))
    engine::RegisterTemplate(PREVIEW_ITEM_TEMPLATE, BuildPreviewItem);
}

void BuildBattlePassPanel(Object* panel) {
  // Has to precede the LoadTemplate calls below, which ask for these two templates by name.
  RegisterTemplates();
  Object* area = LayoutKit::PanelContent(panel);
  if (!area) area = panel;

  // Placed on the panel itself, so its OnEnable and OnDisable follow the panel being shown and
  // hidden. OnEnable gives up without a row template or a list, so the fields set below must be in
  // place before the panel is first enabled.
  auto* generator = panel->AddComponent<RewardGenerator>();
  generator->_rowTemplate = engine::LoadTemplate(REWARD_ITEM_TEMPLATE);
  generator->_previewTemplate = engine::LoadTemplate(PREVIEW_ITEM_TEMPLATE);
  generator->_coins = engine::PictureRef{"UI/Icons/gold"};
  // One material for the life of the panel; the generator changes its texture for each weapon.
  generator->_mainMaterial = std::make_shared<engine::Material>(engine::kLitShader);

  // Top to bottom: the progress, the next rewards, the preview, the column captions, the levels.
  LayoutKit::Stack rows(area, 0, GAP);
  // The order of these calls is the order on screen, as each one takes the next row of the stack.
  BuildProgress(rows);
  BuildNextRewards(rows);
  BuildPreview(panel, rows, generator);
  BuildHeader(rows, generator);
  // The cursor is read after the last fixed row has been taken, so the list starts below the
  // header and fills the rest of the area. Called earlier, it would overlap the rows that follow.
  Object* items = LayoutKit::ScrollList("List", area, true, 0, 0, rows.Cursor(), 0);
  auto* column = items->AddComponent<engine::VerticalLayoutGroup>();
  column->spacing = ROW_SPACING;
  column->childControlWidth = true;
  // Makes the preferred height of each row count; with the stretch below switched off, a short
  // list keeps its row height instead of spreading over the area.
  column->childControlHeight = true;
  column->childForceExpandWidth = true;
  column->childForceExpandHeight = false;
  // Leaves the same space after the last row as between rows when scrolled to the end.
  column->padding.bottom = ROW_SPACING;
  generator->_content = items;
}

}  // namespace RewardTrackLayout
