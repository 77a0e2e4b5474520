// The builder of the promo panel's content (the code input, the confirm button, the error text,
// the success panel and the chat-channel link, driven by a PromocodeModule on the panel) and of
// the remote-configuration controller that feeds the panel its codes.
#pragma once

#include "platform/core/object.h"

class PromocodeModule;
class RemoteConfigController;

namespace PromoLayout {

// Fills the promo panel `panel` (the hub's empty titled panel; its "Content" child when it has one
// is the area used) and puts the PromocodeModule on the panel itself. The chat link is the build
// settings' "chatUrl". Call inside the layout's build scope.
PromocodeModule* BuildPromoPanel(engine::Object* panel);

// Puts the RemoteConfigController on `host`, which must stay shown for the whole run (the screen
// root): its first frame starts the fetch, and it listens for changes while shown.
RemoteConfigController* AddRemoteConfigController(engine::Object* host);

}  // namespace PromoLayout
