// The rank screen, its track segment and the waiting-reward marker.
//
// [SECTION] The segment   [SECTION] The screen   [SECTION] The marker
#include "ranks/rank_layout.h"

#include <string>
#include <string_view>
#include <utility>

#include "catalogue/catalogue_paths.h"
#include "catalogue/data_base_handler.h"
#include "platform/core/template_registry.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/scroll_rect.h"
#include "ranks/fragment.h"
#include "ranks/rank_controller.h"
#include "ranks/rank_notification.h"
#include "shell/language_contoller.h"
#include "shell/layout_kit.h"

namespace RankLayout {

namespace {

using engine::Object;
using engine::TextAnchor;
using engine::Vec2;
using LayoutKit::Fill;
using LayoutKit::Place;
using LayoutKit::Stack;
using LayoutKit::TOP;
using LayoutKit::TOP_LEFT;
using LayoutKit::TOP_RIGHT;
using LayoutKit::Words;

// What the player reads on the rank screen.
namespace Texts {
const Words CURRENT_RANK{"Current rank", "Текущее звание", "Поточне звання"};
const Words NO_RANK{"No rank", "Без звания", "Без звання"};
const Words RANK_REWARD{"Rank reward", "Награда за звание", "Нагорода за звання"};
const Words TAKE{"Take", "Забрать", "Забрати"};
}  // namespace Texts

constexpr float LINE_TOP = 424.0f;  // the track line's top edge within a segment
constexpr float LINE_HEIGHT = 24.0f;
constexpr float COUNT_ROW_HEIGHT = 72.0f;
constexpr float GAP = 16.0f;
constexpr engine::Color GOLD_TEXT = engine::Color::Hex(0xFFE5BD);

const engine::PictureRef LINE_NOT_PASSED{"UI/Rank/line_not_passed"};
const engine::PictureRef LINE_PASSED{"UI/Rank/line_passed"};
const engine::PictureRef GOLD_PICTURE{"UI/Rewards/gold"};
const engine::PictureRef GIFT_PICTURE{"Gifts/gift"};
const engine::PictureRef RANDOM_CASE_PICTURE{"UI/Rewards/random_case"};

// A picture that keeps its aspect and takes no taps.
engine::Image* Picture(const char* name, Object* parent, Vec2 anchor, Vec2 position, Vec2 size,
                       std::string_view picture = "",
                       engine::Color color = engine::Color::White()) {
  Object* o = Place(name, parent, anchor, position, size);
  engine::Image* image = LayoutKit::AddDecoration(o, picture, color);
  image->preserveAspect = true;
  return image;
}

engine::Text* TextAt(const char* name, Object* parent, Vec2 anchor, Vec2 position, Vec2 size,
                     float fontSize, TextAnchor alignment, engine::Color color, bool bold) {
  Object* o = Place(name, parent, anchor, position, size);
  engine::Text* text = LayoutKit::AddText(o, "", fontSize, alignment, color, bold);
  text->bestFit = true;
  text->minFontSize = 24.0f;
  return text;
}

// A stretch of track line with its progress fill inside it, so hiding the line hides its fill.
engine::Image* Line(const char* name, Object* segment, float width,
                    engine::Ref<engine::Image>* fill) {
  Object* line = Place(name, segment, TOP_LEFT, {0, -LINE_TOP}, {width, LINE_HEIGHT});
  engine::Image* image = LayoutKit::AddSliced(line, LINE_NOT_PASSED.path, LINE_HEIGHT / 2.0f);
  image->raycastTarget = false;
  Object* progress = Fill("Progress", line);
  engine::Image* bar = LayoutKit::AddDecoration(progress, LINE_PASSED.path);
  bar->type = engine::ImageType::Filled;
  bar->fillMethod = engine::FillMethod::Horizontal;
  bar->fillAmount = 0.0f;
  progress->SetActive(false);
  *fill = bar;
  return image;
}

}  // namespace

std::shared_ptr<const RankDatabase> LoadRankDatabase() {
  return std::make_shared<const RankDatabase>(
      LoadCatalogueAsset<RankDatabase>(CataloguePaths::RANK_DATA));
}

// [SECTION] The segment --------------------------------------------------------------------------

Object* BuildFragment(Object* parent) {
  Object* root = Place("fragment", parent, TOP_LEFT, {0, 0},
                       {RankController::FRAGMENT_WIDTH, FRAGMENT_HEIGHT});
  auto* fragment = root->AddComponent<Fragment>();
  fragment->_randomCase = RANDOM_CASE_PICTURE;
  fragment->_gold = GOLD_PICTURE;
  fragment->_giftSprite = GIFT_PICTURE;
  fragment->_notPassedSprite = LINE_NOT_PASSED;
  fragment->_passedSprite = LINE_PASSED;
  const float width = RankController::FRAGMENT_WIDTH;

  fragment->_gift = Picture("Reward", root, TOP, {0, 0}, {112, 112});
  fragment->_rankImage = Picture("RankImage", root, TOP, {0, -120}, {152, 152});
  fragment->_rankName =
      TextAt("RankName", root, TOP, {0, -280}, {width - 20, 52}, LayoutKit::CAPTION_SIZE,
             TextAnchor::MiddleCenter, LayoutKit::TEXT, true);
  fragment->_rankPoints = TextAt("RankPoints", root, TOP, {0, -332}, {width - 20, 44}, 30.0f,
                                 TextAnchor::MiddleCenter, LayoutKit::TEXT_MUTED, false);
  Object* arrow = &Picture("Arrow", root, TOP, {0, -374}, {48, 48}, "UI/Rank/arrow")->gameObject();
  arrow->SetActive(false);
  fragment->_arrow = arrow;

  // The default line runs the whole width, into the next segment; the last one stops at the
  // middle, under its emblem.
  fragment->_defaultLine = Line("Line", root, width, &fragment->_progressLine);
  engine::Image* lastLine = Line("LastLine", root, width / 2.0f, &fragment->_progressLastLine);
  lastLine->gameObject().SetActive(false);
  fragment->_lastLine = lastLine;
  Object* noRank =
      &Picture("NoRank", root, TOP_LEFT, {0, -(LINE_TOP - 20)}, {64, 64}, "UI/Rank/no_rank")
           ->gameObject();
  noRank->SetActive(false);
  fragment->_noRank = noRank;

  engine::Text* points = TextAt("CurrentPoints", root, TOP_LEFT, {12, -452}, {width / 2 - 12, 48},
                                LayoutKit::CAPTION_SIZE, TextAnchor::MiddleLeft, GOLD_TEXT, true);
  points->gameObject().SetActive(false);
  fragment->_currentPoints = points;
  engine::Text* progress =
      TextAt("CurrentProgress", root, TOP_RIGHT, {-12, -452}, {width / 2 - 12, 48},
             LayoutKit::CAPTION_SIZE, TextAnchor::MiddleRight, LayoutKit::ACCENT, true);
  progress->gameObject().SetActive(false);
  fragment->_currentProgress = progress;
  return root;
}

void RegisterTemplates() {
  if (engine::HasTemplate(FRAGMENT_TEMPLATE)) return;
  engine::RegisterTemplate(FRAGMENT_TEMPLATE, BuildFragment);
}

// [SECTION] The screen ---------------------------------------------------------------------------

namespace {

void BuildHeader(Object* screen, RankController* controller) {
  Stack rows(screen, 0, GAP);
  Object* header = rows.Row("Header", HEADER_HEIGHT);
  LayoutKit::AddCard(header);
  // A faint copy of the emblem fills the card's right side.
  controller->_rankBg = Picture("Background", header, {1.0f, 0.5f}, {-24, 0}, {260, 260},
                                "UI/Rank/no_rank", engine::Color{1, 1, 1, 0.12f});
  Object* glow = Place("Gradient", header, {0.0f, 0.5f}, {20, 0}, {260, 260});
  controller->_grad = LayoutKit::AddDecoration(glow, "UI/Panels/glow");
  controller->_rankSprite =
      Picture("Emblem", header, {0.0f, 0.5f}, {40, 0}, {220, 220}, "UI/Rank/no_rank");

  Object* caption = Place("Caption", header, TOP_LEFT, {300, -56}, {680, 56});
  LayoutKit::Localize(LayoutKit::AddText(caption, "", LayoutKit::CAPTION_SIZE,
                                         TextAnchor::MiddleLeft, LayoutKit::TEXT_MUTED),
                      Texts::CURRENT_RANK);
  // Until a rank is reached the name says so (the controller writes it again in the language of
  // each showing); a rank's name is the same in every language.
  engine::Text* name = TextAt("Name", header, TOP_LEFT, {300, -116}, {680, 96},
                              LayoutKit::TITLE_SIZE, TextAnchor::MiddleLeft, LayoutKit::TEXT, true);
  name->text = LayoutKit::InLanguage(Texts::NO_RANK);
  controller->_rankName = name;

  Object* count = rows.Row("CasesCount", COUNT_ROW_HEIGHT);
  controller->_casesCount =
      LayoutKit::AddText(Fill("Text", count, 32, 32, 0, 0), "", LayoutKit::CAPTION_SIZE,
                         TextAnchor::MiddleLeft, LayoutKit::TEXT);
}

void BuildTrack(Object* screen, RankController* controller) {
  const float top = HEADER_HEIGHT + GAP + COUNT_ROW_HEIGHT + GAP;
  Object* segments = LayoutKit::ScrollList("Track", screen, false, 0, 0, top, 0);
  segments->name = "Segments";
  Object* track = segments->parent();
  // The row keeps the segments' height in the middle of the track.
  engine::RectTransform& rt = *segments->rectTransform();
  rt.anchorMin = {0.0f, 0.5f};
  rt.anchorMax = {0.0f, 0.5f};
  rt.sizeDelta = {0.0f, FRAGMENT_HEIGHT};
  auto* row = segments->AddComponent<engine::HorizontalLayoutGroup>();
  row->childAlignment = TextAnchor::MiddleLeft;
  // Half a view of room at each end: the content's start shows the first segment in the middle,
  // every step of one segment width brings the next one there, and the last one still ends the
  // track at the view's right edge.
  float viewWidth = track->size().x;
  if (viewWidth <= 0.0f) viewWidth = LayoutKit::CONTENT_WIDTH;
  const float margin = (viewWidth - RankController::FRAGMENT_WIDTH) / 2.0f;
  row->padding.left = margin;
  row->padding.right = margin;
  controller->_content = segments;
  controller->_scrollView = track->GetComponent<engine::ScrollRect>();
}

void BuildPrizePanel(Object* screen, RankController* controller) {
  Object* overlay = LayoutKit::Overlay("PrizePanel", screen, Texts::RANK_REWARD, {860, 900});
  Object* dialog = LayoutKit::OverlayDialog(overlay);
  controller->_prizePanel = overlay;

  controller->_rangRewardImage = Picture("RankEmblem", dialog, TOP_LEFT, {60, -150}, {112, 112});
  controller->_rangName =
      TextAt("RankName", dialog, TOP_LEFT, {196, -150}, {600, 112}, LayoutKit::BODY_SIZE,
             TextAnchor::MiddleLeft, LayoutKit::TEXT, true);

  Object* card = Place("Prize", dialog, TOP, {0, -284}, {440, 312});
  LayoutKit::AddCard(card, true);
  engine::Image* prize = LayoutKit::AddDecoration(Fill("Picture", card, 40, 40, 30, 30), "");
  prize->preserveAspect = true;
  controller->_prizeImage = prize;
  Object* badge = Place("Count", card, TOP_RIGHT, {-14, -14}, {150, 76});
  LayoutKit::AddSliced(badge, "UI/Panels/chip", 38.0f)->raycastTarget = false;
  controller->_count = LayoutKit::AddText(Fill("Text", badge, 8, 8, 4, 4), "", LayoutKit::BODY_SIZE,
                                          TextAnchor::MiddleCenter, GOLD_TEXT, true);
  badge->SetActive(false);
  controller->_countPanel = badge;

  controller->_rewardText = TextAt("RewardText", dialog, TOP, {0, -612}, {780, 80},
                                   LayoutKit::BODY_SIZE, TextAnchor::MiddleCenter, GOLD_TEXT, true);

  // Taking the reward closes the panel; the next waiting reward, if any, opens it again.
  LayoutKit::TextButton(
      "Take", dialog, {0.5f, 0.0f}, {0, 48}, {560, LayoutKit::BUTTON_HEIGHT},
      LayoutKit::ButtonStyle::Primary, Texts::TAKE,
      [o = engine::Ref<Object>(overlay), c = engine::Ref<RankController>(controller)] {
        LayoutKit::ClickSound();
        if (o) o->SetActive(false);
        if (c) c->TakeReward();
      });
  overlay->SetActive(false);
}

}  // namespace

Object* BuildRankPanel(Object* parent, std::shared_ptr<const RankDatabase> ranks) {
  RegisterTemplates();
  Object* screen = Fill("RankScreen", parent);
  auto* controller = screen->AddComponent<RankController>();
  controller->_rankDatabase = std::move(ranks);
  controller->_gold = GOLD_PICTURE;
  controller->_gift = GIFT_PICTURE;
  controller->_randomCase = RANDOM_CASE_PICTURE;
  BuildHeader(screen, controller);
  BuildTrack(screen, controller);
  BuildPrizePanel(screen, controller);
  return screen;
}

// [SECTION] The marker ---------------------------------------------------------------------------

Object* BuildRankNotification(Object* parent, std::shared_ptr<const RankDatabase> ranks) {
  // The holder covers the parent without a picture of its own, so taps reach the parent.
  Object* holder = Fill("RankNotification", parent);
  auto* notification = holder->AddComponent<RankNotification>();
  notification->_rankDatabase = std::move(ranks);
  Object* marker =
      &Picture("Marker", holder, TOP_RIGHT, {-12, -12}, {48, 48}, "UI/Icons/notification")
           ->gameObject();
  marker->SetActive(false);
  notification->_notification = marker;
  return holder;
}

}  // namespace RankLayout
