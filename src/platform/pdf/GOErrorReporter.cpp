/*
 * Keeps the installed reporter in one file-level pointer; ReportError forwards to it and does
 * nothing while it is null.
 */
#include "platform/pdf/GOErrorReporter.h"

namespace GPdf {

namespace {
GOErrorReporter* sInstance = nullptr;
}

GOErrorReporter* GOErrorReporter::GetInstance() {
    return sInstance;
}

void GOErrorReporter::SetInstance(GOErrorReporter* reporter) {
    sInstance = reporter;
}

void GOErrorReporter::ReportError(const std::string& message) {
    if (sInstance) sInstance->Report(message);
}

}  // namespace GPdf
