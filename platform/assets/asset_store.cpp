// Path resolution, JSON data loading and the cache of decoded pictures, models and sounds.
#include "platform/assets/asset_store.h"

#include <fstream>
#include <sstream>

#include "platform/assets/audio_clip.h"
#include "platform/assets/decode_worker.h"
#include "platform/assets/model_template.h"
#include "platform/assets/obj_parser.h"
#include "platform/assets/picture.h"
#include "platform/core/log.h"

namespace engine {

// Turns relative asset paths into files under one root directory and hands out decoded textures,
// models and sounds as shared read-only objects. Loads go through CheckPath, then Resolve, then a
// decoder, and the Get methods keep each outcome in a map per kind until ClearCache. Textures may
// also be prefetched: a DecodeWorker runs the same DecodeTextureFile ahead of time, and GetTexture
// collects its result. JSON data is not cached, so each LoadData call reads the file again.
AssetStore::AssetStore(std::filesystem::path root) : root_(std::move(root)) {}

// Defined in this file because destroying a unique_ptr to DecodeWorker needs the complete type,
// which is included here.
AssetStore::~AssetStore() = default;

std::filesystem::path AssetStore::DefaultRoot() {
  // The error_code overloads report a failed lookup as a value, so a missing directory or link
  // moves on to the next candidate instead of throwing.
  std::error_code ec;
#ifdef TC_DEFAULT_ASSET_DIR
  // The build's own directory, when the program runs from its build tree.
  const std::filesystem::path built(TC_DEFAULT_ASSET_DIR);
  if (std::filesystem::is_directory(built, ec)) return built;
#endif
  // An installed program: <prefix>/bin/tarnhold-cases beside <prefix>/share/tarnhold-cases/assets.
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const std::filesystem::path installed =
        exe.parent_path() / ".." / "share" / "tarnhold-cases" / "assets";
    // Normalising folds the "..": a program in /usr/bin yields /usr/share/tarnhold-cases/assets.
    if (std::filesystem::is_directory(installed, ec)) return installed.lexically_normal();
  }
#ifdef TC_DEFAULT_ASSET_DIR
  // Returned although the directory was not found above, so later loads fail with messages that
  // name this location.
  return built;
#else
  // Relative, so it depends on the working directory of the process.
  return std::filesystem::path("assets");
#endif
}

std::filesystem::path AssetStore::Resolve(std::string_view path, std::string_view extension) const {
  std::filesystem::path p = root_ / std::filesystem::path(std::string(path));
  // Appends to the file name instead of replacing an extension, so "guns/a.v2" with ".png" becomes
  // "guns/a.v2.png". Nothing is validated here; callers run CheckPath first.
  p += std::string(extension);
  return p;
}

bool AssetStore::Exists(std::string_view path, std::string_view extension) const {
  // The same check a load applies: a path that leaves the asset directory names no asset.
  if (!CheckPath(path, nullptr)) return false;
  std::error_code ec;
  return std::filesystem::is_regular_file(Resolve(path, extension), ec);
}

bool AssetStore::CheckPath(std::string_view path, std::string* error) {
  std::filesystem::path rel{std::string(path)};
  for (const auto& part : rel) {
    // Compares whole path components: "a..b" passes, while "a/../b" is refused even though it
    // would end up inside the root.
    if (part == "..") {
      if (error) *error = "asset \"" + std::string(path) + "\": path leaves the asset directory";
      return false;
    }
  }
  // An absolute path has to be refused because joining it to root_ with "/" would discard the
  // root. An empty one would name only an extension.
  if (path.empty() || rel.is_absolute()) {
    if (error) *error = "asset \"" + std::string(path) + "\": not a relative asset path";
    return false;
  }
  return true;
}

