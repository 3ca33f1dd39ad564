#include "interop/pdfCFFEmbeddErrorReporter.h"

#include "platform/velsys/Debug.h"

namespace QuillonCore {

void pdfCFFEmbeddErrorReporter::Report(const std::string& message) {
    VelSys::debug("CFF outlining: %s", message.c_str());
    mMessages.push_back(message);
}

pdfCFFEmbeddErrorReporter::Scope::Scope(pdfCFFEmbeddErrorReporter& reporter)
    : mPrevious(GPdf::GOErrorReporter::GetInstance()) {
    GPdf::GOErrorReporter::SetInstance(&reporter);
}

pdfCFFEmbeddErrorReporter::Scope::~Scope() {
    GPdf::GOErrorReporter::SetInstance(mPrevious);
}

}  // namespace QuillonCore
