#pragma once

#include <stdexcept>
#include <string>

namespace md {

// A missing or malformed asset: the message names the file and, where there is one, the object.
class AssetError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace md
