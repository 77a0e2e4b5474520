// Planning a generator run: reading the authored JSON, collecting every resource path it names,
// matching each path to a painter by its prefix, and grouping the outputs into jobs.
//
// [SECTION] reading the authored data
// [SECTION] resolving one resource path
// [SECTION] the plan
#include "asset_plan.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>

#include "painters.h"
#include "shapes.h"
#include "weapon_models.h"

namespace assetgen {

using nlohmann::json;
namespace fs = std::filesystem;

// Accepts "Ranks/rank_3" and refuses "Skins.json", which has a dot, or "click", which has no
// slash. Because empty segments are refused too, Split later yields no empty part for a path that
// passed here.
bool LooksLikeResourcePath(std::string_view text) {
  if (text.empty() || text.front() == '/' || text.back() == '/') return false;
  bool slash = false;
  char prev = 0;
  for (char ch : text) {
    // The cast matters: std::isalnum is undefined for a negative char, which any byte of a
    // non-ASCII UTF-8 text can be.
    const bool ok =
        std::isalnum(static_cast<unsigned char>(ch)) || ch == '_' || ch == '-' || ch == '/';
    if (!ok) return false;
    if (ch == '/') {
      if (prev == '/') return false;
      slash = true;
    }
    prev = ch;
  }
  return slash;
}

// ---- [SECTION] reading the authored data
namespace {

// Everything read from disk before planning. ReadStyles and ReadCatalogue fill it, then Resolver
// looks paths up in it. Problems pile up in errors instead of stopping the read, so one run
// reports them together.
struct Authored {
  std::map<std::string, SkinStyle> skins;  // "model/skin"
  std::map<std::string, PaletteStyle> cases, boxes, collections;
  std::map<std::string, Color> rarityColorByPicture;       // gradient or background path -> colour
  std::map<std::string, std::string> collectionByPicture;  // logo or background path -> id
  // The map sorts the paths, so planning order does not depend on file contents; the set lists a
  // file once even if it names the path many times.
  std::map<std::string, std::set<std::string>> namedBy;    // resource path -> files naming it
  std::vector<std::string> errors;
};

// Returns false after recording the reason. A parse failure throws before the assignment, so *out
// keeps its earlier value.
bool ReadJson(const fs::path& file, json* out, std::vector<std::string>& errors) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    errors.push_back("cannot read " + file.string());
    return false;
  }
  try {
    *out = json::parse(in);
    return true;
  } catch (const json::exception& e) {
    errors.push_back(file.string() + ": " + e.what());
    return false;
  }
}

// Walks arrays and objects to any depth. Looping over a JSON object visits its values, so keys are
// not taken as paths. The field name plays no part: a string value shaped like a path, in whatever
// field, must name something a painter can make, or it becomes a plan error.
void CollectPaths(const json& j, const std::string& file, Authored& a) {
  if (j.is_string()) {
    const std::string& s = j.get_ref<const std::string&>();
    if (LooksLikeResourcePath(s)) a.namedBy[s].insert(file);
  } else if (j.is_array() || j.is_object()) {
    for (const auto& item : j) CollectPaths(item, file, a);
  }
}

// Needs an array of exactly three strings. On failure some entries of out may already be written,
// so callers drop the whole record.
bool ReadColors(const json& j, Color out[3]) {
  if (!j.is_array() || j.size() != 3) return false;
  for (size_t i = 0; i < 3; ++i) {
    if (!j[i].is_string()) return false;
    out[i] = Hex(j[i].get<std::string>());
  }
  return true;
}

// Both files are required: an unreadable one is an error. A section absent from a readable file is
// simply passed over, and its styles then turn up as lookup errors when a path needs them.
void ReadStyles(const fs::path& dir, Authored& a) {
  json skins, styles;
  if (ReadJson(dir / "Art" / "Skins.json", &skins, a.errors) && skins.contains("skins")) {
    for (const auto& [key, v] : skins["skins"].items()) {
      SkinStyle s;
      s.pattern = v.value("pattern", "");
      s.scale = v.value("scale", 1.0f);
      s.angle = v.value("angle", 0.0f);
      s.seed = v.value("seed", 1u);
      s.finish = v.value("finish", "matte");
      if (!v.contains("colors") || !ReadColors(v["colors"], s.colors)) {
        a.errors.push_back("Art/Skins.json: skin \"" + key + "\" needs three colours");
        // The bad skin is left out of the map, so a path that names it will report a second error
        // from AddSkin.
        continue;
      }
      a.skins[key] = s;
    }
  }
  if (ReadJson(dir / "Art" / "Styles.json", &styles, a.errors)) {
    for (const char* section : {"cases", "boxes", "collections"}) {
      if (!styles.contains(section)) continue;
      for (const auto& [key, v] : styles[section].items()) {
        PaletteStyle p;
        p.emblem = v.value("emblem", "");
        if (!v.contains("colors") || !ReadColors(v["colors"], p.colors) || !HasEmblem(p.emblem)) {
          a.errors.push_back(std::string("Art/Styles.json: ") + section + " \"" + key +
                             "\" needs a known emblem and three colours");
          continue;
        }
        // Compared as std::string because == on two const char* would compare addresses. All three
        // branches are lvalues of one type, so the reference binds to the real map and not to a
        // copy.
        auto& target = std::string(section) == "cases"   ? a.cases
                       : std::string(section) == "boxes" ? a.boxes
                                                         : a.collections;
        target[key] = p;
      }
    }
  }
}

