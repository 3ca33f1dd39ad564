#pragma once
// An image XObject drawn through a matrix (the unit square onto the page).
// JPEG data is passed through unchanged as DCTDecode; raw samples are
// stored Flate-compressed.

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <memory>
#include <string>

#include "platform/pdf/GOColorValue.h"
#include "platform/pdf/GOMatrix.h"
#include "platform/pdf/GOObject.h"

class GOImage : public GOObject {
  public:
    // 8-bit samples, rows top to bottom, components interleaved. Throws
    // GException when the size does not match width × height × components
    // or either side is 0.
    static std::shared_ptr<GOImage> FromSamples(unsigned long width, unsigned long height,
                                                GOColorSpace space, std::string samples);
    // A baseline or progressive JPEG file; width, height and components come
    // from its frame header. Throws GException for data that is not such a JPEG.
    static std::shared_ptr<GOImage> FromJPEG(std::string jpeg);

    void SetMatrix(const GOMatrix& matrix) { mMatrix = matrix; }
    const GOMatrix& GetMatrix() const { return mMatrix; }
    unsigned long GetWidth() const { return mWidth; }
    unsigned long GetHeight() const { return mHeight; }
    int GetComponents() const { return mComponents; }
    bool IsJPEG() const { return mJPEG; }

    // A new image stream in that document.
    QPDFObjectHandle MakeStream(QPDF& pdf) const;
    void Emit(GOContentWriter& out, GOResources& resources) const override;

  private:
    GOImage() = default;
    std::string mData;
    unsigned long mWidth = 0;
    unsigned long mHeight = 0;
    int mComponents = 0;
    bool mJPEG = false;
    bool mInverted = false;  // Adobe CMYK JPEGs store inverted samples
    GOMatrix mMatrix;
};
