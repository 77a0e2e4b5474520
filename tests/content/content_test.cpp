// The generated art and sound: the generator is deterministic, refuses resources it cannot make,
// and the build's asset directory holds every resource the authored data names, in the formats the
// engine reads (RGBA PNG, triangulated OBJ with texture coordinates, 16-bit PCM WAV at 44100 Hz or,
// for music parts with no high notes, a power-of-two fraction of it).
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Authored data is read from the source tree and generated art from the build tree, so a test can
// compare what is named with what was made.
const fs::path kSourceAssets = fs::path(TC_SOURCE_DIR) / "assets";
const fs::path kBuildAssets = fs::path(TC_BINARY_DIR) / "assets";
const fs::path kGenerator = fs::path(TC_BINARY_DIR) / "tools" / "assetgen" / "assetgen";

// Binary mode keeps the bytes exact for comparing and header checks. A file that cannot be opened
// gives an empty string and no error, so callers rely on size or content checks to notice it.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

json ReadJson(const fs::path& p) {
  return json::parse(ReadFile(p));
}

// A scratch directory removed at the end of the test.
class ScratchDir {
 public:
  // The process id keeps test programs that run at the same time apart, and the tag separates two
  // directories within one test.
  explicit ScratchDir(const std::string& tag)
      : path_(fs::temp_directory_path() /
              ("tc-content-" + tag + "-" + std::to_string(::getpid()))) {
    // An aborted earlier run with the same process id may have left files behind, so the directory
    // is emptied first.
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~ScratchDir() {
    // The overload with an error code does not throw when removal fails; an exception leaving a
    // destructor would end the whole test program.
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

struct RunResult {
  int exitCode = -1;
  std::string output;
};

// Quotes keep paths with spaces whole in the shell, and both output streams go to the log so that
// a test can search the messages. std::system returns a status that is not the plain exit code on
// POSIX systems, so callers compare it only with zero.
RunResult RunGenerator(const fs::path& source, const fs::path& out, const fs::path& log) {
  const std::string cmd = "\"" + kGenerator.string() + "\" \"" + source.string() + "\" \"" +
                          out.string() + "\" > \"" + log.string() + "\" 2>&1";
  RunResult r;
  r.exitCode = std::system(cmd.c_str());
  r.output = ReadFile(log);
  return r;
}

// Keys are paths relative to dir with forward slashes, so the trees under two different roots can
// be matched name by name. Whole file contents are held in memory.
std::map<std::string, std::string> FilesUnder(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file())
      files[fs::relative(e.path(), dir).generic_string()] = ReadFile(e.path());
  return files;
}

// The same rule the generator uses to find resource paths in the authored JSON.
bool LooksLikeResourcePath(const std::string& s) {
  // At least two segments joined by slashes are needed, and dots, colons and spaces are not
  // allowed. "Skins/harrow/no_such_skin" matches, while "Test", "settings.json" and a web address
  // do not.
  static const std::regex rule("^[A-Za-z0-9_-]+(/[A-Za-z0-9_-]+)+$");
  return std::regex_match(s, rule);
}

void CollectPaths(const json& j, const std::string& file, std::map<std::string, std::string>& out) {
  if (j.is_string()) {
    // emplace keeps the first entry, so a path named in several files is reported with the one
    // read first.
    if (LooksLikeResourcePath(j.get<std::string>())) out.emplace(j.get<std::string>(), file);
  } else if (j.is_structured()) {
    // Iterating over a JSON object gives its values, so keys are never taken for paths. Numbers,
    // booleans and null match neither branch and end the recursion.
    for (const auto& item : j) CollectPaths(item, file, out);
  }
}

// Maps each resource path to a file that names it. The two directories are not searched below
// their top level, and settings.json is added by hand because it lies outside them.
std::map<std::string, std::string> NamedResources() {
  std::map<std::string, std::string> paths;
  std::vector<fs::path> files;
  for (const char* sub : {"Database", "Layout"})
    for (const auto& e : fs::directory_iterator(kSourceAssets / sub))
      if (e.path().extension() == ".json") files.push_back(e.path());
  files.push_back(kSourceAssets / "settings.json");
  for (const fs::path& f : files)
    CollectPaths(ReadJson(f), fs::relative(f, kSourceAssets).string(), paths);
  return paths;
}

// Authored paths have no extension, so a resource exists if a file with any of these four is
// found.
bool ResourceExists(const fs::path& root, const std::string& path) {
  for (const char* ext : {".png", ".obj", ".wav", ".json"})
    if (fs::is_regular_file(root / (path + ext))) return true;
  return false;
}

// The Skins directory serves as the sign that the generator has filled the build's assets. The
// function returns void because ASSERT_TRUE needs that.
void RequireBuildAssets() {
  ASSERT_TRUE(fs::is_directory(kBuildAssets / "Skins"))
      << "the build's asset directory has no generated art; build the tc_assets target first";
}

// Pixels are stored row by row from the top, four bytes each, so the pixel at x, y starts at (y *
// w + x) * 4. A width of 0 marks a picture that did not load.
struct Image {
  int w = 0, h = 0;
  std::vector<std::uint8_t> rgba;
  bool ok() const { return w > 0; }
};

Image LoadPng(const fs::path& p) {
  Image img;
  int comp = 0;
  // Asking for 4 channels makes stb convert any picture to RGBA, so the result says nothing of the
  // format in the file; IsRgba8Png checks that on the raw bytes.
  std::uint8_t* data = stbi_load(p.string().c_str(), &img.w, &img.h, &comp, 4);
  if (!data) {
    // Both sizes are cleared so that ok() reports the failure.
    img.w = img.h = 0;
    return img;
  }
  // The pixels are copied into the vector before stb's own buffer is released.
  img.rgba.assign(data, data + size_t(img.w) * size_t(img.h) * 4);
  stbi_image_free(data);
  return img;
}

// Height over width of the box of clearly opaque pixels, and the share of such pixels.
std::pair<float, float> Silhouette(const Image& img) {
  // The box starts inside out, so the first opaque pixel sets all four edges.
  int x0 = img.w, x1 = -1, y0 = img.h, y1 = -1, n = 0;
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x)
      if (img.rgba[(size_t(y) * size_t(img.w) + size_t(x)) * 4 + 3] > 128) {
        ++n;
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
  // Without any opaque pixel the box is still inside out and its ratio would mean nothing.
  if (n == 0) return {0.0f, 0.0f};
  // Both edges belong to the box, hence the + 1: columns 10 to 209 and rows 40 to 89 give 200 by
  // 50 and a ratio of 0.25.
  return {float(y1 - y0 + 1) / float(x1 - x0 + 1), float(n) / float(img.w * img.h)};
}

// The PNG header states RGBA with 8 bits per channel (colour type 6).
bool IsRgba8Png(const std::string& bytes) {
  static const char kSig[] = "\x89PNG\r\n\x1a\n";
  // 33 bytes are the 8-byte signature and the complete IHDR chunk: 4 for length, 4 for type, 13 of
  // data and 4 of checksum. The type therefore starts at 12, with the bit depth at 24 and the
  // colour type at 25.
  if (bytes.size() < 33 || bytes.compare(0, 8, std::string(kSig, 8)) != 0 ||
      bytes.compare(12, 4, "IHDR") != 0)
    return false;
  return std::uint8_t(bytes[24]) == 8 && std::uint8_t(bytes[25]) == 6;
}

// Each byte passes through uint8_t because a plain char may be signed and would spread its sign
// into the higher bits. The bytes 44 AC 00 00 give 0xAC44, which is 44100. The caller must make
// sure that at + 3 lies inside the string.
std::uint32_t Le32(const std::string& b, size_t at) {
  return std::uint32_t(std::uint8_t(b[at])) | std::uint32_t(std::uint8_t(b[at + 1])) << 8 |
         std::uint32_t(std::uint8_t(b[at + 2])) << 16 |
         std::uint32_t(std::uint8_t(b[at + 3])) << 24;
}
std::uint16_t Le16(const std::string& b, size_t at) {
  return std::uint16_t(std::uint8_t(b[at]) | std::uint8_t(b[at + 1]) << 8);
}

}  // namespace

TEST(AssetGenerator, TwoRunsWriteTheSameBytes) {
  ASSERT_TRUE(fs::is_regular_file(kGenerator)) << "build the assetgen target first: " << kGenerator;
  ScratchDir a("first"), b("second");
  // The log lies beside the out directory and not in it, so it is not among the files compared.
  const RunResult ra = RunGenerator(kSourceAssets, a.path() / "out", a.path() / "log.txt");
  ASSERT_EQ(ra.exitCode, 0) << ra.output;
  const RunResult rb = RunGenerator(kSourceAssets, b.path() / "out", b.path() / "log.txt");
  ASSERT_EQ(rb.exitCode, 0) << rb.output;
  const auto first = FilesUnder(a.path() / "out");
  const auto second = FilesUnder(b.path() / "out");
  // A minimum count keeps two empty or nearly empty runs from passing as equal.
  ASSERT_GT(first.size(), 500u);
  // Equal counts, together with every name of the first run being found in the second, mean that
  // neither run has a file the other lacks.
  ASSERT_EQ(first.size(), second.size());
  size_t differing = 0;
  for (const auto& [name, bytes] : first) {
    auto it = second.find(name);
    ASSERT_NE(it, second.end()) << name << " missing from the second run";
    // A difference is recorded without stopping, so one run of the test lists every file that
    // varies.
    if (it->second != bytes) {
      ++differing;
      ADD_FAILURE() << name << " differs between runs";
    }
  }
  EXPECT_EQ(differing, 0u);
  // The generator writes only generated files: nothing authored is copied or changed by it.
  EXPECT_EQ(first.count("Database/WeaponData.json"), 0u);
}

TEST(AssetGenerator, RefusesAResourceItCannotMake) {
  ASSERT_TRUE(fs::is_regular_file(kGenerator)) << "build the assetgen target first: " << kGenerator;
  struct Case {
    const char* resource;
    const char* reason;
  };
  // Each entry pairs a resource with a text that the error output has to contain.
  const Case cases[] = {{"Skins/harrow/no_such_skin", "Art/Skins.json"},
                        {"Models/teapot", "no weapon model"},
                        {"Widgets/spinner", "no generator"}};
  for (const Case& c : cases) {
    ScratchDir dir("refuse");
    // The source tree holds only the real Art directory and a catalogue of one weapon, whose
    // sprite is the resource to be refused.
    fs::create_directories(dir.path() / "src" / "Database");
    fs::copy(kSourceAssets / "Art", dir.path() / "src" / "Art", fs::copy_options::recursive);
    json weapons = {
        {"weapons", json::array({{{"id", 1}, {"weaponName", "Test"}, {"sprite", c.resource}}})}};
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before the generator reads it.
    std::ofstream(dir.path() / "src" / "Database" / "WeaponData.json") << weapons.dump();
    const RunResult r =
        RunGenerator(dir.path() / "src", dir.path() / "out", dir.path() / "log.txt");
    EXPECT_NE(r.exitCode, 0) << c.resource;
    // The message must name the resource, the reason and the authored file, so that whoever edits
    // the data can find the entry.
    EXPECT_NE(r.output.find(c.resource), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(c.reason), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Database/WeaponData.json"), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(dir.path() / "out" / "UI"))
        << "nothing is written when a resource is refused";
  }
}

TEST(GeneratedAssets, EveryNamedResourceExists) {
  RequireBuildAssets();
  const auto named = NamedResources();
  // Guards the loop below: if the path rule stopped matching, there would be few paths to check
  // and the test would pass for nothing.
  ASSERT_GT(named.size(), 500u);
  for (const auto& [path, file] : named)
    EXPECT_TRUE(ResourceExists(kBuildAssets, path)) << path << " (named in " << file << ")";
  // Every UI, sound and music path the notes list for the screens exists too.
  const std::string notes = ReadFile(kSourceAssets / "README.md");
  // Group 1 is the path without its backquotes. The iterator refers to both the text and the
  // regex, so each is a named variable that outlives the loop.
  const std::regex listed("`((UI|Sounds|Music|Gifts)/[A-Za-z0-9_/-]+)`");
  size_t count = 0;
  for (auto it = std::sregex_iterator(notes.begin(), notes.end(), listed);
       it != std::sregex_iterator(); ++it) {
    ++count;
    EXPECT_TRUE(ResourceExists(kBuildAssets, (*it)[1].str()))
        << (*it)[1].str() << " is listed in assets/README.md";
  }
  // Fails if the notes could not be read or their notation changed, since the loop would then have
  // little or nothing to check.
  EXPECT_GT(count, 60u);
}

TEST(GeneratedAssets, PicturesReadAtPhoneSize) {
  RequireBuildAssets();
  const json weapons = ReadJson(kSourceAssets / "Database" / "WeaponData.json")["weapons"];
  // Weapons that share a sprite fall into one entry, so each picture is checked once.
  std::map<std::string, std::string> modelOf;  // sprite path -> model name
  std::map<std::string, bool> knife;
  for (const json& w : weapons) {
    const std::string sprite = w["sprite"];
    // "Skins/" is 6 characters long, so the model name starts there and ends at the next slash. In
    // "Skins/harrow/x" that slash is at 12, and 12 - 6 gives the six letters of "harrow".
    modelOf[sprite] = sprite.substr(6, sprite.find('/', 6) - 6);
    knife[sprite] = w["isKnife"].get<bool>();
  }
  std::set<std::string> looks;
  for (const auto& [sprite, model] : modelOf) {
    const fs::path file = kBuildAssets / (sprite + ".png");
    ASSERT_TRUE(IsRgba8Png(ReadFile(file))) << sprite;
    const Image img = LoadPng(file);
    ASSERT_TRUE(img.ok()) << sprite;
    EXPECT_EQ(img.w, 256) << sprite;
    EXPECT_EQ(img.h, 128) << sprite;
    const auto [aspect, cover] = Silhouette(img);
    EXPECT_GT(cover, 0.05f) << sprite << " is nearly empty";
    // A knife is long and flat, a pistol compact and tall, a rifle in between.
    if (knife[sprite]) {
      EXPECT_LT(aspect, 0.25f) << sprite;
    }
    // Models in neither of these lists, knives aside, are checked only for size, format and cover.
    // The two bands do not touch: rifles end at 0.48 and pistols begin above 0.55.
    if (model == "tallis" || model == "quill" || model == "wisp") {
      EXPECT_GT(aspect, 0.55f) << sprite;
    }
    if (model == "harrow" || model == "vesk" || model == "longreach" || model == "marrow" ||
        model == "oxbow" || model == "fenwick") {
      EXPECT_TRUE(aspect > 0.22f && aspect < 0.48f) << sprite << " aspect " << aspect;
    }
    // The complete pixel data is the set's element, so two identical pictures collapse into one
    // and the count below falls short.
    looks.insert(std::string(img.rgba.begin(), img.rgba.end()));
  }
  EXPECT_EQ(looks.size(), modelOf.size()) << "two different skins share one picture";

  // Rarity gradients: each grade has its own colour at the bottom of its gradient.
  const json rarities = ReadJson(kSourceAssets / "Database" / "RarityData.json")["rarities"];
  std::vector<std::array<float, 3>> colours;
  for (const json& r : rarities) {
    const Image g = LoadPng(kBuildAssets / (r["gradientSprite"].get<std::string>() + ".png"));
    ASSERT_TRUE(g.ok());
    // Mean colour of the bottom row, with each channel scaled to 0 to 1. Alpha is not considered.
    std::array<float, 3> c{0, 0, 0};
    for (int x = 0; x < g.w; ++x)
      for (int k = 0; k < 3; ++k)
        c[size_t(k)] += float(g.rgba[(size_t(g.h - 1) * size_t(g.w) + size_t(x)) * 4 + size_t(k)]) /
                        255.0f / float(g.w);
    for (const auto& other : colours) {
      // The distance is the sum of the three channel differences, from 0 to 3. Colours (0.8, 0.2,
      // 0.2) and (0.7, 0.2, 0.25) are 0.15 apart and fail.
      const float d =
          std::abs(c[0] - other[0]) + std::abs(c[1] - other[1]) + std::abs(c[2] - other[2]);
      EXPECT_GT(d, 0.2f) << r["chanceId"] << " looks like another grade";
    }
    // Added after the comparison, so a colour is never measured against itself.
    colours.push_back(c);
  }
}

TEST(GeneratedAssets, MeshesAreTrianglesWithTextureCoordinates) {
  RequireBuildAssets();
  std::set<std::string> models;
  const json weapons = ReadJson(kSourceAssets / "Database" / "WeaponData.json")["weapons"];
  for (const json& w : weapons)
    if (w["modelTemplate"].is_string()) models.insert(w["modelTemplate"]);
  EXPECT_GE(models.size(), 14u);
  for (const std::string& m : models) {
    std::istringstream in(ReadFile(kBuildAssets / (m + ".obj")));
    // Positions and normals are collected in file order, and a face is checked against what has
    // been read so far, so it must come after the entries it uses.
    std::vector<std::array<float, 3>> v, vn;
    size_t vt = 0, faces = 0, objects = 0, wrongWinding = 0;
    float minx = 1e9f, maxx = -1e9f;
    bool uvInRange = true;
    std::string line;
    while (std::getline(in, line)) {
      std::istringstream ls(line);
      std::string tag;
      ls >> tag;
      if (tag == "o") ++objects;
      if (tag == "v" || tag == "vn") {
        std::array<float, 3> p{};
        ls >> p[0] >> p[1] >> p[2];
        (tag == "v" ? v : vn).push_back(p);
        if (tag == "v") minx = std::min(minx, p[0]), maxx = std::max(maxx, p[0]);
      }
      if (tag == "vt") {
        // A coordinate missing from the line leaves its -1 in place and fails the range check.
        float u = -1, w = -1;
        ls >> u >> w;
        uvInRange = uvInRange && u >= 0 && u <= 1 && w >= 0 && w <= 1;
        ++vt;
      }
      if (tag == "f") {
        std::vector<std::array<size_t, 3>> corners;
        std::string c;
        while (ls >> c) {
          std::array<size_t, 3> idx{};
          // All three numbers of a corner are required, so a form such as 1//1, which has no
          // texture coordinate, stops the test.
          ASSERT_EQ(std::sscanf(c.c_str(), "%zu/%zu/%zu", &idx[0], &idx[1], &idx[2]), 3)
              << m << ": " << line;
          // OBJ indices start at 1, so 0 is invalid and the lookups below subtract 1. The check
          // must come before them to keep them inside the vectors.
          ASSERT_TRUE(idx[0] >= 1 && idx[0] <= v.size() && idx[1] >= 1 && idx[1] <= vt &&
                      idx[2] >= 1 && idx[2] <= vn.size())
              << m << ": " << line;
          corners.push_back(idx);
        }
        ASSERT_EQ(corners.size(), 3u) << m << " is not triangulated: " << line;
        ++faces;
        // The corners run counter-clockwise around the face normal.
        const auto& a = v[corners[0][0] - 1];
        const auto& b = v[corners[1][0] - 1];
        const auto& cc = v[corners[2][0] - 1];
        const auto& n = vn[corners[0][2] - 1];
        // The cross product of the two edges from the first corner points to the side from which
        // the corners run counter-clockwise. For (0,0,0), (1,0,0), (0,1,0) it is (0,0,1); with the
        // last two swapped it is (0,0,-1).
        const float e1[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]},
                    e2[3] = {cc[0] - a[0], cc[1] - a[1], cc[2] - a[2]};
        const float cr[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                             e1[0] * e2[1] - e1[1] * e2[0]};
        // A positive dot product means that the winding agrees with the first corner's normal.
        // Zero counts as wrong too, which catches triangles without area.
        if (cr[0] * n[0] + cr[1] * n[1] + cr[2] * n[2] <= 0) ++wrongWinding;
      }
    }
    EXPECT_EQ(objects, 1u) << m;
    EXPECT_GT(faces, 20u) << m;
    EXPECT_EQ(wrongWinding, 0u) << m;
    EXPECT_TRUE(uvInRange) << m;
    // Length is measured along x only. Charms and stickers are exempt from the common scale.
    if (m != "Models/charm" && m != "Models/sticker") {
      EXPECT_NEAR(maxx - minx, 1.0f, 0.1f) << m << " is not about one unit long";
    }
  }
}

TEST(GeneratedAssets, SoundsArePcmAndMusicPartsRunInLockStep) {
  RequireBuildAssets();
  // The frames of a sound, counted at 44100 Hz.
  auto check = [](const std::string& path) -> std::uint32_t {
    // The lambda returns a value, so it cannot use the fatal ASSERT macros. The explicit return
    // for short files keeps the header reads inside the string.
    const std::string b = ReadFile(kBuildAssets / (path + ".wav"));
    EXPECT_GE(b.size(), 44u) << path;
    if (b.size() < 44) return 0;
    EXPECT_EQ(b.substr(0, 4), "RIFF") << path;
    EXPECT_EQ(b.substr(8, 4), "WAVE") << path;
    // The fixed offsets expect a 44-byte header with the samples directly after it: format at 20,
    // channels at 22, rate at 24, bytes a second at 28, bits at 34 and data size at 40.
    EXPECT_EQ(Le16(b, 20), 1) << path << " is not PCM";
    EXPECT_TRUE(Le16(b, 22) == 1 || Le16(b, 22) == 2) << path;
    const std::uint32_t rate = Le32(b, 24);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    const bool music = path.rfind("Music/", 0) == 0;
    EXPECT_TRUE(rate == 44100u || (music && (rate == 22050u || rate == 11025u)))
        << path << " at " << rate << " Hz";
    // Two bytes a sample: stereo at 44100 Hz gives 176400.
    EXPECT_EQ(Le32(b, 28), rate * Le16(b, 22) * 2u) << path << ": bytes a second";
    EXPECT_EQ(Le16(b, 34), 16) << path;
    EXPECT_EQ(Le32(b, 40) + 44, b.size()) << path;
    // Not silent: some sample reaches a fifth of full scale.
    int peak = 0;
    for (size_t i = 44; i + 1 < b.size(); i += 2)
      peak = std::max(peak, std::abs(int(std::int16_t(Le16(b, i)))));
    EXPECT_GT(peak, 32767 / 5) << path;
    // Data bytes over bytes a frame give the frames, which are then scaled to 44100 Hz. A mono
    // part at 22050 Hz with 441000 bytes has 220500 frames and counts as 441000, or ten seconds.
    return rate == 0 ? 0 : Le32(b, 40) / (Le16(b, 22) * 2u) * (44100u / rate);
  };
  for (const char* s :
       {"Sounds/click", "Sounds/case_opened", "Sounds/tick", "Sounds/coins", "Sounds/shot"}) {
    const std::uint32_t frames = check(s);
    // An effect must last longer than 441 frames, a hundredth of a second, and less than two
    // seconds.
    EXPECT_GT(frames, 44100u / 100) << s;
    EXPECT_LT(frames, 44100u * 2) << s << " is longer than an effect should be";
  }
  const json sets = ReadJson(kSourceAssets / "Layout" / "MusicSets.json")["musicSets"];
  ASSERT_FALSE(sets.empty());
  for (const json& set : sets) {
    ASSERT_EQ(set["audioClips"].size(), 3u);
    // The lengths of the three parts and of the full mix go into one set, so a single element
    // means that all four agree. Scaling in check makes parts with different sample rates
    // comparable.
    std::set<std::uint32_t> lengths;
    for (const json& clip : set["audioClips"]) lengths.insert(check(clip.get<std::string>()));
    lengths.insert(check("Music/theme_full"));
    EXPECT_EQ(lengths.size(), 1u) << "the parts of one piece and their mix differ in length";
    // The piece has to last from 8 to 16 seconds, which is 352800 to 705600 frames.
    EXPECT_GE(*lengths.begin(), 44100u * 8);
    EXPECT_LE(*lengths.begin(), 44100u * 16);
  }
}
