#include "interop/OutlineCFFText.h"

#include <algorithm>
#include <exception>
#include <map>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <set>
#include <string>

#include "interop/CFFTextSelector.h"
#include "interop/GOTextOutliner.h"
#include "interop/pdfCFFEmbeddErrorReporter.h"
#include "platform/pdf/GAStream.h"
#include "platform/pdf/GException.h"
#include "platform/pdf/GOContentStream.h"
#include "platform/pdf/GODocument.h"
#include "platform/velsys/OutputFile.h"
#include "platform/velsys/Progress.h"

namespace QuillonCore {

namespace {

// Forms inside forms deeper than this are left alone (real files nest a few
// levels; a cycle is caught earlier by the set of forms seen).
constexpr int kMaxFormDepth = 32;

// The streams that draw with one resource dictionary (a page and the forms
// that inherit its resources, or a form with resources of its own), and what
// their rewriting left of its fonts.
struct ResourceOwner {
    QPDFObjectHandle owner;      // page dictionary or form stream
    QPDFObjectHandle resources;  // may be null
    bool changed = false;        // a stream drawing with them was rewritten
    std::set<std::string> referenced;
    std::map<std::string, QPDFObjectHandle> glyphForms;
};

class DocumentOutliner {
  public:
    // Outlines one page and the forms it paints; the number of runs.
    int page(GOPage page);
    // Outlined pages and forms: glyph forms added, unused affected fonts
    // dropped.
    void finishResources();
    int kept() const { return mKept; }
    explicit DocumentOutliner(QPDF& pdf) : mOutliner(pdf) {}

