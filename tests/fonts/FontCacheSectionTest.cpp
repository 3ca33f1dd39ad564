// The font-cache section of the job file: written on one "machine", read back
// on another that lacks the fonts, and hostile sections read cleanly.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FontCachingTestAccess.h"
#include "fonts/DiskFontList.h"
#include "fonts/FontCaching.h"
#include "fonts/FontNumber.h"
#include "fonts/FontRegistry.h"
#include "fonts/FreeTypeDiskFontInterface.h"
#include "fonts/GhostFont.h"
#include "persistence/PathRecords.h"
#include "platform/veldb/Path.h"
#include "platform/veldb/Sequence.h"
#include "platform/veldb/scan.h"
#include "platform/velsys/fil.h"

namespace {

using QuillonCore::FontCache;
using QuillonCore::FontCaching;
using Access = QuillonCore::FontCachingTestAccess;
using Bytes = std::vector<unsigned char>;

constexpr int kPathVersion = 10;

// A section built word by word, for damaged and hand-made input.
struct Words {
    Bytes bytes;
    Words& i32(std::int32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(static_cast<unsigned char>(static_cast<std::uint32_t>(v) >> shift));
        return *this;
    }
    Words& str(const std::string& s) {
        bytes.insert(bytes.end(), s.begin(), s.end());
        bytes.push_back(0);
        return *this;
    }
    Words& add(const Words& other) {
        bytes.insert(bytes.end(), other.bytes.begin(), other.bytes.end());
        return *this;
    }
};

// The lists of a record: the width of 'A', no outlines, no mapping, an empty
// lead-byte table and no alternate widths.
Words listsWithWidthOfA(int width) {
    Words w;
    w.i32('A').i32(width).i32(-1).i32(-1).i32(-1);
    for (int i = 0; i < 256; ++i) w.i32(0);
    return w.i32(-1).i32(-1);
}

Words record(const std::string& name, const Words& lists, int page = -1, int low = 0,
             int prefix = 0, int ascent = 700, int descent = -200) {
    Words body;
    body.i32(0x123).i32(low).i32(prefix).i32(page).i32(ascent).i32(descent).str(name).add(lists);
    return Words().i32(static_cast<std::int32_t>(body.bytes.size())).add(body);
}

VelDB::Object* square(int x, int y, int size) {
    VelDB::Path* path = VelDB::patbeg();
    VelDB::patlin(path, x, y);
    VelDB::patlin(path, x + size, y);
    VelDB::patbez(path, x + size, y + size, x + size / 2, y + size, x, y + size);
    VelDB::patendclo(path);
    VelDB::Sequence* compound = VelDB::comnew();
    VelDB::addontop(compound, path);
    return compound;
}

// An object that is neither a path nor a container of paths.
struct Plain : VelDB::Object {
    Object* clone() const override { return new Plain; }
    VelSys::ql_rectangle<int> getBoundingBox() const override { return {}; }
    bool hasPoints() const override { return false; }
    unsigned kindBits() const override { return 0; }
};

class FontCacheSectionTest : public ::testing::Test {
  protected:
    void SetUp() override { forgetFonts(); }
    void TearDown() override { forgetFonts(); }

    // A machine with no fonts at all.
    static void forgetFonts() {
        QuillonCore::gFontList.ResetFontFolders(false);
        QuillonCore::ResetFontList();
        QuillonCore::LoadAllFonts(0);
    }

    static Bytes written(FontCaching& cache) {
        VelSys::fil file;
        file.createMemory();
        cache.fontCacheUnicodeWrite(&file);
        return file.contents();
    }

    static bool read(FontCaching& cache, const Bytes& bytes, bool interpret = true, int end = -1,
                     int* position = nullptr) {
        VelSys::fil file;
        file.openMemory(bytes);
        const bool intact = cache.fontCacheUnicodeRead(&file, kPathVersion, interpret, end);
        if (position) *position = VelSys::filpos(&file);
        return intact;
    }

