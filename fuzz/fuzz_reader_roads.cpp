// The roads of the reader frame on arbitrary files (JPEG when the bytes start
// like one, else TIFF); the last byte of the input chooses the road and its
// options, the whole input is the file:
//  - colour synthesis: two colour-managed readers of one handle share the
//    synthesis row; each must deliver 255 minus its separation of what a
//    reader of every separation (on a handle of its own) synthesizes;
//  - the pixel cache: two readers of one handle served from one cache entry
//    (the cache emptied under them now and then) deliver the rows of an
//    uncached reader;
//  - run lists into short buffers of exactly their capacity.
// Any road may run with a recovery point registered on the handle: an error
// then unwinds to it, and the reader that jumped must be failed.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "FuzzSupport.h"
#include "platform/velgen/Messages.h"
#include "platform/velgen/colsynlnk.h"
#include "platform/velsys/RecoveryScope.h"
#include "raster/common/ColorspaceInfo.h"

using QuillonCore::pixreatyp;
using QuillonFuzz::check;

namespace {

// A deterministic link: every output byte mixes the pixel's model channels;
// with `failing`, pixels whose first byte is 7 are refused.
class MixingLink : public VelGen::colsynlnk {
  public:
    MixingLink(int channels, bool failing) : mChannels(channels), mFailing(failing) {}
    int process(const unsigned char* in, unsigned char* out, int count) override {
        for (int p = 0; p < count; ++p, in += mChannels, out += 4) {
            if (mFailing && in[0] == 7) return 0;
            for (int j = 0; j < 4; ++j)
                out[j] = static_cast<unsigned char>(in[j % mChannels] * (2 * j + 1) + in[0] + j);
        }
        return 1;
    }

  private:
    int mChannels;
    bool mFailing;
};

// A reader prepared on a handle, and its rows one by one.
struct Prepared {
    Prepared(VelSys::fil& file, int selector) : reader(QuillonFuzz::readerFor(file)) {
        whole([&] {
            result = reader->pixreaini(&numerator, &denominator, &rows, &columns, selector, 0);
        });
        const int widest = std::max(reader->pixsamplesperpixel() + 3, 4);
        if (ready()) row.resize(8 * (static_cast<std::size_t>(columns) + 2) * widest);
    }
    bool ready() const {
        return result != 1 && QuillonFuzz::smallEnough(rows, columns, reader->pixsamplesperpixel());
    }
    // The next row into a cleared buffer; false when none came (an LZW code
    // thrown counts as none: the comparisons stop there).
    bool next() {
        std::fill(row.begin(), row.end(), 0);
        bool got = false;
        whole([&] { got = reader->pixrealin(row.data(), static_cast<int>(row.size())) == 1; });
        return got;
    }
    // Runs a reader call. An LZW code that names no string is thrown out of
    // any call that reads rows (the cache's fill included): the call is over.
    // A jump to the recovery point must leave the reader failed.
    template <class Call>
    void whole(Call call) {
        try {
            call();
        } catch (int) {
            thrown = true;
        } catch (const VelSys::RecoveryJump&) {
            check(reader->pixfailed(), "a reader that jumped is failed");
            throw;
        }
    }

    std::unique_ptr<pixreatyp> reader;
    int result = 1, numerator = 0, denominator = 0, rows = 0, columns = 0;
    std::vector<unsigned char> row;
    bool thrown = false;
};

void synthesisRoad(VelSys::fil& shared, VelSys::fil& own, std::uint8_t options) {
    Prepared all(own, -4), a(shared, -4), b(shared, -4);
    if (!all.ready() || !a.ready() || !b.ready()) return;
    const int channels =
        QuillonCore::ColorspaceInfo::ModelChannels(all.reader->pixinterpretation());
    if (channels <= 0 || all.reader->pixsamplesperpixel() < channels) return;
    MixingLink link(channels, options & 0x10);
    all.reader->pixcolsynini(&link, true, -1);
    const int count = all.reader->getOutputSeps();
    const int sa = (options >> 5) % std::max(count, 1), sb = (sa + 1) % std::max(count, 1);
    a.whole([&] { a.reader->pixcolsynini(&link, true, sa); });
    b.whole([&] { b.reader->pixcolsynini(&link, true, sb); });
    if (!all.reader->isColorManaged() || !a.reader->isColorManaged()) return;
    for (int y = 0; y < all.rows; ++y) {
        const bool gotAll = all.next(), gotA = a.next(), gotB = b.next();
        if (!gotAll || !gotA || !gotB) break;
        for (int i = 0; i < all.columns; ++i) {
            check(a.row[i] == 255 - all.row[static_cast<std::size_t>(i) * count + sa],
                  "separation a");
            if (b.reader->isColorManaged())
                check(b.row[i] == 255 - all.row[static_cast<std::size_t>(i) * count + sb],
                      "separation b");
        }
    }
}

void cacheRoad(VelSys::fil& shared, VelSys::fil& own, std::uint8_t options) {
    static const int kSelectors[] = {-1, -3, -4, 0, 1, 3};
    const int selector = kSelectors[(options >> 2) % 6];
    Prepared plain(own, selector), a(shared, selector), b(shared, selector);
    if (!plain.ready() || !a.ready() || !b.ready()) return;
    const int key = 1 + (options >> 5);
    a.whole([&] { a.reader->pixcachereabeg(&shared, key); });
    b.whole([&] { b.reader->pixcachereabeg(&shared, key); });
    // A fill cut short by a thrown code leaves the reader past the rows it read.
    const bool compareA = !a.thrown, compareB = !b.thrown;
    for (int y = 0; y < plain.rows; ++y) {
        // The cache emptied while its readers live must not take their rows.
        if ((options & 0x80) && y == plain.rows / 2) {
            pixreatyp::pixcacheexi();
            pixreatyp::pixcacheini();
        }
        const bool gotPlain = plain.next(), gotA = a.next(), gotB = b.next();
        if (!gotPlain) break;
        if (gotA && compareA) check(a.row == plain.row, "a cached row differs");
        if (gotB && compareB) check(b.row == plain.row, "a row shared from the cache differs");
    }
}

void runListRoad(VelSys::fil& shared, std::uint8_t options) {
    Prepared runs(shared, -2);
    if (!runs.ready()) return;
    // Exactly the capacity, so that a run written past it is caught.
    std::vector<unsigned char> row(4 + 4 * static_cast<std::size_t>(options >> 2));
    for (int y = 0; y < runs.rows; ++y) {
        try {
            if (runs.reader->pixrealin(row.data(), static_cast<int>(row.size())) != 1) break;
        } catch (int) {
        }
    }
}

void runRoad(VelSys::fil& shared, VelSys::fil& own, std::uint8_t options) {
    switch (options % 3) {
        case 0:
            synthesisRoad(shared, own, options);
            break;
        case 1:
            cacheRoad(shared, own, options);
            break;
        default:
            runListRoad(shared, options);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    VelGen::SetMessageSink(nullptr);
    const std::uint8_t options = data[size - 1];
    pixreatyp::pixcacheini();
    VelSys::fil shared, own;
    shared.openMemory({data, size});
    own.openMemory({data, size});
    if (data[size - 2] & 1) {
        VelSys::RecoveryScope point(&shared);
        point.run([&] { runRoad(shared, own, options); });
    } else {
        runRoad(shared, own, options);
    }
    pixreatyp::pixcacheexi();
    return 0;
}
