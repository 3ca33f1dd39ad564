#pragma once
// The LZW decoder of the TIFF reader: it takes a strip's compressed bytes
// from the reader's strip input and decodes them a row at a time into the
// rows the reader is asked for.

#include "raster/input/StripInput.h"
#include "raster/input/lzwinptyp.h"
#include "raster/input/pixreatyp.h"

namespace QuillonCore {

class tiflzwinptyp : public lzwinptyp {
  public:
    tiflzwinptyp(pixreatyp& reader, StripInput& input) : mReader(reader), mInput(input) {}

  protected:
    int lzwgetbyte() override { return mInput.next(); }
    int lzwreadbytes(unsigned char* destination, int max) override {
        return mInput.read(destination, max);
    }
    void lzwerror(const VelGen::MessageSeverity& severity,
                  const VelGen::MessageVolatility& volatility, int id) override {
        mReader.pixerror(severity, volatility, id);
    }
    // Rows are decoded in place (lzwrearow): a full buffer ends the strip.
    int lzwoutput(const unsigned char*, int) override { return 1; }

  private:
    pixreatyp& mReader;
    StripInput& mInput;
};

}  // namespace QuillonCore
