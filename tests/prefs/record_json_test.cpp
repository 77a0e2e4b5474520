// Record JSON: member order and number text on the way out; lenient numbers, kept defaults and
// rejected wrong types on the way in.
#include "platform/prefs/record_json.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/assets/asset_ref.h"

namespace recordtest {

// Written as its integer, not its position: Legendary comes out as 7, where an index would give 2.
enum class Grade { Common = 0, Rare = 3, Legendary = 7 };
// The one-byte base narrows the range to -128..127, so 200 is refused here though an int member
// would take it.
enum class Small : std::int8_t { A = 1 };

struct Sticker {
  std::string id = "none";
  float x = 0.5f;
  float y = 0;
  bool flipped = false;
};
RECORD_JSON(Sticker, id, x, y, flipped)

struct Entry {
  int storageId = -1;
  std::string itemId;
  Grade grade = Grade::Rare;
  std::vector<Sticker> stickers;
  engine::PictureRef picture;
};
RECORD_JSON(Entry, storageId, itemId, grade, stickers, picture)

// Members deliberately out of alphabetical order.
struct Wallet {
  float zeta = 0.1f;
  float gold = 2000.0f;
  int alpha = 3;
  std::vector<int> counts = {1, 2};
  std::vector<Entry> items;
  Sticker featured;
  Small small = Small::A;
  std::int64_t big = 0;
};
RECORD_JSON(Wallet, zeta, gold, alpha, counts, items, featured, small, big)

}  // namespace recordtest

