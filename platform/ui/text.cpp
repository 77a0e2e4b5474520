// Rich-text parsing and the layout of a label: runs, word wrap, alignment, truncation, best fit.
//
// [SECTION] Rich-text tags   [SECTION] Layout   [SECTION] Text
#include "platform/ui/text.h"

#include <algorithm>
#include <cmath>

#include "platform/core/number_text.h"
#include "platform/ui/utf8.h"

namespace engine {

// [SECTION] Rich-text tags ------------------------------------------------------------------------

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA".
bool ParseHexColor(std::string_view hex, Color* out) {
  // `out` is written only after all the digits have parsed, so a failed call leaves the caller's
  // colour as it was.
  if (hex.empty() || hex.front() != '#') return false;
  hex.remove_prefix(1);
  const std::size_t n = hex.size();
  if (n != 3 && n != 4 && n != 6 && n != 8) return false;
  // Channels start at 1, so the forms without alpha digits give an opaque colour.
  float ch[4] = {1, 1, 1, 1};
  const bool shortForm = n <= 4;
  const std::size_t channels = shortForm ? n : n / 2;
  for (std::size_t c = 0; c < channels; ++c) {
    int v = 0;
    if (shortForm) {
      const int d = HexDigit(hex[c]);
      if (d < 0) return false;
      // Multiplying by 17 repeats the digit: 8 becomes 136, the same as 88 in the long form.
      v = d * 17;
    } else {
      const int hi = HexDigit(hex[2 * c]);
      const int lo = HexDigit(hex[2 * c + 1]);
      if (hi < 0 || lo < 0) return false;
      v = hi * 16 + lo;
    }
    ch[c] = static_cast<float>(v) / 255.0f;
  }
  *out = {ch[0], ch[1], ch[2], ch[3]};
  return true;
}

std::string_view Unquote(std::string_view v) {
  // The size test keeps a lone quote from serving as both ends of a pair. Only one pair is
  // removed.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
    return v.substr(1, v.size() - 2);
  }
  return v;
}

// Only `a` is folded to lower case, and only its ASCII letters, so `b` must be given in lower
// case.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (x != b[i]) return false;
  }
  return true;
}

// "N", "N%" (of the label's size) or "Npx"; positive and finite.
bool ParseSize(std::string_view v, float baseSize, float* out) {
  v = Unquote(v);
  bool percent = false;
  if (!v.empty() && v.back() == '%') {
    percent = true;
    v.remove_suffix(1);
  } else if (v.size() > 2 && v.substr(v.size() - 2) == "px") {
    v.remove_suffix(2);
  }
  if (v.empty()) return false;
  float f = 0;
  // The number is checked before the percentage is applied, so acceptance does not depend on
  // baseSize. With a baseSize of 30, "50%" gives 15.
  if (!engine::ParseDecimal(v, &f) || !std::isfinite(f) || f <= 0) return false;
  *out = percent ? baseSize * f / 100.0f : f;
  return true;
}

// Characters gather in `pending` until the style changes. The caller must flush them with the
// style they were read under before changing it.
struct RunBuilder {
  std::vector<TextRun> runs;
  std::string pending;

  void Flush(const TextRun& style) {
    if (pending.empty()) return;
    // Neighbouring stretches of equal style join into one run, so an empty pair of bold tags
    // inside a word does not split it.
    if (!runs.empty() && runs.back().color == style.color && runs.back().size == style.size &&
        runs.back().bold == style.bold && runs.back().italic == style.italic) {
      runs.back().text += pending;
    } else {
      TextRun r = style;
      r.text = std::move(pending);
      runs.push_back(std::move(r));
    }
    // This also covers the branch that moved from `pending`, since a moved-from string has no
    // specified content.
    pending.clear();
  }
};

}  // namespace

bool NamedColor(std::string_view name, Color* out) {
  struct Named {
    const char* name;
    std::uint32_t rgb;
  };
  // Entries must be in lower case, because EqualsNoCase folds only its first argument.
  static constexpr Named kNames[] = {
      {"white", 0xFFFFFF},   {"black", 0x000000},     {"red", 0xFF0000},      {"green", 0x008000},
      {"blue", 0x0000FF},    {"yellow", 0xFFFF00},    {"orange", 0xFFA500},   {"purple", 0xA020F0},
      {"grey", 0x808080},    {"gray", 0x808080},      {"cyan", 0x00FFFF},     {"aqua", 0x00FFFF},
      {"magenta", 0xFF00FF}, {"fuchsia", 0xFF00FF},   {"lime", 0x00FF00},     {"brown", 0xA52A2A},
      {"silver", 0xC0C0C0},  {"lightblue", 0xADD8E6}, {"darkblue", 0x0000A0}, {"maroon", 0x800000},
      {"navy", 0x000080},    {"olive", 0x808000},     {"teal", 0x008080},
  };
  for (const Named& n : kNames) {
    if (EqualsNoCase(name, n.name)) {
      *out = Color::Hex(n.rgb);
      return true;
    }
  }
  return false;
}