// Gathers paths from the JSON files directly inside Database and Layout (subfolders are not
// entered) and from settings.json if present. The Art files are not scanned, so a style alone
// causes no output; something here has to name its picture.
void ReadCatalogue(const fs::path& dir, Authored& a) {
  std::vector<fs::path> files;
  for (const char* sub : {"Database", "Layout"}) {
    std::error_code ec;
    // The error_code overload reports a missing folder as false instead of throwing, so either
    // folder may be absent.
    if (!fs::is_directory(dir / sub, ec)) continue;
    for (const auto& entry : fs::directory_iterator(dir / sub))
      if (entry.path().extension() == ".json") files.push_back(entry.path());
  }
  if (fs::exists(dir / "settings.json")) files.push_back(dir / "settings.json");
  // Directory iteration has no fixed order. Sorting keeps error order stable, and also decides
  // which record wins when two name the same picture, since the later assignment overwrites the
  // earlier one.
  std::sort(files.begin(), files.end());
  for (const fs::path& f : files) {
    json j;
    if (!ReadJson(f, &j, a.errors)) continue;
    // Forward slashes on every platform, so messages read the same everywhere.
    const std::string rel = fs::relative(f, dir).generic_string();
    CollectPaths(j, rel, a);
    if (j.contains("rarities") && j["rarities"].is_array())
      for (const json& r : j["rarities"]) {
        // Mid grey stands in for a missing colour, or for a single missing channel. Alpha stays 1
        // whatever the record says.
        Color c{0.5f, 0.5f, 0.5f, 1};
        if (r.contains("chanceColor") && r["chanceColor"].is_object()) {
          const json& cc = r["chanceColor"];
          c = {cc.value("r", 0.5f), cc.value("g", 0.5f), cc.value("b", 0.5f), 1};
        }
        for (const char* field : {"gradientSprite", "bgSprite"})
          if (r.contains(field) && r[field].is_string())
            a.rarityColorByPicture[r[field].get<std::string>()] = c;
      }
    if (j.contains("collections") && j["collections"].is_array())
      for (const json& col : j["collections"]) {
        const std::string id = col.value("collectionId", "");
        for (const char* field : {"collectionLogoSprite", "collectionBgSprite"})
          if (col.contains(field) && col[field].is_string())
            a.collectionByPicture[col[field].get<std::string>()] = id;
      }
  }
}

// ---- [SECTION] resolving one resource path
bool EndsWith(std::string_view s, std::string_view suffix) {
  // The size check must come first: without it the unsigned subtraction would wrap and substr
  // would throw for a short text.
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}
// Returns at least one part even when there is no slash, so seg[0] in Add is valid. "Skins/a/b"
// gives three parts.
std::vector<std::string> Split(std::string_view s) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t p = s.find('/', start);
    parts.emplace_back(
        s.substr(start, p == std::string_view::npos ? std::string_view::npos : p - start));
    if (p == std::string_view::npos) break;
    start = p + 1;
  }
  return parts;
}
// Reads the number between prefix and suffix: "Ranks/tier_3_grad" with "Ranks/tier_" and "_grad"
// gives 3. *out is written only on success.
bool ParseIndex(std::string_view s, std::string_view prefix, std::string_view suffix, int* out) {
  if (s.substr(0, prefix.size()) != prefix || !EndsWith(s, suffix)) return false;
  const std::string_view digits = s.substr(prefix.size(), s.size() - prefix.size() - suffix.size());
  // Three digits cap the value at 999, so the sum cannot overflow. Leading zeros are accepted:
  // "007" gives 7.
  if (digits.empty() || digits.size() > 3) return false;
  int v = 0;
  for (char ch : digits) {
    if (ch < '0' || ch > '9') return false;
    v = v * 10 + (ch - '0');
  }
  *out = v;
  return true;
}

