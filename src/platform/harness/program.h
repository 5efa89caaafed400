#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace md {

// What the harness asks of the program it drives.
class Program {
 public:
  virtual ~Program() = default;
  // The label of the screen shown now.
  virtual std::string screenLabel() const = 0;
  // A run-time value by name, or nothing when there is none by that name.
  virtual std::optional<double> value(std::string_view name) const = 0;
};

}  // namespace md
