#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "editing/HistoryText.h"
#include "platform/velgen/Messages.h"
#include "platform/velsys/Localization.h"
#include "services/CallBackManager.h"
#include "services/Localization.h"
#include "support/TestSupport.h"

using namespace QuillonCore;

namespace {

// Reads the test catalogues, whose texts all differ from their keys.
class Localization : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        sLibraryFolder = VelSys::Localization::GetCatalogueFolder();
        VelSys::Localization::SetCatalogueFolder(QUILLON_TEST_LOCALEDIR);
    }
    static void TearDownTestSuite() { VelSys::Localization::SetCatalogueFolder(sLibraryFolder); }
    static std::string sLibraryFolder;
};
std::string Localization::sLibraryFolder;

}  // namespace

TEST_F(Localization, CatalogueTextsAndUnknownKeys) {
    EXPECT_EQ(GetLocalizedUTF8String("ERROR IN FILE FORMAT", ""),
              "Test catalogue: error in the file format");
    EXPECT_EQ(GetLocalizedUTF8String("quillon.test.greeting", ""), "Hello from the catalogue");
    EXPECT_EQ(GetLocalizedUni16String("quillon.test.greeting", "QuillonLib"),
              u"Hello from the catalogue");
    EXPECT_EQ(GetLocalizedUni16String("quillon.test.greeting", "QuillonTests"),
              u"Hello from the test domain");
    EXPECT_EQ(GetLocalizedUTF8String("no such key", ""), "no such key");
    EXPECT_EQ(HistoryText::Description(kHistoryAlignObjects), u"Test catalogue: objects aligned");
}

TEST_F(Localization, ADisabledDomainGivesTheKey) {
    ASSERT_EQ(GetLocalizedUni16String("quillon.test.greeting", "QuillonTests"),
              u"Hello from the test domain");
    DisableLocalization("QuillonTests");
    EXPECT_EQ(GetLocalizedUni16String("quillon.test.greeting", "QuillonTests"),
              u"quillon.test.greeting");
    EXPECT_EQ(GetLocalizedUTF8String("quillon.test.greeting", "QuillonTests"),
              "quillon.test.greeting");
    EXPECT_EQ(GetLocalizedUni16String("quillon.test.greeting", ""), u"Hello from the catalogue");
}

// Disabling is for the rest of the process, hence a child process: the empty
// name stands for the library's domain, whose keys then come back everywhere,
// in the edit history's descriptions too.
TEST_F(Localization, DisablingTheLibrarysDomainReachesEveryText) {
    EXPECT_EXIT(
        {
            DisableLocalization("");
            const bool keys =
                GetLocalizedUTF8String("OUT OF MEMORY", "QuillonLib") == "OUT OF MEMORY" &&
                HistoryText::Description(kHistoryAlignObjects) == u"EDITLOG/ALIGN OBJECTS";
            std::exit(keys ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(Localization, TheConvertorGivesTheReaderTexts) {
    LocalizationInitialize();
    LocalizationInitialize();  // idempotent
    QuillonTest::MessageRecorder recorder;
    for (int id : {100, 101, 102, 103, 7, 104})
        VelGen::message(VelGen::kSeverityError, VelGen::kVolatilityTransient, id);
    ASSERT_EQ(recorder.said().size(), 6u);
    EXPECT_EQ(recorder.said()[0].text, "Test catalogue: cannot read the TIFF file");
    EXPECT_EQ(recorder.said()[1].text, "Test catalogue: out of memory");
    EXPECT_EQ(recorder.said()[2].text, "Test catalogue: error in the file format");
    EXPECT_EQ(recorder.said()[3].text, recorder.said()[2].text);
    EXPECT_EQ(recorder.said()[4].text, "Unknown error");
    EXPECT_EQ(recorder.said()[5].text, "Unknown error");
    EXPECT_EQ(recorder.said()[0].severity, VelGen::kSeverityError);
}

TEST(CallBackManager, LookupBySignature) {
    auto& manager = CallBackManager::Instance();
    EXPECT_FALSE(manager.Get<void(int*)>("texparful"));
    int calls = 0;
    manager.Register<int(int)>("twice", [&](int v) {
        ++calls;
        return 2 * v;
    });
    EXPECT_FALSE(manager.Get<void(int)>("twice")) << "another signature gives an empty callable";
    auto fn = manager.Get<int(int)>("twice");
    ASSERT_TRUE(fn);
    EXPECT_EQ(fn(4), 8);
    manager.Register<int(int)>("twice", [](int v) { return v; });
    EXPECT_EQ(manager.Get<int(int)>("twice")(4), 4);
    manager.Unregister("twice");
    EXPECT_FALSE(manager.Get<int(int)>("twice"));
}
