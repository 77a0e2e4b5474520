// OverlayBuilder: widget construction for the services' own screens.
#include "platform/services/overlay_builder.h"

#include "platform/assets/asset_store.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace engine {

// Builds the widget trees for the services' own screens. Box places an object by its anchors, and
// AddButton and Label combine it with AddImage and AddLabel. FullScreen takes its parent from
// ScreenRoot and raises the finished overlay with KeepOnTop. No state is kept between calls, so
// KeepOnTop has to be called again once other objects have been added after the overlay.
Object* OverlayBuilder::ScreenRoot(Scene& scene) {
  return scene.Find(kScreenRoot);
}

Object* OverlayBuilder::FullScreen(Scene& scene, std::string name, Color shade) {
  Object* root = ScreenRoot(scene);
  Object* o = nullptr;
  {
    BuildScope build(scene);
    o = scene.CreateObject(std::move(name), root, true);
    o->rectTransform()->Stretch();
    AddImage(o, shade);
  }
  KeepOnTop(o);
  return o;
}

void OverlayBuilder::KeepOnTop(Object* o) {
  if (!o) return;
  if (Object* parent = o->parent()) {
    // The last sibling is on top: with four children that is index 3. An overlay already there is
    // not moved, so repeated calls change nothing.
    if (o->GetSiblingIndex() != parent->childCount() - 1) o->SetAsLastSibling();
  } else {
    // An overlay made without a screen root has no parent, so it is ordered among the scene's
    // roots instead.
    const auto& roots = o->scene().roots();
    if (!roots.empty() && roots.back().get() != o) o->SetAsLastSibling();
  }
}

Object* OverlayBuilder::Box(Object* parent, std::string name, Vec2 anchorMin, Vec2 anchorMax,
                            Vec2 pivot, Vec2 position, Vec2 size) {
  Object* o = Object::CreateUI(std::move(name), parent);
  RectTransform& rt = *o->rectTransform();
  rt.anchorMin = anchorMin;
  rt.anchorMax = anchorMax;
  rt.pivot = pivot;
  rt.anchoredPosition = position;
  rt.sizeDelta = size;
  return o;
}

Image* OverlayBuilder::AddImage(Object* o, Color color, const PictureRef& picture) {
  Image* image = o->AddComponent<Image>();
  image->color = color;
  image->sprite = picture;
  return image;
}

Text* OverlayBuilder::AddLabel(Object* o, std::string_view text, float fontSize, int alignment) {
  Text* label = o->AddComponent<Text>();
  label->text = std::string(text);
  label->fontSize = fontSize;
  label->alignment = static_cast<TextAnchor>(alignment);
  label->color = kTextColor;
  label->raycastTarget = false;
  return label;
}

Button* OverlayBuilder::AddButton(const AssetStore* assets, Object* parent, std::string name,
                                  std::string_view label, Vec2 anchor, Vec2 position, Vec2 size) {
  // Both anchors are the same point, so the anchored area is empty and `size` is the button's full
  // size.
  Object* o = Box(parent, std::move(name), anchor, anchor, {0.5f, 0.5f}, position, size);
  const PictureRef pill = PictureIfPresent(assets, PictureRef{"UI/Buttons/primary"});
  // White leaves the picture's own colours unchanged; without a picture the accent colour fills
  // the plain box.
  AddImage(o, pill ? Color::White() : kAccent, pill);
  Button* button = o->AddComponent<Button>();
  // Anchors from 0 to 1 with zero extra size make the label cover the whole button, whatever its
  // size.
  Object* textObject = Box(o, "Label", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  AddLabel(textObject, label, 44.0f, static_cast<int>(TextAnchor::MiddleCenter));
  return button;
}

Text* OverlayBuilder::Label(Object* parent, std::string name, std::string_view text, float fontSize,
                            int alignment, Vec2 anchorMin, Vec2 anchorMax, Vec2 position,
                            Vec2 size) {
  Object* o = Box(parent, std::move(name), anchorMin, anchorMax, {0.5f, 0.5f}, position, size);
  return AddLabel(o, text, fontSize, alignment);
}

PictureRef OverlayBuilder::PictureIfPresent(const AssetStore* assets, const PictureRef& picture) {
  // The store is tested for null before it is asked, so callers may pass none and get the plain
  // look.
  if (picture.empty() || !assets || !assets->Exists(picture.path, ".png")) return {};
  return picture;
}

}  // namespace engine
