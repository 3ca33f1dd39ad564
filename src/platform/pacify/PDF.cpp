#include "platform/pacify/PDF.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <cstring>
#include <string>

#include "platform/pacify/PdfToPsProcess.h"
#include "platform/pdf/GADoc.h"
#include "platform/pdf/GErrors.h"

using PacifyComponent::PdfToPsProcess;

struct PDFJob {
    std::string input;
    PDFMessageCallback message = nullptr;
    void* messageContext = nullptr;
    PDFWarningCallback warning = nullptr;
    void* warningContext = nullptr;
    PDFIdleCallback idle = nullptr;
    void* idleContext = nullptr;
    PDFOutputCallback output = nullptr;
    void* outputContext = nullptr;
    int error = kPDFNoError;
    std::string errorMessage;
};

namespace {

int sInitialiseError = kPDFNoError;
bool sRefuseRepairable = false;
int sTimeLimitSeconds = 600;

int fail(PDFJob& job, int code, std::string text) {
    job.error = code;
    job.errorMessage = std::move(text);
    return code;
}

bool hasFilter(QPDFObjectHandle dict, const std::string& name) {
    QPDFObjectHandle filter = dict.getKey("/Filter");
    if (filter.isName()) return filter.getName() == name;
    if (!filter.isArray()) return false;
    for (QPDFObjectHandle& item : filter.aitems())
        if (item.isName() && item.getName() == name) return true;
    return false;
}

// A font whose program is CFF: FontFile3 in its descriptor or its descendant's.
bool isCffFont(QPDFObjectHandle font) {
    if (!font.isDictionary()) return false;
    QPDFObjectHandle descendants = font.getKey("/DescendantFonts");
    if (descendants.isArray() && descendants.getArrayNItems() > 0)
        font = descendants.getArrayItem(0);
    QPDFObjectHandle descriptor = font.getKey("/FontDescriptor");
    return descriptor.isDictionary() && descriptor.hasKey("/FontFile3");
}

bool resourcesHaveCffFont(QPDFObjectHandle resources) {
    QPDFObjectHandle fonts = resources.isDictionary() ? resources.getKey("/Font") : resources;
    if (!fonts.isDictionary()) return false;
    for (auto& [name, font] : fonts.ditems())
        if (isCffFont(font)) return true;
    return false;
}

// The code the component refuses a page with, or 0.
int refusal(QPDFPageObjectHelper page) {
    if (resourcesHaveCffFont(page.getAttribute("/Resources", false))) return kPDFCFFConversion;
    int code = 0;
    page.forEachFormXObject(true,
                            [&](QPDFObjectHandle& form, QPDFObjectHandle&, const std::string&) {
                                if (resourcesHaveCffFont(form.getDict().getKey("/Resources")))
                                    code = kPDFCFFConversion;
                            });
    if (code) return code;
    page.forEachImage(true, [&](QPDFObjectHandle& image, QPDFObjectHandle&, const std::string&) {
        if (hasFilter(image.getDict(), "/JPXDecode")) code = kPDFJPEG2000;
    });
    return code;
}

// Checks the file and the range with qpdf; 0 or the code to fail with. The
// last page is filled in.
int checkInput(PDFJob& job, int firstPage, int pageCount, int& lastPage) {
    try {
        GPathName path;
        path.SetNativePath(job.input);
        GADoc doc(path);
        const int pages = doc.GetPageCount();
        if (firstPage == -1) firstPage = 1, pageCount = pages;
        if (pages < 1 || firstPage < 1 || pageCount < 1 || firstPage > pages ||
            pageCount > pages - firstPage + 1)
            return fail(
                job, kPDFRangeCheck,
                "the document has " + std::to_string(pages) + (pages == 1 ? " page" : " pages") +
                    "; pages " + std::to_string(firstPage) + " to " +
                    std::to_string(firstPage + static_cast<long>(pageCount) - 1) + " were asked");
        lastPage = firstPage + pageCount - 1;
        if (sRefuseRepairable) {
            const std::vector<QPDFObjectHandle>& all = doc.GetQPDF().getAllPages();
            for (int i = firstPage - 1; i < lastPage; ++i) {
                if (int code = refusal(QPDFPageObjectHelper(all[i])))
                    return fail(job, code, "page " + std::to_string(i + 1) + " needs repair");
            }
        }
        return 0;
    } catch (const std::exception& e) {
        const std::string text = e.what();
        if (text.find("invalid password") != std::string::npos)
            return fail(job, kPDFEncrypted, text);
        if (text.find("No such file") != std::string::npos ||
            text.find("open ") != std::string::npos)
            return fail(job, kPDFIO, text);
        return fail(job, kPDFSyntax, text);
    }
}

// pdftops: 1 open error, 2 output error, 3 permissions, 99 others.
int codeOfExit(int exitCode) {
    switch (exitCode) {
        case 0:
            return kPDFNoError;
        case 1:
            return kPDFSyntax;
        case 2:
            return kPDFIO;
        case 3:
            return kPDFEncrypted;
        default:
            return kPDFInternal;
    }
}

// Counts "%%Page:" across chunk boundaries.
class PageCounter {
  public:
    int Count(std::string_view chunk) {
        std::string text = mTail + std::string(chunk);
        int found = 0;
        for (std::size_t at = 0; (at = text.find("%%Page:", at)) != std::string::npos; at += 7)
            ++found;
        mTail = text.substr(text.size() > 6 ? text.size() - 6 : 0);
        return found;
    }

