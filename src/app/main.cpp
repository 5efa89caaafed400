// The device program.
#include <iostream>

int main() {
  std::cerr << "mibbet-dorran: the device window is not built yet\n";
  return 1;
}
