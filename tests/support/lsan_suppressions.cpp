// Sanitizer builds only: fontconfig keeps its configuration and font caches for
// the life of the process and never frees them; LeakSanitizer would report them
// at exit from every program that measures text. Cairo 1.16's SVG surface keeps one
// reference to the last recording played onto an SVG page (the canvas behind an SVG or PDF
// page) after everything is destroyed, which shows as a leak once a process writes a second
// page; that one allocation is suppressed too. Nothing else of the library's own is.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig\n"
         "leak:cairo_recording_surface_create\n";
}

extern "C" const char* __lsan_default_options() {
  return "print_suppressions=0";
}
