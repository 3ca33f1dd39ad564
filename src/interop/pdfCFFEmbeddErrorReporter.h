#pragma once
// Notes that the PDF layer reported an error while CFF text was outlined.
// Installed for one run of OutlineCFFText by a scope object that gives the
// previous reporter back on every path.

#include <string>
#include <vector>

#include "platform/pdf/GOErrorReporter.h"

namespace QuillonCore {

class pdfCFFEmbeddErrorReporter : public GPdf::GOErrorReporter {
  public:
    void Report(const std::string& message) override;
    bool HasError() const { return !mMessages.empty(); }
    const std::vector<std::string>& Messages() const { return mMessages; }

    // Installs a reporter for the life of the scope.
    class Scope {
      public:
        explicit Scope(pdfCFFEmbeddErrorReporter& reporter);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        GPdf::GOErrorReporter* mPrevious;
    };

  private:
    std::vector<std::string> mMessages;
};

}  // namespace QuillonCore
