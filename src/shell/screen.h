#pragma once

#include <string>
#include <vector>

namespace md {

// One screen of the story, built afresh from its drawing on every entry. Its constructor finds
// the objects it needs (a missing one is an error naming the scene and the object); `enter`
// runs its entry operation. Destroying it ends its visit.
class Screen {
 public:
  virtual ~Screen() = default;
  virtual void enter() = 0;
  // Where this screen's own controls lead, nearest first, for making their art ready ahead.
  virtual std::vector<std::string> leadsTo() const { return {}; }
};

}  // namespace md
