#pragma once
// A content stream as the list of its operations: each operator with its
// operands (as qpdf parses them) and the bytes it came from, so that an
// operation nobody changes is written back exactly as it was (inline images
// included).

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <cstddef>
#include <string>
#include <vector>

namespace GPdf {

struct GOOperation {
    // qpdf's accessors are not const, although they only read a handle.
    mutable std::vector<QPDFObjectHandle> operands;
    std::string op;
    // The operation's bytes in the parsed data: [begin, end).
    std::size_t begin = 0;
    std::size_t end = 0;
};

class GOContentStream {
  public:
    // Parses content bytes. Operands left without an operator at the end are
    // dropped. A parse error stops at the last whole operation; the messages
    // of qpdf are kept in Warnings(). Never throws for malformed bytes.
    explicit GOContentStream(std::string data);

    const std::vector<GOOperation>& Operations() const { return mOperations; }
    const std::string& Data() const { return mData; }
    const std::vector<std::string>& Warnings() const { return mWarnings; }
    // The source bytes of one operation.
    std::string_view Source(const GOOperation& operation) const;

  private:
    std::string mData;
    std::vector<GOOperation> mOperations;
    std::vector<std::string> mWarnings;
};

}  // namespace GPdf
