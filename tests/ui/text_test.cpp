// Rich text: the tag table (including malformed and unknown tags, which stay as text), plain text
// for lookups, and the layout of a label (wrapping, alignment, truncation, best fit).
#include "platform/ui/text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui_fixture.h"

namespace {

using namespace engine;

// Grey, so that it differs from each colour the tags below set.
constexpr Color kBase{0.5f, 0.5f, 0.5f, 1.0f};

// The defaults are the colour and size the test passes to ParseRichText, so a run given by its
// text alone expects an unchanged style. They have to change together with that call.
struct Expected {
  std::string text;
  Color color = kBase;
  float size = 44;
  bool bold = false;
};

struct ParseCase {
  const char* raw;
  std::vector<Expected> runs;
};

Color WithAlpha(Color c, float a) {
  c.a = a;
  return c;
}

TEST(RichText, TagTable) {
  const Color orange = Color::Hex(0xFFAD41);
  // An eight-digit colour carries its alpha last (0x80 is 128 of 255), and a three-digit one
  // doubles each digit. An alpha tag replaces the alpha and keeps the colour, a percentage is
  // taken of the base size (50% of 44 is 22), and a closer goes back to the enclosing colour, so
  // "c" is red again. A tag left open holds to the end of the text.
  const ParseCase cases[] = {
      {"plain", {{"plain"}}},
      {"<color=#FFAD41>STATTRACK* </color>Blade", {{"STATTRACK* ", orange}, {"Blade"}}},
      {"<color=white>7</color>/10", {{"7", Color::White()}, {"/10"}}},
      {"<color=\"red\">r</color>", {{"r", Color::Hex(0xFF0000)}}},
      {"<color=#FF000080>half", {{"half", Color{1, 0, 0, 128 / 255.0f}}}},
      {"<color=#0F0>g", {{"g", Color::Hex(0x00FF00)}}},
      {"<alpha=#60>Total   <alpha=#FF>7", {{"Total   ", WithAlpha(kBase, 0x60 / 255.0f)}, {"7"}}},
      {"<size=28>x</size>3", {{"x", kBase, 28}, {"3"}}},
      {"<size=50%>s", {{"s", kBase, 22}}},
      {"<b>bold</b> no", {{"bold", kBase, 44, true}, {" no"}}},
      {"<color=red>a<color=#00FF00>b</color>c</color>d",
       {{"a", Color::Hex(0xFF0000)},
        {"b", Color::Hex(0x00FF00)},
        {"c", Color::Hex(0xFF0000)},
        {"d"}}},
      // Closers without an opener are dropped; everything malformed stays as written.
      {"</color></size>x", {{"x"}}},
      {"<color=#GG0000>x", {{"<color=#GG0000>x"}}},
      {"<color=#FF000>x", {{"<color=#FF000>x"}}},
      {"a <color=#FF0000", {{"a <color=#FF0000"}}},
      {"<blink>x</blink>", {{"<blink>x</blink>"}}},
      {"1 < 2 > 0", {{"1 < 2 > 0"}}},
      {"<<color=red>x", {{"<"}, {"x", Color::Hex(0xFF0000)}}},
      {"<size=-5>x<size=abc>", {{"<size=-5>x<size=abc>"}}},
      {"<alpha=#6>x<alpha=60>", {{"<alpha=#6>x<alpha=60>"}}},
      {"<color=>x<>", {{"<color=>x<>"}}},
      {"", {}},
  };
  for (const ParseCase& c : cases) {
    const std::vector<TextRun> runs = ParseRichText(c.raw, kBase, 44);
    // This has to stop the test, because the loop below indexes both lists by the number of parsed
    // runs.
    ASSERT_EQ(runs.size(), c.runs.size()) << c.raw;
    for (std::size_t i = 0; i < runs.size(); ++i) {
      EXPECT_EQ(runs[i].text, c.runs[i].text) << c.raw;
      // Channels come from divisions by 255, so they get a small tolerance; size and weight have
      // to match exactly.
      EXPECT_NEAR(runs[i].color.r, c.runs[i].color.r, 1e-5f) << c.raw;
      EXPECT_NEAR(runs[i].color.g, c.runs[i].color.g, 1e-5f) << c.raw;
      EXPECT_NEAR(runs[i].color.b, c.runs[i].color.b, 1e-5f) << c.raw;
      EXPECT_NEAR(runs[i].color.a, c.runs[i].color.a, 1e-5f) << c.raw;
      EXPECT_EQ(runs[i].size, c.runs[i].size) << c.raw;
      EXPECT_EQ(runs[i].bold, c.runs[i].bold) << c.raw;
    }
  }
}

TEST(RichText, PlainTextRemovesOnlyTags) {
  // The Cyrillic letters take several bytes each in UTF-8 and have to come through whole.
  EXPECT_EQ(StripRichText("<color=#808080>Предметов: </color>12"), "Предметов: 12");
  EXPECT_EQ(StripRichText("SELL FOR <color=#FFE5BD>150 G</color>"), "SELL FOR 150 G");
  EXPECT_EQ(StripRichText("<size=28>x</size>3"), "x3");
  EXPECT_EQ(StripRichText("a<b"), "a<b");
  // Invalid UTF-8 and stray bytes pass through without harm.
  EXPECT_EQ(StripRichText(std::string("\xff<color=red>\xc3")), std::string("\xff\xc3"));
}

class TextLayoutTest : public testing_support::UIFixture {};

TEST_F(TextLayoutTest, WrapsAlignsAndTruncates) {
  auto* t = Box("Label", nullptr, 0, 0, 10, 10)->AddComponent<Text>();
  t->text = "aaa bbb ccc";
  t->fontSize = 40;
  const FontMetrics& f = UIFont();
  // Widths and heights are measured from the font in use, so the test does not depend on
  // particular glyph sizes. One unit more than this width holds two words but not the third.
  const float two = f.Width("aaa bbb", 40, false);
  const float lineHeight = f.LineHeight(40);

  TextLayout l = t->Layout({two + 1, 1000});
  ASSERT_EQ(l.lineCount, 2);
  EXPECT_FALSE(l.brokeWord);  // wrapped between words only
  // The line is as wide as its two words; the space where it wrapped is not counted.
  EXPECT_NEAR(l.size.x, two, 0.01f);
  EXPECT_NEAR(l.size.y, 2 * lineHeight, 0.01f);
  ASSERT_EQ(l.pieces.size(), 2u);
  EXPECT_EQ(l.pieces[1].text, "ccc");
  // A piece's origin is on its baseline and y grows upwards, so the first line sits one ascent
  // below the top.
  EXPECT_NEAR(l.pieces[0].origin.y, 1000 - f.Ascent(40), 0.01f);  // upper left: from the top

  t->alignment = TextAnchor::LowerRight;
  l = t->Layout({two + 1, 1000});
  // Right alignment makes the last word end at the box's right edge, and lower alignment puts its
  // baseline the font's descent above the bottom.
  EXPECT_NEAR(l.pieces[1].origin.x, two + 1 - f.Width("ccc", 40, false), 0.01f);
  EXPECT_NEAR(l.pieces[1].origin.y, f.Descent(40), 0.01f);

  // Too low for two lines: the second is dropped; the first always stays.
  l = t->Layout({two + 1, lineHeight * 1.5f});
  EXPECT_EQ(l.lineCount, 1);
  EXPECT_TRUE(l.truncated);
  l = t->Layout({two + 1, 1});
  EXPECT_EQ(l.lineCount, 1);

  // A word longer than the line breaks between characters; unwrapped text stays on one line.
  t->text = "aaaaaaaaaa";
  l = t->Layout({f.Width("aaa", 40, false) + 1, 1000});
  // At most three of the ten letters fit on a line, so at least four lines are needed.
  EXPECT_GT(l.lineCount, 3);
  EXPECT_TRUE(l.brokeWord);
  t->horizontalOverflow = HorizontalWrapMode::Overflow;
  // The width of 10 is far too small for the word, but in overflow mode it no longer wraps.
  l = t->Layout({10, 1000});
  EXPECT_EQ(l.lineCount, 1);
  EXPECT_FALSE(l.brokeWord);
  t->text = "a\nb";
  // A newline in the text starts a new line in overflow mode too.
  EXPECT_EQ(t->Layout({1000, 1000}).lineCount, 2);
}

TEST_F(TextLayoutTest, BestFitShrinksUntilTheTextFits) {
  auto* t = Box("Label", nullptr, 0, 0, 10, 10)->AddComponent<Text>();
  t->text = "Total cases opened";
  t->fontSize = 64;
  // Without wrapping, shrinking the font is the only way to fit the width.
  t->horizontalOverflow = HorizontalWrapMode::Overflow;
  t->bestFit = true;
  t->minFontSize = 10;
  // Half the width needed at size 64 should give a fitted size close to 32. The range below leaves
  // room for a search that settles slightly under it.
  const float width = UIFont().Width(t->text, 64, false) / 2;
  const TextLayout l = t->Layout({width, 200});
  EXPECT_LE(l.fontSize, 32.0f);
  EXPECT_GE(l.fontSize, 30.0f);
  EXPECT_LE(l.size.x, width);
  // Size tags scale with the fitted size.
  t->text = "<size=32>x</size>y";
  // No size fits a width of 1, so the search ends at the minimum, 10, even though the text is
  // still too wide.
  const TextLayout tagged = t->Layout({1, 200});
  EXPECT_EQ(tagged.fontSize, 10.0f);
  // The tag asks for 32 where the label's size is 64. That half is kept at the fitted size, 10 *
  // 32 / 64 = 5, even though it falls below minFontSize.
  EXPECT_NEAR(tagged.pieces[0].size, 5.0f, 1e-4f);
}

}  // namespace
