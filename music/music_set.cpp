// Reading the authored music sets and loading their clips.
#include "music/music_set.h"

#include <cctype>
#include <optional>
#include <string>

#include "platform/assets/asset_store.h"
#include "platform/assets/audio_clip.h"
#include "platform/core/context.h"
#include "platform/core/log.h"
#include "shell/language_contoller.h"
#include "shell/layout_kit.h"

namespace {

// Instruments a clip's name may end in, and what the player reads for them.
struct Instrument {
  const char* suffix;
  LayoutKit::Words words;
};
// Suffixes are written in lower case because PartName lowers the clip's last segment before
// comparing; an entry with a capital would never match.
const Instrument INSTRUMENTS[] = {
    {"drums", {"Drums", "Ударные", "Ударні"}},       {"bass", {"Bass", "Бас", "Бас"}},
    {"lead", {"Lead", "Мелодия", "Мелодія"}},        {"pad", {"Pad", "Фон", "Фон"}},
    {"guitar", {"Guitar", "Гитара", "Гітара"}},      {"keys", {"Keys", "Клавишные", "Клавішні"}},
    {"strings", {"Strings", "Струнные", "Струнні"}}, {"vocals", {"Vocals", "Вокал", "Вокал"}},
};

std::string Lower(std::string s) {
  // The cast matters: std::tolower is undefined for negative values other than EOF, and a byte of
  // non-ASCII text is negative where char is signed.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// "my_clip-name" reads "My clip name".
std::string Readable(std::string s) {
  for (char& c : s) {
    if (c == '_' || c == '-') c = ' ';
  }
  // Only the first byte is raised; the other letters keep the case they were authored in.
  if (!s.empty()) s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
  return s;
}

}  // namespace

std::string MusicSet::ClipName(int channel) const {
  if (!HasChannel(channel)) return "";
  const auto& clip = audioClips[static_cast<std::size_t>(channel)];
  return clip ? clip->name : "";
}

// Returns a reference to one of the set's own strings, so a caller that outlives the set must copy
// it.
const std::string& MusicSet::DisplayName() const {
  switch (LanguageContoller::CurrentLanguage()) {
    case SystemLanguage::Russian:
      return nameRu.empty() ? name : nameRu;
    case SystemLanguage::Ukrainian:
      return nameUk.empty() ? name : nameUk;
    default:
      return name;
  }
}

std::string MusicSet::PartName(int channel) const {
  const std::string clip = ClipName(channel);
  if (clip.empty()) return "";
  // For "theme_drums" the cut is at 5, leaving "drums". With no separator the whole name is the
  // segment; with one at the end the segment is empty and matches no instrument.
  const std::size_t cut = clip.find_last_of("_-/ ");
  const std::string last = Lower(cut == std::string::npos ? clip : clip.substr(cut + 1));
  for (const Instrument& i : INSTRUMENTS) {
    // The segment must equal the suffix: "theme_bassline" does not count as bass and falls through
    // to read "Theme bassline".
    if (last == i.suffix) return LayoutKit::InLanguage(i.words);
  }
  return Readable(clip);
}

std::vector<std::shared_ptr<const MusicSet>> LoadMusicSets(std::string_view path) {
  std::vector<std::shared_ptr<const MusicSet>> sets;
  engine::AssetStore* assets = engine::Ctx().assets;
  if (!assets) {
    engine::LogError("music: no asset store installed; there is no music to play");
    return sets;
  }
  std::string error;
  std::optional<MusicSetList> list = assets->LoadRecord<MusicSetList>(path, &error);
  if (!list) {
    engine::LogError("music: " + error);
    return sets;
  }
  for (const MusicSetData& data : list->musicSets) {
    auto set = std::make_shared<MusicSet>();
    set->name = data.name;
    set->nameRu = data.nameRu;
    set->nameUk = data.nameUk;
    set->partSet = data.partSet;
    for (const engine::AudioRef& clip : data.audioClips) {
      // A null clip is pushed too: the index here is the channel number, so skipping one would
      // shift the channels after it.
      set->audioClips.push_back(assets->GetClip(clip));
    }
    sets.push_back(std::move(set));
  }
  return sets;
}
