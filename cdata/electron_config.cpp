// Electron configurations: the stored short form and the form with its core written out.
#include "cdata/Vormi_cdata.h"
#include "cdata/electron_configs.h"

namespace vormi {

static_assert(cdata_tables::kShortElectronConfigs.size() == static_cast<size_t>(MaxAtNum));

std::string ShortElectronConfig(int32_t AtNum) {
  if (AtNum < 1 || AtNum > MaxAtNum) return {};
  return std::string(cdata_tables::kShortElectronConfigs[static_cast<size_t>(AtNum - 1)]);
}

std::string FullElectronConfig(int32_t AtNum) {
  std::string config = ShortElectronConfig(AtNum);
  for (const auto& core : cdata_tables::kCoreExpansions) {
    if (config.starts_with(core.Core)) {
      // The blank after the bracket stays and separates the core from the outer subshells.
      config.replace(0, core.Core.size(), core.Subshells);
      break;
    }
  }
  return config;
}

} // namespace vormi
