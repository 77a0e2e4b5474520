// MusicSet: the clips of one piece, one per channel in channel order, that a dynamic player plays
// in lock-step, and whether they are parts (one audible at a time) or layers (all audible, each
// at its own volume). The sets are authored in Layout/MusicSets; a clip's name is the last
// segment of its path.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/asset_ref.h"
#include "platform/prefs/record_json.h"

namespace engine {
class AudioClip;
}

class MusicSet {
 public:
  std::string name;    // shown above the set's controls (English)
  std::string nameRu;  // the name in Russian and Ukrainian; empty reads the English name
  std::string nameUk;
  // One clip per channel; an entry is null when its sound could not be loaded (the channel then
  // stays silent but keeps its place, so the controls still match the channels).
  std::vector<std::shared_ptr<const engine::AudioClip>> audioClips;
  bool partSet = false;  // true: parts, false: layers

  // Whether the set has a clip for `channel`.
  bool HasChannel(int channel) const {
    return channel >= 0 && static_cast<std::size_t>(channel) < audioClips.size();
  }
  // The name of the clip of `channel`; empty when there is none or it was not loaded.
  std::string ClipName(int channel) const;
  // What the player reads for the set and for a channel, in the current language: a channel is
  // named after the instrument its clip's name ends in ("theme_drums" reads "Drums"), or after
  // the clip's name made readable when the instrument is not a known one.
  const std::string& DisplayName() const;
  std::string PartName(int channel) const;
};

// The authored form of a set: clips by asset path.
struct MusicSetData {
  std::string name;
  std::vector<engine::AudioRef> audioClips;
  bool partSet = false;
  std::string nameRu;  // optional: older files have only the English name
  std::string nameUk;
};
RECORD_JSON(MusicSetData, name, audioClips, partSet, nameRu, nameUk)

struct MusicSetList {
  std::vector<MusicSetData> musicSets;
};
RECORD_JSON(MusicSetList, musicSets)

inline constexpr const char* MUSIC_SETS_DATA = "Layout/MusicSets";

// The sets of a data asset with their clips loaded through the current context's asset store, in
// authored order. Nothing (with one logged error) when the asset cannot be read.
std::vector<std::shared_ptr<const MusicSet>> LoadMusicSets(std::string_view path = MUSIC_SETS_DATA);
