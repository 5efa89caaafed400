#pragma once

#include <vector>

#include "shell/screen_router.h"

namespace md {

// Every screen by its label: the scene file it is drawn from and the class that runs it.
std::vector<ScreenRouter::Binding> screenTable();

}  // namespace md