    static std::string dumped(const FontCaching& cache) {
        VelSys::fil file;
        file.createMemory();
        cache.fontCacheDump(&file);
        const Bytes bytes = file.contents();
        return {bytes.begin(), bytes.end()};
    }

    // The cache of a font number (prefix, page) in the cache list.
    static const FontCache* cacheOf(const FontCaching& cache, int font, int prefix = 0,
                                    int page = -1) {
        for (const auto& c : cache.Caches())
            if (c->fontNumber == font && c->twoBytePrefix == prefix && c->unicodePage == page)
                return c.get();
        return nullptr;
    }
    static const FontCache* cacheOf(const FontCaching& cache, const char* name, int prefix = 0) {
        return cacheOf(cache, FontNameToNumber(name, false, nullptr), prefix);
    }

    // A font of the host (not a disk font) with widths, alternate widths,
    // outlines, a mapping, metrics and a two-byte table whose lead bytes
    // include 0xFF, plus the cache of its lead byte 0x81.
    static int hostFont(FontCaching& cache) {
        QuillonCore::AddFont(0x123, "HostSerif", "Host Serif", "", 0);
        const int font = FontNameToNumber("HostSerif", false, nullptr);
        FontCache* base = Access::newCache(cache, font, -1, 0);
        for (int code = 0x20; code < 0x7F; ++code) (*base->mapping)[code] = code;
        (*base->mapping)[0xA4] = 0x20AC;
        base->doubleByteTable[0x81] = 1;
        base->doubleByteTable[0xFF] = static_cast<char>(0xFF);
        Access::addWidth(cache, font, 'A', 1200);
        Access::addWidth(cache, font, 0xA4, 0);
        base->alternateWidths['A'] = 1300;
        base->alternateWidths[0xFE] = 77;
        Access::addOutline(cache, font, 'A', square(0, 0, 1000));
        Access::addOutline(cache, font, 0xA4, square(-50, 10, 40000));
        Access::newCache(cache, font, -1, 0x81);
        Access::setAscentDescent(cache, font, 1500, -400);
        Access::addWidth(cache, font, 0x8140, 2000);
        Access::addOutline(cache, font, 0x8141, square(5, 5, 90));
        cache.SetUsedFlags(font);
        return font;
    }
};

void expectSameCache(const FontCache& was, const FontCache& is) {
    EXPECT_EQ(is.widths, was.widths);
    EXPECT_EQ(is.alternateWidths, was.alternateWidths);
    EXPECT_EQ(is.doubleByteTable, was.doubleByteTable);
    EXPECT_EQ(is.ascent, was.ascent);
    EXPECT_EQ(is.descent, was.descent);
    EXPECT_EQ(is.lowRange, was.lowRange);
    // The format cannot tell an all-zero mapping from none; both give 0.
    for (int code = 0; code < FontCache::kCodes; ++code)
        EXPECT_EQ(is.mapping ? (*is.mapping)[code] : 0, was.mapping ? (*was.mapping)[code] : 0)
            << code;
    for (int code = 0; code < FontCache::kCodes; ++code) {
        ASSERT_EQ(is.outlines[code] != nullptr, was.outlines[code] != nullptr) << code;
        EXPECT_EQ(VelDB::scanContours(is.outlines[code].get()),
                  VelDB::scanContours(was.outlines[code].get()))
            << code;
    }
}

TEST_F(FontCacheSectionTest, AHostFontTravelsWholeAndComesBackAsAGhost) {
    FontCaching before;
    const int font = hostFont(before);
    const Bytes bytes = written(before);

    forgetFonts();
    FontCaching after;
    ASSERT_TRUE(read(after, bytes));
    const int ghost = FontNameToNumber("qbxGF_HostSerif", false, nullptr);
    ASSERT_NE(ghost, -1) << "a font the machine lacks becomes a ghost font";
    EXPECT_EQ(ghost & QuillonCore::kNoOutlineFontBit, QuillonCore::kNoOutlineFontBit);
    EXPECT_EQ(FontPSName(ghost), "HostSerif");
    for (int prefix : {0, 0x81}) {
        const FontCache* was = cacheOf(before, font, prefix);
        const FontCache* is = cacheOf(after, "qbxGF_HostSerif", prefix);
        ASSERT_TRUE(was && is) << prefix;
        expectSameCache(*was, *is);
    }
    // Through the cache's own calls, as text layout asks.
    EXPECT_EQ(after.GetCharacterWidth(ghost, 'A', false, false), 1200);
    EXPECT_EQ(after.GetCharacterWidth(ghost, 'A', false, true), 1300);
    EXPECT_EQ(after.GetCharacterWidth(ghost, 0x8140, false, false), 2000);
    EXPECT_EQ(after.fontCacheUnicodeGet(ghost, 0xA4, true), 0x20AC);
    EXPECT_TRUE(after.IsTwoByteFont(ghost));
    EXPECT_TRUE(after.fontHasOutlineForCharacter(ghost, 'A'));

    // Written again from the machine that read it and read on a third.
    after.SetUsedFlags(ghost);
    const Bytes writtenAgain = written(after);
    forgetFonts();
    FontCaching third;
    ASSERT_TRUE(read(third, writtenAgain));
    const FontCache* again = cacheOf(third, "qbxGF_HostSerif");
    ASSERT_NE(again, nullptr) << "a ghost name read back is the same ghost, not qbxGF_qbxGF_";
    expectSameCache(*cacheOf(before, font), *again);
}

TEST_F(FontCacheSectionTest, ADiskFontKeepsItsGlyphsAndDigitsOnAMachineWithoutIt) {
    QuillonCore::SetPSGetDiskFontInterface(&QuillonCore::FreeTypeDiskFontInterface::Instance());
    QuillonCore::gFontList.setPsDefaults(true);
    QuillonCore::LoadAllFonts(0x04);
    const int roman = FontNameToNumber("NimbusRoman-Regular", false, nullptr);
    ASSERT_NE(roman, -1) << "fonts-urw-base35 is needed";
    FontCaching before;
    before.CalculateAscentDescent(roman);
    for (char c : std::string("Hi!")) {
        before.GetCharacterWidth(roman, c, false, false);
        before.OutlineGetAfterGeneration(roman, c, true);
    }
    before.SetUsedFlags(roman);
    const Bytes bytes = written(before);
    // The digits as the disk font gives them, never drawn in `before`.
    FontCaching reference;
    const int sevenWidth = reference.GetCharacterWidth(roman, '7', false, false);
    const auto seven = VelDB::scanContours(reference.OutlineGetAfterGeneration(roman, '7', true));
    ASSERT_GT(sevenWidth, 0);

    QuillonCore::gFontList.setPsDefaults(false);
    forgetFonts();
    FontCaching after;
    ASSERT_TRUE(read(after, bytes));
    const int ghost = FontNameToNumber("qbxGF_NimbusRoman-Regular", false, nullptr);
    ASSERT_NE(ghost, -1);
    const FontCache* is = cacheOf(after, "qbxGF_NimbusRoman-Regular");
    ASSERT_NE(is, nullptr);
    expectSameCache(*cacheOf(before, roman), *is);
    EXPECT_EQ(after.GetCharacterWidth(ghost, '7', false, false), sevenWidth);
    EXPECT_EQ(VelDB::scanContours(after.OutlineGetAfterGeneration(ghost, '7', true)), seven);
    EXPECT_EQ(after.GetCharacterWidth(ghost, 'Q', true, false), -1) << "never written";
    EXPECT_EQ(after.fontCacheUnicodeGet(ghost, 0xDB, true), 0x20ACu) << "Mac OS Roman mapping";
    EXPECT_FALSE(after.fontCacheIncompleteFont(ghost)) << "the metrics travelled";
}

TEST_F(FontCacheSectionTest, LeadByte0xFFDoesNotEndTheTableEarly) {
    // Written sign-extended, 0xFF would read as the list's end and the rest
    // of the table as alternate widths.
    FontCaching before;
    hostFont(before);
    const Bytes bytes = written(before);
    forgetFonts();
    FontCaching after;
    ASSERT_TRUE(read(after, bytes));
    const FontCache* is = cacheOf(after, "qbxGF_HostSerif");
    ASSERT_NE(is, nullptr);
    EXPECT_EQ(static_cast<unsigned char>(is->doubleByteTable[0xFF]), 0xFF);
    EXPECT_EQ(is->alternateWidths[0xFE], 77);
}

TEST_F(FontCacheSectionTest, OnlyUsedNamedCachesAreWrittenAndAnOutlineCodeAlwaysHasItsBody) {
    FontCaching cache;
    const int font = hostFont(cache);
    cache.ClearUsedFlags();
    EXPECT_EQ(written(cache), Words().i32(-1).bytes) << "nothing used, nothing written";

    Access::newCache(cache, 0x4444, -1, 0);  // a font without a registered name
    cache.SetUsedFlags(0x4444);
    cache.SetUsedFlags(font);
    // An object that writes no path list must not leave its code behind.
    Access::addOutline(cache, font, 'B', new Plain);
    const Bytes bytes = written(cache);
    forgetFonts();
    FontCaching after;
    ASSERT_TRUE(read(after, bytes)) << "the record after 'B' stays readable";
    ASSERT_EQ(after.Caches().size(), 2u) << "only the two caches of HostSerif";
    EXPECT_FALSE(after.fontHasOutlineForCharacter(after.Caches()[0]->fontNumber, 'B'));
}

TEST_F(FontCacheSectionTest, SteppingOverASectionChangesNothing) {
    FontCaching before;
    hostFont(before);
    Bytes bytes = written(before);
    const int sectionSize = static_cast<int>(bytes.size());
    bytes.push_back(0x55);  // what follows the section in a job file
    forgetFonts();
    FontCaching after;
    int position = 0;
    EXPECT_TRUE(read(after, bytes, false, -1, &position));
    EXPECT_EQ(position, sectionSize);
    EXPECT_TRUE(after.Caches().empty());
    EXPECT_TRUE(QuillonCore::sFonts.empty());

    EXPECT_TRUE(read(after, Words().i32(-1).bytes)) << "an empty section";
    EXPECT_TRUE(after.Caches().empty());
}

TEST_F(FontCacheSectionTest, PageFontsAreMadeAgainForTheirUnicodePages) {
    FontCaching before;
    const int font = hostFont(before);
    const int high = before.fontCacheAddFont(font, 0x0436);  // ж: high part of page 4
    const int low = before.fontCacheAddFont(font, 0x0410);   // А: low part
    ASSERT_NE(high, -1);
    ASSERT_NE(low, -1);
    Access::addWidth(before, high, 0x36, 900);
    Access::addWidth(before, low, 0x10 + 128, 950);
    before.SetUsedFlags(high);
    before.SetUsedFlags(low);
    const Bytes bytes = written(before);

    forgetFonts();
    FontCaching after;
    ASSERT_TRUE(read(after, bytes));
    const int ghost = FontNameToNumber("qbxGF_HostSerif", false, nullptr);
    const int highAfter = after.fontCacheAddFont(ghost, 0x0436);
    const int lowAfter = after.fontCacheAddFont(ghost, 0x0410);
    EXPECT_STREQ(fonnumtonam(highAfter), "KELM04_qbxGF_HostSerif");
    EXPECT_STREQ(fonnumtonam(lowAfter), "KELMG4_qbxGF_HostSerif");
    EXPECT_EQ(after.GetCharacterWidth(highAfter, 0x36, false, false), 900);
    EXPECT_EQ(after.GetCharacterWidth(lowAfter, 0x10 + 128, false, false), 950);
    EXPECT_EQ(after.fontCacheUnicodeGet(lowAfter, 0x10 + 128, true), 0x0410u);
    EXPECT_EQ(after.Caches().size(), before.Caches().size()) << "no stray caches";
}

TEST_F(FontCacheSectionTest, ADamagedRecordCostsOnlyItself) {
    const Words good = record("Good", listsWithWidthOfA(600));
    struct Case {
        const char* what;
        Words damaged;
    } cases[] = {
        {"a name without its NUL",
         Words().i32(28).i32(1).i32(0).i32(0).i32(-1).i32(0).i32(0).i32(0x41414141)},
        {"an outline code without its path list",
         record("Bad", Words().i32(-1).i32('A').i32(7).i32(-1))},
        {"widths that never end", record("Bad", Words().i32('A').i32(5).i32('B'))},
        {"a record of no bytes", Words().i32(0)},
    };
    for (const Case& c : cases) {
        forgetFonts();
        FontCaching cache;
        const Bytes bytes = Words().add(c.damaged).add(good).i32(-1).bytes;
        EXPECT_FALSE(read(cache, bytes)) << c.what;
        const int font = FontNameToNumber("qbxGF_Good", false, nullptr);
        EXPECT_EQ(cache.GetCharacterWidth(font, 'A', false, false), 600) << c.what;
        EXPECT_EQ(FontNameToNumber("qbxGF_Bad", false, nullptr), -1) << c.what;
        EXPECT_EQ(cache.Caches().size(), 1u) << c.what;
    }
}

TEST_F(FontCacheSectionTest, RecordsForFontsThatCannotBeFoundAreSkipped) {
    const std::string longName = "L" + std::string(300, 'x');
    struct Case {
        const char* what;
        Words record;
        const char* registered;  // null: nothing registered
    } cases[] = {
        {"a page-font name shorter than the pattern", record("KELM04", listsWithWidthOfA(1), 4),
         nullptr},
        {"a page-font name without '_'", record("KELM04xBase", listsWithWidthOfA(1), 4), nullptr},
        {"a page above 0xFF", record("KELM04_Base", listsWithWidthOfA(1), 0x100), nullptr},
        {"an empty name", record("", listsWithWidthOfA(1)), nullptr},
        {"a name longer than 255 bytes", record(longName, listsWithWidthOfA(1)), ""},
    };
    for (const Case& c : cases) {
        forgetFonts();
        FontCaching cache;
        const Bytes bytes =
            Words().add(c.record).add(record("Next", listsWithWidthOfA(321))).i32(-1).bytes;
        read(cache, bytes);
        const int next = FontNameToNumber("qbxGF_Next", false, nullptr);
        EXPECT_EQ(cache.GetCharacterWidth(next, 'A', false, false), 321)
            << c.what << ": the next record is read in step";
        const std::size_t expected = c.registered ? 2 : 1;
        EXPECT_EQ(QuillonCore::sFonts.size(), expected) << c.what;
    }
    // The long name is kept to its first 255 bytes.
    EXPECT_EQ(QuillonCore::sFonts[0].psName, "qbxGF_" + longName.substr(0, 255));
}

TEST_F(FontCacheSectionTest, LengthsThatLeaveTheSectionEndIt) {
    const Words good = record("Good", listsWithWidthOfA(600));
    struct Case {
        const char* what;
        Bytes bytes;
        int end;
        bool goodRead;
    } cases[] = {
        {"a negative length", Words().i32(-8).add(good).i32(-1).bytes, -1, false},
        {"a length past the file", Words().i32(0x7FFFFFF0).add(good).i32(-1).bytes, -1, false},
        {"a length past the section", Words().add(good).i32(-1).bytes, 12, false},
        {"no closing -1", good.bytes, -1, true},
        {"nothing", {}, -1, false},
    };
    for (const Case& c : cases) {
        forgetFonts();
        FontCaching cache;
        EXPECT_FALSE(read(cache, c.bytes, true, c.end)) << c.what;
        EXPECT_EQ(FontNameToNumber("qbxGF_Good", false, nullptr) != -1, c.goodRead) << c.what;
        EXPECT_FALSE(read(cache, c.bytes, false, c.end)) << c.what << " (stepping over)";
    }
}

TEST_F(FontCacheSectionTest, AFontWithoutMetricsKeepsAllItsRecords) {
    // After its first record the registry calls such a font incomplete, yet
    // its lead-byte and page-font records are its own.
    const Bytes bytes = Words()
                            .add(record("Bare", listsWithWidthOfA(10), -1, 0, 0, 0, 0))
                            .add(record("Bare", listsWithWidthOfA(20), -1, 0, 0x81, 0, 0))
                            .add(record("KELM04_Bare", listsWithWidthOfA(30), 4, 0, 0, 0, 0))
                            .i32(-1)
                            .bytes;
    FontCaching cache;
    ASSERT_TRUE(read(cache, bytes));
    EXPECT_EQ(cache.Caches().size(), 3u);
    const int bare = QuillonCore::sFonts.empty() ? -1 : QuillonCore::sFonts[0].fontNumber;
    EXPECT_EQ(cache.GetCharacterWidth(bare, 0x8141, false, false), 20);
}

TEST_F(FontCacheSectionTest, EveryTruncationReadsCleanlyAndKeepsWholeRecords) {
    FontCaching before;
    const int font = hostFont(before);
    before.SetUsedFlags(before.fontCacheAddFont(font, 0x0436));
    const Bytes bytes = written(before);
    for (std::size_t cut = 0; cut + 1 < bytes.size(); cut += 7) {
        forgetFonts();
        FontCaching after;
        const Bytes part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        ASSERT_FALSE(read(after, part)) << cut;
        // Whatever was read is consistent: every cache belongs to a
        // registered font, and a page font's base has a cache of its own.
        for (const auto& c : after.Caches()) {
            ASSERT_NE(fonnumtonam(c->fontNumber), nullptr) << cut;
            if (c->IsPageFont()) {
                EXPECT_NE(cacheOf(after, "qbxGF_HostSerif"), nullptr) << cut;
            }
        }
    }
}

TEST_F(FontCacheSectionTest, DumpListsEveryCacheInAStableForm) {
    FontCaching cache;
    QuillonCore::AddFont(0x123, "HostSerif", "Host Serif", "", 0);
    FontCache* base = Access::newCache(cache, 0x123, -1, 0);
    (*base->mapping)['A'] = 0x41;
    Access::addOutline(cache, 0x123, 'A', square(0, 0, 10));
    // A page font nobody registered: no mapping, and no name.
    FontCache* page = Access::newCache(cache, 0x10123, 0x0436, 0);
    page->widths[1] = 17;
    const std::string dump = dumped(cache);
    const std::string dashes = "----------------------------------\n";
    const std::string first = dashes +
                              "FontNumber     \t: 123\n"
                              "FontNumberSpecial: 0\n"
                              "internalNumber \t: 0\n"
                              "UniNumber \t  \t: FFFFFFFF\n"
                              "2ByteNumber    \t: 0\n"
                              "ascent    \t\t: 0\n"
                              "descent    \t\t: 0\n"
                              "FontName \t  \t: HostSerif\n" +
                              dashes + "   0:  0000   1:  0000   2:  0000";
    EXPECT_EQ(dump.substr(0, first.size()), first);
    EXPECT_NE(dump.find(std::string("  40: ") + " 0000" + "  41: " + "*0041" + "  42: " + " 0000"),
              std::string::npos);
    EXPECT_NE(dump.find("internalNumber \t: 1\nUniNumber \t  \t: 4\n"), std::string::npos);
    EXPECT_NE(dump.find("FontName \t  \t: \n"), std::string::npos) << "unregistered: empty";
    EXPECT_NE(dump.find(std::string("   0: ") + "     " + "   1: " + " 0017" + "   2: " + "     "),
              std::string::npos)
        << "no mapping: the widths";
    EXPECT_EQ(std::count(dump.begin(), dump.end(), '\n'), 2 * (10 + 16));
}

}  // namespace
