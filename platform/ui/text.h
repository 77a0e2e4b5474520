// Text: a rich-text label. Its raw text may carry the tags <color=#RRGGBB>, <color=#RRGGBBAA>,
// <color=NAME>, <alpha=#AA>, <size=N> (also N%), <b>, <i> and the closers </color>, </size>, </b>,
// </i>; anything else that looks like a tag, and any malformed tag, stays as literal text. The
// label is laid out (wrapped, aligned, truncated) by LayoutText with the UI font's metrics, which
// the renderer shares, so a headless run lays text out exactly as a window draws it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/graphic.h"

namespace engine {

enum class TextAnchor {
  UpperLeft = 0,
  UpperCenter = 1,
  UpperRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  LowerLeft = 6,
  LowerCenter = 7,
  LowerRight = 8
};
enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };
enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

// One stretch of text with one style, as the rich-text parser produces it.
struct TextRun {
  std::string text;  // UTF-8
  Color color;       // the tag's colour (the label's colour outside tags), alpha tag applied
  float size = 0;    // canvas units
  bool bold = false;
  bool italic = false;
  bool operator==(const TextRun&) const = default;
};

// Splits rich text into styled runs; `base` and `baseSize` apply outside any tag. Never fails:
// malformed or unknown tags are kept as text.
std::vector<TextRun> ParseRichText(std::string_view raw, Color base, float baseSize,
                                   bool baseBold = false, bool baseItalic = false);
// The text without its rich-text tags (what the player reads).
std::string StripRichText(std::string_view raw);
// A colour by name as the colour tag accepts it ("white", "red", ...); false when unknown.
bool NamedColor(std::string_view name, Color* out);

// A positioned piece of laid-out text: one run's part on one line.
struct TextPiece {
  std::string text;
  Color color;
  float size = 0;
  bool bold = false;
  bool italic = false;
  Vec2 origin{0, 0};  // left end of the baseline, relative to the rect's bottom-left corner
  float width = 0;
};

struct TextLayout {
  std::vector<TextPiece> pieces;
  Vec2 size{0, 0};  // extent of the laid-out lines
  int lineCount = 0;
  float fontSize = 0;      // the size used (after best fit)
  bool truncated = false;  // lines were dropped because they did not fit the height
  bool brokeWord = false;  // a word wider than the rect was broken between its characters
};

class Text : public Graphic {
 public:
  std::string text;        // raw text, with tags when richText
  float fontSize = 44.0f;  // canvas units
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool richText = true;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  float lineSpacing = 1.0f;  // multiple of the font's line height
  // Best fit shrinks the size (down to minFontSize) until the text fits the rect.
  bool bestFit = false;
  float minFontSize = 10.0f;

  // The styled runs (one run of the raw text when richText is off).
  std::vector<TextRun> Runs() const;
  // The text without tags.
  std::string PlainText() const;
  // The text laid out in a rect of `rectSize`.
  TextLayout Layout(Vec2 rectSize) const;
  // The size the text wants: its unwrapped width, and its height when wrapped at `wrapWidth`
  // (unwrapped when wrapWidth <= 0).
  Vec2 PreferredSize(float wrapWidth = 0) const;

  TC_COMPONENT(Text)

 private:
  // Layout asks for the preferred size every frame; it only changes with these inputs.
  struct SizeCache {
    bool valid = false;
    std::string text;
    float fontSize = 0;
    float wrapWidth = 0;
    FontStyle style = FontStyle::Normal;
    bool richText = true;
    float lineSpacing = 1;
    Vec2 size{0, 0};
  };
  mutable SizeCache cache_;
};

// Metrics of the UI font, shared by layout and the renderer. Sizes are canvas units (the font's
// em height), widths come from the font file when it can be read, else from a fixed estimate.
class FontMetrics {
 public:
  virtual ~FontMetrics() = default;
  virtual float Advance(char32_t codepoint, float size, bool bold) const = 0;
  virtual float Ascent(float size) const = 0;   // above the baseline
  virtual float Descent(float size) const = 0;  // below the baseline, positive
  float LineHeight(float size) const { return Ascent(size) + Descent(size); }
  float Width(std::string_view utf8, float size, bool bold) const;
};

// The UI font (DejaVu Sans, regular and bold) and the files the renderer draws it from.
const FontMetrics& UIFont();
const char* UIFontPath(bool bold);

}  // namespace engine
