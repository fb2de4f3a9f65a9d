#pragma once
#include <deque>

#include "engine/core/Component.h"
#include "engine/core/Template.h"

namespace content {

// Keeps the templates a scene's components instantiate from for as long as the scene lives
// (components hold plain pointers to them).
class TemplateHolder : public engine::Component {
 public:
  engine::Template& Add(engine::Template t) { return templates_.emplace_back(std::move(t)); }

 private:
  std::deque<engine::Template> templates_;  // stable addresses
};

}  // namespace content
