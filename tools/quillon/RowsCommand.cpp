// quillon rows FILE --layout rgb|runs|composite|all|N [-o PATH] [--accept-damaged]: every row
// of an image in one of the reader's layouts, back to back. Run lists are
// written as little-endian int32 values, each row's list with its
// 2147483647 terminator.

#include <bit>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <vector>

#include "ArgumentReader.h"
#include "Command.h"
#include "CommandOutput.h"
#include "ImageOpener.h"
#include "RowCheck.h"
#include "platform/velsys/OutputFile.h"
#include "raster/input/RunListWriter.h"
#include "services/Status.h"

namespace Quillon {

namespace {

bool parseLayout(const std::string& text, int& selector) {
    static const std::map<std::string, int> kNames = {
        {"rgb", -1}, {"runs", -2}, {"composite", -3}, {"all", -4}};
    if (auto it = kNames.find(text); it != kNames.end()) {
        selector = it->second;
        return true;
    }
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos ||
        text.size() > 6)
        return false;
    selector = std::stoi(text);
    return true;
}

// Bytes of one row in a layout (run lists: room for the longest list).
std::int64_t rowCapacity(const QuillonCore::pixreatyp& reader, int selector, int width) {
    const std::int64_t w = width;
    switch (selector) {
        case -1:
            return 4 * w;
        case -2:
            return 4 * (w + 2);
        case -3:
            return reader.pixinterpretation() == 2   ? 3 * w
                   : reader.pixinterpretation() == 5 ? 4 * w
                                                     : w;
        case -4:
            return w * reader.pixsamplesperpixel();
        default:
            return w;
    }
}

// The bytes of a row as written: a run list up to and including its terminator.
std::size_t rowLength(const std::vector<unsigned char>& row, int selector) {
    if (selector != -2) return row.size();
    std::size_t n = 0;
    for (; n + 4 <= row.size(); n += 4) {
        std::int32_t v;
        std::memcpy(&v, &row[n], 4);
        if (v == QuillonCore::kRunListTerminator) return n + 4;
    }
    return n;
}

void writeRow(std::ostream& out, std::vector<unsigned char>& row, int selector) {
    const std::size_t n = rowLength(row, selector);
    if (selector == -2 && std::endian::native == std::endian::big)
        for (std::size_t i = 0; i < n; i += 4)
            std::swap(row[i], row[i + 3]), std::swap(row[i + 1], row[i + 2]);
    out.write(reinterpret_cast<const char*>(row.data()), static_cast<std::streamsize>(n));
}

int readRows(QuillonCore::pixreatyp& reader, int selector, std::ostream& out, bool acceptDamaged) {
    int numerator = 0, denominator = 0, rows = 0, columns = 0;
    if (reader.pixreaini(&numerator, &denominator, &rows, &columns, selector, 0) == 1)
        return kExitFailure;
    std::vector<unsigned char> row(
        static_cast<std::size_t>(rowCapacity(reader, selector, columns)));
    QuillonCore::Status status(1, u"Reading rows");
    for (int y = 0; y < rows; ++y) {
        int delivered = 0;
        try {
            delivered = reader.pixrealin(row.data(), static_cast<int>(row.size()));
        } catch (int) {
            std::cerr << "quillon rows: undecodable data at row " << y << "\n";
            return kExitFailure;
        }
        if (!delivered || reader.pixfailed()) return kExitFailure;
        writeRow(out, row, selector);
        status.Notify(double(y + 1) / rows);
    }
    reader.pixreaend();
    return acceptDamaged || !reader.pixdamaged() ? kExitSuccess : kExitFailure;
}

// The rows to a file that appears only when every row was written.
int writeRows(QuillonCore::pixreatyp& reader, int selector, const std::string& output,
              bool acceptDamaged) {
    VelSys::OutputFile target;
    std::string error;
    int status = kExitFailure;
    if (target.Begin(output, &error)) {
        std::ofstream file(target.GetWritePath(), std::ios::binary | std::ios::trunc);
        status = file ? readRows(reader, selector, file, acceptDamaged) : kExitFailure;
        file.close();
        if (status == kExitSuccess && (!file || !target.Commit(&error)) && error.empty())
            error = "cannot write " + output;
    }
    if (!error.empty()) {
        std::cerr << "quillon rows: " << error << "\n";
        status = kExitFailure;
    }
    return status;
}

int runRows(const std::vector<std::string>& args) {
    const Command& command = *CommandRegistry::find("rows");
    std::string path, output, layout;
    bool acceptDamaged = false;
    ArgumentReader in(args);
    while (in.next()) {
        if (in.option("--layout", layout) || in.option("-o", output)) continue;
        if (in.is(kAcceptDamaged))
            acceptDamaged = true;
        else if (path.empty() && !in.isOption())
            path = in.current();
        else
            return usageError(command, in.unexpected());
    }
    int selector = 0;
    if (path.empty()) return usageError(command, "no file given");
    if (!output.empty() && !outputIsNotAnInput(command, output, {path})) return kExitUsage;
    if (!parseLayout(layout, selector))
        return usageError(command, "unknown layout '" + layout + "'");
    OpenedImage image;
    std::string error;
    if (!ImageOpener::open(path, image, error)) {
        std::cerr << "quillon rows: " << error << "\n";
        return kExitFailure;
    }
    if (!image.reader) {
        std::cerr << "quillon rows: no reader for a file of type " << image.type << "\n";
        return kExitFailure;
    }
    const int status = output.empty() ? readRows(*image.reader, selector, std::cout, acceptDamaged)
                                      : writeRows(*image.reader, selector, output, acceptDamaged);
    if (image.reader->pixdamaged() && !acceptDamaged)
        std::cerr << "quillon rows: " << DamagedInputMessage(path) << "\n";
    return status;
}

const CommandRegistration kRows{
    {"rows", "FILE --layout rgb|runs|composite|all|N [-o PATH] [--accept-damaged]",
     "Write every row of an image in a layout",
     "Layouts: rgb (4 bytes per pixel: preview), runs (run lists of the bilevel row as\n"
     "little-endian int32 values, each list ending with 2147483647), composite (gray,\n"
     "RGB or CMYK without extra channels), all (every stored sample), N (channel N).\n"
     "Rows go back to back to PATH or stdout. Exit 1 when the image cannot be read, or\n"
     "when it is damaged (a JPEG cut short or with corrupt data: its rows decode only in\n"
     "part); --accept-damaged writes every row and exits 0 then.",
     runRows}};

}  // namespace

}  // namespace Quillon
