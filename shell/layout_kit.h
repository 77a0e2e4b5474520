// The building blocks every panel builder of the game shares: placing rects, the house colours
// and text sizes, cards, labels, localised labels, buttons with the click effect, and the frame of
// a full-screen panel or of an overlay. Builders call these inside the layout's build scope.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/assets/asset_ref.h"
#include "platform/core/color.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/pooled_list.h"
#include "platform/ui/text.h"
#include "shell/language_contoller.h"

class LocalizationText;

namespace engine {
class Camera;
class ModelViewport;
}  // namespace engine

namespace LayoutKit {

// ---- The house look -------------------------------------------------------------------------
inline constexpr float CANVAS_WIDTH = 1080.0f;
inline constexpr float CANVAS_HEIGHT = 1920.0f;
inline constexpr float TOP_BAR_HEIGHT = 180.0f;
inline constexpr float TAB_BAR_HEIGHT = 200.0f;
inline constexpr float TITLE_SIZE = 64.0f;
inline constexpr float BODY_SIZE = 44.0f;
inline constexpr float CAPTION_SIZE = 34.0f;
inline constexpr float BUTTON_HEIGHT = 136.0f;  // every tap target is at least 120 tall
// The width of a full-screen panel's cards and rows: the canvas less a margin of 32 each side.
inline constexpr float CONTENT_WIDTH = 1016.0f;

// Points of a parent's rect (x, y from its lower left, 0..1), as anchors and pivots.
inline constexpr engine::Vec2 TOP_LEFT{0.0f, 1.0f};
inline constexpr engine::Vec2 TOP{0.5f, 1.0f};
inline constexpr engine::Vec2 TOP_RIGHT{1.0f, 1.0f};
inline constexpr engine::Vec2 LEFT{0.0f, 0.5f};
inline constexpr engine::Vec2 CENTRE{0.5f, 0.5f};
inline constexpr engine::Vec2 RIGHT{1.0f, 0.5f};
inline constexpr engine::Vec2 BOTTOM_LEFT{0.0f, 0.0f};
inline constexpr engine::Vec2 BOTTOM{0.5f, 0.0f};
inline constexpr engine::Vec2 BOTTOM_RIGHT{1.0f, 0.0f};

inline constexpr engine::Color ACCENT = engine::Color::Hex(0xF39A2E);
inline constexpr engine::Color TEXT = engine::Color::Hex(0xF2F4F8);
inline constexpr engine::Color TEXT_MUTED = engine::Color::Hex(0x9AA6B8);
inline constexpr engine::Color LINK = engine::Color::Hex(0x6FB6FF);
inline constexpr engine::Color GLYPH = engine::Color::Hex(0xC9D1DD);

// Three texts of one label: English, Russian, Ukrainian.
struct Words {
  std::string en;
  std::string ru;
  std::string uk;
};

// The text of `words` in `language`, or in the current language.
const std::string& InLanguage(const Words& words, SystemLanguage language);
const std::string& InLanguage(const Words& words);

// ---- Rects ------------------------------------------------------------------------------------
engine::Object* Node(std::string name, engine::Object* parent);
// Anchored at a point of the parent (0..1 on each axis), with the pivot there too, offset by
// `position`.
engine::Object* Place(std::string name, engine::Object* parent, engine::Vec2 anchor,
                      engine::Vec2 position, engine::Vec2 size);
void PlaceRect(engine::Object* o, engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size);
// Stretched over the parent, inset by the four margins.
engine::Object* Fill(std::string name, engine::Object* parent, float left = 0, float right = 0,
                     float top = 0, float bottom = 0);
void FillRect(engine::Object* o, float left = 0, float right = 0, float top = 0, float bottom = 0);

// A cursor that stacks rows down a parent from its top edge, the way an immediate-mode UI lays
// out a column: each row sits below the one before it, `gap` apart, anchored at the top and at
// `anchorX` across (0 left, 0.5 centre, 1 right). A layout then reads as the screen it builds,
// top to bottom, and no row has to know the offset of the one above it.
class Stack {
 public:
  explicit Stack(engine::Object* parent, float top = 0.0f, float gap = 0.0f, float anchorX = 0.5f);

  // A new row of `size` at the cursor, `x` from the anchor across; the cursor moves below it.
  engine::Object* Row(std::string name, engine::Vec2 size, float x = 0.0f);
  // A row of the content width.
  engine::Object* Row(std::string name, float height);
  // The top of a new row of `height` that the caller places itself (for example two buttons side
  // by side), as a distance below the parent's top edge; the cursor moves below it.
  float Take(float height);
  // The rest of the parent below the cursor, stretched, `bottom` clear of its lower edge.
  engine::Object* Rest(std::string name, float bottom = 0.0f);
  // Extra room before the next row (on top of the gap).
  Stack& Space(float amount);
  // How far below the parent's top edge the next row starts.
  float Cursor() const { return _cursor; }

