// Templates: registered factories that build a fresh object tree. Loading "GameItems/inventoryItem"
// by path returns the template; instantiating it under a parent builds a copy whose creation and
// when-shown handlers run before Instantiate returns.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Object;

struct Template {
  std::string path;
  // Builds the template's tree under `parent` and returns its root.
  std::function<Object*(Object* parent)> build;
};

void RegisterTemplate(std::string path, std::function<Object*(Object* parent)> build);
// The registered template, or null (with an error naming the path in the log).
const Template* LoadTemplate(std::string_view path);
bool HasTemplate(std::string_view path);
void ClearTemplates();

// Builds a copy of the template under `parent` (inside a build scope). Null when `t` is null.
Object* Instantiate(const Template* t, Object* parent);

}  // namespace engine
