#pragma once
// The pacify component: pages of a PDF file turned into PostScript, delivered
// through an output callback. Conversion is done by poppler's pdftops, run as
// a child process without a shell (poppler is never linked). The page range
// is checked with qpdf first; pdftops's %%Page: comments give per-page
// progress (through the message callback); the idle callback is polled while
// the child runs, and a "stop" from it, a refused output write or the time
// limit kill the child. Every line pdftops writes on its standard error goes
// to the warning callback (code 0), whether the run succeeds or not.
//
// Errors: PDF_GetError gives one of the codes below (0 success); a run that
// was cancelled, timed out or ended without a handle reports kPDFInternal.

#include <cstdint>

extern "C" {

enum PDFErrorCode : int {
    kPDFNoError = 0,
    kPDFOutOfMemory = 1,
    kPDFIO = 2,        // input missing or unreadable, output refused or failed
    kPDFInternal = 3,  // cancelled, timed out, converter missing or crashed
    kPDFUnimplemented = 4,
    kPDFEncrypted = 5,        // a password is needed, or printing is not permitted
    kPDFPageDescription = 6,  // the converter wrote fewer pages than asked
    kPDFRangeCheck = 7,       // pages outside the document
    kPDFTypeCheck = 8,
    kPDFSyntax = 9,  // the file is not a PDF the converter can read
    kPDFStackUnderflow = 10,
    kPDFStringOverflow = 11,
    kPDFCFFConversion = 12,  // refused: text in a CFF font (see PDF_SetRefuseRepairable)
    kPDFJPEG2000 = 14,       // refused: a JPEG 2000 image
};

// The parameter record, 540 bytes; the constructor zeroes it. Offsets:
// 0 input path (NUL-terminated within 256 bytes; otherwise it counts as
// missing), 256 a second path (unused), 512 and 516 32-bit values, 524 the
// caller's flag (32-bit), 528 the caller's option byte, 529–533 bytes, 536 a
// 32-bit value. Only the input path is read.
struct PDFParams {
    PDFParams();
    std::uint8_t bytes[540];
};

typedef struct PDFJob* PDFHandle;
typedef void (*PDFMessageCallback)(const char* text, void* context);
typedef void (*PDFWarningCallback)(int code, const char* text, void* context);
typedef bool (*PDFIdleCallback)(void* context);  // false: stop
typedef bool (*PDFOutputCallback)(const unsigned char* bytes, int length, void* context);

// Null (PDF_GetError(nullptr) tells why) when the record holds no input path.
PDFHandle PDF_Initialise(const PDFParams* params, PDFMessageCallback message, void* messageContext,
                         PDFWarningCallback warning, void* warningContext);
void PDF_SetMessageCallback(PDFHandle handle, PDFMessageCallback callback, void* context);
void PDF_SetWarningCallback(PDFHandle handle, PDFWarningCallback callback, void* context);
void PDF_SetIdleCallback(PDFHandle handle, PDFIdleCallback callback, void* context);
void PDF_SetOutputCallback(PDFHandle handle, PDFOutputCallback callback, void* context);
// Pages from 1; firstPage −1 converts every page. The output path only names
// the output in messages: the PostScript goes through the output callback.
// Both return the error code.
int PDF_Pacify(PDFHandle handle, int firstPage, const char* outputPath);
int PDF_PacifyRange(PDFHandle handle, int firstPage, int pageCount, const char* outputPath);
// The handle's last code; with null, the code of the last failed PDF_Initialise.
int PDF_GetError(PDFHandle handle);
const char* PDF_GetErrorMessage(PDFHandle handle);
void PDF_Dispose(PDFHandle handle);

// Process-wide settings. Refusing: pages with text in CFF fonts give code 12
// and pages with JPEG 2000 images code 14 instead of being converted (the
// converter copes with both; the refusal lets the repair road be exercised).
// The time limit bounds one run (default 600 s).
void PDF_SetRefuseRepairable(bool refuse);
void PDF_SetTimeLimit(int seconds);
}
