// The profile's panels and overlays.
//
// [SECTION] Texts   [SECTION] Templates   [SECTION] Screen root   [SECTION] Profile card
// [SECTION] Avatar chooser   [SECTION] Nickname dialog   [SECTION] Rating prompt
#include "shell/profile_layout.h"

#include <string>

#include "platform/core/template_registry.h"
#include "platform/ui/input_field.h"
#include "platform/ui/layout_group.h"
#include "shell/back_navigation.h"
#include "shell/layout_kit.h"
#include "shell/panel_controller.h"
#include "shell/play_services.h"
#include "shell/shell_layout.h"

namespace ProfileLayout {

namespace {

using engine::Object;
using engine::TextAnchor;
using LayoutKit::BOTTOM;
using LayoutKit::BOTTOM_LEFT;
using LayoutKit::BOTTOM_RIGHT;
using LayoutKit::ButtonStyle;
using LayoutKit::Fill;
using LayoutKit::LEFT;
using LayoutKit::Place;
using LayoutKit::RIGHT;
using LayoutKit::TOP;
using LayoutKit::TOP_LEFT;
using LayoutKit::Words;

// [SECTION] Texts -------------------------------------------------------------------------------

// What the player reads on the profile's panels and overlays.
namespace Texts {
// Each Words lists its text in the order English, Russian, Ukrainian. A new entry must keep that
// order, since nothing but the position tells the languages apart.
const Words NICKNAME_TITLE{"Nickname", "Никнейм", "Нікнейм"};
const Words NICKNAME_HINT{"Your nickname", "Ваш никнейм", "Ваш нікнейм"};
const Words NICKNAME_ASK{"How should other players see you?", "Как вас будут видеть другие игроки?",
                         "Як вас бачитимуть інші гравці?"};
const Words OK{"OK", "OK", "OK"};
const Words CANCEL{"Cancel", "Отмена", "Скасувати"};
const Words TAP_TO_NAME{"Tap to set your nickname", "Нажмите, чтобы задать никнейм",
                        "Торкніться, щоб задати нікнейм"};
const Words LEADERBOARD{"Leaderboard", "Рейтинг", "Рейтинг"};
const Words CHOOSE_AVATAR{"Choose your avatar", "Выберите аватар", "Оберіть аватар"};
const Words RATE_TITLE{"Rate the game", "Оцените игру", "Оцініть гру"};
const Words RATE_ASK{"Do you enjoy the game? Tell us with the stars.",
                     "Нравится игра? Оцените её звёздами.", "Подобається гра? Оцініть її зірками."};
const Words RATE{"Rate", "Оценить", "Оцінити"};
}  // namespace Texts

// Becomes the input field's character limit. The name label on the card counts on the same bound
// when it shrinks a name to one line.
constexpr int NICKNAME_LIMIT = 16;  // characters
// The card leaves the rank section below it the height it needs (the profile panel's column).
constexpr float CARD_HEIGHT = 240.0f;
// In a card 240 high this leaves 20 above and below. The leaderboard box takes the same height, so
// the two ends of the card line up.
constexpr float CARD_AVATAR = 200.0f;
constexpr float CARD_MARGIN = 30.0f;
constexpr float LEADERBOARD_WIDTH = 200.0f;
// The nickname starts right of the avatar and ends clear of the leaderboard button.
constexpr float NICK_X = CARD_MARGIN + CARD_AVATAR + CARD_MARGIN;
// NICK_X is 30 + 200 + 30 = 260, so the width comes to CONTENT_WIDTH - 260 - 30 - 200 - 16, or
// CONTENT_WIDTH - 506. The last 16 is the gap between the name and the leaderboard box.
constexpr float NICK_WIDTH =
    LayoutKit::CONTENT_WIDTH - NICK_X - CARD_MARGIN - LEADERBOARD_WIDTH - 16.0f;

// [SECTION] Templates ---------------------------------------------------------------------------
}  // namespace

// Builds one choice of the avatar grid. The signature is the one RegisterTemplate takes, so the
// function serves both as the template's builder and as a direct call. The picture starts empty,
// and AvatarButton receives the image and the button it works with.
Object* BuildAvatarButton(Object* parent) {
  Object* root =
      Place("avatar", parent, TOP_LEFT, {0, 0}, {AVATAR_BUTTON_SIZE, AVATAR_BUTTON_SIZE});
  auto* button = root->AddComponent<engine::Button>();
  button->targetGraphic = LayoutKit::AddCard(root, true);
  // An inset of 16 on each side leaves 188 of the 220 units for the picture, so the card shows as
  // a frame around it.
  engine::Image* picture = LayoutKit::AddDecoration(Fill("Picture", root, 16, 16, 16, 16), "");
  picture->preserveAspect = true;
  auto* choice = root->AddComponent<AvatarButton>();
  choice->_image = picture;
  choice->_button = button;
  return root;
}

void RegisterTemplates() {
  // A template already registered under this key is left in place.
  if (!engine::HasTemplate(AVATAR_BUTTON_TEMPLATE)) {
    engine::RegisterTemplate(AVATAR_BUTTON_TEMPLATE, BuildAvatarButton);
  }
}

// [SECTION] Screen root -------------------------------------------------------------------------

AvatarController* AddAvatarController(Object* root) {
  // The returned controller is the one to hand to BuildProfileCard and BuildAvatarPanel, so that
  // the card, the leaderboard button and the chooser share one set of pictures.
  auto* avatars = root->AddComponent<AvatarController>();
  avatars->_sprites = AvatarController::LoadPictures();
  return avatars;
}

void AddPlayServices(Object* root) {
  root->AddComponent<PlayServicesAuthenticate>();
}

// [SECTION] Profile card ------------------------------------------------------------------------

Object* BuildProfileCard(LayoutKit::Stack& column, AvatarController* avatars) {
  Object* card = column.Row("ProfileCard", CARD_HEIGHT);
  LayoutKit::AddCard(card);

  // The avatar opens the chooser.
  Object* avatar = Place("Avatar", card, LEFT, {CARD_MARGIN, 0}, {CARD_AVATAR, CARD_AVATAR});
  // The button is made plain, and the card added afterwards becomes its target graphic, so the
  // press feedback shows on the card behind the picture.
  LayoutKit::MakeButton(avatar, ButtonStyle::Plain, shell::Go(&PanelController::OpenAvatarPanel))
      ->targetGraphic = LayoutKit::AddCard(avatar, true);
  engine::Image* picture = LayoutKit::AddDecoration(Fill("Picture", avatar, 14, 14, 14, 14), "");
  picture->preserveAspect = true;
  // The picture above is created empty; AvatarImage is given the shared controller and the image
  // to show the avatar in.
  auto* shown = avatar->AddComponent<AvatarImage>();
  shown->_avatarController = avatars;
  shown->_image = picture;

  // The nickname opens the dialog; a hint stands in while it is empty.
  Object* nick = Place("Nickname", card, TOP_LEFT, {NICK_X, -24}, {NICK_WIDTH, 116});
  // A clear hit area: the whole field answers a tap, also while the name is empty.
  LayoutKit::AddImage(nick, "", engine::Color::Clear());
  auto* nickButton = nick->AddComponent<engine::Button>();
  // Hint and Name fill the same rect, so the two would overprint if both had something to show.
  Object* hint = Fill("Hint", nick);
  LayoutKit::LocalLabel("Text", hint, Texts::TAP_TO_NAME, LayoutKit::CAPTION_SIZE,
                        TextAnchor::MiddleLeft, LayoutKit::TEXT_MUTED);
  engine::Text* label = LayoutKit::AddText(Fill("Name", nick), "", LayoutKit::TITLE_SIZE,
                                           TextAnchor::MiddleLeft, LayoutKit::TEXT, true);
  // The player's own text: shown exactly, never read as markup.
  label->richText = false;
  // One line: the longest name (16 wide letters) shrinks to fit before the leaderboard button.
  label->bestFit = true;
  label->minFontSize = 24.0f;
  label->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
  // The name, not the clear hit image, is the target graphic: a tint on a fully clear image could
  // not be seen.
  nickButton->targetGraphic = label;
  auto* nickText = nick->AddComponent<NicknameText>();
  nickText->_nick = label;
  nickText->_button = nickButton;
  // The hint shows only while there is no name.
  nickText->_hint = hint;
  // Sets the starting state from the stored name, so the hint is right as soon as the card is
  // built.
  hint->SetActive(NicknameModule::NickName().empty());

  // The nickname field ends at 24 + 116 = 140 below the card's top. This icon starts at 148 and
  // ends at 220, within the card's 240.
  Object* edit = Place("Edit", card, TOP_LEFT, {NICK_X, -148}, {72, 72});
  LayoutKit::AddDecoration(edit, "UI/Icons/create", LayoutKit::TEXT_MUTED)->preserveAspect = true;

  // The leaderboard button.
  Object* boardBox =
      Place("LeaderBoard", card, RIGHT, {-CARD_MARGIN, 0}, {LEADERBOARD_WIDTH, CARD_AVATAR});
  // The 140 icon at the top and the 56 caption at the bottom take 196 of the box's 200 units, so a
  // larger icon would run into the caption.
  engine::Button* board =
      LayoutKit::IconButton("Button", boardBox, TOP, {0, 0}, 140, "UI/Icons/leaderboard");
  // The component sits on the box, not on the button inside it. When ShowLeaderBoard switches its
  // own object off on an iPhone, the caption goes with the icon.
  auto* leaderboard = boardBox->AddComponent<ShowLeaderBoard>();
  leaderboard->_button = board;
  leaderboard->_avatarController = avatars;
  LayoutKit::LocalLabel(
      "Caption", Place("Caption", boardBox, BOTTOM, {0, 0}, {LEADERBOARD_WIDTH, 56}),
      Texts::LEADERBOARD, LayoutKit::CAPTION_SIZE, TextAnchor::MiddleCenter, LayoutKit::TEXT_MUTED);
  return card;
}

// [SECTION] Avatar chooser ----------------------------------------------------------------------

void BuildAvatarPanel(Object* panel, AvatarController* avatars) {
  // Registered here as well, so the chooser can be built without relying on an earlier call.
  RegisterTemplates();
  Object* area = LayoutKit::PanelContent(panel);
  // A panel without a content area is filled directly.
  if (!area) area = panel;
  // The controller sits on the panel itself and receives its image and its grid further down, as
  // each is built.
  auto* chooser = panel->AddComponent<AvatarViewController>();
  chooser->_avatarController = avatars;

  LayoutKit::Stack column(area);
  Object* preview = column.Row("Preview", {380, 380});
  LayoutKit::AddCard(preview, true);
  engine::Image* main = LayoutKit::AddDecoration(Fill("Picture", preview, 20, 20, 20, 20), "");
  main->preserveAspect = true;
  chooser->_mainImage = main;
  LayoutKit::LocalLabel("Text", column.Space(16).Row("Caption", 70), Texts::CHOOSE_AVATAR,
                        LayoutKit::BODY_SIZE, TextAnchor::MiddleCenter, LayoutKit::TEXT_MUTED);

  // The list below is not a row of the stack. It takes column.Cursor() as its inset, so this space
  // and the rows above decide where it begins.
  column.Space(14);
  Object* items = LayoutKit::ScrollList("Choices", area, true, 0, 0, column.Cursor(), 0);
  auto* grid = items->AddComponent<engine::GridLayoutGroup>();
  // The cells match the size BuildAvatarButton gives its root. Four columns with three gaps take 4
  // * 220 + 3 * 44 = 1012 units of width, so a larger button or gap has to be checked against the
  // list's width.
  grid->cellSize = {AVATAR_BUTTON_SIZE, AVATAR_BUTTON_SIZE};
  grid->spacing = {44, 32};
  grid->constraint = engine::GridConstraint::FixedColumnCount;
  grid->constraintCount = 4;
  grid->childAlignment = TextAnchor::UpperCenter;
  chooser->_content = items;
}

// [SECTION] Nickname dialog ---------------------------------------------------------------------

NicknameModule* BuildNicknamePanel(Object* parent) {
  // No close control of its own: opened without cancel, the dialog can only be confirmed.
  Object* overlay = LayoutKit::Overlay("NicknamePanel", parent, Texts::NICKNAME_TITLE, {920, 720});
  Object* dialog = LayoutKit::OverlayDialog(overlay);
  LayoutKit::Stack column(dialog, 150, 30);
  LayoutKit::LocalLabel("Text", column.Row("Message", {800, 110}), Texts::NICKNAME_ASK,
                        LayoutKit::BODY_SIZE, TextAnchor::MiddleCenter, LayoutKit::TEXT);

  // The field's background is the input's target graphic. The typed text and the placeholder lie
  // over it with equal insets, so the text starts where the placeholder stood.
  Object* field = column.Row("Input", {800, 140});
  engine::Image* back = LayoutKit::AddSliced(field, "UI/Panels/input", 40.0f);
  auto* input = field->AddComponent<engine::InputField>();
  input->targetGraphic = back;
  input->characterLimit = NICKNAME_LIMIT;
  engine::Text* text = LayoutKit::AddText(Fill("Text", field, 44, 44, 8, 8), "",
                                          LayoutKit::BODY_SIZE, TextAnchor::MiddleLeft);
  // Neither text takes taps, so a tap anywhere on the field reaches the background and the input.
  text->raycastTarget = false;
  // Typed characters appear as they are, as on the profile card.
  text->richText = false;
  input->textComponent = text;
  engine::Text* hint =
      LayoutKit::AddText(Fill("Placeholder", field, 44, 44, 8, 8), "", LayoutKit::BODY_SIZE,
                         TextAnchor::MiddleLeft, LayoutKit::TEXT_MUTED);
  hint->raycastTarget = false;
  LayoutKit::Localize(hint, Texts::NICKNAME_HINT);
  input->placeholder = hint;

  // The module sits on the overlay and is also given it as the panel it controls. It needs the
  // input and both buttons, which are set here before the overlay is hidden.
  auto* module = overlay->AddComponent<NicknameModule>();
  module->_modulePanel = overlay;
  module->_inputField = input;
  // Cancel goes through BackNavigation::Mark, which hands the button on; the OK button is not
  // marked. In a dialog 920 wide the two buttons span 60 to 440 and 480 to 860, which leaves 40
  // between them.
  module->_cancelButton = BackNavigation::Mark(LayoutKit::TextButton(
      "Cancel", dialog, BOTTOM_LEFT, {60, 60}, {380, 136}, ButtonStyle::Secondary, Texts::CANCEL));
  module->_agreeButton = LayoutKit::TextButton("Ok", dialog, BOTTOM_RIGHT, {-60, 60}, {380, 136},
                                               ButtonStyle::Primary, Texts::OK);
  overlay->SetActive(false);
  return module;
}

// [SECTION] Rating prompt -----------------------------------------------------------------------

RateСontroller* BuildRatePanel(Object* parent, const std::string& storeUrl) {
  // The prompt's component lives on the screen root, so it answers the interstitial logic while
  // the prompt is hidden.
  auto* rate = parent->AddComponent<RateСontroller>();
  Object* overlay = LayoutKit::Overlay("RatePanel", parent, Texts::RATE_TITLE, {920, 760});
  Object* dialog = LayoutKit::OverlayDialog(overlay);
  // Closing only hides the overlay and calls nothing on the controller. No rating is stored, so a
  // later ShowReview may show the prompt again while its count allows.
  LayoutKit::CloseButton(dialog, LayoutKit::HideWithClick(overlay));
  LayoutKit::Stack column(dialog, 160, 40);
  LayoutKit::LocalLabel("Text", column.Row("Message", {800, 120}), Texts::RATE_ASK,
                        LayoutKit::BODY_SIZE, TextAnchor::MiddleCenter, LayoutKit::TEXT);
  // Rate() counts the chosen stars by comparing their override with this active picture, so the
  // two pictures must differ.
  rate->_activeSprite = engine::PictureRef{"UI/Icons/star_on"};
  rate->_inActiveSprite = engine::PictureRef{"UI/Icons/star_off"};
  Object* stars = column.Row("Stars", {800, 150});
  // Star i starts at 10 + 158 * i and is 150 wide, which leaves gaps of 8. The fifth spans 642 to
  // 792 in a row of 800, so a sixth would not fit.
  for (int i = 0; i < 5; ++i) {
    Object* o = Place("Star" + std::to_string(i + 1), stars, LEFT,
                      {10.0f + static_cast<float>(i) * 158.0f, 0}, {150, 150});
    engine::Image* image = LayoutKit::AddImage(o, "UI/Icons/star_off");
    image->preserveAspect = true;
    auto* button = o->AddComponent<engine::Button>();
    button->targetGraphic = image;
    auto* star = o->AddComponent<StarController>();
    // Zero-based, and equal to the star's index in _stars, because the image is pushed in the same
    // pass. Click(id) lights the stars up to that index, so the two must stay in step.
    star->_id = i;
    star->_rateController = rate;
    star->_button = button;
    rate->_stars.push_back(image);
  }
  engine::Button* submit = LayoutKit::TextButton("Rate", dialog, BOTTOM, {0, 60}, {600, 136},
                                                 ButtonStyle::Primary, Texts::RATE);
  // The listener checks its Ref at the press, in case the controller has gone by then.
  submit->onClick.AddListener([r = engine::Ref<RateСontroller>(rate)] {
    if (r) r->Rate();
  });
  rate->_rateButton = submit;
  rate->_ratePanel = overlay;
  // An empty address is accepted: Rate() then logs a warning and opens nothing.
  rate->_gameUrl = storeUrl;
  // Hidden last, once the controller holds its panel, stars and submit button. ShowReview is what
  // shows it.
  overlay->SetActive(false);
  return rate;
}

}  // namespace ProfileLayout
