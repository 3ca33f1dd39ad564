#include "platform/type1/Type1Cipher.h"

namespace Type1 {

namespace {

constexpr std::uint16_t kC1 = 52845;
constexpr std::uint16_t kC2 = 22719;

std::uint16_t next(std::uint16_t r, std::uint8_t cipher) {
    return static_cast<std::uint16_t>((cipher + r) * kC1 + kC2);
}

}  // namespace

std::vector<std::uint8_t> encrypt(std::span<const std::uint8_t> plain, std::uint16_t key,
                                  std::size_t leadBytes) {
    std::vector<std::uint8_t> out;
    out.reserve(leadBytes + plain.size());
    std::uint16_t r = key;
    auto put = [&](std::uint8_t p) {
        const auto c = static_cast<std::uint8_t>(p ^ (r >> 8));
        r = next(r, c);
        out.push_back(c);
    };
    // Zero lead bytes: the first cipher byte of an eexec section is then 0xD9,
    // never a hex digit, so a binary section is not taken for hex.
    for (std::size_t i = 0; i < leadBytes; ++i) put(0);
    for (std::uint8_t p : plain) put(p);
    return out;
}

std::vector<std::uint8_t> decrypt(std::span<const std::uint8_t> cipher, std::uint16_t key,
                                  std::size_t leadBytes) {
    if (cipher.size() < leadBytes) return {};
    std::vector<std::uint8_t> out;
    out.reserve(cipher.size() - leadBytes);
    std::uint16_t r = key;
    for (std::size_t i = 0; i < cipher.size(); ++i) {
        const std::uint8_t c = cipher[i];
        const auto p = static_cast<std::uint8_t>(c ^ (r >> 8));
        r = next(r, c);
        if (i >= leadBytes) out.push_back(p);
    }
    return out;
}

}  // namespace Type1
