#pragma once
// The installed standard PostScript fonts as the tests' disk fonts.

namespace QuillonTest {

// Installs the FreeType disk-font host and registers the standard
// PostScript fonts folder ("PS default fonts") afresh; forgetDiskFonts
// empties the folders and the registry again.
void useStandardDiskFonts();
void forgetDiskFonts();

}  // namespace QuillonTest
