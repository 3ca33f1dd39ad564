#pragma once
// The flavour of the PDF framework a host runs: its names (as buffers) and
// the feature levels it was licensed with. Kept for the process and given
// back on request; nothing in qpdf depends on it.

#include <array>
#include <memory>

#include "platform/pdf/GBuffer.h"
#include "platform/pdf/GString.h"

class GflFlavorData {
  public:
    GflFlavorData(const GBuffer& name1, const GBuffer& name2, const GBuffer& name3,
                  const GBuffer& name4, const GBuffer& tag, int level1, int level2, int level3,
                  int level4, int level5, int level6, const GString& extra)
        : mNames{name1, name2, name3, name4, tag},
          mLevels{level1, level2, level3, level4, level5, level6},
          mExtra(extra) {}

    // The instance the framework uses (null to drop it).
    static void SetInstance(std::unique_ptr<GflFlavorData> flavor);
    static const GflFlavorData* GetInstance();

    const std::array<GBuffer, 5>& GetNames() const { return mNames; }
    const std::array<int, 6>& GetLevels() const { return mLevels; }
    const GString& GetExtra() const { return mExtra; }

  private:
    std::array<GBuffer, 5> mNames;
    std::array<int, 6> mLevels;
    GString mExtra;
};
