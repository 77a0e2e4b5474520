// The registry of templates by path.
#include "platform/core/template_registry.h"

#include <map>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"

namespace engine {
namespace {
// Maps paths to build functions and runs them to make object trees. Lookups hand out pointers into
// the map, whose nodes do not move when others are added, so a pointer lasts until the templates
// are cleared.
std::map<std::string, Template, std::less<>>& Registry() {
  static std::map<std::string, Template, std::less<>> registry;
  return registry;
}
}  // namespace

void RegisterTemplate(std::string path, std::function<Object*(Object* parent)> build) {
  Template t{path, std::move(build)};
  Registry()[std::move(path)] = std::move(t);
}

const Template* LoadTemplate(std::string_view path) {
  auto it = Registry().find(path);
  if (it == Registry().end()) {
    LogError("template \"" + std::string(path) + "\" is not registered");
    return nullptr;
  }
  return &it->second;
}

bool HasTemplate(std::string_view path) {
  return Registry().find(path) != Registry().end();
}

void ClearTemplates() {
  Registry().clear();
}

Object* Instantiate(const Template* t, Object* parent) {
  if (!t || !t->build) return nullptr;
  Scene& scene = parent ? parent->scene() : Scene::Current();
  // The result is computed before this scope closes, so in an outermost call the handlers run
  // after the builder has returned.
  BuildScope scope(scene);
  return t->build(parent);
}

}  // namespace engine
