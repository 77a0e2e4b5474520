// Reading the authored music sets and loading their clips.
#include "music/music_set.h"

#include <optional>
#include <string>

#include "platform/assets/asset_store.h"
#include "platform/assets/audio_clip.h"
#include "platform/core/context.h"
#include "platform/core/log.h"

std::string MusicSet::ClipName(int channel) const {
  if (!HasChannel(channel)) return "";
  const auto& clip = audioClips[static_cast<std::size_t>(channel)];
  return clip ? clip->name : "";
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
    set->partSet = data.partSet;
    for (const engine::AudioRef& clip : data.audioClips) {
      set->audioClips.push_back(assets->GetClip(clip));
    }
    sets.push_back(std::move(set));
  }
  return sets;
}
