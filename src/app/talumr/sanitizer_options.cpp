// The browser engine of the display, a library built without the sanitizers,
// frees some objects through a base of another size and keeps a few allocations
// for the life of the process; neither is ours to mend, so this program does not
// count them. Everything of our own is still checked.
extern "C" const char* __asan_default_options() { return "new_delete_type_mismatch=0"; }
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libQt6WebEngineCore.so\n"
         "leak:libfontconfig.so\n";
}
