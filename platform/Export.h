// The mark of the library's public API. The library is compiled with hidden visibility, so the
// shared library exports only what carries `VORMI_API`: the classes (with their members, virtual
// tables and type information, which exceptions and `dynamic_cast` need across the library's
// boundary) and free functions declared in the installed headers. Everything else stays inside
// the library, where it can change without breaking a host.
#pragma once

#define VORMI_API __attribute__((visibility("default")))
