// The installed engine context.
#include "platform/core/context.h"

namespace engine {
namespace {
Context g_context;
}

Context& Ctx() {
  return g_context;
}

ContextScope::ContextScope(const Context& c) : previous_(g_context) {
  g_context = c;
}
ContextScope::~ContextScope() {
  g_context = previous_;
}

}  // namespace engine
