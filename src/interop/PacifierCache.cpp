#include "interop/PacifierCache.h"

#include <filesystem>
#include <system_error>

#include "platform/velsys/filref.h"

namespace QuillonCore {

PacifierCache* PacifierCache::instance() {
    static PacifierCache cache;
    return &cache;
}

PacifierCache::Stamp PacifierCache::StampOf(const std::string& path) {
    std::error_code error;
    Stamp stamp;
    stamp.size = std::filesystem::file_size(path, error);
    const auto time = std::filesystem::last_write_time(path, error);
    if (!error) stamp.modified = time.time_since_epoch().count();
    return stamp;
}

bool PacifierCache::hasPacifier(const VelSys::FileSpec& pdf,
                                const PacifierSettings& settings) const {
    if (!mPacifier) return false;
    const std::string path = VelSys::filref(pdf.GetPathUtf8()).getFullPathAsUtf8();
    return mPacifier->getOriginalFullName() == path && mSettings == settings &&
           StampOf(path) == mStamp;
}

void PacifierCache::replace(Pacifier* pacifier, const PacifierSettings& settings) {
    if (pacifier != mPacifier.get()) {
        mPacifier.reset(pacifier);
        mStamp = pacifier ? StampOf(pacifier->getOriginalFullName()) : Stamp();
    }
    mSettings = settings;
}

void PacifierCache::clear() {
    mPacifier.reset();
    mStamp = Stamp();
}

}  // namespace QuillonCore
