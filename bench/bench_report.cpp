// Reports: a 200-page PDF report of tables and colour patches written by the
// report writer, against a hand-made qpdf program writing the same text and
// patches (one font resource per page, compressed content streams). Each
// case reports the file size as a counter.

#include <benchmark/benchmark.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <cstdio>
#include <filesystem>
#include <string>

#include "reports/ReportCellColorPatchText.h"
#include "reports/ReportCellText.h"
#include "reports/ReportWriter.h"

namespace {

constexpr int kRows = 13940;  // 200 pages at this layout's row height
constexpr int kRowsPerPage = 69;

std::string Path(const char* name) {
    return (std::filesystem::temp_directory_path() / name).string();
}

std::string RowName(int i) {
    return "Separation " + std::to_string(i);
}
std::string RowValue(int i) {
    return std::to_string(i % 101) + " % coverage";
}
int Ink(int i, int k) {
    return (i * (k + 3) * 7) % 101;
}

void Ours(benchmark::State& state) {
    const std::string out = Path("bench-report-ours.pdf");
    int pages = 0;
    for (auto _ : state) {
        QuillonCore::ReportWriter report(QuillonCore::ReportWriter::REPORT_PDF);
        report.SetPageNumbers(true);
        report.SetTitle(u"Bench report");
        report.AddSection(u"Inks");
        report.SetColumnHeaders({u"Name", u"Value", u"Patch"});
        for (int i = 0; i < kRows; ++i) {
            report.AddRow({QuillonCore::ReportCellText::MakeReportCellSharedPtr(
                               VelSys::UTF8ToUni16(RowName(i))),
                           QuillonCore::ReportCellText::MakeReportCellSharedPtr(
                               VelSys::UTF8ToUni16(RowValue(i))),
                           QuillonCore::ReportCellColorPatchText::MakeReportCellSharedPtr(
                               Ink(i, 0), Ink(i, 1), Ink(i, 2), Ink(i, 3), u"CMYK")});
        }
        if (!report.Save(VelSys::FileSpec(out))) state.SkipWithError("save failed");
        pages = report.GetPageCount();
    }
    state.counters["pages"] = pages;
    state.counters["bytes"] = double(std::filesystem::file_size(out));
}

// The peer: content streams made with snprintf, Helvetica as one font
// resource per page, QPDFWriter compressing the streams.
void QpdfByHand(benchmark::State& state) {
    const std::string out = Path("bench-report-qpdf.pdf");
    for (auto _ : state) {
        QPDF pdf;
        pdf.emptyPDF();
        QPDFPageDocumentHelper pages(pdf);
        char line[256];
        for (int first = 0; first < kRows; first += kRowsPerPage) {
            std::string content;
            double y = 760;
            for (int i = first; i < std::min(kRows, first + kRowsPerPage); ++i, y -= 11) {
                std::snprintf(line, sizeof line,
                              "BT /F1 12 Tf 36 %.2f Td (%s) Tj 110 0 Td (%s) Tj ET\n"
                              "%.2f %.2f %.2f %.2f k 260 %.2f 10 10 re B\nBT /F1 12 Tf 280 %.2f Td "
                              "(CMYK) Tj ET\n",
                              y, RowName(i).c_str(), RowValue(i).c_str(), Ink(i, 0) / 100.0,
                              Ink(i, 1) / 100.0, Ink(i, 2) / 100.0, Ink(i, 3) / 100.0, y, y);
                content += line;
            }
            QPDFObjectHandle font = pdf.makeIndirectObject(
                QPDFObjectHandle::parse("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica "
                                        "/Encoding /MacRomanEncoding >>"));
            QPDFObjectHandle page = pdf.makeIndirectObject(QPDFObjectHandle::parse(
                "<< /Type /Page /MediaBox [0 0 595.278 841.89] /Resources << /Font << >> >> >>"));
            page.getKey("/Resources").getKey("/Font").replaceKey("/F1", font);
            page.replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, content));
            pages.addPage(QPDFPageObjectHelper(page), false);
        }
        QPDFWriter writer(pdf, out.c_str());
        writer.setCompressStreams(true);
        writer.write();
    }
    state.counters["bytes"] = double(std::filesystem::file_size(out));
}

}  // namespace

BENCHMARK(Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(QpdfByHand)->Unit(benchmark::kMillisecond);