namespace engine {
namespace {

using recordtest::Entry;
using recordtest::Grade;
using recordtest::Sticker;
using recordtest::Wallet;

// 0.1f widened to a double would print extra digits (0.10000000149...), so the expected 0.1 holds
// only if the shortest text naming the float is chosen.
TEST(RecordJson, WritesMembersInDeclarationOrderWithShortFloats) {
  Wallet w;
  Entry e;
  e.storageId = 4;
  e.itemId = "345";
  e.grade = Grade::Legendary;
  e.stickers.push_back(Sticker{"s1", 0.25f, -1.5f, true});
  w.items.push_back(e);
  // Whole floats keep their ".0" (2000.0, 0.0) while ints have none, and a picture that was never
  // set is written as null.
  EXPECT_EQ(ToRecordJson(w),
            R"({"zeta":0.1,"gold":2000.0,"alpha":3,"counts":[1,2],)"
            R"("items":[{"storageId":4,"itemId":"345","grade":7,)"
            R"("stickers":[{"id":"s1","x":0.25,"y":-1.5,"flipped":true}],"picture":null}],)"
            R"("featured":{"id":"none","x":0.5,"y":0.0,"flipped":false},"small":1,"big":0})");
}

TEST(RecordJson, RoundTripsNestedRecordsVectorsAndEnums) {
  Wallet w;
  w.zeta = 1e-3f;
  // The nearest float is 123456.78125; the text must carry enough digits to parse back to that
  // same float, which the exact comparison below checks.
  w.gold = 123456.78f;
  // Emptied on purpose: the default is {1, 2}, so the reader has to replace it with the empty
  // array from the text.
  w.counts = {};
  // Close to the 64-bit lower limit of about -9.22e18, far outside an int.
  w.big = -9'000'000'000'000'000'000;
  Entry e;
  e.itemId = "Gift";
  e.grade = Grade::Common;
  e.picture.path = "Pictures/gift";
  e.stickers = {Sticker{}, Sticker{"b", 1, 2, true}};
  w.items = {e, Entry{}};
  const std::string text = ToRecordJson(w);
  std::string error;
  std::optional<Wallet> back = FromRecordJson<Wallet>(text, &error);
  ASSERT_TRUE(back) << error;
  // Comparing texts covers every member at once, but a loss in the writer would look the same on
  // both sides, so the checks below compare values directly.
  EXPECT_EQ(ToRecordJson(*back), text);
  EXPECT_EQ(back->gold, 123456.78f);
  EXPECT_EQ(back->big, w.big);
  ASSERT_EQ(back->items.size(), 2u);
  EXPECT_EQ(back->items[0].picture.path, "Pictures/gift");
  EXPECT_EQ(back->items[0].stickers[1].id, "b");
  EXPECT_EQ(back->items[1].grade, Grade::Rare);
}

TEST(RecordJson, ReadsAnyNumberAndKeepsDefaultsForMissingMembers) {
  std::string error;
  // 3.0 into an int, 5 into a float, 7.9 into an enum's integer; nested members missing.
  std::optional<Wallet> w = FromRecordJson<Wallet>(
      R"({"alpha":3.0,"gold":5,"counts":[4.0,-2],"items":[{"grade":7.9,"stickers":[{}]}],)"
      R"("featured":{"y":1e2},"unknown":{"x":[1]},"big":1e10})",
      &error);
  ASSERT_TRUE(w) << error;
  EXPECT_EQ(w->alpha, 3);
  EXPECT_EQ(w->gold, 5.0f);
  EXPECT_EQ(w->zeta, 0.1f);
  // The array replaces the default {1, 2}; appending would give four elements.
  EXPECT_EQ(w->counts, (std::vector<int>{4, -2}));
  ASSERT_EQ(w->items.size(), 1u);
  // 7.9 loses its fraction and becomes 7; rounding would give 8, which no enumerator has.
  EXPECT_EQ(w->items[0].grade, Grade::Legendary);
  EXPECT_EQ(w->items[0].storageId, -1);
  // An empty object still adds an element, filled with Sticker's defaults.
  ASSERT_EQ(w->items[0].stickers.size(), 1u);
  EXPECT_EQ(w->items[0].stickers[0].id, "none");
  EXPECT_EQ(w->items[0].stickers[0].x, 0.5f);
  EXPECT_EQ(w->featured.y, 100.0f);
  EXPECT_EQ(w->featured.x, 0.5f);
  // Exponent form is accepted for an integer, and 1e10 is past the 32-bit limit of about 2.1e9.
  EXPECT_EQ(w->big, 10'000'000'000);
  EXPECT_EQ(w->small, recordtest::Small::A);

  std::optional<Wallet> empty = FromRecordJson<Wallet>("{}", &error);
  ASSERT_TRUE(empty) << error;
  EXPECT_EQ(ToRecordJson(*empty), ToRecordJson(Wallet{}));
}

TEST(RecordJson, RejectsWrongTypesAndBadTextWithAMessage) {
  struct Case {
    const char* text;
    // Some fragments name the wanted type ("array" for counts given an object), others the type
    // found ("number" for an item given as 7).
    const char* fragment;  // part of the message that says what was wrong
  };
  // The range cases sit outside their member's type: 3000000000 is above 2147483647, and
  // 18446744073709551615 is the largest unsigned 64-bit value, which a plain cast would turn into
  // -1.
  const std::vector<Case> cases = {
      {R"({"alpha":"3"})", "number"},
      {R"({"gold":"5"})", "number"},
      {R"({"alpha":true})", "number"},
      {R"({"counts":{"a":1}})", "array"},
      {R"({"counts":[1,"2"]})", "number"},
      {R"({"items":[{"stickers":[{"x":[]}]}]})", "number"},
      {R"({"items":[7]})", "number"},
      {R"({"featured":[1]})", "array"},
      {R"({"items":[{"itemId":5}]})", "string"},
      {R"({"items":[{"picture":3}]})", "string"},
      {R"({"alpha":null})", "null"},
      {R"({"alpha":3000000000})", "does not fit"},
      {R"({"alpha":-3e9})", "does not fit"},
      {R"({"alpha":1e39})", "overflow"},
      {R"({"small":200})", "does not fit"},
      {R"({"items":[{"grade":1e20}]})", "does not fit"},
      {R"({"big":1e19})", "does not fit"},
      {R"({"big":18446744073709551615})", "does not fit"},
      {"[1,2]", "expected an object"},
      {"\"text\"", "expected an object"},
      {"42", "expected an object"},
      {"null", "expected an object"},
      {"", "parse"},
      {"{", "parse"},
      {R"({"alpha":3,})", "parse"},
      {R"({"alpha":3} trailing)", "parse"},
      {R"({'alpha':3})", "parse"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Declared inside the loop so that a message left by an earlier case cannot satisfy the search
    // below.
    std::string error;
    EXPECT_FALSE(FromRecordJson<Wallet>(c.text, &error));
    EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
    // Without an error sink the reader fails just as quietly.
    EXPECT_FALSE(FromRecordJson<Wallet>(c.text));
  }
}

TEST(RecordJson, ReadsFromAParsedDocumentAndFromPlainStrings) {
  const RecordJson doc = RecordJson::parse(R"({"wallet":{"alpha":9},"other":[]})");
  std::optional<Wallet> w = FromRecordJson<Wallet>(doc["wallet"]);
  ASSERT_TRUE(w);
  EXPECT_EQ(w->alpha, 9);
  // An array is refused as a parsed value too, just as the text "[1,2]" is.
  EXPECT_FALSE(FromRecordJson<Wallet>(doc["other"]));

  // Both a std::string and a literal must be parsed as text; taken as a JSON string value, they
  // would be rejected for not being objects.
  const std::string text = R"({"alpha":8})";
  EXPECT_EQ(FromRecordJson<Wallet>(text)->alpha, 8);
  EXPECT_EQ(FromRecordJson<Wallet>(R"({"alpha":7})")->alpha, 7);
}

TEST(RecordJson, WritesTextThatIsNotUtf8WithoutFailing) {
  Sticker s;
  // Joined in two parts because a hex escape swallows every hex digit after it, and "b" is one.
  // The byte 0xFF never occurs in UTF-8, so the writer puts U+FFFD (EF BF BD) in its place.
  s.id = std::string("a\xff") + "b";
  const std::string text = ToRecordJson(s);
  EXPECT_EQ(text,
            "{\"id\":\"a\xEF\xBF\xBD"
            "b\",\"x\":0.5,\"y\":0.0,\"flipped\":false}");
  // The text reads back, but the id now holds the replacement character, not the original byte.
  EXPECT_TRUE(FromRecordJson<Sticker>(text));
}

}  // namespace
}  // namespace engine
