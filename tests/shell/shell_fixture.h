// Shared by the shell tests: a fresh engine (memory preferences, fixed clock, the build's assets)
// with the static holders of language and sound back at their start, and small builders of the
// widgets the shell's components drive.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/prefs/prefs_store.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "shell/language_contoller.h"
#include "shell/settings.h"
#include "test_engine.h"

namespace shell_test {

class ShellFixture : public ::testing::Test {
 protected:
  ShellFixture() {
    canvas = engine::Object::CreateUI("Canvas");
    canvas->rectTransform()->Stretch();
  }

  engine::PrefsStore& prefs() { return eng.prefs(); }
  void Frame(int n = 1) { env.Frames(n); }

  // A button with its image, under `parent` (the canvas when null).
  engine::Button* MakeButton(const std::string& name, engine::Object* parent = nullptr) {
    engine::Object* o = engine::Object::CreateUI(name, parent ? parent : canvas);
    o->AddComponent<engine::Image>();
    return o->AddComponent<engine::Button>();
  }
  static engine::Image* ImageOf(engine::Button* b) {
    return b->gameObject().GetComponent<engine::Image>();
  }

  testing_support::TestEngine env;
  engine::Engine& eng = env.eng;
  engine::Object* canvas = nullptr;
};

}  // namespace shell_test