std::optional<RecordJson> AssetStore::LoadData(std::string_view path, std::string* error) const {
  if (!CheckPath(path, error)) return std::nullopt;
  const std::filesystem::path file = Resolve(path, ".json");
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    if (error) *error = "asset \"" + std::string(path) + "\" not found (" + file.string() + ")";
    return std::nullopt;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string text = buffer.str();
  try {
    // Malformed text makes parse throw; the handler below turns that into nullopt plus a message,
    // so callers handle bad and missing files alike.
    return RecordJson::parse(text);
  } catch (const nlohmann::json::exception& e) {
    if (error) *error = "asset \"" + std::string(path) + "\" (" + file.string() + "): " + e.what();
    return std::nullopt;
  }
}

std::optional<std::vector<std::uint8_t>> AssetStore::ReadBytes(std::string_view path,
                                                               std::string_view extension,
                                                               std::string* error) const {
  if (!CheckPath(path, error)) return std::nullopt;
  const std::filesystem::path file = Resolve(path, extension);
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    if (error) *error = "asset \"" + std::string(path) + "\" not found (" + file.string() + ")";
    return std::nullopt;
  }
  // The extra parentheses around the first iterator keep this from being read as a function
  // declaration. An empty file gives an empty vector, not a failure.
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  // Reaching the end of the file does not set bad(), so only a real read error is reported here.
  if (in.bad()) {
    if (error) *error = "asset \"" + std::string(path) + "\": read error (" + file.string() + ")";
    return std::nullopt;
  }
  return bytes;
}

namespace {

std::string Stem(std::string_view path) {
  return std::filesystem::path(std::string(path)).filename().string();
}

// Looks `path` up in `cache`, or loads it with `load` (which logs its own failure) and remembers
// the result, failures included.
template <class T, class Load>
std::shared_ptr<const T> Cached(std::map<std::string, std::shared_ptr<const T>, std::less<>>& cache,
                                std::string_view path, Load load) {
  // An empty path means the asset is absent: the result is null, with nothing loaded, logged or
  // cached.
  if (path.empty()) return nullptr;
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  std::shared_ptr<const T> value = load();
  // Storing null as well means a broken asset is read and logged once, not on each request, until
  // ClearCache forgets it.
  cache.emplace(std::string(path), value);
  return value;
}

}  // namespace

// Uses only root_ and local data, leaves the caches alone and returns its error unlogged, so both
// the worker and GetTexture can call it.
AssetStore::Decoded AssetStore::DecodeTextureFile(std::string_view path) const {
  Decoded out;
  std::optional<std::vector<std::uint8_t>> bytes = ReadBytes(path, ".png", &out.error);
  if (!bytes) return out;
  std::optional<Picture> picture = Picture::DecodePng(*bytes, &out.error);
  if (!picture) {
    // ReadBytes already names the asset in its errors, but the PNG decoder sees only bytes, so its
    // message gets the path and file added here.
    out.error = "asset \"" + std::string(path) + "\" (" + Resolve(path, ".png").string() +
                "): " + out.error;
    return out;
  }
  picture->name = std::string(path);
  // The mip chain is made before the picture is moved into the texture, and as part of decoding,
  // so a prefetched texture has this cost behind it too.
  picture->mips = std::make_shared<const std::vector<MipLevel>>(picture->MakeMipChain());
  out.texture = std::make_shared<const Texture>(std::move(*picture));
  return out;
}

std::shared_ptr<const Texture> AssetStore::GetTexture(std::string_view path) {
  return Cached<Texture>(images_, path, [&]() -> std::shared_ptr<const Texture> {
    Decoded d;
    // A result from the worker counts even when it holds an error: the file is not decoded a
    // second time, and the failure is logged below.
    std::optional<DecodeWorker::Result> ahead = decoder_ ? decoder_->Take(path) : std::nullopt;
    if (ahead) {
      d.texture = std::move(ahead->texture);
      d.error = std::move(ahead->error);
    } else {
      d = DecodeTextureFile(path);
    }
    if (!d.texture) LogError(d.error);
    return d.texture;
  });
}

