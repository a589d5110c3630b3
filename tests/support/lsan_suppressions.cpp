// Sanitizer builds only: fontconfig keeps its configuration and font caches for
// the life of the process and never frees them; LeakSanitizer would report them
// at exit from every program that measures text. Nothing of the library's own is
// suppressed.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig\n";
}

extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
