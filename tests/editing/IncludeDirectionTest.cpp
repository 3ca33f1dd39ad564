#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The folders of src/ that a folder must never include: dependencies run
// one way, platform below editing below services.
struct Rule {
    const char* folder;
    std::vector<std::string> forbidden;
};

// Every `#include "<forbidden>..."` in the folder, as "file: line".
std::vector<std::string> offendingIncludes(const std::filesystem::path& folder,
                                           const std::vector<std::string>& forbidden) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);)
            for (const std::string& prefix : forbidden)
                if (line.rfind("#include \"" + prefix, 0) == 0)
                    found.push_back(entry.path().filename().string() + ": " + line);
    }
    return found;
}

}  // namespace

TEST(IncludeDirection, EditingAndServicesIncludeOnlyWhatTheyBuildOn) {
    const std::filesystem::path src = std::filesystem::path(QUILLON_TEST_DATA_DIR) / "../../src";
    const Rule rules[] = {
        {"platform", {"editing/", "services/", "raster/"}},
        {"editing", {"services/", "raster/"}},
        {"services", {"raster/"}},
    };
    for (const Rule& rule : rules) {
        SCOPED_TRACE(rule.folder);
        ASSERT_TRUE(std::filesystem::is_directory(src / rule.folder));
        EXPECT_EQ(offendingIncludes(src / rule.folder, rule.forbidden), std::vector<std::string>());
    }
}
