#include "platform/pdf/GOContentStream.h"

#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFSystemError.hh>

#include <algorithm>
#include <exception>

namespace GPdf {

namespace {

// Gathers operands until their operator arrives.
class OperationCollector : public QPDFObjectHandle::ParserCallbacks {
  public:
    explicit OperationCollector(std::vector<GOOperation>& out) : mOut(out) {}

    void handleObject(QPDFObjectHandle object, std::size_t offset, std::size_t length) override {
        if (mPending.operands.empty() && !object.isOperator()) mPending.begin = offset;
        if (!object.isOperator()) {
            mPending.operands.push_back(object);
            return;
        }
        if (mPending.operands.empty()) mPending.begin = offset;
        mPending.op = object.getOperatorValue();
        mPending.end = offset + length;
        mOut.push_back(std::move(mPending));
        mPending = GOOperation{};
    }
    void handleEOF() override {}

  private:
    std::vector<GOOperation>& mOut;
    GOOperation mPending;
};

}  // namespace

GOContentStream::GOContentStream(std::string data) : mData(std::move(data)) {
    // The bytes are parsed as a stream of a scratch document, so that qpdf's
    // warnings about them stay apart from the document being edited.
    QPDF scratch;
    scratch.setSuppressWarnings(true);
    try {
        scratch.emptyPDF();
        QPDFObjectHandle stream = QPDFObjectHandle::newStream(&scratch, mData);
        OperationCollector collector(mOperations);
        QPDFObjectHandle::parseContentStream(stream, &collector);
    } catch (QPDFExc const& e) {
        mWarnings.emplace_back(e.what());
    } catch (QPDFSystemError const& e) {
        mWarnings.emplace_back(e.what());
    } catch (std::exception const& e) {
        mWarnings.emplace_back(e.what());
    }
    for (auto const& warning : scratch.getWarnings()) mWarnings.emplace_back(warning.what());
    // Offsets come from qpdf; an operation whose bytes do not lie inside the
    // data cannot be copied and is dropped.
    mOperations.erase(std::remove_if(mOperations.begin(), mOperations.end(),
                                     [this](const GOOperation& operation) {
                                         return operation.begin > operation.end ||
                                                operation.end > mData.size();
                                     }),
                      mOperations.end());
}

std::string_view GOContentStream::Source(const GOOperation& operation) const {
    return std::string_view(mData).substr(operation.begin, operation.end - operation.begin);
}

}  // namespace GPdf
