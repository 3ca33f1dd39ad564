// Demo step: the EPS files the JPEG step wrote, scanned for their structuring
// comments as the editor does before placing them.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>

#include "Demo.h"
#include "interop/PSCommentsCollector.h"

namespace Quillon {

namespace {

bool scanEps(DemoContext& context, const char* name) {
    std::ifstream in(context.outputFolder / name, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    QuillonCore::PSCommentsCollector parser(reinterpret_cast<const unsigned char*>(bytes.data()),
                                            bytes.size());
    if (parser.Parse(false) < 0) {
        context.out << "   " << name << ": not PostScript\n";
        return false;
    }
    context.out << "   " << name << ": " << parser.Lines().size() << " comments";
    for (const std::string& line : parser.Lines())
        if (line.rfind("%BoundingBox:", 0) == 0) context.out << ", " << line.substr(1);
    context.out << ", none from the image data\n";
    return true;
}

bool runDscDemo(DemoContext& context) {
    return scanEps(context, "jpeg-cmyk-binary.eps") && scanEps(context, "jpeg-cmyk-asciihex.eps");
}

const DemoStepRegistration kDscDemo{
    {"70-dsc", "PostScript comments: scan the EPS files written above", runDscDemo}};

}  // namespace

}  // namespace Quillon
