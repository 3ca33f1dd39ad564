#include "platform/pacify/PdfToPsProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string_view>
#include <vector>

extern char** environ;

namespace PacifyComponent {

namespace {

constexpr std::size_t kMaxErrors = 4096;

// Both ends of a pipe, closed on the way out.
struct Pipe {
    int fd[2] = {-1, -1};
    bool Open() { return pipe2(fd, O_CLOEXEC) == 0; }
    void Close(int end) {
        if (fd[end] >= 0) close(fd[end]);
        fd[end] = -1;
    }
    ~Pipe() {
        Close(0);
        Close(1);
    }
};

// Relative folders of PATH are skipped: the cached program must not change
// meaning when the host changes its working folder.
std::string findOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string_view folders = path ? path : "/usr/local/bin:/usr/bin:/bin";
    while (!folders.empty()) {
        const std::size_t colon = folders.find(':');
        const std::string_view folder = folders.substr(0, colon);
        folders = colon == std::string_view::npos ? std::string_view() : folders.substr(colon + 1);
        if (folder.empty() || folder[0] != '/') continue;
        const std::string candidate = std::string(folder) + "/" + name;
        struct stat facts {};
        if (stat(candidate.c_str(), &facts) == 0 && S_ISREG(facts.st_mode) &&
            access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

// A name that starts with '-' would be read as an option; "./" keeps a
// relative name the same file.
std::string inputArgument(const std::string& input) {
    return input.empty() || input[0] == '/' ? input : "./" + input;
}

pid_t spawn(const std::vector<std::string>& arguments, Pipe& out, Pipe& err) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out.fd[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err.fd[1], 2);
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

}  // namespace

const std::string& PdfToPsProcess::Program() {
    static const std::string program = findOnPath("pdftops");
    return program;
}

PdfToPsProcess::Result PdfToPsProcess::Run(const std::string& input, int firstPage, int lastPage,
                                           int timeLimitSeconds,
                                           const std::function<bool(std::string_view)>& chunk,
                                           const std::function<bool()>& poll) {
    Result result;
    if (Program().empty()) {
        result.end = End::kNotFound;
        return result;
    }
    Pipe out, err;
    if (!out.Open() || !err.Open()) return result;
    const pid_t child = spawn({Program(), "-level3", "-f", std::to_string(firstPage), "-l",
                               std::to_string(lastPage), inputArgument(input), "-"},
                              out, err);
    out.Close(1);
    err.Close(1);
    if (child < 0) return result;

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeLimitSeconds);
    bool stopped = false, timedOut = false;
    std::vector<char> buffer(64 * 1024);
    while (out.fd[0] >= 0 || err.fd[0] >= 0) {
        if (!poll()) {
            stopped = true;
            break;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            timedOut = true;
            break;
        }
        pollfd fds[2] = {{out.fd[0], POLLIN, 0}, {err.fd[0], POLLIN, 0}};
        if (::poll(fds, 2, 100) <= 0) continue;
        for (int i = 0; i < 2; ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Pipe& from = i == 0 ? out : err;
            const ssize_t n = read(from.fd[0], buffer.data(), buffer.size());
            if (n <= 0) {
                from.Close(0);
            } else if (i == 0) {
                if (!chunk({buffer.data(), static_cast<std::size_t>(n)})) stopped = true;
            } else if (result.errors.size() < kMaxErrors) {
                result.errors.append(buffer.data(),
                                     std::min<std::size_t>(n, kMaxErrors - result.errors.size()));
            }
        }
        if (stopped) break;
    }
    if (stopped || timedOut) kill(child, SIGKILL);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (stopped) {
        result.end = End::kStopped;
    } else if (timedOut) {
        result.end = End::kTimedOut;
    } else if (WIFEXITED(status)) {
        result.end = End::kExited;
        result.exitCode = WEXITSTATUS(status);
    } else {
        result.end = End::kCrashed;
    }
    return result;
}

}  // namespace PacifyComponent
