#pragma once
// The resources one page's content refers to, named as they are first used
// (F1, F2…, Im1, Im2…) and made as objects of the page's document.

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <map>
#include <string>

class GOFontResource;
class GOImage;

class GOResources {
  public:
    explicit GOResources(QPDF& pdf) : mPdf(pdf) {}

    std::string FontName(const GOFontResource& font);
    std::string ImageName(const GOImage& image);
    // Puts /Font and /XObject (those used) into the page's /Resources.
    void AddTo(QPDFObjectHandle page) const;

  private:
    QPDF& mPdf;
    std::map<const GOFontResource*, std::string> mFontNames;
    std::map<const GOImage*, std::string> mImageNames;
    QPDFObjectHandle mFonts = QPDFObjectHandle::newDictionary();
    QPDFObjectHandle mImages = QPDFObjectHandle::newDictionary();
};
