// The options of `vormi view`; the viewer itself is tools/view/.
#include "commands.h"

namespace vormi::cli {

Command ViewCommandOptions() {
  return {"view",
          "view FILE [--size WxH] [--mode MODE] [--report-pointer] [--format FORMAT]",
          "Shows the structures of a file in a window, with their formula and what is under "
          "the pointer.",
          {{"size", true, "size of the structure view in pixels (default 500x400)", "WxH"},
           {"mode", true,
            "the structure view's classic look, with labels: skeleton, hetero, all or numbers "
            "(default: the picture vormi draw writes; keys p and s h a n switch)",
            "MODE"},
           {"report-pointer", false,
            "print each pointer report as 'X Y atom N SYMBOL DIST' (pixels of the view, "
            "distance in the structure's units)"},
           {"format", true, "format of FILE (default: from the content)", "FORMAT"}},
          nullptr};
}

} // namespace vormi::cli
