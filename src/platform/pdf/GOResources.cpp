/*
 * Names each font or image on first use, keyed by its address, and builds the dictionaries that
 * AddTo puts into the page's resources.
 */
#include "platform/pdf/GOResources.h"

#include "platform/pdf/GOFontResource.h"
#include "platform/pdf/GOImage.h"

std::string GOResources::FontName(const GOFontResource& font) {
    // Distinct objects with equal metrics get separate names.
    auto [it, added] = mFontNames.try_emplace(&font);
    if (added) {
        // The number is the map size after insertion: the third distinct font is F3.
        it->second = "F" + std::to_string(mFontNames.size());
        mFonts.replaceKey("/" + it->second, mPdf.makeIndirectObject(font.MakeDictionary()));
    }
    return it->second;
}

std::string GOResources::ImageName(const GOImage& image) {
    auto [it, added] = mImageNames.try_emplace(&image);
    if (added) {
        it->second = "Im" + std::to_string(mImageNames.size());
        mImages.replaceKey("/" + it->second, image.MakeStream(mPdf));
    }
    return it->second;
}

void GOResources::AddTo(QPDFObjectHandle page) const {
    QPDFObjectHandle resources = page.getKey("/Resources");
    if (!resources.isDictionary()) {
        resources = QPDFObjectHandle::newDictionary();
        page.replaceKey("/Resources", resources);
    }
    // An existing /Font or /XObject is replaced whole, not merged.
    if (!mFontNames.empty()) resources.replaceKey("/Font", mFonts);
    if (!mImageNames.empty()) resources.replaceKey("/XObject", mImages);
}
