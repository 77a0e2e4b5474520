// A fresh engine with a full-canvas root for UI tests, and helpers to build boxes and to drive the
// primary pointer and the keyboard frame by frame.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/ui/image.h"
#include "platform/ui/input.h"
#include "platform/ui/ui_system.h"
#include "test_engine.h"

namespace testing_support {

class UIFixture : public ::testing::Test {
 protected:
  UIFixture() {
    canvas = engine::Object::CreateUI("Canvas");
    canvas->rectTransform()->Stretch();
  }

  engine::UISystem& ui() { return eng.ui(); }
  engine::Input& input() { return eng.input(); }

  // A UI object with point anchors at the parent's bottom-left corner, so `x, y` is where its
  // bottom-left corner sits in the parent's rect.
  engine::Object* Box(const std::string& name, engine::Object* parent, float x, float y, float w,
                      float h) {
    engine::Object* o = engine::Object::CreateUI(name, parent ? parent : canvas);
    engine::RectTransform& rt = *o->rectTransform();
    rt.anchorMin = rt.anchorMax = {0, 0};
    rt.pivot = {0, 0};
    rt.anchoredPosition = {x, y};
    rt.sizeDelta = {w, h};
    return o;
  }
  // A box with an Image, which makes it a hit-test target.
  engine::Object* Panel(const std::string& name, engine::Object* parent, float x, float y, float w,
                        float h) {
    engine::Object* o = Box(name, parent, x, y, w, h);
    o->AddComponent<engine::Image>();
    return o;
  }

  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) eng.Frame(1.0f / 60.0f);
  }
  void Press(engine::Vec2 p) {
    input().PointerPress(p);
    Frame();
  }
  void MoveTo(engine::Vec2 p) {
    input().PointerMove(p);
    Frame();
  }
  void Release(engine::Vec2 p) {
    input().PointerRelease(p);
    Frame();
  }
  void Tap(engine::Vec2 p) {
    Press(p);
    Release(p);
  }
  // Presses at `from`, moves to `to` in `steps` frames, releases there.
  void Drag(engine::Vec2 from, engine::Vec2 to, int steps = 8) {
    Press(from);
    for (int i = 1; i <= steps; ++i) {
      MoveTo(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
    }
    Release(to);
  }

  TestEngine env;
  engine::Engine& eng = env.eng;
  engine::Object* canvas = nullptr;
};

}  // namespace testing_support
