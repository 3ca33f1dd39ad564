#include "support/StandardDiskFonts.h"

#include "fonts/DiskFontList.h"
#include "fonts/FontRegistry.h"
#include "fonts/FreeTypeDiskFontInterface.h"

namespace QuillonTest {

void useStandardDiskFonts() {
    QuillonCore::SetPSGetDiskFontInterface(&QuillonCore::FreeTypeDiskFontInterface::Instance());
    QuillonCore::gFontList.ResetFontFolders(false);
    QuillonCore::ResetFontList();
    QuillonCore::gFontList.setPsDefaults(true);
    QuillonCore::LoadAllFonts(0x04);
}

void forgetDiskFonts() {
    QuillonCore::gFontList.ResetFontFolders(false);
    QuillonCore::ResetFontList();
}

}  // namespace QuillonTest