// Open colours and sizes are kept on stacks and bold and italic as depths, so a closing tag
// returns to the enclosing style. Alpha is a single value that holds until the next alpha tag.
// Each kind is tracked by itself, so tags of different kinds may overlap without nesting.
std::vector<TextRun> ParseRichText(std::string_view raw, Color base, float baseSize, bool baseBold,
                                   bool baseItalic) {
  std::vector<Color> colors;
  std::vector<float> sizes;
  float alpha = 1.0f;
  int boldDepth = 0;
  int italicDepth = 0;
  RunBuilder out;

  auto style = [&] {
    TextRun s;
    s.color = colors.empty() ? base : colors.back();
    // Alpha multiplies the colour's own: 0.5 under an alpha of 0.5 gives 0.25.
    s.color.a *= alpha;
    s.size = sizes.empty() ? baseSize : sizes.back();
    s.bold = baseBold || boldDepth > 0;
    s.italic = baseItalic || italicDepth > 0;
    return s;
  };
  // Applies one tag's content (between '<' and '>'); false when it is not a tag we know.
  auto apply = [&](std::string_view tag) -> bool {
    // Pending text was read under the old style, so `change` flushes it with this copy before `fn`
    // alters the state.
    const TextRun before = style();
    auto change = [&](auto&& fn) {
      out.Flush(before);
      fn();
      return true;
    };
    const std::size_t eq = tag.find('=');
    const std::string_view name = tag.substr(0, eq);
    const std::string_view value = eq == std::string_view::npos ? "" : tag.substr(eq + 1);
    if (eq != std::string_view::npos) {
      if (EqualsNoCase(name, "color")) {
        Color c;
        const std::string_view v = Unquote(value);
        // When neither parser accepts the value, nothing is flushed or changed and the tag stays
        // in the text as typed.
        if (!ParseHexColor(v, &c) && !NamedColor(v, &c)) return false;
        return change([&] { colors.push_back(c); });
      }
      if (EqualsNoCase(name, "alpha")) {
        const std::string_view v = Unquote(value);
        if (v.size() != 3 || v.front() != '#') return false;
        const int hi = HexDigit(v[1]);
        const int lo = HexDigit(v[2]);
        if (hi < 0 || lo < 0) return false;
        return change([&] { alpha = static_cast<float>(hi * 16 + lo) / 255.0f; });
      }
      if (EqualsNoCase(name, "size")) {
        float s = 0;
        // Percentages refer to the label's size, not to an enclosing size tag: 50% inside a size
        // of 40 on a label of 20 gives 10.
        if (!ParseSize(value, baseSize, &s)) return false;
        return change([&] { sizes.push_back(s); });
      }
      return false;
    }
    if (EqualsNoCase(tag, "/color"))
      return change([&] {
        // A closing tag with nothing open is still removed from the text; it just changes nothing.
        if (!colors.empty()) colors.pop_back();
      });
    if (EqualsNoCase(tag, "/size"))
      return change([&] {
        if (!sizes.empty()) sizes.pop_back();
      });
    if (EqualsNoCase(tag, "b")) return change([&] { ++boldDepth; });
    // Stopping at 0 keeps a stray closing tag from cancelling the next opening one.
    if (EqualsNoCase(tag, "/b")) return change([&] { boldDepth = std::max(0, boldDepth - 1); });
    if (EqualsNoCase(tag, "i")) return change([&] { ++italicDepth; });
    if (EqualsNoCase(tag, "/i")) return change([&] { italicDepth = std::max(0, italicDepth - 1); });
    return false;
  };

  std::size_t i = 0;
  while (i < raw.size()) {
    const char c = raw[i];
    if (c == '<') {
      // A tag ends at the next '>' unless another '<' comes first.
      const std::size_t close = raw.find_first_of("<>", i + 1);
      if (close != std::string_view::npos && raw[close] == '>' &&
          apply(raw.substr(i + 1, close - i - 1))) {
        i = close + 1;
        continue;
      }
    }
    // For a rejected tag only the '<' is added here. The scan goes on with the next character, so
    // the rest follows as plain text and a later '<' gets its own chance.
    out.pending.push_back(c);
    ++i;
  }
  // Text after the last tag is still pending at this point.
  out.Flush(style());
  return std::move(out.runs);
}

