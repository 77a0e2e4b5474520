// The music player overlay and the player view.
//
// [SECTION] Controls   [SECTION] The player view   [SECTION] The overlay
#include "music/music_layout.h"

#include <algorithm>
#include <string>
#include <utility>

#include "music/button_control.h"
#include "music/change_colour.h"
#include "music/dynamic_player.h"
#include "music/music_player_panel.h"
#include "music/setup_controls.h"
#include "music/slider_control.h"
#include "platform/audio/audio_mixer_group.h"
#include "platform/scene3d/camera.h"
#include "platform/scene3d/model_viewport.h"
#include "platform/ui/slider.h"
#include "shell/layout_kit.h"

namespace {

// What the player reads here, in English, Russian and Ukrainian.
namespace Texts {
// Builds the music player as two object trees. BuildMusicPlayer makes the lasting overlay: the
// dialog, its drifting backdrop, one button per music set and an empty content area, all left
// hidden. BuildPlayerView makes the part that belongs to one set: a DynamicPlayer, and four panels
// laid over the same area for SetupControls to choose from. Part buttons and layer sliders are
// both built for any set, and each gets its channel number and the player it acts on. Click
// handlers hold engine::Ref handles and test them before use.
const LayoutKit::Words STARTING_MUSIC{"Starting the music…", "Запуск музыки…", "Запуск музики…"};
const LayoutKit::Words THERE_NO_MUSIC_PLAY{"There is no music to play.",
                                           "Нет музыки для воспроизведения.",
                                           "Немає музики для відтворення."};
const LayoutKit::Words MUSIC_PLAYER{"Music player", "Музыкальный плеер", "Музичний плеєр"};
const LayoutKit::Words PARTS{"Parts", "Части", "Частини"};
const LayoutKit::Words LAYERS{"Layers", "Слои", "Шари"};
}  // namespace Texts

}  // namespace

