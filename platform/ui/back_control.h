// BackControl: marks a control as the way back from the panel, dialog or overlay holding it (a
// back arrow, a close control, a cancel). The game's back key presses the topmost marked control a
// tap could reach; the services mark the close controls of the overlays they put on the screen.
#pragma once

#include "platform/core/object.h"

namespace engine {

class BackControl final : public Component {
 public:
  TC_COMPONENT(BackControl)
};

}  // namespace engine
