/*
 * Turns pages of a PDF file into a temporary PostScript file through the pacify component, with
 * one repair attempt when the component reports a CFF font error or a JPEG 2000 error. A
 * constructor calls Initialize, which calls Run. Run makes a fresh temporary file, installs static
 * callbacks that hand back this, and streams the component's output through WritePSBuffer. On code
 * 12 or 14, Repair writes a fixed copy of the PDF and Run converts that copy. Every temporary file
 * is recorded in a Files record that copies share, and the last owner deletes them all; failures
 * are thrown as an int after the user has been told.
 */
#include "interop/Pacifier.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "interop/Jpeg2000Recompressor.h"
#include "interop/OutlineCFFText.h"
#include "interop/VelPDF.h"
#include "platform/pacify/PDF.h"
#include "platform/pdf/GFileSystemBase.h"
#include "platform/velgen/Messages.h"
#include "platform/velsys/Debug.h"
#include "services/Localization.h"

namespace QuillonCore {

// Every temporary file made for one conversion; the last owner deletes them.
struct Pacifier::Files {
    std::vector<VelSys::FileSpec> paths;
    ~Files() {
        for (const VelSys::FileSpec& path : paths) path.Delete();
    }
};

namespace {

// Codes 1 to 12 index the table and 14 has its own key. Anything else, including 0 and 13, gives
// the unknown key; code 7, for example, gives "RANGECHECK".
const char* errorName(int code) {
    static const char* const kNames[] = {"",
                                         "OUT OF MEMORY",
                                         "IO",
                                         "INTERNAL",
                                         "UNIMPLEMENTED FEATURE",
                                         "ENCRYPTED",
                                         "PAGE DESCRIPTION",
                                         "RANGECHECK",
                                         "TYPECHECK",
                                         "SYNTAX",
                                         "STACK UNDERFLOW",
                                         "STRING OVERFLOW",
                                         "CFF CONVERSION"};
    if (code == 14) return "JPEG2000 COMPRESSION";
    if (code > 0 && code < 13) return kNames[code];
    return "UNKOWN";  // the catalogue's key is spelt so
}

void tell(VelGen::MessageSeverity severity, const std::string& key) {
    VelGen::ShowInfoMessage(severity, VelGen::kVolatilityTransient,
                            GetLocalizedUni16String(key, ""));
}

// The parameter record: the input path must fit with its NUL, or it is left
// empty and the component refuses it.
void fillParams(PDFParams& params, const std::string& path, int flag, bool option) {
    if (path.size() < 256) std::memcpy(params.bytes, path.c_str(), path.size() + 1);
    params.bytes[256] = 0;
    // Each value is copied as four bytes in host byte order.
    auto put32 = [&](int at, std::int32_t value) { std::memcpy(params.bytes + at, &value, 4); };
    put32(512, 1);
    put32(516, 1);
    put32(524, flag != 0 ? 1 : 0);
    params.bytes[528] = option ? 1 : 0;
    for (int at : {529, 530, 531, 533}) params.bytes[at] = 1;
    put32(536, 0);
}

}  // namespace

// The page count of 1 sends Run to PDF_Pacify rather than PDF_PacifyRange.
Pacifier::Pacifier(const VelSys::FileSpec& pdf, int page, int flag, Callback message,
                   Callback warning, const VelSys::filref* temporaryFolder, bool option)
    : Pacifier(pdf, page, 1, flag, message, warning, temporaryFolder, option) {}

Pacifier::Pacifier(const VelSys::FileSpec& pdf, int firstPage, int pageCount, int flag,
                   Callback message, Callback warning, const VelSys::filref* temporaryFolder,
                   bool option)
    : mMessage(message), mWarning(warning) {
    Initialize(pdf, firstPage, pageCount, flag, temporaryFolder, option);
}

// A copy shares the file record but opens no output stream and has no progress or error text, so
// only the original can be mid-run.
Pacifier::Pacifier(const Pacifier& other)
    : mPSFile(other.mPSFile),
      mRepairedPDF(other.mRepairedPDF),
      mTemporaryFolder(other.mTemporaryFolder),
      mSourceName(other.mSourceName),
      mSourceFullName(other.mSourceFullName),
      mRepair(other.mRepair),
      mMessage(other.mMessage),
      mWarning(other.mWarning),
      mFiles(other.mFiles) {}

// Copy-and-swap: this object's old file record ends up in copy and is released when copy goes out
// of scope, deleting the files if no other Pacifier still holds them.
Pacifier& Pacifier::operator=(const Pacifier& other) {
    if (this != &other) {
        Pacifier copy(other);
        std::swap(mPSFile, copy.mPSFile);
        std::swap(mRepairedPDF, copy.mRepairedPDF);
        std::swap(mTemporaryFolder, copy.mTemporaryFolder);
        std::swap(mSourceName, copy.mSourceName);
        std::swap(mSourceFullName, copy.mSourceFullName);
        std::swap(mRepair, copy.mRepair);
        std::swap(mMessage, copy.mMessage);
        std::swap(mWarning, copy.mWarning);
        std::swap(mFiles, copy.mFiles);
    }
    return *this;
}

Pacifier::~Pacifier() = default;

// Without a configured folder, the system temporary folder is used. mkstemps keeps the three-byte
// ".ps" suffix out of the random part.
VelSys::FileSpec Pacifier::CreateTemporaryFile() {
    std::string folder = mTemporaryFolder.getFullPathAsUtf8();
    if (folder.empty())
        folder = GFileSystemBase::GetSpecialPath(GFileSystemBase::kTemporaryFolder).GetNativePath();
    std::string path = folder + "/quillon-XXXXXX.ps";
    const int fd = folder.empty() ? -1 : mkstemps(path.data(), 3);
    VelSys::FileSpec spec(path);
    if (fd >= 0) {
        close(fd);
        // The file is recorded before it is reopened, so it is deleted later even if saveFile
        // fails and -1 is thrown.
        mFiles->paths.push_back(spec);
        mOutput = std::make_unique<VelSys::fil>();
        VelSys::errtyp error{};
        if (VelSys::saveFile(mOutput.get(), &error, spec) == 0) return spec;
    }
    mOutput.reset();
    tell(VelGen::kSeverityInfo, "CANNOT CREATE TEMPFILE");
    throw -1;
}

// With no stream open this returns 1, which the output callback treats as a failed write.
int Pacifier::WritePSBuffer(const unsigned char* bytes, int length) {
    if (!mOutput) return 1;
    VelSys::filwri(mOutput.get(), bytes, length);
    return VelSys::filerr(mOutput.get());
}

void Pacifier::HandleMessage(const char* text) {
    if (mMessage) mMessage(text);
}

void Pacifier::HandleWarning(const char* text) {
    if (mWarning) mWarning(text);
}

// mProgress is null between runs, so this returns true then.
bool Pacifier::HandleIdle() const {
    return !(mProgress && mProgress->isCanceled());
}

int Pacifier::Run(const VelSys::FileSpec& pdf, int firstPage, int pageCount, int flag,
                  bool option) {
    // Every call makes a new file, so after a repair mPSFile names the second output and the first
    // path is already held by mRepairedPDF.
    mPSFile = CreateTemporaryFile();
    mOutputFailed = false;
    // progress lives on this frame; mProgress points at it only until this function returns.
    const VelSys::Progress progress;
    mProgress = &progress;
    PDFParams params;
    fillParams(params, pdf.GetPathUtf8(), flag, option);
    // These lambdas capture nothing, so they convert to the plain function pointers the component
    // takes, with this as their context.
    auto message = [](const char* text, void* self) {
        static_cast<Pacifier*>(self)->HandleMessage(text);
    };
    auto warning = [](int, const char* text, void* self) {
        static_cast<Pacifier*>(self)->HandleWarning(text);
    };
    int code;
    std::string errorText;
    if (PDFHandle job = PDF_Initialise(&params, message, this, warning, this)) {
        PDF_SetIdleCallback(
            job, [](void* self) { return static_cast<Pacifier*>(self)->HandleIdle(); }, this);
        PDF_SetOutputCallback(
            job,
            [](const unsigned char* bytes, int length, void* context) {
                auto* self = static_cast<Pacifier*>(context);
                if (self->WritePSBuffer(bytes, length) == 0) return true;
                // The flag makes the run end with kPDFIO even if the component itself reports
                // success.
                self->mOutputFailed = true;
                return false;
            },
            this);
        const std::string output = mPSFile.GetPathUtf8();
        // pageCount values of 0 and 1 both convert a single page.
        if (pageCount < 2)
            PDF_Pacify(job, firstPage, output.c_str());
        else
            PDF_PacifyRange(job, firstPage, pageCount, output.c_str());
        code = PDF_GetError(job);
        errorText = PDF_GetErrorMessage(job);
        PDF_Dispose(job);
    } else {
        // No handle and no code would pass an empty file for a converted one.
        code = PDF_GetError(nullptr);
        if (code == 0) code = kPDFInternal;
    }
    // A write the component ignored, or a close that lost data, spoils the file.
    const bool closed = mOutput->Close() == 0;
    mOutput.reset();
    if (code == 0 && (mOutputFailed || !closed)) code = kPDFIO;
    // A run cancelled by the user that the component still reports as clean fails with
    // kPDFInternal.
    if (code == 0 && progress.isCanceled()) code = kPDFInternal;
    mProgress = nullptr;
    mErrorText = code != 0 ? errorText : std::string();
    return code;
}

void Pacifier::Repair(const VelSys::FileSpec& pdf, int code, int firstPage, int pageCount) {
    // The first output is no longer needed: the repaired copy takes its name.
    mRepairedPDF = mPSFile;
    if (code == kPDFCFFConversion) {
        // Every page for "all pages"; otherwise the indexes of the range.
        const int count = std::max(pageCount, 1);
        // Pages from 1 become indexes from 0: firstPage 3 with pageCount 2 gives 2 to 3. A
        // firstPage of -1 gives -1 and -1, which OutlineCFFText reads as the whole document.
        const int first = firstPage == -1 ? -1 : firstPage - 1;
        const int last = firstPage == -1 ? -1 : firstPage - 1 + count - 1;
        // A result of 0 (nothing needed changing) fails here just as -1 does.
        if (OutlineCFFText(pdf, mRepairedPDF, first, last) < 1) {
            VelGen::ShowInfoMessage(VelGen::kSeverityInfo, VelGen::kVolatilityTransient,
                                    VelSys::UTF8ToUni16("CFF font error, not resolved"));
            throw int(kPDFCFFConversion);
        }
        return;
    }
    // RecompressJpeg2000Images is only called when the source PDF still exists at its path.
    if (!GFileSystemBase::TryFileExists(VelPDF::FileSpecToGPathName(pdf))) {
        VelSys::debug("pacifier: %s is gone, its images cannot be recompressed\n",
                      pdf.GetPathUtf8().c_str());
        throw -1;
    }
    try {
        // Any std::exception from the recompressor becomes the JPEG 2000 code after the user is
        // told; other thrown types pass through unchanged.
        RecompressJpeg2000Images(pdf, mRepairedPDF, firstPage, pageCount);
    } catch (const std::exception& e) {
        VelSys::debug("pacifier: JPEG 2000 recompression failed: %s\n", e.what());
        tell(VelGen::kSeverityInfo, "PDF ERROR/JPEG2000 COMPRESSION");
        throw int(kPDFJPEG2000);
    }
}

void Pacifier::Initialize(const VelSys::FileSpec& pdf, int firstPage, int pageCount, int flag,
                          const VelSys::filref* temporaryFolder, bool option) {
    if (temporaryFolder) mTemporaryFolder = *temporaryFolder;
    // Owns every file made below: a throw on any path deletes them all.
    mFiles = std::make_shared<Files>();
    try {
        int code = Run(pdf, firstPage, pageCount, flag, option);
        // Only one repair is made. If the second run fails, even with 12 or 14, the code is
        // reported as an error.
        if (code == kPDFCFFConversion || code == kPDFJPEG2000) {
            Repair(pdf, code, firstPage, pageCount);
            mRepair = code;
            code = Run(mRepairedPDF, firstPage, pageCount, flag, option);
        }
        if (code != 0) {
            tell(VelGen::kSeverityInfo, std::string("PDF ERROR/") + errorName(code));
            VelGen::ShowInfoMessage(VelGen::kSeverityError, VelGen::kVolatilityTransient,
                                    VelSys::UTF8ToUni16(mErrorText));
            throw code;
        }
    } catch (...) {
        mFiles.reset();
        mRepairedPDF = VelSys::FileSpec();
        mRepair = 0;
        throw;
    }
    // The names are taken from the PDF the caller gave, not from the repaired copy.
    const VelSys::filref source(pdf.GetPathUtf8());
    mSourceName = source.getNameAsUtf8();
    mSourceFullName = source.getFullPathAsUtf8();
}

}  // namespace QuillonCore
