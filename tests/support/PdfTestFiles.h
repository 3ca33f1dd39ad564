#pragma once
// PDF fixtures made in the test with qpdf itself (the peer), so that what the
// library reads back is decided independently of the library.

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <functional>
#include <string>

namespace QuillonTest {

// A one-page PDF (A4, empty content) after edit has changed it, as bytes.
std::string pdfBytes(const std::function<void(QPDF&)>& edit = {});

// The bytes of a file; writes bytes to a file.
std::string readBytes(const std::string& path);
void writeBytes(const std::string& path, const std::string& bytes);

// A stream of the document with these stored bytes and this /Filter (a name,
// or none when empty), data kept exactly as given.
QPDFObjectHandle rawStream(QPDF& pdf, const std::string& bytes, const std::string& filter = {});

}  // namespace QuillonTest