  private:
    std::string mTail;
};

std::string trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

// The converter's messages, one line at a time: a page it drew incompletely
// still counts as converted, and the host has no other way to learn of it.
void passOnWarnings(const PDFJob& job, const std::string& errors) {
    if (!job.warning) return;
    std::size_t at = 0;
    while (at < errors.size()) {
        std::size_t end = errors.find('\n', at);
        if (end == std::string::npos) end = errors.size();
        const std::string line = errors.substr(at, end - at);
        if (!line.empty()) job.warning(0, line.c_str(), job.warningContext);
        at = end + 1;
    }
}

int convert(PDFJob& job, int firstPage, int pageCount) {
    job.error = kPDFNoError;
    job.errorMessage.clear();
    int lastPage = 0;
    if (int code = checkInput(job, firstPage, pageCount, lastPage)) return code;
    if (firstPage == -1) firstPage = 1;
    PageCounter counter;
    int page = 0;
    bool refused = false;
    const auto result = PdfToPsProcess::Run(
        job.input, firstPage, lastPage, sTimeLimitSeconds,
        [&](std::string_view chunk) {
            for (int n = counter.Count(chunk); n > 0; --n) {
                const std::string text = "Page " + std::to_string(++page) + " of " +
                                         std::to_string(lastPage - firstPage + 1);
                if (job.message) job.message(text.c_str(), job.messageContext);
            }
            if (job.output && !job.output(reinterpret_cast<const unsigned char*>(chunk.data()),
                                          static_cast<int>(chunk.size()), job.outputContext))
                refused = true;
            return !refused;
        },
        [&] { return !job.idle || job.idle(job.idleContext); });
    passOnWarnings(job, result.errors);
    using End = PdfToPsProcess::End;
    switch (result.end) {
        case End::kNotFound:
            return fail(job, kPDFInternal,
                        "pdftops was not found on PATH (it comes with poppler-utils)");
        case End::kNotStarted:
            return fail(job, kPDFInternal, "pdftops cannot be started");
        case End::kTimedOut:
            return fail(job, kPDFInternal, "the conversion took too long");
        case End::kCrashed:
            return fail(job, kPDFInternal, "pdftops ended abnormally");
        case End::kStopped:
            return refused ? fail(job, kPDFIO, "the output was refused")
                           : fail(job, kPDFInternal, "the conversion was cancelled");
        case End::kExited:
            break;
    }
    if (int code = codeOfExit(result.exitCode)) return fail(job, code, result.errors);
    // pdftops can end well after skipping pages it could not read.
    const int asked = lastPage - firstPage + 1;
    if (page < asked)
        return fail(job, kPDFPageDescription,
                    "pdftops wrote " + std::to_string(page) + " of " + std::to_string(asked) +
                        " pages" + (result.errors.empty() ? "" : ": " + trimmed(result.errors)));
    return kPDFNoError;
}

}  // namespace

PDFParams::PDFParams() {
    std::memset(bytes, 0, sizeof bytes);
}

PDFHandle PDF_Initialise(const PDFParams* params, PDFMessageCallback message, void* messageContext,
                         PDFWarningCallback warning, void* warningContext) {
    // The path must end inside its 256 bytes; a cut path would name another file.
    const void* end = params ? std::memchr(params->bytes, '\0', 256) : nullptr;
    if (!end || end == params->bytes) {
        sInitialiseError = kPDFIO;
        return nullptr;
    }
    sInitialiseError = kPDFNoError;
    auto* job = new PDFJob;
    job->input = reinterpret_cast<const char*>(params->bytes);
    job->message = message, job->messageContext = messageContext;
    job->warning = warning, job->warningContext = warningContext;
    return job;
}

void PDF_SetMessageCallback(PDFHandle job, PDFMessageCallback callback, void* context) {
    if (job) job->message = callback, job->messageContext = context;
}
void PDF_SetWarningCallback(PDFHandle job, PDFWarningCallback callback, void* context) {
    if (job) job->warning = callback, job->warningContext = context;
}
void PDF_SetIdleCallback(PDFHandle job, PDFIdleCallback callback, void* context) {
    if (job) job->idle = callback, job->idleContext = context;
}
void PDF_SetOutputCallback(PDFHandle job, PDFOutputCallback callback, void* context) {
    if (job) job->output = callback, job->outputContext = context;
}

int PDF_Pacify(PDFHandle job, int firstPage, const char* outputPath) {
    return PDF_PacifyRange(job, firstPage, 1, outputPath);
}

int PDF_PacifyRange(PDFHandle job, int firstPage, int pageCount, const char* /*outputPath*/) {
    if (!job) return kPDFInternal;
    return convert(*job, firstPage, pageCount);
}

int PDF_GetError(PDFHandle job) {
    return job ? job->error : sInitialiseError;
}

const char* PDF_GetErrorMessage(PDFHandle job) {
    return job ? job->errorMessage.c_str() : "";
}

void PDF_Dispose(PDFHandle job) {
    delete job;
}

void PDF_SetRefuseRepairable(bool refuse) {
    sRefuseRepairable = refuse;
}

void PDF_SetTimeLimit(int seconds) {
    sTimeLimitSeconds = seconds > 0 ? seconds : 1;
}
