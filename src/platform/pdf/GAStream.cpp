#include "platform/pdf/GAStream.h"

#include <qpdf/Pipeline.hh>

#include <stdexcept>

#include "platform/pdf/GErrors.h"

namespace {

// Collects stream bytes up to a cap. Past it the pipeline stops the decoder
// with an exception (qpdf may swallow it and carry on, so it also remembers
// the overflow and drops whatever still comes).
class CappedSink : public Pipeline {
  public:
    CappedSink(GBuffer& out, std::size_t cap)
        : Pipeline("capped sink", nullptr), mOut(out), mCap(cap) {}

    void write(unsigned char const* data, size_t length) override {
        if (mOver) return;
        if (length > mCap - mOut.GetSize()) {
            mOver = true;
            throw std::length_error("stream data larger than the cap");
        }
        mOut.Append({reinterpret_cast<const char*>(data), length});
    }
    void finish() override {}
    bool IsOver() const { return mOver; }

  private:
    GBuffer& mOut;
    std::size_t mCap;
    bool mOver = false;
};

}  // namespace

std::optional<GAStream> GAStream::Cast(const GAObject& object) {
    if (!object.IsStream()) return std::nullopt;
    return GAStream(object);
}

GADict GAStream::GetDict() const {
    return *GADict::Cast(mObject);
}

bool GAStream::GetContents(GBuffer& out, std::size_t cap) const {
    return Pipe(out, cap, true);
}

bool GAStream::GetRawContents(GBuffer& out, std::size_t cap) const {
    return Pipe(out, cap, false);
}

bool GAStream::Pipe(GBuffer& out, std::size_t cap, bool decode) const {
    out.Clear();
    CappedSink sink(out, cap);
    bool attempted = false;
    bool ok = false;
    try {
        ok = mObject.GetHandle().pipeStreamData(&sink, &attempted, 0,
                                                decode ? qpdf_dl_specialized : qpdf_dl_none,
                                                /*suppress_warnings=*/true);
    } catch (...) {
        if (!sink.IsOver()) GRethrowAsGException("reading a stream");
    }
    // Undecoded data handed back as decoded would be read as garbage.
    const bool complete = ok && !sink.IsOver() && (!decode || attempted);
    if (!complete) out.Clear();
    return complete;
}
