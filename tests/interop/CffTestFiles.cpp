/*
 * Builds PDF inputs for the CFF outlining tests by driving external producers, and judges results
 * through external tools. ghostscriptPdf writes a PostScript program and converts it with gs,
 * cairoPdf draws through cairo with FreeType faces, and withContent uses qpdf to rewrite a
 * Ghostscript PDF so a test controls the page content and the names of its fonts. The judging
 * helpers shell out through run: fontTypes and pageText parse the output of pdffonts and
 * pdftotext, and render turns one page into a grey raster that pixelDifference and inkShare count.
 * Every file made here comes from QuillonTest::tempPath.
 */
#include "interop/CffTestFiles.h"

#include <gtest/gtest.h>

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>

#include "support/TestSupport.h"

namespace CffTest {

namespace {

std::string quoted(const std::string& path) {
    // Single quotes keep spaces and most shell characters of a path literal when it is pasted into
    // a command line.
    return "'" + path + "'";
}

// PostScript string syntax for plain ASCII text.
std::string psString(const std::string& text) {
    std::string out = "(";
    for (char c : text) {
        // Only the three characters with a meaning inside a PostScript literal string get a
        // backslash, so "Third (page)" becomes (Third \(page\)).
        if (c == '(' || c == ')' || c == '\\') out += '\\';
        out += c;
    }
    return out + ")";
}

// A FreeType face for cairo, kept for the life of the process (cairo keeps
// its font faces cached).
FT_Face face(const char* path) {
    // The library is created on first use and never freed, so the faces made from it stay valid
    // while cairo caches them; a failed init leaves it null, and the next call tries again.
    static FT_Library library = nullptr;
    if (!library && FT_Init_FreeType(&library) != 0) throw std::runtime_error("FreeType");
    FT_Face result = nullptr;
    // Each call opens a new face, even for a path opened before; on failure the path is the
    // exception message.
    if (FT_New_Face(library, path, 0, &result) != 0) throw std::runtime_error(path);
    return result;
}

void showText(cairo_t* cr, FT_Face f, double size, double x, double y, const char* text) {
    cairo_font_face_t* fontFace = cairo_ft_font_face_create_for_ft_face(f, 0);
    cairo_set_font_face(cr, fontFace);
    cairo_set_font_size(cr, size);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, text);
    // Dropping this reference balances the one taken at creation; the context keeps its own
    // reference from cairo_set_font_face while it needs the face.
    cairo_font_face_destroy(fontFace);
}

// An 8-bit grey raster stored row by row in width*height bytes; an empty pixels vector marks a
// page that could not be rendered.
struct Gray {
    int width = 0, height = 0;
    std::vector<unsigned char> pixels;
};

Gray render(const std::string& pdf, int page) {
    const std::string base = QuillonTest::tempPath("page");
    // With -singlefile pdftoppm writes base.pgm without a page-number suffix, and equal -f and -l
    // limit it to one page; at 72 dpi one pixel is one PDF unit.
    run("pdftoppm -r 72 -gray -singlefile -f " + std::to_string(page) + " -l " +
        std::to_string(page) + " " + quoted(pdf) + " " + quoted(base) + " 2>/dev/null");
    std::ifstream in(base + ".pgm", std::ios::binary);
    Gray gray;
    std::string magic;
    int maxValue = 0;
    // The PGM header is text: magic, width, height and maximum value. Anything but binary P5
    // counts as no picture, and the empty Gray returned makes the callers fail.
    if (!(in >> magic >> gray.width >> gray.height >> maxValue) || magic != "P5") {
        ADD_FAILURE() << "pdftoppm made no picture of page " << page << " of " << pdf;
        return {};
    }
    // Skips the single whitespace byte that ends the header before the binary pixels.
    in.get();
    // One byte per pixel, the P5 layout when the maximum value is below 256.
    gray.pixels.resize(static_cast<std::size_t>(gray.width) * gray.height);
    in.read(reinterpret_cast<char*>(gray.pixels.data()),
            static_cast<std::streamsize>(gray.pixels.size()));
    return gray;
}

}  // namespace

