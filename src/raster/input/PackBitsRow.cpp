#include "raster/input/PackBitsRow.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace QuillonCore {

namespace {

constexpr std::size_t kLongestPacket = 129;  // a control byte and 128 literals
constexpr std::size_t kBlock = 16;

// Whole packets among the bytes at hand, walked with a pointer.
void decodePacketsAtHand(StripInput& input, std::span<unsigned char> row, std::size_t& at,
                         bool& overrun) {
    const unsigned char* const start = input.atHand();
    const unsigned char* p = start;
    const unsigned char* const end = start + input.bytesAtHand();
    unsigned char* const out = row.data();
    const std::size_t size = row.size();
    while (at < size && static_cast<std::size_t>(end - p) >= kLongestPacket) {
        const int c = static_cast<signed char>(*p++);
        if (c == -128) continue;
        const std::size_t room = size - at;
        const std::size_t count =
            c < 0 ? static_cast<std::size_t>(1 - c) : static_cast<std::size_t>(c + 1);
        const std::size_t n = std::min(count, room);
        overrun |= count > room;
        // Packets in whole blocks of fixed size where the row has room for
        // them (a literal never reads beyond the bytes at hand: there are
        // 128 or more); a copy of unknown size costs more for short packets.
        const bool blocks = room >= ((count + kBlock - 1) & ~(kBlock - 1));
        if (c < 0) {
            const unsigned char value = *p++;
            if (blocks)
                for (std::size_t i = 0; i < count; i += kBlock)
                    std::memset(out + at + i, value, kBlock);
            else
                std::memset(out + at, value, n);
        } else {
            if (blocks)
                for (std::size_t i = 0; i < count; i += kBlock)
                    std::memcpy(out + at + i, p + i, kBlock);
            else
                std::memcpy(out + at, p, n);
            p += count;
        }
        at += n;
    }
    input.consume(static_cast<std::size_t>(p - start));
}

}  // namespace

PackBitsRowResult decodePackBitsRow(StripInput& input, std::span<unsigned char> row) {
    std::size_t at = 0;
    bool overrun = false;
    while (at < row.size()) {
        decodePacketsAtHand(input, row, at, overrun);
        if (at == row.size()) break;
        // A packet near the end of the bytes at hand, byte by byte.
        const int control = input.next();
        if (control < 0) {
            std::memset(row.data() + at, 0, row.size() - at);
            return PackBitsRowResult::kTruncated;
        }
        const int c = static_cast<signed char>(control);
        if (c == -128) continue;
        const std::size_t room = row.size() - at;
        if (c < 0) {
            const int value = input.next();
            if (value < 0) continue;  // the end is met on the next control byte
            const std::size_t count = static_cast<std::size_t>(1 - c);
            overrun |= count > room;
            std::memset(row.data() + at, value, std::min(count, room));
            at += std::min(count, room);
        } else {
            const std::size_t count = static_cast<std::size_t>(c + 1);
            const std::size_t taken = std::min(count, room);
            const int got = input.read(row.data() + at, static_cast<int>(taken));
            at += static_cast<std::size_t>(got);
            if (count > room) {
                overrun = true;
                input.skip(static_cast<std::int64_t>(count - room));
            }
        }
    }
    return overrun ? PackBitsRowResult::kOverrun : PackBitsRowResult::kComplete;
}

}  // namespace QuillonCore
