#pragma once
// How the host made a Pacifier's pages: one value whose meaning is the host's.

#include <cstdint>

namespace QuillonCore {

class PacifierSettings {
  public:
    PacifierSettings() = default;  // unset
    explicit PacifierSettings(std::uint32_t value) : mValue(value) {}

    std::uint32_t GetValue() const { return mValue; }
    bool operator==(const PacifierSettings& other) const { return mValue == other.mValue; }

  private:
    std::uint32_t mValue = 0;
};

}  // namespace QuillonCore
