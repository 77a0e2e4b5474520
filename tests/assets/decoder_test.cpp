// Decoding pictures, sounds and model files: orientation and pixels of a PNG, WAV formats and their
// refusals, and OBJ text with its corner forms, fans, negative indices and malformed lines.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "asset_fixture.h"
#include "platform/assets/audio_clip.h"
#include "platform/assets/obj_parser.h"
#include "platform/assets/picture.h"

namespace engine {
namespace {

using testing_support::EncodePng;
using testing_support::MakeWav;

TEST(Picture, DecodesPngBottomRowFirst) {
  // 2 x 2, top row red and green, bottom row blue and half-transparent white.
  const std::vector<std::uint8_t> top = {255, 0, 0,   255, 0,   255, 0,   255,
                                         0,   0, 255, 255, 255, 255, 255, 128};
  std::string error;
  const std::optional<Picture> p = Picture::DecodePng(EncodePng(2, 2, top.data()), &error);
  ASSERT_TRUE(p) << error;
  EXPECT_EQ(p->width, 2);
  EXPECT_EQ(p->height, 2);
  EXPECT_EQ(p->GetPixelRGBA(0, 0), 0x0000FFFFu);  // bottom left: blue
  EXPECT_EQ(p->GetPixelRGBA(1, 0), 0xFFFFFF80u);
  EXPECT_EQ(p->GetPixelRGBA(0, 1), 0xFF0000FFu);  // top left: red
  EXPECT_EQ(p->GetPixel(1, 1), (Color{0, 1, 0, 1}));
  EXPECT_EQ(p->GetPixelRGBA(2, 0), 0u);  // outside

  EXPECT_FALSE(Picture::DecodePng(std::vector<std::uint8_t>{'n', 'o', 'p', 'e'}, &error));
  EXPECT_FALSE(error.empty());
  // A PNG cut in half is refused, not half read.
  std::vector<std::uint8_t> cut = EncodePng(2, 2, top.data());
  cut.resize(cut.size() / 2);
  EXPECT_FALSE(Picture::DecodePng(cut, &error));
}

TEST(AudioClip, DecodesSixteenBitPcm) {
  std::string error;
  std::optional<AudioClip> mono =
      AudioClip::DecodeWav(MakeWav(22050, 1, {0, 16384, -32768, 32767}), &error);
  ASSERT_TRUE(mono) << error;
  EXPECT_EQ(mono->frequency, 22050);
  EXPECT_EQ(mono->channels, 1);
  EXPECT_EQ(mono->samples(), 4);
  EXPECT_NEAR(mono->length(), 4.0 / 22050, 1e-12);
  EXPECT_EQ(mono->data, (std::vector<float>{0.0f, 0.5f, -1.0f, 32767.0f / 32768.0f}));

  std::optional<AudioClip> stereo = AudioClip::DecodeWav(MakeWav(44100, 2, {1, 2, 3, 4, 5, 6}));
  ASSERT_TRUE(stereo);
  EXPECT_EQ(stereo->samples(), 3);
  EXPECT_FLOAT_EQ(stereo->data[5], 6.0f / 32768.0f);

  // A data chunk that claims more than the file holds is read as far as it goes.
  std::vector<std::uint8_t> truncated = MakeWav(8000, 1, {100, 200, 300, 400});
  truncated.resize(truncated.size() - 3);
  std::optional<AudioClip> partial = AudioClip::DecodeWav(truncated);
  ASSERT_TRUE(partial);
  EXPECT_EQ(partial->samples(), 2);

  // An unknown chunk before the format chunk is skipped.
  std::vector<std::uint8_t> withList = MakeWav(8000, 1, {7});
  const std::vector<std::uint8_t> list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
  withList.insert(withList.begin() + 12, list.begin(), list.end());
  std::optional<AudioClip> skipped = AudioClip::DecodeWav(withList);
  ASSERT_TRUE(skipped);
  EXPECT_EQ(skipped->samples(), 1);
}

TEST(AudioClip, RefusesWhatItCannotPlay) {
  struct Case {
    std::vector<std::uint8_t> bytes;
    const char* why;
  };
  std::vector<std::uint8_t> noData = MakeWav(8000, 1, {});
  noData.resize(36);
  const std::vector<Case> cases = {
      {{}, "RIFF"},
      {MakeWav(8000, 1, {1, 2}, 3), "PCM"},  // float samples
      {MakeWav(8000, 1, {1, 2}, 1, 8), "16-bit"},
      {MakeWav(8000, 3, {1, 2, 3}), "mono nor stereo"},
      {MakeWav(0, 1, {1}), "sample rate"},
      {noData, "no data chunk"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(AudioClip::DecodeWav(c.bytes, &error)) << c.why;
    EXPECT_NE(error.find(c.why), std::string::npos) << error;
  }
}

TEST(ParseObj, ReadsCornerFormsFansAndNegativeIndices) {
  const std::string text =
      "# a quad and a triangle\r\n"
      "o Body\n"
      "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n"
      "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
      "vn 0 0 -2\n"
      "s off\n"
      "f 1/1/1 2/2/1 3/3/1 4/4/1\n"  // a quad: two triangles
      "v 0 0 5\n"
      "f -1 -4 -3\n";  // relative indices, no uv or normal
  std::vector<std::string> problems;
  std::optional<Mesh> m = ParseObj(text, "Models/Test.obj", &problems);
  ASSERT_TRUE(m);
  EXPECT_TRUE(problems.empty()) << problems.front();
  EXPECT_EQ(m->triangleCount(), 3);
  EXPECT_EQ(m->vertexCount(), 7);  // 4 corners with uv and normal, 3 without
  std::string error;
  EXPECT_TRUE(m->IsValid(&error)) << error;
  EXPECT_EQ(m->triangles[0], 0u);
  EXPECT_EQ(m->triangles[1], 1u);
  EXPECT_EQ(m->triangles[2], 2u);
  EXPECT_EQ(m->vertices[m->triangles[3 + 2]], Vec3(0, 1, 0));
  EXPECT_EQ(m->uv[2], Vec2(1, 1));
  EXPECT_EQ(m->normals[0], Vec3(0, 0, -1));  // normalised
  EXPECT_EQ(m->vertices[m->triangles[6]], Vec3(0, 0, 5));
  // The corner at (0, 0, 5) belongs to that triangle only: its computed normal is the face's,
  // cross(b - a, c - a) of (0,0,5), (1,0,0), (1,1,0).
  const Vec3 n = m->normals[m->triangles[6]];
  const Vec3 expected = glm::normalize(Vec3(5, 0, 1));
  EXPECT_NEAR(n.x, expected.x, 1e-5f);
  EXPECT_NEAR(n.y, expected.y, 1e-5f);
  EXPECT_NEAR(n.z, expected.z, 1e-5f);
  EXPECT_EQ(m->bounds.min(), Vec3(0, 0, 0));
  EXPECT_EQ(m->bounds.max(), Vec3(1, 1, 5));
}

TEST(ParseObj, SkipsMalformedLinesNamingSourceAndLine) {
  struct Case {
    std::string badLine;
    std::string fragment;
  };
  const std::vector<Case> cases = {
      {"v 1 2", "malformed v line"},     {"v 1 x 3", "malformed v line"},
      {"v nan 0 0", "malformed v line"}, {"vt", "malformed vt line"},
      {"f 1 2", "fewer than three"},     {"f 1 2 9", "position 9 out of range"},
      {"f 1 2 0", "out of range"},       {"f 1/5 2 3", "no such texture coordinate"},
      {"f 1//4 2 3", "no such normal"},  {"f 1/1/1/1 2 3", "too many parts"},
      {"f a b c", "not an index"},       {"bogus 1 2 3", "unknown line kind"},
  };
  for (const Case& c : cases) {
    const std::string text = "v 0 0 0\nv 1 0 0\nv 0 1 0\n" + c.badLine + "\nf 1 2 3\n";
    std::vector<std::string> problems;
    std::optional<Mesh> m = ParseObj(text, "Models/Bad.obj", &problems);
    ASSERT_TRUE(m) << c.badLine;
    ASSERT_EQ(problems.size(), 1u) << c.badLine;
    EXPECT_EQ(problems[0].rfind("Models/Bad.obj:4: ", 0), 0u) << problems[0];
    EXPECT_NE(problems[0].find(c.fragment), std::string::npos) << problems[0];
    EXPECT_GE(m->triangleCount(), 1) << c.badLine;  // the good face stays
  }

  // Nothing usable at all: no mesh, and a message saying so. Random bytes never crash.
  std::vector<std::string> problems;
  EXPECT_FALSE(ParseObj("v 0 0 0\nf 1 1\n", "Models/Empty.obj", &problems));
  EXPECT_NE(problems.back().find("Models/Empty.obj: no faces"), std::string::npos);
  std::string noise;
  for (int i = 0; i < 4096; ++i) noise.push_back(static_cast<char>((i * 7919 + 13) % 256));
  noise += "\nf -1/-1/-1 1 2\nf 0x 1 2\nv 1e99999 0 0\n";
  EXPECT_FALSE(ParseObj(noise, "noise", nullptr));
}

}  // namespace
}  // namespace engine
