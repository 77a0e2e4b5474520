// The customisation screen, the inspection view and their templates, built in code.
//
// [SECTION] Templates   [SECTION] Customisation screen
// [SECTION] Inspection view
#include "customization/customization_layout.h"

#include <string>
#include <utility>

#include "customization/base_decals.h"
#include "customization/click_block.h"
#include "customization/custom_item.h"
#include "customization/inspect_test.h"
#include "customization/weapon_model.h"
#include "platform/core/template_registry.h"
#include "platform/scene3d/camera.h"
#include "platform/scene3d/collider.h"
#include "platform/scene3d/decal_projector.h"
#include "platform/scene3d/light.h"
#include "platform/scene3d/model_viewport.h"
#include "platform/scene3d/sprite_renderer.h"
#include "platform/ui/graphic_raycaster.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/pooled_list.h"
#include "shell/back_navigation.h"
#include "shell/layout_kit.h"
#include "shell/panel_controller.h"
#include "shell/shell_layout.h"

namespace {

// What the player reads here, in English, Russian and Ukrainian.
namespace Texts {
const LayoutKit::Words STICKERS{"Stickers", "Наклейки", "Наліпки"};
const LayoutKit::Words CHOOSE_WEAPON{"Choose a weapon for the sticker",
                                     "Выберите оружие для наклейки", "Оберіть зброю для наліпки"};
const LayoutKit::Words BACK{"Back", "Назад", "Назад"};
const LayoutKit::Words APPLY{"Apply", "Применить", "Застосувати"};
const LayoutKit::Words NO_WEAPON{
    "No weapon can take a sticker now: stickers go on weapons with fewer than four, but not on "
    "knives or charms.",
    "Сейчас наклейку некуда нанести: их ставят на оружие, где наклеек меньше четырёх, но не на "
    "ножи и брелоки.",
    "Зараз наліпку нікуди нанести: їх ставлять на зброю, де наліпок менше чотирьох, але не на "
    "ножі та брелоки."};
const LayoutKit::Words DRAG_HINT{"Drag the sticker into place", "Перетащите наклейку на место",
                                 "Перетягніть наліпку на місце"};
}  // namespace Texts

}  // namespace

