// The builders of the music player: the overlay the shell puts on the screen (a set chooser, a
// drifting backdrop, a close control and the area for the player), and the player with its
// controls (part buttons, layer sliders, intro and error panels), built afresh for each showing.
#pragma once

#include <memory>

#include "music/music_set.h"
#include "platform/core/object.h"

namespace engine {
class AudioMixerGroup;
}

namespace MusicLayout {

// Controls built for a set: one part button and one layer slider per channel up to this many; a
// control past the set's last channel removes itself.
inline constexpr int CHANNEL_SLOTS = 4;

// Builds the player view stretched over `parent`: the DynamicPlayer (on "DynamicPlayer") playing
// `set` into `output`, "PartsPanel" with the part buttons, "LayersPanel" with the layer sliders,
// "IntroPanel", "ErrorPanel" and the SetupControls that chooses among them on the first frame.
// `set` may be null (the error panel shows). Returns the view's root "Player". Call inside a
// build scope.
engine::Object* BuildPlayerView(engine::Object* parent, std::shared_ptr<const MusicSet> set,
                                std::shared_ptr<engine::AudioMixerGroup> output);

// Builds the music player overlay "MusicPlayerPanel" under the screen root `canvas`, hidden, with
// the sets of Layout/MusicSets to choose from; showing it starts the music, hiding it (its close
// control) stops it. Returns the overlay, which carries the MusicPlayerPanel. Call inside the
// layout's build scope.
engine::Object* BuildMusicPlayer(engine::Object* canvas);

}  // namespace MusicLayout