std::vector<OutputFile> Png(const std::string& path, const Canvas& c) {
  return {{path + ".png", EncodePng(c)}};
}

// What one skin job makes: the wanted outputs by their suffix ("" for the sprite).
struct SkinRequest {
  std::string key;                 // "model/skin"
  std::set<std::string> pictures;  // "", "_preview", "_rank"
  std::set<std::string> maps;      // "albedo", "metal", ...
};

const char* const kMaps[] = {"albedo",    "metal",      "normal",       "height",
                             "occlusion", "detailmask", "detailalbedo", "detailnormal"};

// Turns paths into jobs. Call the Add methods first and Finish once at the end, since skin
// requests become jobs only there. The Authored object must outlive the resolver, but jobs capture
// their data by value and can run after both are gone.
class Resolver {
 public:
  explicit Resolver(Authored& a) : a_(a) {}

  // Returns an error message, or an empty text once the path is planned.
  std::string Add(const std::string& path) {
    const std::vector<std::string> seg = Split(path);
    const std::string& root = seg[0];
    // A known root with the wrong number of segments matches no branch here and falls through to
    // the last error.
    if (root == "Skins" && seg.size() == 3) return AddSkin(seg[1], seg[2], false);
    if (root == "Textures" && seg.size() == 3) return AddSkin(seg[1], seg[2], true);
    if (root == "Models" && seg.size() == 2) {
      if (!FindModel(seg[1])) return "no weapon model named \"" + seg[1] + "\"";
      AddModel(seg[1]);
      return "";
    }
    if (root == "Rarity") {
      // The colour comes from the record, not from the path, so the whole path is the key. A
      // picture named in some other field but in no rarity record is refused.
      auto it = a_.rarityColorByPicture.find(path);
      if (it == a_.rarityColorByPicture.end()) return "no rarity record uses this picture";
      const Color c = it->second;
      if (EndsWith(path, "_grad")) return Single(path, [c] { return RarityGradient(c); });
      if (EndsWith(path, "_bg")) return Single(path, [c] { return RarityBackground(c); });
      return "rarity pictures end in _grad or _bg";
    }
    if (root == "Collections") {
      auto it = a_.collectionByPicture.find(path);
      if (it == a_.collectionByPicture.end()) return "no collection record uses this picture";
      // Two lookups: the picture gives the collection id, and the id gives the palette.
      auto st = a_.collections.find(it->second);
      if (st == a_.collections.end())
        return "no style for collection \"" + it->second + "\" in Art/Styles.json";
      const PaletteStyle s = st->second;
      if (EndsWith(path, "_logo")) return Single(path, [s] { return CollectionLogo(s); });
      if (EndsWith(path, "_bg")) return Single(path, [s] { return CollectionBackground(s); });
      return "collection pictures end in _logo or _bg";
    }
    if ((root == "Cases" || root == "Boxes") && seg.size() == 2) {
      const bool shop = EndsWith(seg[1], "_shop");
      // 5 is the length of "_shop": "Cases/alpha_shop" becomes id "alpha" with shop true, so both
      // pictures share one style entry.
      const std::string id = shop ? seg[1].substr(0, seg[1].size() - 5) : seg[1];
      const auto& styles = root == "Cases" ? a_.cases : a_.boxes;
      auto st = styles.find(id);
      if (st == styles.end()) return "no style for \"" + id + "\" in Art/Styles.json";
      const PaletteStyle s = st->second;
      if (root == "Cases") return Single(path, [s, shop] { return CaseArt(s, shop); });
      return Single(path, [s, shop] { return BoxArt(s, shop); });
    }
    int n = 0;
    // Names count from 1 and the emblem painter from 0: "Ranks/rank_1" draws RankEmblem(0). The
    // gradient below takes n unchanged.
    if (ParseIndex(path, "Ranks/rank_", "", &n) && n >= 1)
      return Single(path, [n] { return RankEmblem(n - 1); });
    if (ParseIndex(path, "Ranks/tier_", "_grad", &n) && n >= 1 && n <= 5)
      return Single(path, [n] { return RankGradient(n); });
    if (ParseIndex(path, "Avatars/avatar_", "", &n)) return Single(path, [n] { return Avatar(n); });
    if (HasUiArt(path)) {
      AddUi(path);
      return "";
    }
    if (HasSound(path)) {
      AddSound(path);
      return "";
    }
    return "no generator for this resource";
  }

