// Linked into the device program and its tests in a sanitized build only: they are checked for
// every fault but leaks (see CMakeLists.txt). Read by AddressSanitizer before main.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
