#pragma once
// The objects drawn on one page, in order. Nothing is written until the page
// is finished: WriteTo replaces the page's content stream and resources.

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <memory>
#include <string>
#include <vector>

#include "platform/pdf/GOObject.h"

class GOPageContent {
  public:
    void Append(std::shared_ptr<GOObject> object);
    bool IsEmpty() const { return mObjects.empty(); }
    std::size_t GetObjectCount() const { return mObjects.size(); }
    void Clear() { mObjects.clear(); }

    // Throws GException (qpdf's errors included).
    void WriteTo(QPDF& pdf, QPDFObjectHandle page) const;

  private:
    std::vector<std::shared_ptr<GOObject>> mObjects;
};
