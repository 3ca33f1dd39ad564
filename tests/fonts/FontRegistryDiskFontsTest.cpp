// The registry together with disk fonts: names looked up in font folders on
// demand, and the folders of real fonts registered and sorted.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fonts/DiskFontList.h"
#include "fonts/FontCaching.h"
#include "fonts/FontRegistry.h"
#include "fonts/FreeTypeDiskFontInterface.h"
#include "fonts/PSGetDiskFontInterface.h"
#include "platform/diskfonts/DefaultFontFolder.h"
#include "platform/velsys/TextCompare.h"
#include "platform/velsys/ustring.h"

using namespace QuillonCore;

namespace {

// A host whose folder answers a name by adding that font and then another.
class TwoFontHost : public PSGetDiskFontInterface {
  public:
    const char* Description() const override { return "two fonts per lookup"; }
    void ListFonts(DiskFontFolder*) override {}
    void FindFontInFolder(DiskFontFolder* folder, const char* name) override {
        if (std::string(name) != "Wanted") return;
        gFontList.AddFont(folder->GetPath(), "Wanted Family", "Wanted");
        gFontList.AddFont(folder->GetPath(), "Other Family", "Other-Font");
    }
    void LoadGlyphs(DiskFontFolder*, const char*, DiskFonts::GlyphMetrics&,
                    DiskFonts::GlyphOutlines&, int, int) override {}
};

class RegistryWithDiskFonts : public ::testing::Test {
  protected:
    void SetUp() override { reset(); }
    void TearDown() override {
        reset();
        SetPSGetDiskFontInterface(nullptr);
    }
    static void reset() {
        gFontList.ResetFontFolders(false);
        ResetFontList();
        LoadAllFonts(0);
        ResetWidthCache();
        sSortedFamilyNumbers.clear();
        gSortFontFamiliesWhenFontsAdded = false;
    }
    static std::string nameOf(int number) {
        const char* name = fonnumtonam(number);
        return name ? name : "(none)";
    }
};

TEST_F(RegistryWithDiskFonts, ANameLoadedOnDemandIsLookedUpAgain) {
    TwoFontHost host;
    SetPSGetDiskFontInterface(&host);
    gFontList.ResetFontFolders(true);
    gFontList.AddFont("/fonts/on/demand", nullptr, nullptr);
    AddFont(7, "Host-Font", "Host", "", 0);
    // The lookup registers every font of the folders; the last one added is
    // not the one asked for.
    const int wanted = FontNameToNumber("Wanted", false, nullptr);
    EXPECT_EQ(nameOf(wanted), "Wanted");
    EXPECT_EQ(nameOf(FontNameToNumber("Other-Font", false, nullptr)), "Other-Font");
    EXPECT_EQ(sFonts.size(), 3u);
    EXPECT_EQ(FontNameToNumber("Unknown", false, nullptr), -1);
}

TEST_F(RegistryWithDiskFonts, NamesAreNotLookedForInFoldersUnlessLoadingIsDelayed) {
    TwoFontHost host;
    SetPSGetDiskFontInterface(&host);
    gFontList.AddFont("/fonts/on/demand", nullptr, nullptr);
    EXPECT_EQ(FontNameToNumber("Wanted", false, nullptr), -1);
    EXPECT_TRUE(sFonts.empty());
}

// The fonts of fonts-urw-base35, read with FreeType.
class StandardFonts : public RegistryWithDiskFonts {
  protected:
    void SetUp() override {
        RegistryWithDiskFonts::SetUp();
        folder = DiskFonts::psDefaultFontFolder();
        ASSERT_FALSE(folder.empty()) << "fonts-urw-base35 is not installed";
        SetPSGetDiskFontInterface(&FreeTypeDiskFontInterface::Instance());
    }
    std::string folder;
};

TEST_F(StandardFonts, LoadingAllFontsRegistersAndSortsThem) {
    gFontList.AddFont(folder, nullptr, nullptr);
    gSortFontFamiliesWhenFontsAdded = true;
    LoadAllFonts(0x04);
    ASSERT_EQ(sFonts.size(), 35u);
    for (const auto& font : sFonts) {
        EXPECT_GE(font.fontNumber, kFirstDiskFontNumber) << font.psName;
        EXPECT_LE(font.fontNumber, kLastDiskFontNumber) << font.psName;
    }
    ASSERT_EQ(sSortedFamilyNumbers.size(), static_cast<std::size_t>(GetNumberOfFontFamilies()));
    for (std::size_t i = 1; i < sSortedFamilyNumbers.size(); ++i) {
        const auto before = VelSys::UTF8ToUni16(GetFontFamilyName(sSortedFamilyNumbers[i - 1]));
        const auto after = VelSys::UTF8ToUni16(GetFontFamilyName(sSortedFamilyNumbers[i]));
        EXPECT_EQ(VelSys::Uni16CharCompareWithOptions(before, after, VelSys::kCompareIgnoreCase),
                  1);
    }
    // Every font of the menu once.
    std::size_t listed = 0;
    for (std::size_t family = 0; family < sSortedFamilyNumbers.size(); ++family)
        for (int n = 0; famfon(static_cast<int>(family), n) != -1; ++n) ++listed;
    EXPECT_EQ(listed, sFonts.size());
    bool sorted = false;
    EXPECT_TRUE(SetupDefaultFonts(" ", nullptr, sorted));
    EXPECT_EQ(fondef(), sFonts.front().fontNumber);  // neither Courier nor Helvetica here
}

TEST_F(StandardFonts, DelayedLoadingFindsAFontByNameInTheFolder) {
    gFontList.ResetFontFolders(true);
    gFontList.AddFont(folder, nullptr, nullptr);
    EXPECT_TRUE(sFonts.empty());
    FontCaching cache;
    const int number = FontNameToNumber("NimbusSans-Bold", true, &cache);
    EXPECT_EQ(nameOf(number), "NimbusSans-Bold");
    EXPECT_TRUE(isDiskFont(number));
    // Widths through the registry's table agree with the cache's own.
    for (int code = 0; code < 256; ++code)
        EXPECT_EQ(CharacterWidth(cache, code, number, false, false),
                  cache.GetCharacterWidth(number, code, false, false))
            << code;
}

}  // namespace