 private:
  engine::Object* _parent = nullptr;
  float _cursor = 0.0f;
  float _gap = 0.0f;
  float _anchorX = 0.5f;
};

// ---- Pictures ---------------------------------------------------------------------------------
engine::Image* AddImage(engine::Object* o, std::string_view picture,
                        engine::Color color = engine::Color::White());
// A rounded picture (card, tile, dialog, button pill) whose corners keep their size.
engine::Image* AddSliced(engine::Object* o, std::string_view picture, float border,
                         engine::Color color = engine::Color::White(), float scale = 1.0f);
engine::Image* AddCard(engine::Object* o, bool dark = false);
// An image that takes no taps (decoration over or behind something that does).
engine::Image* AddDecoration(engine::Object* o, std::string_view picture,
                             engine::Color color = engine::Color::White());

// ---- Text -------------------------------------------------------------------------------------
engine::Text* AddText(engine::Object* o, std::string_view text, float size,
                      engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter,
                      engine::Color color = TEXT, bool bold = false);
// A label stretched over a new child of `parent`.
engine::Text* Label(std::string name, engine::Object* parent, std::string_view text, float size,
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter,
                    engine::Color color = TEXT, bool bold = false);
// Gives a label its three texts; it shows the English one until the language is applied.
LocalizationText* Localize(engine::Text* text, const Words& words);
// A stretched, localised label on a new child.
engine::Text* LocalLabel(std::string name, engine::Object* parent, const Words& words, float size,
                         engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter,
                         engine::Color color = TEXT, bool bold = false);

// ---- Buttons ----------------------------------------------------------------------------------
enum class ButtonStyle { Primary, Secondary, Danger, Success, Gold, Round, Plain };
std::string_view ButtonPicture(ButtonStyle style);
// A button on `o` with the style's picture; `onClick` is added as its listener when given.
engine::Button* MakeButton(engine::Object* o, ButtonStyle style,
                           std::function<void()> onClick = {});
// A pill button with a localised caption.
engine::Button* TextButton(std::string name, engine::Object* parent, engine::Vec2 anchor,
                           engine::Vec2 position, engine::Vec2 size, ButtonStyle style,
                           const Words& caption, std::function<void()> onClick = {});
// A round button with a white glyph tinted `glyphColor`.
engine::Button* IconButton(std::string name, engine::Object* parent, engine::Vec2 anchor,
                           engine::Vec2 position, float diameter, std::string_view glyph,
                           std::function<void()> onClick = {}, engine::Color glyphColor = TEXT);
// Plays the click effect, when there is a sound controller.
void ClickSound();
// Listeners: the click effect, then `action`; then showing or hiding `target` (which may be gone
// by the time of the tap).
std::function<void()> WithClick(std::function<void()> action);
std::function<void()> ShowWithClick(engine::Object* target);
std::function<void()> HideWithClick(engine::Object* target);

// Keeps a caption on one line, shrinking it down to `minSize` when it is too long for its rect.
engine::Text* OneLine(engine::Text* text, float minSize);
// A button whose caption stays on one line.
engine::Button* OneLineCaption(engine::Button* button, float minSize = 24.0f);

// ---- Panels -----------------------------------------------------------------------------------
// A full-screen panel between the top bar and the bottom of the screen (above the tab bar when
// it carries one), with its title at the top. Returns the panel; its "Content" child is the free
// area below the title.
engine::Object* ScreenPanel(std::string name, engine::Object* parent, const Words& title,
                            bool withTabBar);
// The area of a panel below its title.
engine::Object* PanelContent(engine::Object* panel);
// An overlay over the whole screen: a shade that swallows taps, and a dialog card of `size` in
// the middle, titled. Returns the overlay; its "Dialog" child is the card.
engine::Object* Overlay(std::string name, engine::Object* parent, const Words& title,
                        engine::Vec2 size);
engine::Object* OverlayDialog(engine::Object* overlay);
// A close control in the top right corner of a dialog card.
engine::Button* CloseButton(engine::Object* dialog, std::function<void()> onClick);
// A back arrow in the top left corner of a full-screen panel.
engine::Button* BackButton(engine::Object* panel, std::function<void()> onClick);

// ---- 3D views ---------------------------------------------------------------------------------
// A widget on `o` through which `camera` draws the sub-scene below `scene`; it takes no taps.
engine::ModelViewport* ModelView(engine::Object* o, engine::Object* scene, engine::Camera* camera);

// ---- Lists ------------------------------------------------------------------------------------
// A scrolling list named `name` stretched over `parent` inside the margins: a clear hit area that
// catches drags between its items, a mask, and the content object "Items" it returns, anchored at
// the start of the scrolling axis and growing with its children along it. Give the content its
// layout group.
engine::Object* ScrollList(const char* name, engine::Object* parent, bool vertical, float left = 0,
                           float right = 0, float top = 0, float bottom = 0);
// A vertical scrolling list of equal cells, `columns` to a row, for lists that grow with the
// player's collection: the same hit area and mask as ScrollList, and the content "Items" carries
// a PooledList (returned) that shows only the rows in view with a pool of tiles. Give it makeTile
// and bindTile, then SetCount.
engine::PooledList* PooledGrid(const char* name, engine::Object* parent, int columns,
                               engine::Vec2 cellSize, engine::Vec2 spacing, float left = 0,
                               float right = 0, float top = 0, float bottom = 0);

}  // namespace LayoutKit
