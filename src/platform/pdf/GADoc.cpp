#include "platform/pdf/GADoc.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include "platform/pdf/GErrors.h"
#include "platform/velsys/DisplayPath.h"

struct GADoc::State {
    // Declared before the QPDF that reads them: qpdf keeps reading the bytes
    // of a document opened from memory until it is destroyed.
    std::string bytes;
    QPDF qpdf;
};

GADoc::GADoc(const GPathName& path) : mState(std::make_shared<State>()) {
    const std::string context = "opening " + VelSys::DisplayPath(path.GetNativePath());
    GGuarded(context.c_str(), [&] {
        mState->qpdf.setSuppressWarnings(true);
        mState->qpdf.processFile(path.GetNativePath().c_str(), "");
    });
}

GADoc::GADoc(std::string_view bytes, const std::string& description)
    : mState(std::make_shared<State>()) {
    const std::string context = "opening " + description;
    GGuarded(context.c_str(), [&] {
        mState->bytes.assign(bytes);
        mState->qpdf.setSuppressWarnings(true);
        mState->qpdf.processMemoryFile(description.c_str(), mState->bytes.data(),
                                       mState->bytes.size(), "");
    });
}

GADoc GADoc::CreateEmpty() {
    GADoc doc;
    doc.mState = std::make_shared<State>();
    GGuarded("creating a document", [&] {
        doc.mState->qpdf.setSuppressWarnings(true);
        doc.mState->qpdf.emptyPDF();
    });
    return doc;
}

QPDF& GADoc::GetQPDF() const {
    if (!mState) throw GException("the document is closed");
    return mState->qpdf;
}

bool GADoc::HasInfoDict() const {
    return GetInfoDict().IsDict();
}

GAObject GADoc::GetInfoDict() const {
    QPDF& qpdf = GetQPDF();
    return GAObject(
        GGuarded("reading the Info dictionary", [&] { return qpdf.getTrailer().getKey("/Info"); }),
        mState);
}

GADict GADoc::GetCatalog() const {
    QPDF& qpdf = GetQPDF();
    auto catalog = GADict::Cast(
        GAObject(GGuarded("reading the catalog", [&] { return qpdf.getRoot(); }), mState));
    if (!catalog) throw GException("reading the catalog: it is not a dictionary");
    return *catalog;
}

int GADoc::GetPageCount() const {
    QPDF& qpdf = GetQPDF();
    return GGuarded("counting pages", [&] { return static_cast<int>(qpdf.getAllPages().size()); });
}

std::vector<std::string> GADoc::TakeWarnings() {
    std::vector<std::string> texts;
    for (const QPDFExc& warning : GetQPDF().getWarnings()) texts.emplace_back(warning.what());
    return texts;
}

void GADoc::Close() {
    mState.reset();
}
