#include "platform/pdf/GODocument.h"

#include <sys/stat.h>
#include <unistd.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/pdf/GErrors.h"
#include "platform/velsys/DisplayPath.h"

namespace {

// A file being written under a temporary name beside its target: removed
// unless Commit renamed it.
class TemporaryFile {
  public:
    explicit TemporaryFile(const std::string& target) : mTarget(target) {
        mPath = target + ".XXXXXX";
        const int fd = mkstemp(mPath.data());
        if (fd < 0) Fail("cannot create a file beside");
        // mkstemp makes the file private; a saved document gets the usual mode.
        const mode_t mask = umask(0);
        umask(mask);
        fchmod(fd, 0666 & ~mask);
        mFile = fdopen(fd, "wb");
        if (!mFile) {
            close(fd);
            Fail("cannot write");
        }
    }
    ~TemporaryFile() {
        if (mFile) std::fclose(mFile);
        if (!mCommitted) std::remove(mPath.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    FILE* GetFile() { return mFile; }
    const std::string& GetPath() const { return mPath; }

    // Closing is part of writing: buffered bytes that cannot reach the disk
    // make the save fail.
    void Commit() {
        FILE* file = mFile;
        mFile = nullptr;
        const bool flushed =
            std::fflush(file) == 0 && !std::ferror(file) && fsync(fileno(file)) == 0;
        const bool closed = std::fclose(file) == 0;
        if (!flushed || !closed) Fail("cannot finish writing");
        if (std::rename(mPath.c_str(), mTarget.c_str()) != 0) Fail("cannot rename the new file to");
        mCommitted = true;
    }

  private:
    [[noreturn]] void Fail(const char* what) {
        throw GException(std::string(what) + " " + mTarget + ": " + std::strerror(errno));
    }

    std::string mTarget;
    std::string mPath;
    FILE* mFile = nullptr;
    bool mCommitted = false;
};

}  // namespace

GODocument::GODocument(bool /*create*/) : mDoc(GADoc::CreateEmpty()) {}

GODocument::GODocument(const GPathName& path) : mDoc(path) {}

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
        dict.replaceKey("/Contents", QPDFObjectHandle::newStream(&qpdf, ""));
        QPDFPageObjectHelper page(qpdf.makeIndirectObject(dict));
        if (static_cast<std::size_t>(index) == all.size()) {
            pages.addPage(page, false);
        } else {
            pages.addPageAt(page, true, all[index]);
        }
        return GOPage(pages.getAllPages()[index], mDoc.GetKeepAlive());
    });
}

GOPage GODocument::GetPage(int index) const {
    QPDF& qpdf = mDoc.GetQPDF();
    return GGuarded("fetching a page", [&] {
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
        if (target.empty()) throw GException("no path given");
        TemporaryFile file(target);
        QPDFWriter writer(qpdf);
        writer.setOutputFile(file.GetPath().c_str(), file.GetFile(), false);
        writer.setStaticID((params.mFlags & GADocSaveParams::kStaticID) != 0);
        writer.write();
        file.Commit();
    });
}