namespace CustomizationLayout {

namespace {

using engine::Object;
using engine::TextAnchor;
using LayoutKit::BOTTOM;
using LayoutKit::BOTTOM_LEFT;
using LayoutKit::ButtonStyle;
using LayoutKit::Fill;
using LayoutKit::LEFT;
using LayoutKit::Place;
using LayoutKit::Stack;
using LayoutKit::TOP;
using LayoutKit::TOP_LEFT;

// The list row.
constexpr float ROW_WIDTH = 920.0f;
constexpr float ROW_HEIGHT = 200.0f;
// The picture is centred in the row's height: 200 - 176 leaves 12 above and below, the same as its
// left offset in BuildCustomItem.
constexpr float ROW_PICTURE = 176.0f;
constexpr float STICKER_ICON = 64.0f;
constexpr float ROW_SPACING = 16.0f;
constexpr float EMPTY_MESSAGE_HEIGHT = 240.0f;

// The customisation dialog, top to bottom: the hint and the list.
constexpr float HINT_TOP = 150.0f;
// The hint covers 150 to 214 from the dialog's top; with LIST_GAP the list begins at 230.
constexpr float HINT_HEIGHT = 64.0f;
constexpr float LIST_GAP = 16.0f;

// The inspection view, top to bottom.
constexpr float TITLE_TOP = 40.0f;
constexpr float TITLE_HEIGHT = 112.0f;
constexpr float VIEW_TOP = 180.0f;
constexpr engine::Vec2 VIEW_SIZE{1080.0f, 1100.0f};
// Measured from the panel's top, the title ends at 152 and the view runs from 180 to 1280. This
// gap puts the name at 1310 to 1420, and RARITY_GAP puts the rarity at 1430 to 1494.
constexpr float NAME_GAP = 30.0f;
constexpr float RARITY_GAP = 10.0f;
constexpr float BUTTONS_BOTTOM = 90.0f;

// The 3D sub-scene: the camera stands in front of the model's decorated side (-z), the two
// backgrounds lie behind it.
constexpr engine::Vec3 CAMERA_POSITION{0.0f, 0.0f, -2.5f};
// Seen from the camera at z -2.5 this background is 6.5 away and the rarity background 5.5, so the
// larger collection picture lies behind the rarity gradient. Keep that order when moving either.
constexpr engine::Vec3 COLLECTION_BG_POSITION{0.0f, 0.0f, 4.0f};
constexpr engine::Vec2 COLLECTION_BG_SIZE{4.3f, 4.3f};
constexpr engine::Vec3 RARITY_BG_POSITION{0.0f, 0.0f, 3.0f};
constexpr engine::Vec2 RARITY_BG_SIZE{2.6f, 2.6f};

// [SECTION] Templates ----------------------------------------------------------------------------

Object* BuildCustomItem(Object* parent) {
  // Builds the empty row and hands each part to the CustomItem as it is made. Pictures, name and
  // badge stay blank or hidden until CustomItem::Init fills them for an entry.
  Object* root = Place(WeaponCustomization::CUSTOM_ITEM_NAME, parent, TOP_LEFT, {0, 0},
                       {ROW_WIDTH, ROW_HEIGHT});
  auto* row = root->AddComponent<WeaponCustomization::CustomItem>();
  engine::Button* button = LayoutKit::MakeButton(root, ButtonStyle::Plain);
  // The card covers the whole row but takes no hits, so a tap reaches the button on the root. The
  // name text gives up its hits for the same reason.
  LayoutKit::AddSliced(Fill("Card", root), "UI/Panels/tile", 36.0f)->raycastTarget = false;
  // The handler holds a Ref and tests it before the call, so it does not depend on a raw pointer
  // to the row staying valid.
  button->onClick.AddListener([r = engine::Ref<WeaponCustomization::CustomItem>(row)] {
    if (r) r->Click();
  });

  Object* gradient = Place("Gradient", root, LEFT, {12, 0}, {ROW_PICTURE, ROW_PICTURE});
  engine::Image* grad =
      LayoutKit::AddDecoration(gradient, WeaponCustomization::PLAIN_GRADIENT_PICTURE);
  row->_gradImage = grad;
  Object* picture = Fill("Picture", gradient, 10, 10, 10, 10);
  engine::Image* sprite = LayoutKit::AddDecoration(picture, "");
  sprite->preserveAspect = true;
  row->_spriteImage = sprite;
  Object* statTrack = Place("StatTrack", root, TOP_LEFT, {18, -18}, {52, 52});
  row->_statTrack = LayoutKit::AddDecoration(statTrack, "UI/Icons/stattrack");
  statTrack->SetActive(false);

  // The last inset, 20 + 64 + 12 = 96, keeps the name above the sticker icons, which reach 18 + 64
  // = 82 from the row's bottom. Change it together with the slots' offset below.
  Object* name = Fill("Name", root, ROW_PICTURE + 40, 24, 20, 20 + STICKER_ICON + 12);
  engine::Text* nameText = LayoutKit::AddText(name, "", LayoutKit::BODY_SIZE,
                                              TextAnchor::MiddleLeft, LayoutKit::TEXT, true);
  nameText->raycastTarget = false;
  row->_nameText = nameText;

  for (int i = 0; i < STICKER_SLOTS; ++i) {
    // Slots step by 64 + 12 = 76 from x = 216, the name's left edge: 216, 292, 368 and so on.
    Object* slot = Place("Sticker" + std::to_string(i), root, BOTTOM_LEFT,
                         {ROW_PICTURE + 40 + static_cast<float>(i) * (STICKER_ICON + 12.0f), 18},
                         {STICKER_ICON, STICKER_ICON});
    engine::Image* icon = LayoutKit::AddDecoration(slot, "");
    icon->preserveAspect = true;
    // Appending in slot order matters: CustomItem::Init pairs _stickers[i] with the entry's i-th
    // stored sticker. The slot starts hidden and is switched on only when a sticker is found for
    // it.
    row->_stickers.emplace_back(icon);
    slot->SetActive(false);
  }
  return root;
}

// The decal root faces the world forward axis while its model rests at the inspection angle, so
// it projects onto the side of the model that faces the camera.
Object* BuildDecal(Object* parent) {
  Object* root = Object::Create("Decal", parent);
  root->transform().SetLocalEulerAngles(-InspectTest::INSPECTED_ANGLES);
  auto* collider = root->AddComponent<engine::BoxCollider>();
  // The collider and the projection share one size, so the box a grab must hit is the box the
  // picture is projected through. Changing one alone would let the player miss a visible sticker
  // or grab empty space.
  collider->size = DECAL_SIZE;
  auto* projection = root->AddComponent<engine::DecalProjector>();
  projection->size = DECAL_SIZE;
  projection->material = PlacingDecalMaterial();
  // Its Awake looks for the projector on this same object and leaves the distance untouched when
  // there is none, so the projector has to be added first.
  root->AddComponent<WeaponCustomization::DecalPreProcessor>();

  // The marker lies on the front face of the box, in front of the surface.
  Object* marker = Object::Create("Marker", root);
  marker->transform().SetLocalPosition({0.0f, 0.0f, -DECAL_SIZE.z * 0.5f});
  auto* sprite = marker->AddComponent<engine::SpriteRenderer>();
  sprite->sprite = engine::PictureRef{DECAL_MARKER_PICTURE};
  // A quarter larger than the decal in both directions, so the marker sticks out past each edge by
  // one eighth of the decal's size and remains visible around the sticker.
  sprite->size = {DECAL_SIZE.x * 1.25f, DECAL_SIZE.y * 1.25f};
  sprite->color = LayoutKit::ACCENT;
  sprite->sortingOrder = 2;
  marker->SetActive(false);

  auto* decals = root->AddComponent<WeaponCustomization::BaseDecals>();
  decals->projection = projection;
  decals->spriteRenderer = sprite;
  return root;
}

// [SECTION] Customisation screen -----------------------------------------------------------------

Object* BuildCustomizationScreen(Object* canvas,
                                 WeaponCustomization::WeaponCustomizationSystem** system) {
  Object* overlay = LayoutKit::Overlay("CustomizationPanel", canvas, Texts::STICKERS, {1000, 1640});
  // Added before the system is wired, because the GetComponent call further down fetches this
  // raycaster from the overlay.
  overlay->AddComponent<engine::GraphicRaycaster>();
  Object* dialog = LayoutKit::OverlayDialog(overlay);
  LayoutKit::CloseButton(dialog, shell::Go(&PanelController::CloseCustomWeapon));
  Stack rows(dialog, HINT_TOP);
  Object* hint = rows.Row("Hint", {ROW_WIDTH, HINT_HEIGHT});
  // The label is created with the English words and then given the whole set of three through
  // Localize.
  LayoutKit::Localize(LayoutKit::AddText(hint, Texts::CHOOSE_WEAPON.en, LayoutKit::CAPTION_SIZE,
                                         TextAnchor::MiddleCenter, LayoutKit::TEXT_MUTED),
                      Texts::CHOOSE_WEAPON);
  rows.Space(LIST_GAP);
  // One row a line, shown with a pool of rows for the ones in view.
  engine::PooledList* pool = LayoutKit::PooledGrid("List", dialog, 1, {ROW_WIDTH, ROW_HEIGHT},
                                                   {0, ROW_SPACING}, 40, 40, rows.Cursor(), 40);
  // The side insets of 40 leave 1000 - 80 = 920 of the dialog's width, exactly ROW_WIDTH, so a
  // change to either needs the other. Rows repeat every 200 + 16 = 216, and this padding leaves
  // the same 16 below the last one.
  pool->padding.bottom = ROW_SPACING;
  Object* items = &pool->gameObject();
  // In place of the list when no weapon can take the sticker.
  Object* empty = rows.Row("EmptyMessage", {ROW_WIDTH, EMPTY_MESSAGE_HEIGHT});
  // The list took its top from the stack's cursor without being a row of the stack, so the cursor
  // did not move. The message therefore starts at 230, where the list does, and the two must not
  // be shown together.
  LayoutKit::LocalLabel("Text", empty, Texts::NO_WEAPON, LayoutKit::BODY_SIZE,
                        TextAnchor::MiddleCenter, LayoutKit::TEXT_MUTED);
  empty->SetActive(false);

  auto* s = overlay->AddComponent<WeaponCustomization::WeaponCustomizationSystem>();
  // The system gets the object that carries the pooled list, not the list component itself. The
  // message and the hint are passed too, so that it can switch between list and message.
  s->_content = items;
  s->_emptyMessage = empty;
  s->_listHint = hint;
  s->graphicRaycaster = overlay->GetComponent<engine::GraphicRaycaster>();
  *system = s;
  overlay->SetActive(false);
  return overlay;
}

// [SECTION] Inspection view ----------------------------------------------------------------------

// The 3D sub-scene: camera, lights, the two backgrounds and the model's container, drawn into a
// viewport between the title and the name.
void BuildModelView(Object* view, InspectWeapon* inspect,
                    WeaponCustomization::SetCustomElement* place) {
  Object* scene = Object::Create("ModelScene", view);
  // The stage's camera is kept because two users need the same one: the viewport that draws the
  // scene and the SetCustomElement that places stickers in it.
  engine::Camera* camera = WeaponModel::BuildStage(scene, CAMERA_POSITION, 20.0f);

  Object* collectionBg = Object::Create("CollectionBackground", scene);
  collectionBg->transform().SetLocalPosition(COLLECTION_BG_POSITION);
  auto* bg = collectionBg->AddComponent<engine::SpriteRenderer>();
  bg->size = COLLECTION_BG_SIZE;
  bg->color = {0.5f, 0.5f, 0.55f, 1.0f};  // dimmed, so the model stands out
  inspect->_bgImage = bg;
  Object* rarityBg = Object::Create("RarityBackground", scene);
  rarityBg->transform().SetLocalPosition(RARITY_BG_POSITION);
  auto* grad = rarityBg->AddComponent<engine::SpriteRenderer>();
  grad->size = RARITY_BG_SIZE;
  // Raises the gradient above the collection background, which keeps the default order. The decal
  // marker uses 2 and so sorts above both.
  grad->sortingOrder = 1;
  inspect->_gradBg = grad;

  // The container stays at the scene's origin, 2.5 in front of the camera and 3 in front of the
  // rarity background. Moving it changes how large the model appears.
  Object* container = Object::Create("Container", scene);
  inspect->_mainContainer = container;

  auto* viewport = view->AddComponent<engine::ModelViewport>();
  viewport->camera = camera;
  viewport->root = scene;
  viewport->raycastTarget = false;
  // The link runs both ways: the viewport knows its camera and scene, and the camera knows the
  // viewport it draws into. Replacing either side means setting both again.
  camera->targetViewport = viewport;

  // Sticker placing uses the camera the player looks through, and its rays are limited to this
  // scene's root. With another camera, the point under the finger and the point hit on the model
  // would differ.
  place->camera = camera;
  place->raycastRoot = scene;
}

Object* BuildInspectView(Object* canvas, std::shared_ptr<engine::Material> material) {
  // The three components sit on one panel, and InspectWeapon holds references to the other two.
  // Everything is wired while the panel is being built, and it is hidden only at the end.
  Object* panel = Fill("InspectPanel", canvas);
  // The backdrop takes every tap, so nothing below the view can be pressed.
  LayoutKit::AddImage(panel, "UI/Backgrounds/main", engine::Color{0.55f, 0.55f, 0.6f, 1});
  auto* inspect = panel->AddComponent<InspectWeapon>();
  auto* place = panel->AddComponent<WeaponCustomization::SetCustomElement>();
  auto* load = panel->AddComponent<WeaponCustomization::LoadWeaponCustomization>();
  inspect->setCustomElement = place;
  inspect->loadWeaponCustomization = load;
  // A caller may pass null; the view then makes its own lit material. Otherwise the caller's
  // material is shared, and changes made to it through the view also reach its other holders.
  if (!material) {
    material = std::make_shared<engine::Material>(engine::kLitShader);
    material->name = "MainWeapon";
  }
  inspect->_mainWeaponMaterial = std::move(material);
  // The template must be registered by now, which is why BuildOverlays calls RegisterTemplates
  // before building this view. The loader below reuses the same template, so placed and stored
  // stickers start from the same decal.
  place->decalTemplate = engine::LoadTemplate(DECAL_TEMPLATE);
  place->decalMaterial = PlacingDecalMaterial();
  load->decalTemplate = place->decalTemplate;
  // Stored stickers get a material separate from the one used while placing, although both use the
  // decal shader. A change to the sticker being placed then leaves those already on the weapon as
  // they are.
  load->stickerMaterial = StickerMaterial();

  // Top to bottom below the title row: the model's view, the name and the rarity.
  Stack rows(panel, VIEW_TOP);
  Object* view = rows.Row("ModelView", VIEW_SIZE);
  BuildModelView(view, inspect, place);

  // The title row: the collection logo and name. Its layout is off while the view is filled and
  // on again once the new texts are in.
  constexpr float LOGO = 100.0f;
  constexpr float GAP = 20.0f;
  Object* row = Place("Title", panel, TOP_LEFT, {40, -TITLE_TOP}, {1000, TITLE_HEIGHT});
  auto* horiz = row->AddComponent<engine::HorizontalLayoutGroup>();
  horiz->childAlignment = TextAnchor::MiddleLeft;
  horiz->spacing = GAP;
  horiz->childControlWidth = true;
  inspect->_horiz = horiz;
  Object* logo = Place("Logo", row, LEFT, {0, 0}, {LOGO, LOGO});
  // The group controls its children's widths, so the logo has to state its own. Its picture is
  // still empty here, and without this value the width would not be held at 100.
  logo->AddComponent<engine::LayoutElement>()->preferredWidth = LOGO;
  engine::Image* logoImage = LayoutKit::AddDecoration(logo, "");
  logoImage->preserveAspect = true;
  inspect->_collectionImage = logoImage;
  // Starts at 100 + 20 = 120 and is 880 wide, which fills the row's 1000 until the layout group
  // arranges it.
  Object* collection =
      Place("Collection", row, LEFT, {LOGO + GAP, 0}, {1000 - LOGO - GAP, TITLE_HEIGHT});
  engine::Text* collectionText = LayoutKit::AddText(
      collection, "", LayoutKit::BODY_SIZE, TextAnchor::MiddleLeft, LayoutKit::TEXT_MUTED, true);
  // Overflow together with bestFit off keeps a long collection name on one line at full text size
  // instead of wrapping or shrinking it.
  collectionText->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
  collectionText->bestFit = false;
  inspect->_collectionText = collectionText;

  rows.Space(NAME_GAP);
  Object* name = rows.Row("Name", {1000, 110});
  inspect->_weaponText = LayoutKit::AddText(name, "", LayoutKit::TITLE_SIZE,
                                            TextAnchor::MiddleCenter, LayoutKit::TEXT, true);
  rows.Space(RARITY_GAP);
  Object* rarity = rows.Row("Rarity", {1000, 64});
  inspect->_rarityText = LayoutKit::AddText(rarity, "", LayoutKit::BODY_SIZE,
                                            TextAnchor::MiddleCenter, LayoutKit::TEXT);

  // The two buttons lie over the bottom of the screen; a sticker drag neither starts nor goes on
  // over them.
  engine::Ref<InspectWeapon> self(inspect);
  // The buttons' centres lie 250 either side of the middle and each is 440 wide, so they span -470
  // to -30 and 30 to 470, with 60 between them.
  engine::Button* back = LayoutKit::TextButton("BackButton", panel, BOTTOM, {-250, BUTTONS_BOTTOM},
                                               {440, LayoutKit::BUTTON_HEIGHT},
                                               ButtonStyle::Secondary, Texts::BACK, [self] {
                                                 LayoutKit::ClickSound();
                                                 if (InspectWeapon* v = self.get()) v->Close();
                                               });
  // CheckBlock recognises the button by this component; without it a press on the button could
  // also move a sticker.
  back->gameObject().AddComponent<ClickBlock>();
  BackNavigation::Mark(back);
  inspect->_backButton = back;
  engine::Button* apply = LayoutKit::TextButton("ApplyButton", panel, BOTTOM, {250, BUTTONS_BOTTOM},
                                                {440, LayoutKit::BUTTON_HEIGHT},
                                                ButtonStyle::Primary, Texts::APPLY, [self] {
                                                  LayoutKit::ClickSound();
                                                  if (InspectWeapon* v = self.get()) v->Apply();
                                                });
  apply->gameObject().AddComponent<ClickBlock>();
  // The hint rides with the Apply button: both show only in customise mode.
  Object* hint = Place("Hint", &apply->gameObject(), TOP, {-250, 16}, {1000, 64});
  // The hint's x of -250 cancels the Apply button's +250, so the text is centred on the screen
  // although its parent is not. Moving the button sideways means changing both.
  LayoutKit::Localize(LayoutKit::AddText(hint, Texts::DRAG_HINT.en, LayoutKit::CAPTION_SIZE,
                                         TextAnchor::MiddleCenter, LayoutKit::TEXT_MUTED),
                      Texts::DRAG_HINT);
  // With the pivot on its bottom edge, the hint grows upward from 16 above the button's top; a
  // pivot at its top edge would lay the 64 high text over the button.
  hint->rectTransform()->pivot = {0.5f, 0.0f};
  apply->gameObject().SetActive(false);
  inspect->_applyButton = apply;

  panel->SetActive(false);
  return panel;
}

}  // namespace

std::shared_ptr<engine::Material> PlacingDecalMaterial() {
  // A function-local static: the material is made on the first call and every later call returns
  // the same one. The decal template and SetCustomElement therefore share it, and a change made
  // through one shows in the other.
  static const std::shared_ptr<engine::Material> material = [] {
    auto m = std::make_shared<engine::Material>(engine::kDecalShader);
    m->name = "PlacingDecal";
    return m;
  }();
  return material;
}

std::shared_ptr<engine::Material> StickerMaterial() {
  // Made once and shared in the same way, but a different object from the placing material, so the
  // two can be changed independently.
  static const std::shared_ptr<engine::Material> material = [] {
    auto m = std::make_shared<engine::Material>(engine::kDecalShader);
    m->name = "Sticker";
    return m;
  }();
  return material;
}

void RegisterTemplates() {
  // The checks make repeated calls harmless, and a template already registered under either name
  // is kept rather than replaced.
  if (!engine::HasTemplate(WeaponCustomization::CUSTOM_ITEM_TEMPLATE)) {
    engine::RegisterTemplate(WeaponCustomization::CUSTOM_ITEM_TEMPLATE, BuildCustomItem);
  }
  if (!engine::HasTemplate(DECAL_TEMPLATE)) engine::RegisterTemplate(DECAL_TEMPLATE, BuildDecal);
}

Overlays BuildOverlays(Object* canvas, std::shared_ptr<engine::Material> mainWeaponMaterial) {
  // Has to come first: BuildInspectView loads the decal template while it builds. The two screens
  // are then built independently and joined only once both exist.
  RegisterTemplates();
  Overlays out;
  WeaponCustomization::WeaponCustomizationSystem* system = nullptr;
  out.customization = BuildCustomizationScreen(canvas, &system);
  out.inspect = BuildInspectView(canvas, std::move(mainWeaponMaterial));
  out.inspectWeapon = out.inspect->GetComponent<InspectWeapon>();
  out.customizationSystem = system;
  // The customisation system is given the inspection view before it is told to listen to it. The
  // pointer is set by then, since BuildCustomizationScreen writes it on its only path.
  system->inspectWeapon = out.inspectWeapon;
  system->ListenToInspection();
  return out;
}

}  // namespace CustomizationLayout