std::string run(const std::string& command) {
    return QuillonTest::peerOutput(command);
}

// Each entry of pages ends in its own showpage, so PDF page N shows pages[N-1] three times: 24 pt
// Times-Roman at y 700, 18 pt Helvetica-Bold at 650 and red 20 pt Courier at 600.
std::string ghostscriptPdf(const std::string& name, const std::vector<std::string>& pages) {
    const std::string ps = QuillonTest::tempPath(name + ".ps");
    const std::string pdf = QuillonTest::tempPath(name);
    std::ofstream out(ps);
    out << "%!PS\n";
    for (const std::string& text : pages) {
        out << "/Times-Roman findfont 24 scalefont setfont 72 700 moveto " << psString(text)
            << " show\n"
            << "/Helvetica-Bold findfont 18 scalefont setfont 72 650 moveto " << psString(text)
            << " show\n"
            << "1 0 0 setrgbcolor /Courier findfont 20 scalefont setfont 72 600 moveto "
            << psString(text) << " show 0 setgray\nshowpage\n";
    }
    // Closing flushes the program to disk before gs reads it.
    out.close();
    // -dSAFER limits the interpreter's file access, and the /prepress settings make pdfwrite embed
    // the fonts it uses; stderr is merged into the captured output.
    run("gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=pdfwrite -dPDFSETTINGS=/prepress "
        "-sOutputFile=" +
        quoted(pdf) + " " + quoted(ps) + " 2>&1");
    return pdf;
}

