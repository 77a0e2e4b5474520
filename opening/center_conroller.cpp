// The strip tick of the centre marker.
#include "opening/center_conroller.h"

#include "shell/sound_contoller.h"

void CenterConroller::OnTriggerEnter2D(engine::Collider2D& /*other*/) {
  if (SoundContoller* sound = SoundContoller::instance.get()) sound->Case();
}
