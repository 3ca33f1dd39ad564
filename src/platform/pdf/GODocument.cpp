/*
 * Wires the document wrapper to qpdf. Page insertion and lookup run inside GGuarded blocks named
 * for the action, and every GOPage is built with the document's keep-alive handle. Save opens the
 * file through SaveTarget, which asks VelSys::OutputFile for the path to write. QPDFWriter then
 * streams into the open FILE, and Commit flushes, closes and finally lets the output rule put the
 * file in place. Nothing is committed unless writing finished without throwing.
 */
#include "platform/pdf/GODocument.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/pdf/GErrors.h"
#include "platform/velsys/DisplayPath.h"
#include "platform/velsys/OutputFile.h"

namespace {

// The document reaches its file through the library's output rule: written
// under a temporary name and renamed when whole, or straight to a device.
class SaveTarget {
  public:
    // Begin decides the path actually written (temporary or the device itself); a Begin failure
    // throws its own message, an fopen failure throws with errno's text.
    explicit SaveTarget(const std::string& target) : mTarget(target) {
        std::string error;
        if (!mOutput.Begin(target, &error)) throw GException(error);
        mFile = std::fopen(mOutput.GetWritePath().c_str(), "wb");
        if (!mFile) Fail();
    }
    // Commit clears mFile before closing, so this closes only a file left open by an exception,
    // such as a throw from QPDFWriter::write.
    ~SaveTarget() {
        if (mFile) std::fclose(mFile);
    }
    SaveTarget(const SaveTarget&) = delete;
    SaveTarget& operator=(const SaveTarget&) = delete;

    FILE* GetFile() { return mFile; }
    const std::string& GetPath() const { return mOutput.GetWritePath(); }

    // Closing is part of writing: buffered bytes that cannot reach the disk
    // make the save fail.
    void Commit() {
        FILE* file = mFile;
        // Cleared first so the destructor cannot close the same FILE again when Fail throws below.
        mFile = nullptr;
        // ferror catches write errors from earlier buffered writes that fflush alone would not
        // report; fclose is still called when the flush failed, so the handle is always released.
        const bool flushed = std::fflush(file) == 0 && !std::ferror(file);
        const bool closed = std::fclose(file) == 0;
        if (!flushed || !closed) Fail();
        std::string error;
        // The rename or final step of the output rule runs only after the bytes are flushed and
        // the file closed.
        if (!mOutput.Commit(&error)) throw GException(error);
    }

  private:
    // Names the target the caller gave, not the temporary path, and reads errno from the C call
    // that just failed.
    [[noreturn]] void Fail() {
        throw GException("cannot write " + mTarget + ": " + std::strerror(errno));
    }

    std::string mTarget;
    VelSys::OutputFile mOutput;
    FILE* mFile = nullptr;
};

}  // namespace

GODocument::GODocument(bool /*create*/) : mDoc(GADoc::CreateEmpty()) {}

GODocument::GODocument(const GPathName& path) : mDoc(path) {}

// Index may equal the page count to append. With 3 pages, index 3 calls addPage at the end, while
// index 1 calls addPageAt with before = true and places the page ahead of the old second page.
GOPage GODocument::InsertPage(int index, const GRectBase& mediaBox) {
    QPDF& qpdf = mDoc.GetQPDF();
    return GGuarded("inserting a page", [&] {
        QPDFPageDocumentHelper pages(qpdf);
        std::vector<QPDFPageObjectHelper> all = pages.getAllPages();
        if (index < 0 || static_cast<std::size_t>(index) > all.size()) {
            throw GException("page index " + std::to_string(index) + " outside the document");
        }
        QPDFObjectHandle dict = QPDFObjectHandle::newDictionary();
        dict.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
        dict.replaceKey("/MediaBox", QPDFObjectHandle::newArray(QPDFObjectHandle::Rectangle(
                                         mediaBox.x0, mediaBox.y0, mediaBox.x1, mediaBox.y1)));
        dict.replaceKey("/Resources", QPDFObjectHandle::newDictionary());
        // Each new page starts with an empty content stream and an empty resource dictionary for
        // later writers to fill.
        dict.replaceKey("/Contents", QPDFObjectHandle::newStream(&qpdf, ""));
        // The page dictionary must be an indirect object before the page helpers can add it to the
        // page tree.
        QPDFPageObjectHelper page(qpdf.makeIndirectObject(dict));
        if (static_cast<std::size_t>(index) == all.size()) {
            pages.addPage(page, false);
        } else {
            pages.addPageAt(page, true, all[index]);
        }
        // The list is read again after the insert, so the returned page is the one now at index.
        return GOPage(pages.getAllPages()[index], mDoc.GetKeepAlive());
    });
}

GOPage GODocument::GetPage(int index) const {
    QPDF& qpdf = mDoc.GetQPDF();
    return GGuarded("fetching a page", [&] {
        // Bounds are checked against qpdf's own page list, so index must be below the page count.
        const std::vector<QPDFObjectHandle>& all = qpdf.getAllPages();
        if (index < 0 || static_cast<std::size_t>(index) >= all.size()) {
            throw GException("page index " + std::to_string(index) + " outside the document");
        }
        return GOPage(QPDFPageObjectHelper(all[index]), mDoc.GetKeepAlive());
    });
}

void GODocument::Save(const GADocSaveParams& params) {
    QPDF& qpdf = mDoc.GetQPDF();
    const std::string& target = params.mPath.GetNativePath();
    const std::string context = "saving " + VelSys::DisplayPath(target);
    GGuarded(context.c_str(), [&] {
        // Thrown inside the guard so the error carries the "saving …" context.
        if (target.empty()) throw GException("no path given");
        SaveTarget file(target);
        QPDFWriter writer(qpdf);
        // The last argument is false, so qpdf does not close the FILE; SaveTarget keeps ownership
        // and checks its flush and close itself.
        writer.setOutputFile(file.GetPath().c_str(), file.GetFile(), false);
        // kStaticID asks qpdf for a fixed /ID, so repeated saves of the same content give
        // identical bytes.
        writer.setStaticID((params.mFlags & GADocSaveParams::kStaticID) != 0);
        writer.write();
        // Reached only when write returned normally; if it throws, the destructor closes the file
        // and the output rule is never committed.
        file.Commit();
    });
}
