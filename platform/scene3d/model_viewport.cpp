// Binding a camera to its viewport widget and canvas points to rays.
#include "platform/scene3d/model_viewport.h"

#include "platform/scene3d/camera.h"

namespace engine {

void ModelViewport::Bind() {
  // The camera's screen is this widget's rect, so its projection and ScreenPointToRay use it too.
  if (Camera* c = camera.get(); c && c->targetViewport.get() != this) c->targetViewport = this;
}

void ModelViewport::OnEnable() {
  Bind();
}

void ModelViewport::Update() {
  // Fields may be set after the widget was shown; bind late ones too.
  Bind();
}

std::optional<Ray> ModelViewport::CanvasPointToRay(Vec2 canvasPoint) const {
  Camera* c = camera.get();
  if (!c) return std::nullopt;
  if (!gameObject().worldRect().Contains(canvasPoint)) return std::nullopt;
  if (c->targetViewport.get() != this) {
    const_cast<ModelViewport*>(this)->Bind();
  }
  return c->ScreenPointToRay(canvasPoint);
}

}  // namespace engine
