// The opening screen, the win panel and the preview view templates, built in code.
//
// [SECTION] Preview templates   [SECTION] Opening screen   [SECTION] Win panel
#include "opening/opening_layout.h"

#include <string>
#include <utility>

#include "customization/weapon_model.h"
#include "opening/case_item.h"
#include "opening/case_open_controller.h"
#include "opening/center_conroller.h"
#include "opening/preview_controller.h"
#include "opening/preview_item.h"
#include "opening/win_panel_controller.h"
#include "platform/core/template_registry.h"
#include "platform/scene3d/camera.h"
#include "platform/scene3d/light.h"
#include "platform/scene3d/material.h"
#include "platform/scene3d/model_viewport.h"
#include "platform/ui/collider_2d.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/scroll_rect.h"
#include "shell/back_navigation.h"
#include "shell/layout_kit.h"
#include "shell/panel_controller.h"

namespace {

// What the player reads here, in English, Russian and Ukrainian.
namespace Texts {
const LayoutKit::Words SKIP{"Skip", "Пропустить", "Пропустити"};
const LayoutKit::Words CONTINUE{"Continue", "Продолжить", "Продовжити"};
}  // namespace Texts

}  // namespace

namespace OpeningLayout {

namespace {

using LayoutKit::BOTTOM_RIGHT;
using LayoutKit::CENTRE;
using LayoutKit::Fill;
using LayoutKit::LEFT;
using LayoutKit::Place;
using LayoutKit::Stack;
using LayoutKit::TOP;
using LayoutKit::TOP_LEFT;

constexpr float TILE_BORDER = 36.0f;   // the list tile's corner in its own pixels
constexpr float CELL_BORDER = 28.0f;   // the strip cell frame's corner
constexpr float HIGHLIGHT_RIM = 4.0f;  // how far the prize's frame reaches past its cell

// The opening screen, top to bottom: the title row, the strip's band, the open button and the
// contents preview, each with the room above it.
constexpr float TITLE_TOP = 16.0f;
constexpr engine::Vec2 TITLE_SIZE{760.0f, 112.0f};
constexpr float STRIP_GAP = 42.0f;
constexpr float STRIP_BAND_HEIGHT = 400.0f;
constexpr float OPEN_BUTTON_GAP = 40.0f;
constexpr engine::Vec2 OPEN_BUTTON_SIZE{560.0f, LayoutKit::BUTTON_HEIGHT};
constexpr float PREVIEW_GAP = 44.0f;
constexpr int PREVIEW_COLUMNS = 4;

// The marker picture is 48 x 420 with its line 8 wide at the centre; its trigger is that line, so
// a tick sounds as a cell's edge meets it.
constexpr float MARKER_WIDTH = 48.0f;
constexpr float MARKER_HEIGHT = 420.0f;

// The contents preview: four tiles a row. A tile stacks the picture, the chance (two lines when
// the skin has StatTrack copies) and the name.
constexpr engine::Vec2 PREVIEW_TILE{240.0f, 340.0f};
constexpr float PREVIEW_PICTURE_TOP = 36.0f;
constexpr float PREVIEW_PICTURE_HEIGHT = 108.0f;
constexpr float PREVIEW_CHANCE_HEIGHT = 76.0f;
constexpr float PREVIEW_CHANCE_SIZE = 30.0f;
constexpr float PREVIEW_SPACING = 16.0f;

void OpenInventory() {
  if (PanelController* panels = PanelController::instance.get()) panels->OpenInventoryPanel();
}

// [SECTION] Preview templates --------------------------------------------------------------------

engine::Object* BuildPreviewItem(engine::Object* parent, bool battlePass) {
  engine::Object* root = LayoutKit::Place(battlePass ? "previewItemBattePass" : "previewItem",
                                          parent, TOP, {0, 0}, PREVIEW_TILE);
  LayoutKit::AddSliced(root, battlePass ? "UI/Panels/card_dark" : "UI/Panels/tile", TILE_BORDER);
  auto* view = root->AddComponent<PreviewItem>();

  engine::Object* gradient = Fill("Gradient", root, 6, 6, 6, 6);
  engine::Image* gradImage = LayoutKit::AddDecoration(gradient, "");
  gradImage->SetEnabled(false);
  view->_gradSprite = gradImage;

  // List pictures are 2:1; a preview picture is drawn as it is, so its area keeps that shape.
  engine::Object* picture =
      Place("Picture", root, TOP, {0, -PREVIEW_PICTURE_TOP}, {216, PREVIEW_PICTURE_HEIGHT});
  engine::Image* pictureImage = LayoutKit::AddDecoration(picture, "");
  view->_weapnSprite = pictureImage;

  constexpr float chanceTop = PREVIEW_PICTURE_TOP + PREVIEW_PICTURE_HEIGHT + 4;
  constexpr float lineHeight = PREVIEW_CHANCE_HEIGHT * 0.5f;
  engine::Object* chance =
      Place("Chance", root, TOP, {0, -chanceTop}, {PREVIEW_TILE.x - 20, lineHeight});
  engine::Text* chanceText = LayoutKit::AddText(
      chance, "", PREVIEW_CHANCE_SIZE, engine::TextAnchor::MiddleCenter, LayoutKit::ACCENT, true);
  chanceText->bestFit = true;
  chanceText->minFontSize = 22.0f;
  view->_chanceText = chanceText;
  // The StatTrack copies' chance: their mark, then the figure.
  engine::Object* statTrack = Place("StatTrackChance", root, TOP, {0, -(chanceTop + lineHeight)},
                                    {PREVIEW_TILE.x - 20, lineHeight});
  auto* row = statTrack->AddComponent<engine::HorizontalLayoutGroup>();
  row->childAlignment = engine::TextAnchor::MiddleCenter;
  row->spacing = 6;
  engine::Object* mark = Place("Mark", statTrack, CENTRE, {0, 0}, {30, 30});
  mark->AddComponent<engine::LayoutElement>()->preferredWidth = 30;
  LayoutKit::AddDecoration(mark, "UI/Icons/stattrack")->preserveAspect = true;
  engine::Object* figure = Place("Figure", statTrack, CENTRE, {0, 0}, {170, lineHeight});
  engine::Text* figureText =
      LayoutKit::AddText(figure, "", PREVIEW_CHANCE_SIZE - 4, engine::TextAnchor::MiddleLeft,
                         LayoutKit::TEXT_MUTED, true);
  figureText->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
  figure->AddComponent<engine::ContentSizeFitter>()->horizontalFit = engine::FitMode::PreferredSize;
  view->_statTrackChance = figureText;
  view->_statTrackRow = statTrack;
  statTrack->SetActive(false);

  engine::Object* name = Fill("Name", root, 12, 12, chanceTop + PREVIEW_CHANCE_HEIGHT + 2, 10);
  view->_weaponName = LayoutKit::AddText(name, "", LayoutKit::CAPTION_SIZE,
                                         engine::TextAnchor::MiddleCenter, LayoutKit::TEXT);
  return root;
}

// [SECTION] Opening screen -----------------------------------------------------------------------

// One strip cell: its frame, the rarity gradient and the picture on objects of their own, the
// name, and the area that the centre marker's trigger meets.
CaseItem* BuildCell(engine::Object* strip, int index) {
  engine::Object* cell = Place("Cell" + std::to_string(index), strip, LEFT,
                               {CELL_PITCH * 0.5f + CELL_PITCH * static_cast<float>(index), 0.0f},
                               {CELL_WIDTH, CELL_HEIGHT});
  engine::RectTransform& rt = *cell->rectTransform();
  rt.pivot = CENTRE;
  LayoutKit::AddSliced(cell, "UI/Panels/strip_cell", CELL_BORDER)->raycastTarget = false;
  auto* item = cell->AddComponent<CaseItem>();
  item->id = index;

  // The prize's frame: an accent rim just outside the cell, under its gradient and picture.
  engine::Object* highlight =
      Fill("Highlight", cell, -HIGHLIGHT_RIM, -HIGHLIGHT_RIM, -HIGHLIGHT_RIM, -HIGHLIGHT_RIM);
  LayoutKit::AddSliced(highlight, "UI/Panels/tile_selected", CELL_BORDER)->raycastTarget = false;
  highlight->SetActive(false);
  item->_highlight = highlight;

  engine::Object* gradient = Fill("Gradient", cell, 5, 5, 5, 5);
  item->_gradImage = LayoutKit::AddDecoration(gradient, "");
  engine::Object* picture = Fill("Picture", cell, 10, 10, 30, 100);
  engine::Image* pictureImage = LayoutKit::AddDecoration(picture, "");
  pictureImage->preserveAspect = true;
  item->_weaponImage = pictureImage;
  engine::Object* name = Fill("Name", cell, 12, 12, CELL_HEIGHT - 96, 12);
  item->_weaponName = LayoutKit::AddText(name, "", LayoutKit::CAPTION_SIZE,
                                         engine::TextAnchor::MiddleCenter, LayoutKit::TEXT);
  cell->AddComponent<engine::Collider2D>();
  // Empty until the first spin fills it.
  item->Clear();
  return item;
}

void BuildStrip(Stack& rows, CaseOpenController* controller) {
  engine::Object* band = rows.Row("Strip", {LayoutKit::CANVAS_WIDTH, STRIP_BAND_HEIGHT});
  LayoutKit::AddDecoration(band, "UI/Panels/shade");

  // The container's pivot is its rest x: REST_X - MARKER_X to the right of the band's centre,
  // where the marker stands.
  engine::Object* cells =
      Place("Cells", band, CENTRE, {REST_X - MARKER_X, 0.0f}, {STRIP_WIDTH, CELL_HEIGHT});
  cells->rectTransform()->pivot = {PIVOT_X, 0.5f};
  for (int i = 0; i < CELL_COUNT; ++i) BuildCell(cells, i);
  controller->_casePanel = cells;

  engine::Object* marker = Place("Center", band, CENTRE, {0, 0}, {MARKER_WIDTH, MARKER_HEIGHT});
  LayoutKit::AddDecoration(marker, "UI/Panels/strip_marker");
  auto* trigger = marker->AddComponent<engine::Collider2D>();
  trigger->isTrigger = true;
  trigger->useRectSize = false;
  trigger->size = {MARKER_LINE_WIDTH, CELL_HEIGHT};
  marker->AddComponent<CenterConroller>();
  controller->_center = marker;
}

void BuildHeader(engine::Object* panel, Stack& rows, CaseOpenController* controller) {
  controller->_exitButton = LayoutKit::BackButton(panel, OpenInventory);

  engine::Object* row = rows.Row("Title", TITLE_SIZE);
  auto* horiz = row->AddComponent<engine::HorizontalLayoutGroup>();
  horiz->childAlignment = engine::TextAnchor::MiddleCenter;
  horiz->spacing = 20;
  horiz->childControlWidth = true;
  engine::Object* logo = Place("Logo", row, CENTRE, {0, 0}, {100, 100});
  logo->AddComponent<engine::LayoutElement>()->preferredWidth = 100;
  engine::Image* logoImage = LayoutKit::AddDecoration(logo, "");
  logoImage->preserveAspect = true;
  controller->_collectionLogo = logoImage;
  engine::Object* name = Place("Name", row, CENTRE, {0, 0}, {600, 112});
  engine::Text* title = LayoutKit::AddText(name, "", LayoutKit::TITLE_SIZE,
                                           engine::TextAnchor::MiddleLeft, LayoutKit::TEXT, true);
  title->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
  controller->_collectionName = title;
}

void BuildPreview(engine::Object* panel, const Stack& rows, CaseOpenController* controller) {
  engine::Object* view = Fill("Preview", panel, 24, 24, rows.Cursor(), 24);
  view->AddComponent<engine::RectMask2D>();
  // A clear hit area, so a drag anywhere over the list scrolls it.
  LayoutKit::AddImage(view, "", engine::Color::Clear());
  engine::Object* content = Place("Content", view, TOP, {0, 0}, {1032, 0});
  auto* grid = content->AddComponent<engine::GridLayoutGroup>();
  grid->cellSize = PREVIEW_TILE;
  grid->spacing = {PREVIEW_SPACING, PREVIEW_SPACING};
  grid->constraint = engine::GridConstraint::FixedColumnCount;
  grid->constraintCount = PREVIEW_COLUMNS;
  grid->childAlignment = engine::TextAnchor::UpperCenter;
  grid->padding.bottom = PREVIEW_SPACING;
  content->AddComponent<engine::ContentSizeFitter>()->verticalFit = engine::FitMode::PreferredSize;
  auto* scroll = view->AddComponent<engine::ScrollRect>();
  scroll->content = content;
  scroll->horizontal = false;

  auto* preview = view->AddComponent<PreviewController>();
  preview->_content = content;
  controller->_previewController = preview;
}

}  // namespace

void RegisterTemplates() {
  engine::RegisterTemplate(std::string(PreviewController::PREVIEW_ITEM),
                           [](engine::Object* parent) { return BuildPreviewItem(parent, false); });
  engine::RegisterTemplate(std::string(PreviewController::PREVIEW_ITEM_BATTLE_PASS),
                           [](engine::Object* parent) { return BuildPreviewItem(parent, true); });
}

engine::Object* BuildCaseOpenPanel(engine::Object* parent) {
  RegisterTemplates();
  engine::Object* panel = Fill("OpenCasePanel", parent, 0, 0, LayoutKit::TOP_BAR_HEIGHT, 0);
  panel->SetActive(false);
  LayoutKit::AddImage(panel, "UI/Backgrounds/opening");
  auto* controller = panel->AddComponent<CaseOpenController>();
  controller->_InitOnAwake = true;
  controller->_minTime = SHORTEST_SPIN;
  controller->_maxTime = LONGEST_SPIN;

  Stack rows(panel, TITLE_TOP);
  BuildHeader(panel, rows, controller);
  rows.Space(STRIP_GAP);
  BuildStrip(rows, controller);
  rows.Space(OPEN_BUTTON_GAP);
  // The open button's text follows the kind being opened (Init sets it), so it carries no
  // localised label of its own.
  engine::Ref<CaseOpenController> self(controller);
  const float openTop = rows.Cursor();
  engine::Object* open = rows.Row("OpenButton", OPEN_BUTTON_SIZE);
  controller->_openCaseButton =
      LayoutKit::MakeButton(open, LayoutKit::ButtonStyle::Primary, [self] {
        if (CaseOpenController* c = self.get()) c->OpenCase();
      });
  engine::Object* label = Fill("Label", open, 24, 24, 8, 12);
  LayoutKit::AddText(label, "Open", LayoutKit::TITLE_SIZE, engine::TextAnchor::MiddleCenter,
                     LayoutKit::TEXT, true);
  // Over the open button while the strip slides.
  engine::Button* skip =
      LayoutKit::TextButton("SkipButton", panel, TOP, {0, -openTop}, OPEN_BUTTON_SIZE,
                            LayoutKit::ButtonStyle::Secondary, Texts::SKIP, [self] {
                              LayoutKit::ClickSound();
                              if (CaseOpenController* c = self.get()) c->Skip();
                            });
  skip->gameObject().SetActive(false);
  controller->_skipButton = skip;
  rows.Space(PREVIEW_GAP);
  BuildPreview(panel, rows, controller);

  // While the prize is highlighted a tap anywhere brings the win panel at once.
  engine::Object* tapArea = Fill("HighlightTap", panel);
  controller->_highlightTap = LayoutKit::MakeButton(tapArea, LayoutKit::ButtonStyle::Plain, [self] {
    if (CaseOpenController* c = self.get()) c->SkipHighlight();
  });
  tapArea->SetActive(false);
  return panel;
}

// [SECTION] Win panel ----------------------------------------------------------------------------

namespace {

// The 3D sub-scene of the win panel: a camera in front of the model's container and a key light,
// drawn into a viewport over the rarity card.
void BuildModelView(engine::Object* panel, engine::Object* card, WinPanelController* controller) {
  engine::Object* scene = engine::Object::Create("ModelScene", panel);
  engine::Camera* camera = WeaponModel::BuildStage(scene, {0.0f, 0.0f, -2.5f}, 20.0f);

  engine::Object* container = engine::Object::Create("Container", scene);
  controller->_mainContainer = container;

  engine::Object* viewObject = Fill("ModelView", card);
  auto* viewport = viewObject->AddComponent<engine::ModelViewport>();
  viewport->camera = camera;
  viewport->root = scene;
  viewport->raycastTarget = false;
  camera->targetViewport = viewport;
}

}  // namespace

engine::Object* BuildWinPanel(engine::Object* parent,
                              std::shared_ptr<engine::Material> mainWeaponMaterial) {
  engine::Object* panel = Fill("WinPanel", parent, 0, 0, LayoutKit::TOP_BAR_HEIGHT, 0);
  panel->SetActive(false);
  auto* controller = panel->AddComponent<WinPanelController>();
  if (!mainWeaponMaterial) {
    mainWeaponMaterial = std::make_shared<engine::Material>(engine::kLitShader);
    mainWeaponMaterial->name = "MainWeapon";
  }
  controller->_mainWeaponMaterial = std::move(mainWeaponMaterial);

  // The collection's backdrop, dimmed so the texts over it read.
  engine::Object* background = Fill("Background", panel);
  controller->_bgImage =
      LayoutKit::AddImage(background, "UI/Backgrounds/main", engine::Color{0.5f, 0.5f, 0.55f, 1});

  // The title row starts at the card's left edge. Its layout is switched off while the panel is
  // filled, so the children are placed where the row lays them out: nothing moves when it is
  // switched on again, whatever the width of the new name.
  constexpr float LOGO = 100.0f;
  constexpr float GAP = 20.0f;
  constexpr float WIN_TITLE_TOP = 20.0f;
  constexpr float WIN_CARD_TOP = 150.0f;
  // The room above each row below the card.
  constexpr float NAME_GAP = 20.0f;
  constexpr float RARITY_GAP = 5.0f;
  constexpr float VALUE_GAP = 3.0f;
  constexpr float BACK_GAP = 12.0f;
  constexpr float ANOTHER_GAP = 20.0f;
  engine::Object* row = Place("Title", panel, TOP_LEFT, {40, -WIN_TITLE_TOP}, {1000, 112});
  auto* horiz = row->AddComponent<engine::HorizontalLayoutGroup>();
  horiz->childAlignment = engine::TextAnchor::MiddleLeft;
  horiz->spacing = GAP;
  horiz->childControlWidth = true;
  controller->_horiz = horiz;
  engine::Object* logo = Place("Logo", row, LEFT, {0, 0}, {LOGO, LOGO});
  logo->AddComponent<engine::LayoutElement>()->preferredWidth = LOGO;
  engine::Image* logoImage = LayoutKit::AddDecoration(logo, "");
  logoImage->preserveAspect = true;
  controller->_collectionImage = logoImage;
  engine::Object* collection =
      Place("Collection", row, LEFT, {LOGO + GAP, 0}, {1000 - LOGO - GAP, 112});
  engine::Text* collectionText =
      LayoutKit::AddText(collection, "", LayoutKit::BODY_SIZE, engine::TextAnchor::MiddleLeft,
                         LayoutKit::TEXT_MUTED, true);
  // A long collection name shrinks to stay on its one line beside the logo.
  controller->_collectionText = LayoutKit::OneLine(collectionText, 24.0f);

  // Below the title, top to bottom: the card with the picture or model, the name, the rarity, the
  // value, and the two buttons.
  Stack rows(panel, WIN_CARD_TOP);
  engine::Object* card = rows.Row("Card", {1000, 1000});
  engine::Image* rarityBg = LayoutKit::AddDecoration(card, "");
  controller->_gradBg = rarityBg;
  engine::Object* picture = Fill("Picture", card, 60, 60, 200, 200);
  engine::Image* pictureImage = LayoutKit::AddDecoration(picture, "");
  pictureImage->preserveAspect = true;
  controller->_weaponImage = pictureImage;
  BuildModelView(panel, card, controller);
  engine::Object* hint = Place("RotateHint", card, BOTTOM_RIGHT, {-28, 28}, {96, 96});
  LayoutKit::AddDecoration(hint, "UI/Icons/rotate", LayoutKit::GLYPH)->preserveAspect = true;
  hint->SetActive(false);
  controller->_rotIcon = hint;

  rows.Space(NAME_GAP);
  engine::Object* name = rows.Row("Name", {1000, 110});
  controller->_weaponText = LayoutKit::AddText(
      name, "", LayoutKit::TITLE_SIZE, engine::TextAnchor::MiddleCenter, LayoutKit::TEXT, true);
  rows.Space(RARITY_GAP);
  engine::Object* rarity = rows.Row("Rarity", {1000, 64});
  controller->_rarityText = LayoutKit::AddText(rarity, "", LayoutKit::BODY_SIZE,
                                               engine::TextAnchor::MiddleCenter, LayoutKit::TEXT);

  rows.Space(VALUE_GAP);
  engine::Object* value = rows.Row("Value", {1000, 56});
  controller->_valueText = LayoutKit::AddText(value, "", LayoutKit::BODY_SIZE,
                                              engine::TextAnchor::MiddleCenter, LayoutKit::ACCENT);
  value->SetActive(false);

  rows.Space(BACK_GAP);
  constexpr engine::Vec2 backSize{560, LayoutKit::BUTTON_HEIGHT};
  controller->_backButton = BackNavigation::Mark(
      LayoutKit::TextButton("BackButton", panel, TOP, {0, -rows.Cursor()}, backSize,
                            LayoutKit::ButtonStyle::Primary, Texts::CONTINUE));
  rows.Space(backSize.y);
  controller->SetBackButton(TypeBack::Inventory);

  // The next opening of the same container: its caption, and under it how it is paid.
  engine::Ref<WinPanelController> self(controller);
  rows.Space(ANOTHER_GAP);
  engine::Object* another = rows.Row("OpenAnotherButton", {640, LayoutKit::BUTTON_HEIGHT});
  controller->_openAnotherButton =
      LayoutKit::MakeButton(another, LayoutKit::ButtonStyle::Secondary, [self] {
        if (WinPanelController* c = self.get()) c->OpenAnother();
      });
  engine::Text* anotherLabel = LayoutKit::AddText(
      Fill("Label", another, 24, 24, 10, 52), "Open another", LayoutKit::BODY_SIZE,
      engine::TextAnchor::MiddleCenter, LayoutKit::TEXT, true);
  anotherLabel->bestFit = true;
  anotherLabel->minFontSize = 30.0f;
  engine::Text* note = LayoutKit::AddText(Fill("Note", another, 24, 24, 82, 12), "", 30.0f,
                                          engine::TextAnchor::MiddleCenter, LayoutKit::TEXT_MUTED);
  note->bestFit = true;
  note->minFontSize = 22.0f;
  controller->_openAnotherNote = note;
  another->SetActive(false);
  return panel;
}

}  // namespace OpeningLayout
