#include "reports/ReportsPdf.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <fstream>
#include <map>
#include <sstream>

namespace ReportsTest {

std::string PageContent(const std::string& pdfPath, int page) {
    QPDF pdf;
    pdf.setSuppressWarnings(true);
    pdf.processFile(pdfPath.c_str());
    auto pages = QPDFPageDocumentHelper(pdf).getAllPages();
    if (page < 0 || std::size_t(page) >= pages.size()) return {};
    QPDFObjectHandle contents = pages[page].getObjectHandle().getKey("/Contents");
    if (!contents.isStream()) return {};
    auto data = contents.getStreamData(qpdf_dl_generalized);
    return std::string(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
}

double AfmWidth(const std::string& fontName, const std::string& text, double size) {
    std::ifstream afm("/usr/share/ruby-prawn/fonts/" + fontName + ".afm");
    std::map<int, double> widths;
    std::string line;
    while (std::getline(afm, line)) {
        int code = 0;
        double width = 0;
        if (std::sscanf(line.c_str(), "C %d ; WX %lf", &code, &width) == 2) widths[code] = width;
    }
    double sum = 0;
    for (unsigned char ch : text) sum += widths.at(ch);
    return sum * size / 1000;
}

}  // namespace ReportsTest