std::string cairoPdf(const std::string& name) {
    const std::string pdf = QuillonTest::tempPath(name);
    FT_Face cff = face("/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf");
    FT_Face trueType = face("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    // 595 by 842 points is an A4 page.
    cairo_surface_t* surface = cairo_pdf_surface_create(pdf.c_str(), 595, 842);
    cairo_t* cr = cairo_create(surface);
    // Greek letters make cairo write CID-keyed fonts (Latin-only subsets
    // become simple fonts).
    showText(cr, cff, 28, 60, 100, "Cairo CFF text \u0391\u0392\u0393");
    showText(cr, trueType, 22, 60, 160, "\u03B1\u03B2\u03B3\u03B4\u03B5\u03B6");
    cairo_push_group(cr);
    cairo_set_source_rgb(cr, 0, 0, 0.8);
    showText(cr, cff, 26, 60, 240, "Inside a group \u0394");
    cairo_pop_group_to_source(cr);
    // Painting the popped group at alpha 0.7 is what makes cairo write the blue text into a
    // transparency group form XObject.
    cairo_paint_with_alpha(cr, 0.7);
    // The context goes before the surface is finished, and finishing is what writes the PDF file.
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    return pdf;
}

std::string withContent(const std::string& ghostscriptPdf, const std::string& name,
                        const std::string& content, const std::string& formContent) {
    const std::string pdf = QuillonTest::tempPath(name);
    QPDF in;
    in.processFile(ghostscriptPdf.c_str());
    QPDFPageDocumentHelper pages(in);
    // Only the first page stays; pages are matched by object and generation number, since each
    // helper from getAllPages is a separate object.
    QPDFPageObjectHelper page = pages.getAllPages().at(0);
    for (QPDFPageObjectHelper& other : pages.getAllPages())
        if (other.getObjectHandle().getObjGen() != page.getObjectHandle().getObjGen())
            pages.removePage(other);
    QPDFObjectHandle fonts = page.getAttribute("/Resources", false).getKey("/Font");
    QPDFObjectHandle times;
    // find, not equality, because an embedded subset font's BaseFont carries a tag before the
    // name.
    for (auto& [key, font] : fonts.ditems())
        if (font.getKey("/BaseFont").getName().find("Times-Roman") != std::string::npos)
            times = font;
    std::string widths = "[";
    // 95 widths of 600, one per code 32..126, matching FirstChar and LastChar below.
    for (int c = 32; c <= 126; ++c) widths += " 600";
    QPDFObjectHandle plain = QPDFObjectHandle::parse(
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /FirstChar 32 /LastChar 126 "
        "/Widths " +
        widths + " ] >>");
    QPDFObjectHandle newFonts = QPDFObjectHandle::newDictionary();
    newFonts.replaceKey("/F", times);
    newFonts.replaceKey("/H", in.makeIndirectObject(plain));
    // A fresh resource dictionary holding only /F and /H replaces the page's own, so every other
    // Ghostscript font and resource is dropped.
    QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
    resources.replaceKey("/Font", newFonts);
    if (!formContent.empty()) {
        QPDFObjectHandle form = QPDFObjectHandle::newStream(&in, formContent);
        form.getDict().replaceKey("/Subtype", QPDFObjectHandle::newName("/Form"));
        form.getDict().replaceKey("/BBox", QPDFObjectHandle::parse("[0 0 612 792]"));
        QPDFObjectHandle formResources = QPDFObjectHandle::newDictionary();
        // A shallow copy gives the form its own Font dictionary naming the same two font objects.
        formResources.replaceKey("/Font", newFonts.shallowCopy());
        form.getDict().replaceKey("/Resources", formResources);
        QPDFObjectHandle xobjects = QPDFObjectHandle::newDictionary();
        xobjects.replaceKey("/X", form);
        resources.replaceKey("/XObject", xobjects);
    }
    page.getObjectHandle().replaceKey("/Resources", resources);
    // The new stream replaces whatever Contents the page had.
    page.getObjectHandle().replaceKey("/Contents", QPDFObjectHandle::newStream(&in, content));
    QPDFWriter writer(in, pdf.c_str());
    writer.write();
    return pdf;
}

std::vector<std::string> fontTypes(const std::string& pdf, int page) {
    const std::string p = std::to_string(page);
    std::istringstream lines(run("pdffonts -f " + p + " -l " + p + " " + quoted(pdf)));
    std::vector<std::string> types;
    std::string line;
    for (int i = 0; std::getline(lines, line); ++i)
        if (i >= 2 && line.size() > 37) types.push_back(line.substr(37, 17));
    return types;
}

std::string pageText(const std::string& pdf, int page) {
    const std::string p = std::to_string(page);
    // The trailing "-" sends the text to stdout.
    return run("pdftotext -f " + p + " -l " + p + " " + quoted(pdf) + " - 2>/dev/null");
}

double pixelDifference(const std::string& a, const std::string& b, int page) {
    const Gray first = render(a, page);
    const Gray second = render(b, page);
    // A failed first rendering is empty; a failed second has width 0 and fails the size check, so
    // either failure counts as every pixel differing.
    if (first.pixels.empty() || first.width != second.width || first.height != second.height) {
        ADD_FAILURE() << "page " << page << " of " << a << " and " << b << " cannot be compared";
        return 1;
    }
    std::size_t differing = 0;
    for (std::size_t i = 0; i < first.pixels.size(); ++i)
        if (std::abs(first.pixels[i] - second.pixels[i]) > 96) ++differing;
    return static_cast<double>(differing) / static_cast<double>(first.pixels.size());
}

double inkShare(const std::string& pdf, int page) {
    const Gray gray = render(pdf, page);
    if (gray.pixels.empty()) return std::numeric_limits<double>::quiet_NaN();
    std::size_t ink = 0;
    // Grey below 160 counts as ink; the bool adds 0 or 1.
    for (unsigned char v : gray.pixels) ink += v < 160;
    return static_cast<double>(ink) / static_cast<double>(gray.pixels.size());
}

std::string qdf(const std::string& pdf) {
    // --qdf with object streams off leaves every object and content stream uncompressed and
    // readable, written to stdout.
    return run("qpdf --qdf --object-streams=disable " + quoted(pdf) + " - 2>/dev/null");
}

}  // namespace CffTest
