#include "services/QuillonMessageIDConvertor.h"

#include "services/Localization.h"
#include "services/MessageID.h"

namespace QuillonCore {

std::string QuillonMessageIDConvertor::Convert(unsigned code) {
    switch (code) {
        case MessageID::kCannotRead:
            return GetLocalizedUTF8String("CANNOT READ TIFF FILE", "");
        case MessageID::kOutOfMemory:
            return GetLocalizedUTF8String("OUT OF MEMORY", "");
        case MessageID::kFormatError:
        case MessageID::kFormatErrorAlias:
            return GetLocalizedUTF8String("ERROR IN FILE FORMAT", "");
        default:
            return "Unknown error";
    }
}

}  // namespace QuillonCore
