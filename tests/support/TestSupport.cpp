#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/velsys/ustring.h"

namespace QuillonTest {

std::string dataPath(const std::string& name) {
    return std::string(QUILLON_TEST_DATA_DIR) + "/" + name;
}

std::string tempPath(const std::string& name) {
    static std::atomic<int> counter{0};
    const char* base = std::getenv("QUILLON_TEST_TMP");
    std::filesystem::path dir =
        base ? base : std::filesystem::temp_directory_path() / "quillon-tests";
    dir /= std::to_string(getpid()) + "-" + std::to_string(counter++);
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

std::string peerOutput(const std::string& command) {
    const std::string errors = tempPath("peer-errors.txt");
    std::string output;
    FILE* pipe = popen(("(" + command + ") 2>'" + errors + "'").c_str(), "r");
    if (!pipe) {
        ADD_FAILURE() << "cannot run: " << command;
        return output;
    }
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        output.append(buffer, n);
    const int status = pclose(pipe);
    if (status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) return output;
    std::string ending = "did not end normally";
    if (status != -1 && WIFEXITED(status))
        ending = "exited with " + std::to_string(WEXITSTATUS(status)) +
                 (WEXITSTATUS(status) == 127 ? " (not installed?)" : "");
    std::ifstream said(errors, std::ios::binary);
    ADD_FAILURE() << ending << ": " << command << "\n"
                  << std::string(std::istreambuf_iterator<char>(said), {});
    return output;
}

MessageRecorder::MessageRecorder() {
    mPrevious = VelGen::SetMessageSink(
        [this](VelGen::MessageSeverity s, VelGen::MessageVolatility v, const ustring& text) {
            mSaid.push_back({s, v, VelSys::Uni16ToUTF8(text)});
        });
}

MessageRecorder::~MessageRecorder() {
    VelGen::SetMessageSink(mPrevious);
}

}  // namespace QuillonTest
