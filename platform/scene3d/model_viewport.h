// A UI widget through which a panel shows a 3D sub-scene: the camera draws the objects below
// `root` into this widget's rect (its screen), over `clearColor`. A canvas point inside the widget
// becomes a ray through that camera, for picking and dragging on the model.
#pragma once

#include <optional>

#include "platform/core/color.h"
#include "platform/core/object.h"
#include "platform/scene3d/ray.h"
#include "platform/ui/graphic.h"

namespace engine {

class Camera;

class ModelViewport final : public Graphic {
 public:
  TC_COMPONENT(ModelViewport)

  // Draws into this widget (bound when the widget is shown; it stays bound while the widget is
  // hidden, and then draws nothing, rather than falling back to the whole screen).
  Ref<Camera> camera;
  Ref<Object> root;                   // the sub-scene drawn (and ray cast against)
  Color clearColor = Color::Clear();  // the widget's background before the model is drawn

  // The ray through the camera at a canvas point; nothing when the point lies outside the widget
  // or there is no camera.
  std::optional<Ray> CanvasPointToRay(Vec2 canvasPoint) const;

  void OnEnable() override;
  void Update() override;

 private:
  void Bind();
};

}  // namespace engine