  void AddUi(const std::string& path) {
    // insert reports false for an output already planned. MakePlan relies on this when it adds the
    // fixed art after the authored paths, which may name the same files.
    if (!planned_.insert(path + ".png").second) return;
    jobs_.push_back({path, {path + ".png"}, [path] { return Png(path, UiArt(path)); }});
  }
  void AddSound(const std::string& path) {
    if (!planned_.insert(path + ".wav").second) return;
    jobs_.push_back({path, {path + ".wav"}, [path] {
                       return std::vector<OutputFile>{{path + ".wav", SoundWav(path)}};
                     }});
  }
  // The job dereferences FindModel without a check, so the name must be a known model. Add tests
  // this before calling.
  void AddModel(const std::string& name) {
    const std::string path = "Models/" + name;
    if (!planned_.insert(path + ".obj").second) return;
    jobs_.push_back({path, {path + ".obj"}, [path, name] {
                       const std::string text = ModelObj(*FindModel(name));
                       return std::vector<OutputFile>{
                           {path + ".obj", std::vector<std::uint8_t>(text.begin(), text.end())}};
                     }});
  }

  // Makes one job per skin from the requests merged by AddSkin. With pictures "" and "_preview"
  // and map "albedo", key "m/s" lists Skins/m/s.png, Skins/m/s_preview.png and
  // Textures/m/s_albedo.png. The list is moved out, so this is the last call on the resolver.
  std::vector<Job> Finish() {
    for (auto& [key, req] : skins_) {
      // at() finds the key because AddSkin stores a request only after looking the skin up.
      const SkinStyle style = a_.skins.at(key);
      const SkinRequest r = req;
      const std::string model = key.substr(0, key.find('/'));
      Job job;
      job.name = "skin " + key;
      // These names must match those built in SkinFiles, which walks the same two sets in the same
      // order.
      for (const std::string& p : r.pictures) job.files.push_back("Skins/" + key + p + ".png");
      for (const std::string& m : r.maps) job.files.push_back("Textures/" + key + "_" + m + ".png");
      job.run = [style, r, model] { return SkinFiles(model, style, r); };
      jobs_.push_back(std::move(job));
    }
    skins_.clear();
    return std::move(jobs_);
  }

 private:
  template <class F>
  std::string Single(const std::string& path, F painter) {
    if (planned_.insert(path + ".png").second)
      jobs_.push_back({path, {path + ".png"}, [path, painter] { return Png(path, painter()); }});
    return "";
  }

  // Strips the suffix to find the skin, validates it, and only then touches skins_, so a refused
  // path leaves no partial request behind.
  std::string AddSkin(const std::string& model, const std::string& last, bool texture) {
    std::string skin = last, suffix;
    if (texture) {
      for (const char* m : kMaps) {
        // The leading underscore keeps the names apart: "x_detailalbedo" does not end in
        // "_albedo", so the order of kMaps does not matter.
        const std::string tail = std::string("_") + m;
        if (EndsWith(last, tail)) {
          skin = last.substr(0, last.size() - tail.size());
          suffix = m;
          break;
        }
      }
      if (suffix.empty())
        return "texture paths end in _albedo, _metal, _normal, _height, _occlusion, _detailmask, "
               "_detailalbedo or _detailnormal";
    } else {
      // "red_rank" is read as skin "red" with suffix "_rank", so a skin's own name must not end in
      // either suffix.
      for (const char* p : {"_preview", "_rank"})
        if (EndsWith(last, p)) {
          skin = last.substr(0, last.size() - std::string(p).size());
          suffix = p;
        }
    }
    const std::string key = model + "/" + skin;
    auto st = a_.skins.find(key);
    if (st == a_.skins.end()) return "no skin \"" + key + "\" in Art/Skins.json";
    const SkinStyle& style = st->second;
    // These three have no weapon model. For stickers and charms the pattern field holds an emblem
    // name; for weapons it holds a surface pattern, hence the separate checks.
    const bool special = model == "sticker" || model == "charm" || model == "fragment";
    if (!special && !FindModel(model)) return "no weapon model named \"" + model + "\"";
    if ((model == "sticker" || model == "charm") && !HasEmblem(style.pattern))
      return "unknown emblem \"" + style.pattern + "\"";
    if (!special && !IsKnownPattern(style.pattern))
      return "unknown pattern \"" + style.pattern + "\"";
    if (model == "fragment" && (texture || !suffix.empty())) return "fragments have only a sprite";
    if ((model == "sticker" || model == "charm") && texture && suffix != "albedo")
      return "stickers and charms have only an albedo texture";
    // Creates the request on first use and returns the same one afterwards, so paths from both
    // Skins and Textures merge under one key.
    SkinRequest& r = skins_[key];
    r.key = key;
    if (texture)
      r.maps.insert(suffix);
    else
      r.pictures.insert(suffix);
    return "";
  }

