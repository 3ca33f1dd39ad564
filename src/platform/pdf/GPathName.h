#pragma once
// A file's path as the PDF component names it: the native path text, which on
// this system is UTF-8.

#include <string>

#include "platform/pdf/GString.h"

class GPathName {
  public:
    GPathName() = default;

    void SetNativePathString(const GString& path) { mPath = path.ToUTF8(); }
    // The native path, UTF-8.
    const std::string& GetNativePath() const { return mPath; }
    bool IsEmpty() const { return mPath.empty(); }

  private:
    std::string mPath;
};
