// Bytes taken as a JPEG file to place in a PDF page: the frame-header scan
// either refuses them with GException or gives a sane size, and the image
// stream and page content can then be written.

#include <qpdf/QPDF.hh>

#include "FuzzSupport.h"
#include "platform/pdf/GException.h"
#include "platform/pdf/GOImage.h"
#include "platform/pdf/GOPageContent.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::shared_ptr<GOImage> image;
    try {
        image = GOImage::FromJPEG(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const GException&) {
        return 0;
    }
    QuillonFuzz::check(image->GetWidth() > 0 && image->GetWidth() <= 65535, "JPEG width in range");
    QuillonFuzz::check(image->GetHeight() > 0 && image->GetHeight() <= 65535,
                       "JPEG height in range");
    const int n = image->GetComponents();
    QuillonFuzz::check(n == 1 || n == 3 || n == 4, "JPEG components 1, 3 or 4");
    QPDF pdf;
    pdf.emptyPDF();
    QPDFObjectHandle page = pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Page >>"));
    GOPageContent content;
    image->SetMatrix({100, 0, 0, 100, 0, 0});
    content.Append(image);
    content.WriteTo(pdf, page);
    QuillonFuzz::check(page.getKey("/Resources").getKey("/XObject").getKey("/Im1").isStream(),
                       "image stream written");
    return 0;
}