  private:
    GOTextOutliner::Result rewrite(const std::string& data, std::size_t owner);
    void forms(const std::vector<std::string>& names, std::size_t owner, int depth);
    int mOutlinedNow = 0;
    GOTextOutliner mOutliner;
    std::vector<ResourceOwner> mOwners;
    // Forms are shared between pages: each is outlined once, and kept
    // alive here so that its identity cannot be taken by another object.
    std::set<QPDFObjGen> mFormsSeen;
    int mKept = 0;
};

GOTextOutliner::Result DocumentOutliner::rewrite(const std::string& data, std::size_t owner) {
    GPdf::GOContentStream content(data);
    GOTextOutliner::Result result = mOutliner.Rewrite(content, mOwners[owner].resources);
    mOutlinedNow += result.outlinedRuns;
    mKept += result.keptRuns;
    ResourceOwner& o = mOwners[owner];
    if (result.outlinedRuns > 0) {
        o.changed = true;
        o.glyphForms.insert(result.glyphForms.begin(), result.glyphForms.end());
        o.referenced.insert(result.fontsReferenced.begin(), result.fontsReferenced.end());
        return result;
    }
    // The stream stays as it was: every font it names stays.
    for (const auto& op : content.Operations())
        if (op.op == "Tf" && !op.operands.empty() && op.operands[0].isName())
            o.referenced.insert(op.operands[0].getName());
    return result;
}

int DocumentOutliner::page(GOPage page) {
    mOutlinedNow = 0;
    QPDFObjectHandle resources = page.GetHelper().getAttribute("/Resources", false);
    mOwners.push_back({page.GetHelper().getObjectHandle(), resources, false, {}, {}});
    const std::size_t owner = mOwners.size() - 1;
    GOTextOutliner::Result result = rewrite(page.GetContents(), owner);
    if (result.outlinedRuns > 0) page.SetContents(result.content);
    forms(result.xobjects, owner, 0);
    // An outlined page lists no affected font its own content does not use.
    if (mOutlinedNow > 0) mOwners[owner].changed = true;
    return mOutlinedNow;
}

void DocumentOutliner::forms(const std::vector<std::string>& names, std::size_t owner, int depth) {
    if (depth >= kMaxFormDepth || !mOwners[owner].resources.isDictionary()) return;
    QPDFObjectHandle xobjects = mOwners[owner].resources.getKey("/XObject");
    if (!xobjects.isDictionary()) return;
    for (const std::string& name : names) {
        QPDFObjectHandle form = xobjects.getKey(name);
        if (!form.isStream() || !form.getDict().getKey("/Subtype").isNameAndEquals("/Form"))
            continue;
        if (form.isIndirect() && !mFormsSeen.insert(form.getObjGen()).second) continue;
        QPDFObjectHandle own = form.getDict().getKey("/Resources");
        std::size_t formOwner = owner;
        if (own.isDictionary()) {
            mOwners.push_back({form, own, false, {}, {}});
            formOwner = mOwners.size() - 1;
        }
        GBuffer bytes;
        if (!GAStream::Cast(GAObject(form))->GetContents(bytes))
            throw GException("a form's content cannot be decoded");
        GOTextOutliner::Result result = rewrite(bytes.GetBytes(), formOwner);
        if (result.outlinedRuns > 0)
            form.replaceStreamData(result.content, QPDFObjectHandle::newNull(),
                                   QPDFObjectHandle::newNull());
        forms(result.xobjects, formOwner, depth + 1);
    }
}

// Copies: the dictionaries may be shared with pages out of range.
QPDFObjectHandle copyOf(QPDFObjectHandle dictionary) {
    return dictionary.isDictionary() ? dictionary.shallowCopy() : QPDFObjectHandle::newDictionary();
}

void DocumentOutliner::finishResources() {
    for (ResourceOwner& o : mOwners) {
        if (!o.changed) continue;
        QPDFObjectHandle resources = copyOf(o.resources);
        // Affected fonts no stream of the owner names any more (or named
        // before) would still be listed as the page's fonts.
        QPDFObjectHandle fonts = copyOf(resources.getKey("/Font"));
        for (const std::string& name : fonts.getKeys())
            if (!o.referenced.count(name) && CFFTextSelector::IsAffected(fonts.getKey(name)))
                fonts.removeKey(name);
        resources.replaceKey("/Font", fonts);
        if (!o.glyphForms.empty()) {
            QPDFObjectHandle xobjects = copyOf(resources.getKey("/XObject"));
            for (auto& [name, form] : o.glyphForms) xobjects.replaceKey(name, form);
            resources.replaceKey("/XObject", xobjects);
        }
        QPDFObjectHandle dict = o.owner.isStream() ? o.owner.getDict() : o.owner;
        dict.replaceKey("/Resources", resources);
    }
}

bool sameFile(const VelSys::FileSpec& a, const VelSys::FileSpec& b) {
    return !VelSys::OutputFile::IsNotAnInput(b.GetPathUtf8(), {a.GetPathUtf8()}, nullptr);
}

GPathName pathName(const VelSys::FileSpec& file) {
    GPathName path;
    path.SetNativePath(file.GetPathUtf8());
    return path;
}

int outline(const VelSys::FileSpec& input, const VelSys::FileSpec& output, int firstPage,
            int lastPage, CFFOutlineReport& report, pdfCFFEmbeddErrorReporter& errors,
            const VelSys::Progress& progress) {
    std::unique_ptr<GODocument> document;
    try {
        document = std::make_unique<GODocument>(pathName(input));
    } catch (std::exception const& e) {
        errors.Report(e.what());
        return -1;
    }
    const int count = document->GetPageCount();
    const int first = std::max(firstPage, 0);
    const int last = lastPage < 0 ? count - 1 : std::min(lastPage, count - 1);
    if (first > last) return 0;
    report.firstPage = first;
    DocumentOutliner outliner(document->GetADoc().GetQPDF());
    int outlined = 0;
    for (int i = first; i <= last; ++i) {
        // A cancelled run writes nothing (the pacifier then fails as for
        // any other failed repair).
        if (progress.isCanceled()) {
            errors.Report("cancelled");
            return -1;
        }
        const int keptBefore = outliner.kept();
        const int runs = outliner.page(document->GetPage(i));
        report.outlinedRuns.push_back(runs);
        report.keptRuns.push_back(outliner.kept() - keptBefore);
        outlined += runs;
    }
    if (outlined == 0) return 0;
    outliner.finishResources();
    // A run that went wrong is not written: the output appears only whole
    // and right.
    if (errors.HasError()) return -1;
    // Saved to a temporary name beside the output and renamed when complete.
    document->Save(GADocSaveParams(1, pathName(output)));
    return 1;
}

}  // namespace

int OutlineCFFText(const VelSys::FileSpec& input, const VelSys::FileSpec& output, int firstPage,
                   int lastPage) {
    return OutlineCFFText(input, output, firstPage, lastPage, nullptr);
}

int OutlineCFFText(const VelSys::FileSpec& input, const VelSys::FileSpec& output, int firstPage,
                   int lastPage, CFFOutlineReport* report) {
    CFFOutlineReport ignored;
    CFFOutlineReport& out = report ? *report : ignored;
    out = CFFOutlineReport{};
    // Writing over the input would destroy it while it is read.
    if (sameFile(input, output)) return -1;
    // The host's progress display covers the run, and its cancel button
    // stops it between pages.
    const VelSys::Progress progress;
    pdfCFFEmbeddErrorReporter errors;
    pdfCFFEmbeddErrorReporter::Scope installed(errors);
    int result;
    try {
        result = outline(input, output, firstPage, lastPage, out, errors, progress);
    } catch (std::exception const& e) {
        errors.Report(e.what());
        return -1;
    }
    return errors.HasError() ? -1 : result;
}

}  // namespace QuillonCore
