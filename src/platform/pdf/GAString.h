#pragma once
// A PDF string: its bytes exactly as stored (after decryption), whether they
// are PDFDocEncoding, UTF-16BE with its byte-order mark or binary.

#include "platform/pdf/GAObject.h"
#include "platform/pdf/GBuffer.h"

class GAString {
  public:
    // Nothing unless the object is a string.
    static std::optional<GAString> Cast(const GAObject& object);

    void Get(GBuffer& out) const { out.Assign(mBytes); }
    const std::string& GetBytes() const { return mBytes; }

  private:
    explicit GAString(std::string bytes) : mBytes(std::move(bytes)) {}
    std::string mBytes;
};