namespace MusicLayout {

namespace {

using engine::Object;
using engine::TextAnchor;
using engine::Vec2;
using LayoutKit::ButtonStyle;
using LayoutKit::Fill;
using LayoutKit::Place;
using LayoutKit::Words;

using LayoutKit::TOP;
constexpr float CONTROL_WIDTH = 760.0f;
constexpr float NAME_HEIGHT = 96.0f;
// The distance from the top of one part button to the top of the next, so it has to stay larger
// than LayoutKit::BUTTON_HEIGHT or the buttons overlap.
constexpr float PART_SLOT = 190.0f;
// Holds a caption of 80 and a slider of 120 in a row of 240 - 16 = 224, which leaves 24 spare
// inside the row and 16 between rows.
constexpr float LAYER_SLOT = 240.0f;
constexpr float SLIDER_HEIGHT = 120.0f;  // the hit area; the track drawn inside is thinner
// Taken off the slider's height at top and bottom: 120 - 2 * 36 leaves a track 48 high.
constexpr float TRACK_INSET = 36.0f;
constexpr float HANDLE_SIZE = 96.0f;
constexpr Vec2 DIALOG_SIZE{1000.0f, 1600.0f};
constexpr float SET_BUTTONS_TOP = 170.0f;
// Leaves 1600 - 340 - 48 = 1212 of height for the player view, and 1212 - 112 = 1100 for a panel
// below the set's name. Four layer rows end at 32 + 3 * 240 + 224 = 976, so a larger CHANNEL_SLOTS
// or LAYER_SLOT has to be checked against this.
constexpr float CONTENT_TOP = 340.0f;
constexpr float MARGIN = 48.0f;
constexpr engine::Color BACKDROP_START = engine::Color::Hex(0x1F2430);

// The accent bar under the caption of the part or set being played; the button keeps its full
// colour while it is the active one, so the choice reads as chosen rather than unavailable.
Object* ActiveMark(Object* buttonObject, engine::Button* button) {
  button->disabledColor = engine::Color::White();
  // Starts hidden; for a part button, ButtonControl::UpdateState shows it while its channel is the
  // selected one.
  Object* mark = Place("Active", buttonObject, {0.5f, 0.0f}, {0, 14}, {120, 10});
  LayoutKit::AddDecoration(mark, "", LayoutKit::ACCENT);
  mark->SetActive(false);
  return mark;
}

// A card of the player view below the set's name; the drifting backdrop shows through it.
Object* ControlPanel(const char* name, Object* root) {
  Object* panel = Fill(name, root, 0, 0, NAME_HEIGHT + 16, 0);
  // The alpha is lowered on the card's own colour, so the labels and controls placed on the panel
  // stay opaque.
  LayoutKit::AddCard(panel, true)->color.a = 0.6f;
  return panel;
}

// [SECTION] Controls -----------------------------------------------------------------------------

void PartButton(Object* panel, int channel, DynamicPlayer* player) {
  // Offsets run downwards from the panel's top: channels 0, 1 and 2 sit at -48, -238 and -428.
  Object* o = Place("Part" + std::to_string(channel), panel, TOP,
                    {0, -48.0f - static_cast<float>(channel) * PART_SLOT},
                    {CONTROL_WIDTH, LayoutKit::BUTTON_HEIGHT});
  engine::Button* button = LayoutKit::MakeButton(o, ButtonStyle::Primary);
  engine::Text* label = LayoutKit::Label("Label", o, "", LayoutKit::BODY_SIZE,
                                         TextAnchor::MiddleCenter, LayoutKit::TEXT, true);
  auto* control = o->AddComponent<ButtonControl>();
  control->channelID = channel;
  control->buttonLabel = label;
  control->dynamicPlayer = player;
  control->activeMark = ActiveMark(o, button);
  // The handler holds a Ref because ButtonControl::Start may destroy this object when the set
  // lacks the channel.
  button->onClick.AddListener([c = engine::Ref<ButtonControl>(control)] {
    if (c) c->SwitchToPart();
  });
}

// A slider from 0 to 1 over a track, with its fill and round handle.
engine::Slider* VolumeSlider(Object* row) {
  Object* o = Place("Slider", row, {0.5f, 0.0f}, {0, 0}, {CONTROL_WIDTH, SLIDER_HEIGHT});
  // The clear hit area is as tall as a tap target needs.
  LayoutKit::AddImage(o, "", engine::Color::Clear());
  auto* slider = o->AddComponent<engine::Slider>();
  Object* track = Fill("Track", o, 0, 0, TRACK_INSET, TRACK_INSET);
  // The track, like the fill, takes no raycasts, which leaves the taller clear image on the
  // slider's object to receive the touch.
  LayoutKit::AddSliced(track, "UI/Panels/progress_bg", 24.0f)->raycastTarget = false;
  Object* fill = Fill("Fill", track);
  LayoutKit::AddSliced(fill, "UI/Panels/progress_fill", 24.0f)->raycastTarget = false;
  Object* handleArea = Fill("HandleArea", o);
  Object* handle = Place("Handle", handleArea, {0.0f, 0.5f}, {0, 0}, {HANDLE_SIZE, HANDLE_SIZE});
  // Centred on its own middle, so the round handle sits over the value's point on the track and
  // not to one side of it.
  handle->rectTransform()->pivot = {0.5f, 0.5f};
  engine::Image* knob = LayoutKit::AddDecoration(handle, "UI/Panels/slider_handle");
  slider->fillRect = fill;
  slider->handleRect = handle;
  slider->targetGraphic = knob;
  // Layers start at full volume.
  slider->SetValueWithoutNotify(1.0f);
  return slider;
}

void LayerSlider(Object* panel, int channel, DynamicPlayer* player) {
  // The row is the object that carries SliderControl, so caption and slider belong to one channel
  // and go together if the row is removed.
  Object* row = Place("Layer" + std::to_string(channel), panel, TOP,
                      {0, -32.0f - static_cast<float>(channel) * LAYER_SLOT},
                      {CONTROL_WIDTH, LAYER_SLOT - 16});
  Object* caption = Place("Label", row, TOP, {0, 0}, {CONTROL_WIDTH, 80});
  engine::Text* label = LayoutKit::AddText(caption, "", LayoutKit::BODY_SIZE,
                                           TextAnchor::MiddleLeft, LayoutKit::TEXT);
  engine::Slider* slider = VolumeSlider(row);
  auto* control = row->AddComponent<SliderControl>();
  control->channelID = channel;
  control->sliderLabel = label;
  control->dynamicPlayer = player;
  // Each change of value goes to the control, which knows the channel; the slider itself knows
  // nothing of the music.
  slider->onValueChanged.AddListener([c = engine::Ref<SliderControl>(control)](float v) {
    if (c) c->SetVolume(v);
  });
}

// The camera whose background drifts, drawn into a viewport behind everything on `card`.
void Backdrop(Object* overlay, Object* card) {
  // The camera's scene hangs under the overlay, outside the card's own layout; only the viewport
  // made below is part of the card.
  Object* scene = Object::Create("BackdropScene", overlay);
  Object* cameraObject = Object::Create("Camera", scene);
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->clearFlags = engine::CameraClearFlags::SolidColor;
  camera->backgroundColor = BACKDROP_START;
  auto* colour = cameraObject->AddComponent<ChangeColour>();
  colour->cam = camera;

  Object* view = Fill("Backdrop", card, 20, 20, 20, 20);
  // Moved to the front of the sibling list, so that whatever the card already holds is drawn over
  // it.
  view->SetAsFirstSibling();
  auto* viewport = view->AddComponent<engine::ModelViewport>();
  // Viewport and camera refer to each other: the viewport needs the camera and the scene root to
  // draw, and the camera needs its target, set at the end.
  viewport->camera = camera;
  viewport->root = scene;
  viewport->raycastTarget = false;
  camera->targetViewport = viewport;
}

}  // namespace

// [SECTION] The player view ----------------------------------------------------------------------

Object* BuildPlayerView(Object* parent, std::shared_ptr<const MusicSet> set,
                        std::shared_ptr<engine::AudioMixerGroup> output) {
  Object* root = Fill("Player", parent);
  Object* name = Place("SetName", root, TOP, {0, 0}, {CONTROL_WIDTH + 120, NAME_HEIGHT});
  LayoutKit::AddText(name, set ? set->DisplayName() : "", LayoutKit::TITLE_SIZE * 0.75f,
                     TextAnchor::MiddleCenter, LayoutKit::TEXT, true);

  auto* player = Object::Create("DynamicPlayer", root)->AddComponent<DynamicPlayer>();
  // The set's name has been read above, because `set` is empty after this move.
  // DynamicPlayer::Awake makes its channels from these two fields, so both must be filled before
  // it runs.
  player->musicSet = std::move(set);
  player->mixerGroupOutput = std::move(output);

  Object* intro = ControlPanel("IntroPanel", root);
  LayoutKit::LocalLabel("Text", intro, Texts::STARTING_MUSIC, LayoutKit::BODY_SIZE,
                        TextAnchor::MiddleCenter, LayoutKit::TEXT_MUTED);
  Object* parts = ControlPanel("PartsPanel", root);
  Object* layers = ControlPanel("LayersPanel", root);
  // Buttons and sliders are built without looking at the set, which may be null here; the controls
  // themselves find out whether their channel exists.
  for (int channel = 0; channel < CHANNEL_SLOTS; ++channel) {
    PartButton(parts, channel, player);
    LayerSlider(layers, channel, player);
  }
  Object* error = ControlPanel("ErrorPanel", root);
  LayoutKit::LocalLabel("Text", error, Texts::THERE_NO_MUSIC_PLAY, LayoutKit::BODY_SIZE,
                        TextAnchor::MiddleCenter, LayoutKit::TEXT_MUTED);

  // Added last, so the controls have named or removed themselves before it shows their panel.
  auto* setup = root->AddComponent<SetupControls>();
  // SetupControls gets the player and all four panels, which are left active here and cover the
  // same area until it chooses among them.
  setup->dynamicPlayer = player;
  setup->layersPanel = layers;
  setup->partsPanel = parts;
  setup->errorPanel = error;
  setup->introPanel = intro;
  return root;
}

// [SECTION] The overlay --------------------------------------------------------------------------

Object* BuildMusicPlayer(Object* canvas) {
  Object* overlay =
      LayoutKit::Overlay("MusicPlayerPanel", canvas, Texts::MUSIC_PLAYER, DIALOG_SIZE);
  Object* dialog = LayoutKit::OverlayDialog(overlay);
  Backdrop(overlay, dialog);

  auto* panel = overlay->AddComponent<MusicPlayerPanel>();
  panel->musicGroup->name = "Music";
  panel->musicSets = LoadMusicSets();
  // Left empty here; it is the area inside the dialog's margins and below the row of set buttons.
  panel->content = Fill("Content", dialog, MARGIN, MARGIN, CONTENT_TOP, MARGIN);

  const int count = static_cast<int>(panel->musicSets.size());
  // With no sets there is no row of buttons, and the division by `count` below is not reached.
  if (count > 0) {
    const float gap = 24.0f;
    // Shares out the 904 units between the margins, up to 440 for each button. Two sets get (904 -
    // 24) / 2 = 440, three get (904 - 48) / 3, about 285.
    const float width =
        std::min(440.0f, (DIALOG_SIZE.x - 2 * MARGIN - gap * static_cast<float>(count - 1)) /
                             static_cast<float>(count));
    // The centre of the first button, chosen so that the whole row is centred. For two sets it is
    // -(880 + 24) / 2 + 220 = -232, and the second lies 464 further right at 232; a single set
    // gives 0.
    const float left =
        -(width * static_cast<float>(count) + gap * static_cast<float>(count - 1)) / 2.0f +
        width / 2.0f;
    for (int i = 0; i < count; ++i) {
      // The caption tells the kind of set and not its name, so two sets of the same kind get the
      // same caption; the name appears at the top of the player view.
      const Words caption =
          panel->musicSets[static_cast<std::size_t>(i)]->partSet ? Texts::PARTS : Texts::LAYERS;
      engine::Button* button =
          LayoutKit::TextButton("Set" + std::to_string(i), dialog, TOP,
                                {left + static_cast<float>(i) * (width + gap), -SET_BUTTONS_TOP},
                                {width, LayoutKit::BUTTON_HEIGHT}, ButtonStyle::Secondary, caption,
                                [p = engine::Ref<MusicPlayerPanel>(panel), i] {
                                  LayoutKit::ClickSound();
                                  if (p) p->ShowSet(i);
                                });
      // Called for the disabled colour and the hidden bar it adds; the returned mark is not kept,
      // but can be found as the button's child "Active".
      ActiveMark(&button->gameObject(), button);
      // Added in the order of musicSets, so setButtons[i] is the button that calls ShowSet(i).
      panel->setButtons.emplace_back(button);
    }
  }

  // Closing only hides the overlay, so the same tree can be shown again; the Ref covers an overlay
  // destroyed in the meantime.
  LayoutKit::CloseButton(dialog, [o = engine::Ref<Object>(overlay)] {
    LayoutKit::ClickSound();
    if (o) o->SetActive(false);
  });
  // Hidden last, once the panel has its sets, content area and buttons, so that its first showing
  // finds them in place.
  overlay->SetActive(false);
  return overlay;
}

}  // namespace MusicLayout
