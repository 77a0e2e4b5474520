// The UI tree as record JSON, for automation dumps and tests: one entry per object in tree order
// with its name, path, whether it is visible, its components' type names, its label text (raw and
// without tags) when it has a Text, whether its Button is interactable, and its canvas rect.
#pragma once

#include "platform/prefs/record_json.h"

namespace engine {

class Scene;

// [{"name", "path", "active", "visible", "components": [...], "text", "plainText",
//   "interactable", "rect": {"x", "y", "w", "h"}}, ...]; "text"/"plainText" only for labels,
// "interactable" only for buttons.
RecordJson DumpTree(const Scene& scene);

}  // namespace engine
