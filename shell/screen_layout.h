// The whole screen, assembled in code: the screen root "Canvas" with its background, every
// full-screen panel (the inventory shown, the others hidden), the top bar with the balances, the
// tab bars, and the overlays above them, all wired to the PanelController on the root.
#pragma once

namespace engine {
class Engine;
class Object;
}  // namespace engine

namespace shell {

// Builds the screen layout and the audio objects beside it; call inside the layout's build
// scope (the creation and when-shown handlers run when it closes).
void BuildScreen(engine::Engine& engine);

// The parts, for tests that need only one of them. Each builds under `parent`.
engine::Object* BuildTopBar(engine::Object* parent);
engine::Object* BuildAgreementPanel(engine::Object* parent);
engine::Object* BuildSettingsPanel(engine::Object* parent);

}  // namespace shell
