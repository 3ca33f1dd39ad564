#pragma once
// The last Pacifier made, with the settings it was made with, so that placing
// the same file again reuses its PostScript. A file changed on disk since
// (size or modification time) is not served from the cache. The cache lives
// until the process ends: hosts call clear() at shutdown to delete its files.

#include <cstdint>
#include <memory>

#include "interop/Pacifier.h"
#include "interop/PacifierSettings.h"

namespace QuillonCore {

class PacifierCache {
  public:
    static PacifierCache* instance();
    virtual ~PacifierCache() = default;

    bool hasPacifier() const { return mPacifier != nullptr; }
    bool hasPacifier(const VelSys::FileSpec& pdf, const PacifierSettings& settings) const;
    Pacifier* getPacifier() { return mPacifier.get(); }
    // Takes ownership of pacifier (unless it is the cached one already).
    void replace(Pacifier* pacifier, const PacifierSettings& settings);
    void clear();

  private:
    struct Stamp {
        std::uintmax_t size = 0;
        std::int64_t modified = 0;
        bool operator==(const Stamp&) const = default;
    };
    static Stamp StampOf(const std::string& path);

    std::unique_ptr<Pacifier> mPacifier;
    PacifierSettings mSettings{0};
    Stamp mStamp;
};

}  // namespace QuillonCore
