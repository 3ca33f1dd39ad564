#pragma once
// A file's path as the PDF component names it: the native path, which on this
// system is a string of bytes (usually UTF-8, but any bytes but NUL).

#include <string>

#include "platform/pdf/GString.h"

class GPathName {
  public:
    GPathName() = default;

    void SetNativePathString(const GString& path) { mPath = path.ToUTF8(); }
    // The system's bytes, taken as given: a name that is not UTF-8 still
    // names its file.
    void SetNativePath(std::string bytes) { mPath = std::move(bytes); }
    // The native path.
    const std::string& GetNativePath() const { return mPath; }
    bool IsEmpty() const { return mPath.empty(); }

  private:
    std::string mPath;
};
