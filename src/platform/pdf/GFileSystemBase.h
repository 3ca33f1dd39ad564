#pragma once
// The framework's file-system services: special folders by kind, and an
// existence test that never throws.

#include "platform/pdf/GPathName.h"

class GFileSystemBase {
  public:
    static constexpr int kTemporaryFolder = -2;

    static void AddSpecialPath(int kind, const GPathName& folder);
    // Empty when none was added; the temporary folder falls back to the
    // system's.
    static GPathName GetSpecialPath(int kind);
    static bool TryFileExists(const GPathName& path);
};