// This goes through the same parser as the layout, so the same tags disappear. The colour and size
// passed in do not matter, as only the text of the runs is used.
std::string StripRichText(std::string_view raw) {
  std::string s;
  for (TextRun& r : ParseRichText(raw, Color::White(), 1.0f)) s += r.text;
  return s;
}

// [SECTION] Layout --------------------------------------------------------------------------------

float FontMetrics::Width(std::string_view s, float size, bool bold) const {
  float w = 0;
  // utf8::Next moves `i` past the character it reads, hence no step in the loop header.
  for (std::size_t i = 0; i < s.size();) w += Advance(utf8::Next(s, i), size, bold);
  return w;
}

namespace {

// A stretch of one run's text with its width.
struct Segment {
  std::size_t run = 0;  // index into the runs
  std::string text;
  float width = 0;
};

// maxSize sets the line's height and baseline. It is 0 until text arrives, and BreakLines fills in
// the base size for a line left empty.
struct Line {
  std::vector<Segment> segments;
  float width = 0;  // without trailing blanks
  float maxSize = 0;
};

// Updates the segments and maxSize but not line.width, which callers add to themselves. That lets
// the blanks at the end of the text join a line without counting in its width.
void AddToLine(Line& line, std::size_t run, std::string_view text, float width, float size) {
  if (text.empty()) return;
  if (!line.segments.empty() && line.segments.back().run == run) {
    line.segments.back().text += text;
    line.segments.back().width += width;
  } else {
    line.segments.push_back(Segment{run, std::string(text), width});
  }
  line.maxSize = std::max(line.maxSize, size);
}

// Other space characters, such as a no-break space, count as part of a word and offer no place to
// wrap.
bool IsBlank(char32_t c) {
  return c == U' ' || c == U'\t';
}

// Greedy word wrap of the runs at `maxWidth` (no wrapping when maxWidth <= 0).
std::vector<Line> BreakLines(const std::vector<TextRun>& runs, float scale, float maxWidth,
                             float baseSize, bool* brokeWord) {
  // A word is held back until a blank, a line break or the end of the text closes it, since only
  // then is its width known. Blanks wait in turn for the next word, which decides whether they are
  // placed or dropped.
  const FontMetrics& font = UIFont();
  std::vector<Line> lines(1);
  // The word being collected and the blanks before it, each possibly spanning runs.
  std::vector<Segment> word;
  std::vector<Segment> blanks;
  float wordWidth = 0;
  float blankWidth = 0;
  const bool wrap = maxWidth > 0;

  auto lineSize = [&](Line& l) {
    if (l.maxSize <= 0) l.maxSize = baseSize * scale;
  };
  auto newLine = [&] {
    lineSize(lines.back());
    lines.emplace_back();
  };
  auto placeWord = [&] {
    if (word.empty()) return;
    Line* line = &lines.back();
    // With maxWidth 100, a line at 60, a blank of 5 and a word of 40 come to 105, so the word
    // starts a new line and the blank is dropped. An empty line accepts whatever comes, and the
    // 0.01 absorbs rounding in the summed widths.
    const bool fits =
        line->segments.empty() || line->width + blankWidth + wordWidth <= maxWidth + 0.01f;
    if (wrap && !fits) {
      newLine();
      // Adding a line can reallocate `lines`, so the pointer has to be fetched again after each
      // newLine.
      line = &lines.back();
      blanks.clear();
      blankWidth = 0;
    }
    for (const Segment& b : blanks)
      AddToLine(*line, b.run, b.text, b.width, runs[b.run].size * scale);
    line->width += blankWidth;
    blanks.clear();
    blankWidth = 0;
    if (wrap && wordWidth > maxWidth + 0.01f) {
      // A word longer than a line is broken between characters.
      *brokeWord = true;
      for (const Segment& p : word) {
        const float size = runs[p.run].size * scale;
        const bool bold = runs[p.run].bold;
        for (std::size_t i = 0; i < p.text.size();) {
          const std::size_t start = i;
          const float w = font.Advance(utf8::Next(p.text, i), size, bold);
          line = &lines.back();
          // Testing for an empty line puts at least one character on each line, even when that
          // character alone is wider than maxWidth.
          if (!line->segments.empty() && line->width + w > maxWidth + 0.01f) {
            newLine();
            line = &lines.back();
          }
          AddToLine(*line, p.run, std::string_view(p.text).substr(start, i - start), w, size);
          line->width += w;
        }
      }
    } else {
      for (const Segment& p : word)
        AddToLine(*line, p.run, p.text, p.width, runs[p.run].size * scale);
      line->width += wordWidth;
    }
    word.clear();
    wordWidth = 0;
  };

  for (std::size_t r = 0; r < runs.size(); ++r) {
    const TextRun& run = runs[r];
    const float size = run.size * scale;
    for (std::size_t i = 0; i < run.text.size();) {
      const std::size_t start = i;
      const char32_t cp = utf8::Next(run.text, i);
      const std::string_view bytes = std::string_view(run.text).substr(start, i - start);
      if (cp == U'\n') {
        placeWord();
        blanks.clear();
        blankWidth = 0;
        // An empty line takes its height from the run that holds its line break.
        lines.back().maxSize = std::max(lines.back().maxSize, size);
        newLine();
        continue;
      }
      // Carriage returns are dropped, so a CR LF pair counts as one break.
      if (cp == U'\r') continue;
      const float w = font.Advance(cp, size, run.bold);
      std::vector<Segment>& target = IsBlank(cp) ? blanks : word;
      if (IsBlank(cp)) {
        // A blank closes the current word. For further blanks in a row `word` is empty and the
        // call returns at once, so they add up.
        placeWord();
        blankWidth += w;
      } else {
        wordWidth += w;
      }
      // A word can span runs, as when only its first letter is bold. One segment per run keeps the
      // styles apart while the word still wraps as a whole.
      if (!target.empty() && target.back().run == r) {
        target.back().text += bytes;
        target.back().width += w;
      } else {
        target.push_back(Segment{r, std::string(bytes), w});
      }
    }
  }
  placeWord();
  // Blanks at the very end still take room on an unwrapped line (an input caret sits after them).
  if (!blanks.empty()) {
    for (const Segment& b : blanks) {
      AddToLine(lines.back(), b.run, b.text, b.width, runs[b.run].size * scale);
    }
  }
  // The last line never passes through newLine, so its size is settled here. Empty text thus still
  // gives one line, at the base size.
  lineSize(lines.back());
  return lines;
}

// Text::Layout and Text::PreferredSize fill this by position, so a change in field order must be
// carried over to both.
struct LayoutOptions {
  float fontSize = 0;  // the label's authored size; runs are scaled by size / fontSize
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;
  bool truncate = true;
  float lineSpacing = 1.0f;
};

TextLayout LayoutAt(const LayoutOptions& t, const std::vector<TextRun>& runs, float size,
                    Vec2 rect) {
  const FontMetrics& font = UIFont();
  // Best fit tries other sizes through this factor: a label of 30 laid out at 15 has a scale of
  // 0.5, and a run tagged with size 60 is drawn at 30.
  const float scale = t.fontSize > 0 ? size / t.fontSize : 1.0f;
  const bool wrap = t.wrap && rect.x > 0;
  TextLayout out;
  std::vector<Line> lines =
      BreakLines(runs, scale, wrap ? rect.x : 0.0f, t.fontSize, &out.brokeWord);

  out.fontSize = size;
  const bool truncate = t.truncate && rect.y > 0;
  float height = 0;
  std::vector<float> heights;
  std::size_t kept = 0;
  for (const Line& l : lines) {
    const float h = font.LineHeight(l.maxSize) * t.lineSpacing;
    // In a rect 50 high with lines of 20, two lines are kept, as a third would reach 60. The first
    // line is kept even when it alone is too tall.
    if (truncate && kept > 0 && height + h > rect.y + 0.01f) {
      out.truncated = true;
      break;
    }
    heights.push_back(h);
    height += h;
    ++kept;
  }
  lines.resize(kept);
  out.lineCount = static_cast<int>(kept);

  // The alignments run row by row through a 3 x 3 grid: column and row, each 0, 1 or 2.
  const int a = static_cast<int>(t.alignment);
  // An alignment of 5 gives column 2 and row 1: against the right edge and centred vertically.
  const int column = a % 3;
  const int row = a / 3;
  const float hAlign = static_cast<float>(column) * 0.5f;
  const float vAlign = static_cast<float>(row) * 0.5f;
  // y grows upwards from the bottom of the rect. With a rect 100 high, 40 of text and row 1, the
  // top is 100 - 60 * 0.5 = 70. Text taller than the rect makes the difference negative, so
  // centred text sticks out equally at both ends.
  const float top = rect.y - (rect.y - height) * vAlign;
  float cursorTop = top;
  float maxWidth = 0;
  for (std::size_t li = 0; li < lines.size(); ++li) {
    const Line& l = lines[li];
    // Trailing blanks do not count when aligning.
    float visible = 0;
    {
      float acc = 0;
      for (const Segment& s : l.segments) {
        acc += s.width;
        bool allBlank = true;
        for (char ch : s.text) allBlank = allBlank && (ch == ' ' || ch == '\t');
        if (!allBlank) visible = acc;
      }
    }
    maxWidth = std::max(maxWidth, visible);
    // The whole line shares this baseline, taken from its largest size, so runs of mixed sizes
    // stand level.
    const float baseline = cursorTop - font.Ascent(l.maxSize);
    float x = (rect.x - visible) * hAlign;
    for (const Segment& s : l.segments) {
      const TextRun& run = runs[s.run];
      TextPiece p;
      p.text = s.text;
      p.color = run.color;
      p.size = run.size * scale;
      p.bold = run.bold;
      p.italic = run.italic;
      p.origin = {x, baseline};
      p.width = s.width;
      out.pieces.push_back(std::move(p));
      x += s.width;
    }
    cursorTop -= heights[li];
  }
  out.size = {maxWidth, height};
  return out;
}

}  // namespace

