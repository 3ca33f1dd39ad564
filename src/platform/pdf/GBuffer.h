#pragma once
// A block of bytes handed in and out of the PDF component: string and stream
// contents, text runs. Bytes, not text: no encoding is implied.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class GBuffer {
  public:
    GBuffer() = default;
    explicit GBuffer(std::string_view bytes) : mBytes(bytes) {}

    const std::uint8_t* GetData() const {
        return reinterpret_cast<const std::uint8_t*>(mBytes.data());
    }
    std::size_t GetSize() const { return mBytes.size(); }
    bool IsEmpty() const { return mBytes.empty(); }
    const std::string& GetBytes() const { return mBytes; }

    void Assign(std::string_view bytes) { mBytes.assign(bytes); }
    void Append(std::string_view bytes) { mBytes.append(bytes); }
    void Clear() { mBytes.clear(); }

  private:
    std::string mBytes;
};
