#include "ImageOpener.h"

#include <sys/stat.h>

#include "platform/velsys/DisplayPath.h"

#include "raster/input/FileInfo.h"
#include "raster/input/jpegreatyp.h"
#include "raster/input/tifreatyp.h"

namespace Quillon {

using QuillonCore::FileInfo;

std::string ImageOpener::typeOf(VelSys::fil& file) {
    if (FileInfo::fileIsTiff(file)) return "TIFF";
    if (FileInfo::fileIsJPEG(file)) return "JPEG";
    if (FileInfo::fileIsPsd(file)) return "Photoshop";
    if (FileInfo::fileIsPDF(file)) return "PDF";
    if (FileInfo::fileIsEps(file)) return "EPS";
    if (FileInfo::fileIsBrellCT(file)) return "BrellCT";
    if (FileInfo::fileIsQuillon(file)) return "job file";
    return "unknown";
}

namespace {

// Why a path that opens cannot hold an image (empty when it can).
std::string notAnImage(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return {};
    if (S_ISDIR(status.st_mode)) return VelSys::DisplayPath(path) + ": is a directory";
    if (S_ISREG(status.st_mode) && status.st_size == 0)
        return VelSys::DisplayPath(path) + ": is empty";
    return {};
}

}  // namespace

bool ImageOpener::open(const std::string& path, OpenedImage& image, std::string& error) {
    error = notAnImage(path);
    if (!error.empty()) return false;
    image.file = std::make_unique<VelSys::fil>();
    VelSys::errtyp openError;
    if (VelSys::openFile(image.file.get(), &openError, VelSys::FileSpec(path)) != 0) {
        error = openError.message;
        return false;
    }
    image.type = typeOf(*image.file);
    if (image.type == "TIFF")
        image.reader = std::make_unique<QuillonCore::tifreatyp>(image.file.get());
    if (image.type == "JPEG")
        image.reader = std::make_unique<QuillonCore::jpegreatyp>(image.file.get());
    return true;
}

}  // namespace Quillon