  // Runs inside the job, using only its arguments. It relies on AddSkin having refused unsupported
  // combinations and does not check them again.
  static std::vector<OutputFile> SkinFiles(const std::string& model, const SkinStyle& style,
                                           const SkinRequest& r) {
    std::vector<OutputFile> out;
    auto pic = [&](const std::string& suffix, const Canvas& c) {
      out.push_back({"Skins/" + r.key + suffix + ".png", EncodePng(c)});
    };
    auto map = [&](const std::string& m, const Canvas& c) {
      out.push_back({"Textures/" + r.key + "_" + m + ".png", EncodePng(c)});
    };
    if (model == "fragment") {
      pic("", FragmentSprite(style));
      return out;
    }
    if (model == "sticker" || model == "charm") {
      const bool sticker = model == "sticker";
      for (const std::string& p : r.pictures) {
        if (p == "_rank") {
          Canvas big(256, 256);
          // A 200-pixel image at offset 28 is centred on the 256 canvas: 28 + 200 + 28 = 256.
          big.Draw(sticker ? StickerImage(style, 256) : CharmFace(style, 256), 28, 28, 200, 200);
          pic(p, big);
        } else {
          pic(p, sticker ? StickerSprite(style, p == "_preview")
                         : CharmSprite(style, p == "_preview"));
        }
      }
      for (const std::string& m : r.maps)
        map(m, sticker ? StickerImage(style, 256) : CharmFace(style, 256));
      return out;
    }
    // Built once and used for every output below. The model exists because AddSkin refused unknown
    // ones.
    const SkinArt art(*FindModel(model), style);
    for (const std::string& p : r.pictures)
      pic(p, p == "_preview" ? art.Preview() : p == "_rank" ? art.RankPreview() : art.Sprite());
    // The final else stands for "detailnormal", the one name of kMaps left. A map added to kMaps
    // needs its own branch here, or it would be painted as a detail normal.
    for (const std::string& m : r.maps) {
      if (m == "albedo")
        map(m, art.Albedo());
      else if (m == "metal")
        map(m, art.Metal());
      else if (m == "normal")
        map(m, art.Normal());
      else if (m == "height")
        map(m, art.Height());
      else if (m == "occlusion")
        map(m, art.Occlusion());
      else if (m == "detailmask")
        map(m, art.DetailMask());
      else if (m == "detailalbedo")
        map(m, art.DetailAlbedo());
      else
        map(m, art.DetailNormal());
    }
    return out;
  }

  Authored& a_;
  // Full output names with extension, so a .png and a .wav of one path do not clash. Skin outputs
  // are not kept here; the sets in SkinRequest remove their duplicates.
  std::set<std::string> planned_;
  std::map<std::string, SkinRequest> skins_;
  std::vector<Job> jobs_;
};

}  // namespace

// ---- [SECTION] the plan
Plan MakePlan(const fs::path& sourceDir) {
  // Errors do not stop planning: the result can hold both errors and the jobs that did resolve,
  // and the caller must look at both.
  Authored a;
  ReadStyles(sourceDir, a);
  ReadCatalogue(sourceDir, a);
  Plan plan;
  plan.errors = a.errors;
  Resolver r(a);
  for (const auto& [path, files] : a.namedBy) {
    const std::string err = r.Add(path);
    if (err.empty()) continue;
    std::string from;
    for (const std::string& f : files) from += (from.empty() ? "" : ", ") + f;
    plan.errors.push_back("\"" + path + "\" (named in " + from + "): " + err);
  }
  // The interface art, sounds and models are made on every run: screens load them by path.
  for (const std::string& p : UiArtPaths()) r.AddUi(p);
  for (const std::string& p : SoundPaths()) r.AddSound(p);
  for (const std::string& m : ModelNames()) r.AddModel(m);
  // Must follow every Add call, because it empties the resolver.
  plan.jobs = r.Finish();
  // Heavy jobs (skins) first so the workers end together.
  std::stable_sort(plan.jobs.begin(), plan.jobs.end(),
                   [](const Job& x, const Job& y) { return x.files.size() > y.files.size(); });
  // The sort is stable, so jobs with equal file counts keep the order they were added in and the
  // same input gives the same plan.
  return plan;
}

}  // namespace assetgen