void AssetStore::PrefetchTexture(std::string_view path) {
  // Cached failures count as present too, so a broken texture is not decoded again.
  if (path.empty() || images_.find(path) != images_.end()) return;
  if (!CheckPath(path, nullptr)) return;  // GetTexture reports it
  if (!decoder_) {
    // Created at the first prefetch. The callback captures this store, so the worker must not
    // outlive it.
    decoder_ = std::make_unique<DecodeWorker>([this](const std::string& p) {
      Decoded d = DecodeTextureFile(p);
      return DecodeWorker::Result{std::move(d.texture), std::move(d.error)};
    });
  }
  decoder_->Start(path);
}

bool AssetStore::TextureReady(std::string_view path) {
  // Ready means GetTexture need not decode, not that it succeeds: a cached failure also answers
  // true.
  if (images_.find(path) != images_.end()) return true;
  return decoder_ && decoder_->Ready(path);
}

std::vector<std::string> AssetStore::PrefetchedTextures() {
  return decoder_ ? decoder_->Done() : std::vector<std::string>{};
}

void AssetStore::DecodeAhead(double budgetSeconds) {
  // Does nothing until a first prefetch has created the worker.
  if (decoder_) decoder_->DecodeQueued(budgetSeconds);
}

double AssetStore::decodeWorkerCpuSeconds() const {
  return decoder_ ? decoder_->cpuSeconds() : 0.0;
}

std::shared_ptr<const Picture> AssetStore::GetPicture(std::string_view path) {
  // A picture and a texture of one path are the same pixels, decoded once.
  return GetTexture(path);
}

std::shared_ptr<const ModelTemplate> AssetStore::GetModel(std::string_view path) {
  return Cached<ModelTemplate>(models_, path, [&]() -> std::shared_ptr<const ModelTemplate> {
    std::string error;
    std::optional<std::vector<std::uint8_t>> bytes = ReadBytes(path, ".obj", &error);
    if (!bytes) {
      LogError(error);
      return nullptr;
    }
    const std::string source = std::string(path) + ".obj";
    std::vector<std::string> problems;
    std::optional<Mesh> mesh =
        ParseObj(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()),
                 source, &problems);
    for (const std::string& p : problems) {
      // The same problems are warnings when a mesh could still be built and errors when the model
      // is lost.
      if (mesh) {
        LogWarning("model " + p);
      } else {
        LogError("model " + p);
      }
    }
    if (!mesh) return nullptr;
    mesh->name = Stem(path);
    auto model = std::make_shared<ModelTemplate>();
    // The name is copied before the next line moves the mesh away.
    model->name = mesh->name;
    model->mesh = std::make_shared<const Mesh>(std::move(*mesh));
    return model;
  });
}

std::shared_ptr<const Mesh> AssetStore::GetMesh(std::string_view path) {
  std::shared_ptr<const ModelTemplate> model = GetModel(path);
  // The mesh has shared ownership of its own, so it stays valid after the model leaves the cache.
  return model ? model->mesh : nullptr;
}

std::shared_ptr<const AudioClip> AssetStore::GetClip(std::string_view path) {
  return Cached<AudioClip>(clips_, path, [&]() -> std::shared_ptr<const AudioClip> {
    std::string error;
    std::optional<std::vector<std::uint8_t>> bytes = ReadBytes(path, ".wav", &error);
    if (!bytes) {
      LogError(error);
      return nullptr;
    }
    std::optional<AudioClip> clip = AudioClip::DecodeWav(*bytes, &error);
    if (!clip) {
      LogError("asset \"" + std::string(path) + "\" (" + Resolve(path, ".wav").string() +
               "): " + error);
      return nullptr;
    }
    clip->name = Stem(path);
    return std::make_shared<const AudioClip>(std::move(*clip));
  });
}

void AssetStore::ClearCache() {
  // Assets still held elsewhere live on through their shared pointers; a later request loads a new
  // copy. The worker keeps its results, so a prefetched texture not yet collected is still used.
  images_.clear();
  models_.clear();
  clips_.clear();
}

}  // namespace engine
