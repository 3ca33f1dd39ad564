#pragma once
// Helpers shared by the test suites: paths of fixtures and scratch files,
// and a recorder for user messages.

#include <string>
#include <vector>

#include "platform/velgen/Messages.h"

namespace QuillonTest {

// Absolute path of a fixture under tests/data.
std::string dataPath(const std::string& name);

// A fresh scratch path (the folder exists, the file does not).
std::string tempPath(const std::string& name);

// The standard output of a shell command that runs a peer tool (gs,
// pdftoppm, qpdf...). A tool that is missing, cannot run or exits with a
// status other than 0 fails the test, naming the command and what it said on
// standard error: a check must never pass for want of its judge.
std::string peerOutput(const std::string& command);

// Records every user message said while it lives.
class MessageRecorder {
  public:
    struct Said {
        VelGen::MessageSeverity severity;
        VelGen::MessageVolatility volatility;
        std::string text;
    };
    MessageRecorder();
    ~MessageRecorder();
    const std::vector<Said>& said() const { return mSaid; }
    void clear() { mSaid.clear(); }

  private:
    std::vector<Said> mSaid;
    VelGen::MessageSink mPrevious;
};

}  // namespace QuillonTest
