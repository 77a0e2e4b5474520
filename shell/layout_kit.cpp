// The shared building blocks of the panel builders.
#include "shell/layout_kit.h"

#include <utility>

#include "platform/scene3d/camera.h"
#include "platform/scene3d/model_viewport.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/pooled_list.h"
#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/scroll_rect.h"
#include "shell/back_navigation.h"
#include "shell/language_contoller.h"
#include "shell/localization_text.h"
#include "shell/sound_contoller.h"

namespace LayoutKit {

namespace {

// Borders of the rounded pictures, in their own pixels (the generator's corner plus its rim).
constexpr float CARD_BORDER = 48.0f;
constexpr float DIALOG_BORDER = 56.0f;
constexpr float PILL_BORDER = 62.0f;

}  // namespace

// ---- Rects ------------------------------------------------------------------------------------

engine::Object* Node(std::string name, engine::Object* parent) {
  return engine::Object::CreateUI(std::move(name), parent);
}

// Both anchors meet in one point, so the size delta is the plain size. The pivot is that same
// point of the rect itself, so the position is the offset between matching points: anchor {1, 1}
// with position {-24, -24} puts the top right corner 24 in from the parent's top right corner.
void PlaceRect(engine::Object* o, engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size) {
  engine::RectTransform& rt = *o->rectTransform();
  rt.anchorMin = rt.anchorMax = anchor;
  rt.pivot = anchor;
  rt.anchoredPosition = position;
  rt.sizeDelta = size;
}

Stack::Stack(engine::Object* parent, float top, float gap, float anchorX)
    : _parent(parent), _cursor(top), _gap(gap), _anchorX(anchorX) {}

// The cursor counts downwards while anchored positions grow upwards, hence the minus sign. With
// top 20 and gap 10, a row 100 tall lands at y -20 and moves the cursor to 130, so the next row
// lands at -130. The gap is added after the last row too.
engine::Object* Stack::Row(std::string name, engine::Vec2 size, float x) {
  engine::Object* row = Place(std::move(name), _parent, {_anchorX, 1.0f}, {x, -_cursor}, size);
  _cursor += size.y + _gap;
  return row;
}

engine::Object* Stack::Row(std::string name, float height) {
  return Row(std::move(name), {CONTENT_WIDTH, height});
}

// The result is a positive distance down. A caller that places its own rect from the top edge has
// to negate it, as Row does with the cursor.
float Stack::Take(float height) {
  const float top = _cursor;
  _cursor += height + _gap;
  return top;
}

// The cursor already includes the gap after the last row. It does not move here, so a Row added
// afterwards would lie over this area.
engine::Object* Stack::Rest(std::string name, float bottom) {
  return Fill(std::move(name), _parent, 0.0f, 0.0f, _cursor, bottom);
}

// Returning the stack lets the next Row be chained onto the call. A negative amount moves the
// cursor back up.
Stack& Stack::Space(float amount) {
  _cursor += amount;
  return *this;
}

engine::Object* Place(std::string name, engine::Object* parent, engine::Vec2 anchor,
                      engine::Vec2 position, engine::Vec2 size) {
  engine::Object* o = Node(std::move(name), parent);
  PlaceRect(o, anchor, position, size);
  return o;
}

void FillRect(engine::Object* o, float left, float right, float top, float bottom) {
  engine::RectTransform& rt = *o->rectTransform();
  rt.anchorMin = {0, 0};
  rt.anchorMax = {1, 1};
  rt.pivot = {0.5f, 0.5f};
  // With stretched anchors the size delta is what the rect adds to the parent's size, and the
  // anchored position moves its centre.
  rt.sizeDelta = {-(left + right), -(top + bottom)};
  // Unequal margins shift the centre by half their difference. Margins of 32, 32, 144 and 224 give
  // a size delta of {-64, -368} and a position of {0, 40}: the larger bottom margin pushes the
  // centre up by 40.
  rt.anchoredPosition = {(left - right) * 0.5f, (bottom - top) * 0.5f};
}

engine::Object* Fill(std::string name, engine::Object* parent, float left, float right, float top,
                     float bottom) {
  engine::Object* o = Node(std::move(name), parent);
  FillRect(o, left, right, top, bottom);
  return o;
}

// ---- Pictures ---------------------------------------------------------------------------------

engine::Image* AddImage(engine::Object* o, std::string_view picture, engine::Color color) {
  // The picture name is copied into the reference, so the view passed in has to live no longer
  // than this call.
  auto* image = o->AddComponent<engine::Image>();
  image->sprite = engine::PictureRef{std::string(picture)};
  image->color = color;
  return image;
}

engine::Image* AddSliced(engine::Object* o, std::string_view picture, float border,
                         engine::Color color, float scale) {
  engine::Image* image = AddImage(o, picture, color);
  image->type = engine::ImageType::Sliced;
  image->sliceBorder = {border, border, border, border};
  image->sliceScale = scale;
  return image;
}

engine::Image* AddCard(engine::Object* o, bool dark) {
  return AddSliced(o, dark ? "UI/Panels/card_dark" : "UI/Panels/card", CARD_BORDER);
}

engine::Image* AddDecoration(engine::Object* o, std::string_view picture, engine::Color color) {
  engine::Image* image = AddImage(o, picture, color);
  image->raycastTarget = false;
  return image;
}

// ---- Text -------------------------------------------------------------------------------------

engine::Text* AddText(engine::Object* o, std::string_view text, float size,
                      engine::TextAnchor alignment, engine::Color color, bool bold) {
  auto* label = o->AddComponent<engine::Text>();
  label->text = std::string(text);
  label->fontSize = size;
  label->alignment = alignment;
  label->color = color;
  label->fontStyle = bold ? engine::FontStyle::Bold : engine::FontStyle::Normal;
  // Long names shrink rather than spill out of their tiles.
  label->bestFit = true;
  // The floor follows the requested size: a label of 44 may shrink to 26.4. OneLine replaces this
  // floor with its own, so it has to run after AddText.
  label->minFontSize = size * 0.6f;
  // Labels leave the taps to the widget they sit on.
  label->raycastTarget = false;
  return label;
}

engine::Text* Label(std::string name, engine::Object* parent, std::string_view text, float size,
                    engine::TextAnchor alignment, engine::Color color, bool bold) {
  engine::Object* o = Fill(std::move(name), parent);
  return AddText(o, text, size, alignment, color, bold);
}

// The component sits on the same object as the text it drives. A further language needs an entry
// here as well as a member in Words, a case in InLanguage and a row in the language table.
LocalizationText* Localize(engine::Text* text, const Words& words) {
  auto* loc = text->gameObject().AddComponent<LocalizationText>();
  loc->_text = text;
  loc->_localizationItems = {
      {SystemLanguage::English, words.en},
      {SystemLanguage::Russian, words.ru},
      {SystemLanguage::Ukrainian, words.uk},
  };
  text->text = words.en;
  return loc;
}

engine::Text* LocalLabel(std::string name, engine::Object* parent, const Words& words, float size,
                         engine::TextAnchor alignment, engine::Color color, bool bold) {
  engine::Text* text = Label(std::move(name), parent, words.en, size, alignment, color, bold);
  Localize(text, words);
  return text;
}

// ---- Buttons ----------------------------------------------------------------------------------

std::string_view ButtonPicture(ButtonStyle style) {
  switch (style) {
    case ButtonStyle::Primary:
      return "UI/Buttons/primary";
    case ButtonStyle::Secondary:
      return "UI/Buttons/secondary";
    case ButtonStyle::Danger:
      return "UI/Buttons/danger";
    case ButtonStyle::Success:
      return "UI/Buttons/success";
    case ButtonStyle::Gold:
      return "UI/Buttons/gold";
    case ButtonStyle::Round:
      return "UI/Buttons/round";
    // Plain has no picture and leaves the switch for the empty name below. MakeButton handles that
    // style before it would ask for a picture.
    case ButtonStyle::Plain:
      break;
  }
  return "";
}

// The image is added first because the button needs it as its target graphic. Round pictures scale
// as a whole and keep their proportions, while the pill styles are sliced so that the ends hold
// their shape at any width.
engine::Button* MakeButton(engine::Object* o, ButtonStyle style, std::function<void()> onClick) {
  engine::Image* image = nullptr;
  if (style == ButtonStyle::Plain) {
    // An invisible hit area.
    image = AddImage(o, "", engine::Color::Clear());
  } else if (style == ButtonStyle::Round) {
    image = AddImage(o, ButtonPicture(style));
    image->preserveAspect = true;
  } else {
    image = AddSliced(o, ButtonPicture(style), PILL_BORDER);
  }
  auto* button = o->AddComponent<engine::Button>();
  button->targetGraphic = image;
  // An empty function is not added as a listener, because calling an empty std::function throws.
  // Callers may leave onClick out and add listeners to the returned button later.
  if (onClick) button->onClick.AddListener(std::move(onClick));
  return button;
}

engine::Button* TextButton(std::string name, engine::Object* parent, engine::Vec2 anchor,
                           engine::Vec2 position, engine::Vec2 size, ButtonStyle style,
                           const Words& caption, std::function<void()> onClick) {
  engine::Object* o = Place(std::move(name), parent, anchor, position, size);
  engine::Button* button = MakeButton(o, style, std::move(onClick));
  // The bottom margin is 4 larger than the top one, which lifts the caption's centre by 2. AddText
  // makes the label ignore taps, so they reach the button beneath it.
  engine::Object* label = Fill("Label", o, 24, 24, 8, 12);
  Localize(AddText(label, caption.en, BODY_SIZE, engine::TextAnchor::MiddleCenter, TEXT, true),
           caption);
  return button;
}

engine::Button* IconButton(std::string name, engine::Object* parent, engine::Vec2 anchor,
                           engine::Vec2 position, float diameter, std::string_view glyph,
                           std::function<void()> onClick, engine::Color glyphColor) {
  engine::Object* o = Place(std::move(name), parent, anchor, position, {diameter, diameter});
  engine::Button* button = MakeButton(o, ButtonStyle::Round, std::move(onClick));
  // The glyph takes the middle 56 percent of the circle: at a diameter of 128 each margin is
  // 28.16, which leaves 71.68.
  engine::Object* icon =
      Fill("Icon", o, diameter * 0.22f, diameter * 0.22f, diameter * 0.22f, diameter * 0.22f);
  AddDecoration(icon, glyph, glyphColor)->preserveAspect = true;
  return button;
}

void ClickSound() {
  // The controller is looked up at each click, so a listener built before the controller exists
  // still plays once there is one.
  if (SoundContoller* sound = SoundContoller::instance.get()) sound->Click();
}

// The action is moved into the listener, which owns it from then on. An empty action is allowed
// and gives a button that just clicks.
std::function<void()> WithClick(std::function<void()> action) {
  return [action = std::move(action)] {
    ClickSound();
    if (action) action();
  };
}

std::function<void()> ShowWithClick(engine::Object* target) {
  // The listener can outlive the target, so it holds a Ref and tests it at the tap; a raw pointer
  // would dangle. The click sounds even when the target is gone.
  return [t = engine::Ref<engine::Object>(target)] {
    ClickSound();
    if (t) t->SetActive(true);
  };
}

// The text may run past its width instead of wrapping, so best fit has to shrink it to fit on the
// one line. Below minSize it stops shrinking and the rest spills out.
engine::Text* OneLine(engine::Text* text, float minSize) {
  text->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
  text->bestFit = true;
  text->minFontSize = minSize;
  return text;
}

// A button without a text below it, such as one from IconButton, comes back unchanged.
engine::Button* OneLineCaption(engine::Button* button, float minSize) {
  if (auto* text = button->gameObject().GetComponentInChildren<engine::Text>(true)) {
    OneLine(text, minSize);
  }
  return button;
}

// Hiding deactivates the target without destroying it, so a ShowWithClick listener on the same
// object can bring it back.
std::function<void()> HideWithClick(engine::Object* target) {
  return [t = engine::Ref<engine::Object>(target)] {
    ClickSound();
    if (t) t->SetActive(false);
  };
}

// ---- Panels -----------------------------------------------------------------------------------

engine::Object* ScreenPanel(std::string name, engine::Object* parent, const Words& title,
                            bool withTabBar) {
  engine::Object* panel = Fill(std::move(name), parent, 0, 0, TOP_BAR_HEIGHT, 0);
  engine::Object* titleBox = Place("Title", panel, {0.5f, 1.0f}, {0, -16}, {760, 112});
  LocalLabel("Text", titleBox, title, TITLE_SIZE, engine::TextAnchor::MiddleCenter, TEXT, true);
  // The title ends 128 below the panel's top (16 + 112), and the content starts 16 under that.
  // With a tab bar the bottom margin is 224. On a parent as wide as the canvas the side margins
  // leave 1080 - 64 = 1016, which is CONTENT_WIDTH, so full-width rows fit exactly.
  Fill("Content", panel, 32, 32, 144, withTabBar ? TAB_BAR_HEIGHT + 24 : 32);
  return panel;
}

// The lookup goes by the child name that ScreenPanel gives, so the two strings must change
// together. OverlayDialog depends on Overlay's "Dialog" in the same way.
engine::Object* PanelContent(engine::Object* panel) {
  return panel->Find("Content");
}

engine::Object* Overlay(std::string name, engine::Object* parent, const Words& title,
                        engine::Vec2 size) {
  engine::Object* overlay = Fill(std::move(name), parent);
  // The shade is a hit target of its own, so nothing below the overlay can be tapped.
  AddImage(overlay, "UI/Panels/shade", engine::Color{1, 1, 1, 0.92f});
  engine::Object* dialog = Place("Dialog", overlay, {0.5f, 0.5f}, {0, 0}, size);
  AddSliced(dialog, "UI/Panels/dialog", DIALOG_BORDER);
  // The title keeps clear of the close button in the top right corner (CloseButton: 128 wide,
  // 24 in) on both sides, and stays on one line, shrinking when it is long.
  engine::Object* titleBox = Place("Title", dialog, {0.5f, 1.0f}, {0, -36}, {size.x - 320, 100});
  LocalLabel("Text", titleBox, title, TITLE_SIZE, engine::TextAnchor::MiddleCenter, TEXT, true)
      ->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
  return overlay;
}

engine::Object* OverlayDialog(engine::Object* overlay) {
  return overlay->Find("Dialog");
}

engine::Button* CloseButton(engine::Object* dialog, std::function<void()> onClick) {
  engine::Object* o = Place("Close", dialog, {1, 1}, {-24, -24}, {128, 128});
  engine::Button* button = MakeButton(o, ButtonStyle::Plain, std::move(onClick));
  // The cross is drawn 96 across inside the 128 hit area, so a tap slightly beside it still
  // counts.
  engine::Object* icon = Fill("Icon", o, 16, 16, 16, 16);
  engine::Image* glyph = AddDecoration(icon, "UI/Icons/close");
  glyph->preserveAspect = true;
  // The hit area is clear: the pressed tint shows on the cross.
  button->targetGraphic = glyph;
  return BackNavigation::Mark(button);
}

// On a panel 1080 wide the arrow ends at 28 + 128 = 156 and the 760 wide title starts at 160. It
// reaches 136 down, just above the content at 144. Enlarging or moving it means checking both
// distances.
engine::Button* BackButton(engine::Object* panel, std::function<void()> onClick) {
  return BackNavigation::Mark(
      IconButton("Back", panel, {0, 1}, {28, -8}, 128, "UI/Icons/back", std::move(onClick)));
}

// ---- 3D views ---------------------------------------------------------------------------------

engine::ModelViewport* ModelView(engine::Object* o, engine::Object* scene, engine::Camera* camera) {
  auto* viewport = o->AddComponent<engine::ModelViewport>();
  viewport->camera = camera;
  viewport->root = scene;
  viewport->raycastTarget = false;
  // The link runs both ways: the viewport knows its camera and the camera its viewport. The camera
  // must not be null, and a second ModelView on the same camera redirects it to the newer
  // viewport.
  camera->targetViewport = viewport;
  return viewport;
}

// ---- Words and lists ------------------------------------------------------------------------

const std::string& InLanguage(const Words& words, SystemLanguage language) {
  switch (language) {
    case SystemLanguage::Russian:
      return words.ru;
    case SystemLanguage::Ukrainian:
      return words.uk;
    default:
      return words.en;
  }
}

// The language is read at the moment of the call. Text composed from the result does not follow a
// later change and has to be built again.
const std::string& InLanguage(const Words& words) {
  return InLanguage(words, LanguageContoller::CurrentLanguage());
}

engine::Object* ScrollList(const char* name, engine::Object* parent, bool vertical, float left,
                           float right, float top, float bottom) {
  engine::Object* list = Fill(name, parent, left, right, top, bottom);
  AddImage(list, "", engine::Color::Clear());
  list->AddComponent<engine::RectMask2D>();
  auto* scroll = list->AddComponent<engine::ScrollRect>();
  scroll->horizontal = !vertical;
  scroll->vertical = vertical;
  engine::Object* content = Node("Items", list);
  engine::RectTransform& rt = *content->rectTransform();
  // The content is stretched across the list and pinned to the edge where scrolling starts. The
  // pivot lies on that edge, so added items extend the content away from it, down or to the right;
  // a centred pivot would make it grow both ways and push the first items out of view.
  if (vertical) {
    rt.anchorMin = {0.0f, 1.0f};
    rt.anchorMax = {1.0f, 1.0f};
    rt.pivot = {0.5f, 1.0f};
  } else {
    rt.anchorMin = {0.0f, 0.0f};
    rt.anchorMax = {0.0f, 1.0f};
    rt.pivot = {0.0f, 0.5f};
  }
  rt.anchoredPosition = {0.0f, 0.0f};
  // Across the scrolling axis, zero means exactly as wide or as tall as the list. Along it, zero
  // is a starting length that the fitter replaces.
  rt.sizeDelta = {0.0f, 0.0f};
  // The fitter acts along the scrolling axis alone, since the stretched anchors already set the
  // other dimension.
  auto* fitter = content->AddComponent<engine::ContentSizeFitter>();
  (vertical ? fitter->verticalFit : fitter->horizontalFit) = engine::FitMode::PreferredSize;
  // The list object is its own viewport: it carries the mask, the hit area and the scroll
  // component, and the content moves beneath it.
  scroll->content = content;
  scroll->viewport = list;
  return content;
}

engine::PooledList* PooledGrid(const char* name, engine::Object* parent, int columns,
                               engine::Vec2 cellSize, engine::Vec2 spacing, float left, float right,
                               float top, float bottom) {
  engine::Object* list = Fill(name, parent, left, right, top, bottom);
  AddImage(list, "", engine::Color::Clear());
  list->AddComponent<engine::RectMask2D>();
  auto* scroll = list->AddComponent<engine::ScrollRect>();
  scroll->horizontal = false;
  scroll->vertical = true;
  engine::Object* content = Node("Items", list);
  engine::RectTransform& rt = *content->rectTransform();
  rt.anchorMin = {0.0f, 1.0f};
  rt.anchorMax = {1.0f, 1.0f};
  rt.pivot = {0.5f, 1.0f};
  rt.anchoredPosition = {0.0f, 0.0f};
  rt.sizeDelta = {0.0f, 0.0f};
  // There is no size fitter here, unlike in ScrollList: tiles exist just for the rows in view, so
  // fitting to the children would measure the pool and not the whole collection.
  auto* pool = content->AddComponent<engine::PooledList>();
  pool->columns = columns;
  pool->cellSize = cellSize;
  pool->spacing = spacing;
  // The pool and the scroll component share one viewport, so the rows the pool fills are judged
  // against the same rect that clips them. Changing one means changing the other.
  pool->viewport = list;
  scroll->content = content;
  scroll->viewport = list;
  return pool;
}

}  // namespace LayoutKit
