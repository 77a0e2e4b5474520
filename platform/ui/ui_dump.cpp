// Writing the UI tree as record JSON.
#include "platform/ui/ui_dump.h"

#include <string>

#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_walk.h"

namespace engine {

namespace {

// Walks the scene depth first and appends one JSON entry per object to a flat array, parents ahead
// of their children. Each visit derives the object's UI node from its parent's node, fills the
// entry from it, then passes the node and the path down to the children. DumpTree starts one walk
// per root and moves the shared array out at the end.
struct Dumper {
  const Scene& scene;
  const UISystem* ui;
  RecordJson out = RecordJson::array();

  // Falls back to computing the flags on the spot when the scene has no UI system.
  unsigned Flags(const Component& c) const { return ui ? ui->FlagsOf(c) : ComputeUIFlags(c); }

  void Visit(Object& o, const UINode* parent, const std::string& parentPath) {
    // A disabled component counts in allFlags only.
    unsigned enabledFlags = 0;
    unsigned allFlags = 0;
    for (const auto& c : o.components()) {
      const unsigned f = Flags(*c);
      allFlags |= f;
      if (c->enabled()) enabledFlags |= f;
    }
    UINode node;
    ui_walk_detail::ChildNode(parent, o, enabledFlags, allFlags, &node);
    // An inactive ancestor hides its whole subtree, though the hidden objects still get entries.
    node.shown = (parent ? parent->shown : true) && o.activeSelf() && !o.destroying();
    const std::string path = parentPath.empty() ? o.name : parentPath + "/" + o.name;

    RecordJson e = RecordJson::object();
    e["name"] = o.name;
    e["path"] = path;
    e["active"] = o.activeSelf();
    // Decided by rectangles alone: the bounds must touch the canvas and, when clipped, the clip
    // rect too.
    bool visible = node.shown && Touches(node.bounds, kCanvasRect) &&
                   (!node.clipped || Touches(node.bounds, node.clip));
    e["visible"] = visible;
    RecordJson types = RecordJson::array();
    const Text* label = nullptr;
    const Button* button = nullptr;
    for (const auto& c : o.components()) {
      types.push_back(c->TypeName());
      // The first Text found wins, even if it is disabled.
      if (!label) label = dynamic_cast<const Text*>(c.get());
      if (!button) button = dynamic_cast<const Button*>(c.get());
    }
    e["components"] = std::move(types);
    if (label) {
      e["text"] = label->text;
      e["plainText"] = label->PlainText();
    }
    if (button) e["interactable"] = button->interactable();
    RecordJson rect = RecordJson::object();
    rect["x"] = node.bounds.x;
    rect["y"] = node.bounds.y;
    rect["w"] = node.bounds.width;
    rect["h"] = node.bounds.height;
    e["rect"] = std::move(rect);
    out.push_back(std::move(e));

    const int n = o.childCount();
    for (int i = 0; i < n; ++i) Visit(*o.GetChild(i), &node, path);
  }
};

}  // namespace

RecordJson DumpTree(const Scene& scene) {
  Dumper d{scene, UISystem::For(scene)};
  for (const auto& root : scene.roots()) d.Visit(*root, nullptr, "");
  return std::move(d.out);
}

}  // namespace engine