// [SECTION] Text ----------------------------------------------------------------------------------

std::vector<TextRun> Text::Runs() const {
  const bool bold = fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic;
  const bool italic = fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldAndItalic;
  if (richText) return ParseRichText(text, color, fontSize, bold, italic);
  // Without rich text the label is a single run and tags show as typed. No runs at all still lay
  // out as one empty line.
  if (text.empty()) return {};
  return {TextRun{text, color, fontSize, bold, italic}};
}

std::string Text::PlainText() const {
  return richText ? StripRichText(text) : text;
}

TextLayout Text::Layout(Vec2 rectSize) const {
  const std::vector<TextRun> runs = Runs();
  const LayoutOptions opt{fontSize, alignment, horizontalOverflow == HorizontalWrapMode::Wrap,
                          verticalOverflow == VerticalWrapMode::Truncate, lineSpacing};
  TextLayout best = LayoutAt(opt, runs, fontSize, rectSize);
  if (!bestFit || fontSize <= minFontSize) return best;
  // Both vertical tests are needed: truncation keeps the height small by dropping lines, and a
  // single line that is too tall is kept without being marked truncated. Width counts only when
  // wrapping is off.
  auto fits = [&](const TextLayout& l) {
    return !l.truncated && l.size.y <= rectSize.y + 0.01f &&
           (horizontalOverflow == HorizontalWrapMode::Wrap || l.size.x <= rectSize.x + 0.01f);
  };
  if (fits(best)) return best;
  // Whole sizes between the minimum and the authored size; the largest that fits.
  int lo = static_cast<int>(std::ceil(minFontSize));
  int hi = static_cast<int>(std::floor(fontSize)) - 1;
  TextLayout found = LayoutAt(opt, runs, static_cast<float>(lo), rectSize);
  // When even the minimum does not fit, its layout is returned anyway.
  if (!fits(found)) return found;
  while (lo < hi) {
    // Rounding up is what ends the search: with lo 15 and hi 16, rounding down would try 15 for
    // ever. The search assumes that sizes below a fitting one fit too.
    const int mid = (lo + hi + 1) / 2;
    TextLayout l = LayoutAt(opt, runs, static_cast<float>(mid), rectSize);
    if (fits(l)) {
      lo = mid;
      found = std::move(l);
    } else {
      hi = mid - 1;
    }
  }
  return found;
}

// Measures at the authored size and ignores bestFit. The last result is kept in cache_, and a new
// field that affects the measured size must be added both to this comparison and to the assignment
// below.
Vec2 Text::PreferredSize(float wrapWidth) const {
  if (cache_.valid && cache_.text == text && cache_.fontSize == fontSize &&
      cache_.wrapWidth == wrapWidth && cache_.style == fontStyle && cache_.richText == richText &&
      cache_.lineSpacing == lineSpacing) {
    return cache_.size;
  }
  const std::vector<TextRun> runs = Runs();
  // Truncation is off and the rect height is 0, so all lines count towards the size. Alignment
  // does not affect it, so a fixed one will do.
  const LayoutOptions opt{fontSize, TextAnchor::UpperLeft, wrapWidth > 0, false, lineSpacing};
  const Vec2 size = LayoutAt(opt, runs, fontSize, {wrapWidth, 0}).size;
  cache_ = {true, text, fontSize, wrapWidth, fontStyle, richText, lineSpacing, size};
  return size;
}

}  // namespace engine
