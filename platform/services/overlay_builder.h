// OverlayBuilder: the few widgets the services put on the screen themselves (the advert overlay,
// the banner, the leaderboard list), built from images, labels and buttons under the screen root
// "Canvas". A full-screen overlay's shade takes every tap, so nothing below it can be pressed.
#pragma once

#include <string>
#include <string_view>

#include "platform/assets/asset_ref.h"
#include "platform/core/color.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace engine {

class AssetStore;
class Button;
class Image;
class Text;
class Scene;

class OverlayBuilder {
 public:
  static constexpr const char* kScreenRoot = "Canvas";
  static constexpr Color kShade = Color{0.05f, 0.06f, 0.09f, 0.94f};
  static constexpr Color kCard = Color{0.14f, 0.17f, 0.22f, 1.0f};
  static constexpr Color kAccent = Color{0.95f, 0.55f, 0.16f, 1.0f};
  static constexpr Color kTextColor = Color{1.0f, 1.0f, 1.0f, 1.0f};

  // The screen root of the scene, or null when there is none (unit tests without a layout).
  static Object* ScreenRoot(Scene& scene);
  // A stretched object on top of everything under the screen root (a scene root without one),
  // with a shade image that catches every tap.
  static Object* FullScreen(Scene& scene, std::string name, Color shade = kShade);
  // Keeps an overlay above objects added to the screen after it.
  static void KeepOnTop(Object* o);

  // A child placed by anchors: `anchorMin`..`anchorMax` of the parent, then `position` and `size`
  // (added to the anchored area) from the pivot.
  static Object* Box(Object* parent, std::string name, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                     Vec2 position, Vec2 size);
  static Image* AddImage(Object* o, Color color, const PictureRef& picture = {});
  // A label on `o` (white, not a tap target); `alignment` is a TextAnchor.
  static Text* AddLabel(Object* o, std::string_view text, float fontSize, int alignment);
  // A child box holding a label.
  static Text* Label(Object* parent, std::string name, std::string_view text, float fontSize,
                     int alignment, Vec2 anchorMin, Vec2 anchorMax, Vec2 position, Vec2 size);
  // A pill button with a centred label.
  static Button* AddButton(const AssetStore* assets, Object* parent, std::string name,
                           std::string_view label, Vec2 anchor, Vec2 position, Vec2 size);
  // The picture when the asset store holds it; empty otherwise (a plain coloured image is drawn).
  static PictureRef PictureIfPresent(const AssetStore* assets, const PictureRef& picture);
};

}  // namespace engine
