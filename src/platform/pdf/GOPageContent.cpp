/*
 * Holds page objects until WriteTo emits them in order into one new content stream.
 */
#include "platform/pdf/GOPageContent.h"

#include "platform/pdf/GErrors.h"
#include "platform/pdf/GException.h"
#include "platform/pdf/GOResources.h"

void GOPageContent::Append(std::shared_ptr<GOObject> object) {
    if (!object) throw GException("no object to append to the page");
    mObjects.push_back(std::move(object));
}

void GOPageContent::WriteTo(QPDF& pdf, QPDFObjectHandle page) const {
    GGuarded("writing page content", [&] {
        // A fresh one is made per call, so names restart at F1 and Im1 and each write makes new
        // font and image objects.
        GOResources resources(pdf);
        GOContentWriter out;
        for (const auto& object : mObjects) object->Emit(out, resources);
        // Left unfiltered here; the writer compresses it on save.
        page.replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, out.Take()));
        resources.AddTo(page);
    });
}
