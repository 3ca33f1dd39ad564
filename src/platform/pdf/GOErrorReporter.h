#pragma once
// The process-wide receiver of the errors the PDF layer meets while it
// works on a document (damaged content, unreadable fonts). Without one
// installed, errors are dropped.

#include <string>

namespace GPdf {

class GOErrorReporter {
  public:
    virtual ~GOErrorReporter() = default;
    virtual void Report(const std::string& message) = 0;

    // The installed reporter (not owned), or null.
    static GOErrorReporter* GetInstance();
    static void SetInstance(GOErrorReporter* reporter);
    // Hands a message to the installed reporter, if any.
    static void ReportError(const std::string& message);
};

}  // namespace GPdf
