#pragma once
// The Type 1 encryption: eexec sections (key 55665) and charstrings (key
// 4330) share one cipher. Encryption prefixes the plain bytes with the
// given number of lead bytes; decryption drops them.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace Type1 {

inline constexpr std::uint16_t kEexecKey = 55665;
inline constexpr std::uint16_t kCharstringKey = 4330;
inline constexpr std::size_t kLenIV = 4;

std::vector<std::uint8_t> encrypt(std::span<const std::uint8_t> plain, std::uint16_t key,
                                  std::size_t leadBytes);
// Empty when cipher is shorter than the lead bytes.
std::vector<std::uint8_t> decrypt(std::span<const std::uint8_t> cipher, std::uint16_t key,
                                  std::size_t leadBytes);

}  // namespace Type1
