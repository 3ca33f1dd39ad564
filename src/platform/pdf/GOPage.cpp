/*
 * Reads and replaces a page's dictionary, media box and content through qpdf's page helper,
 * running each qpdf call inside GGuarded with a label for its errors. The helper's methods are not
 * const, hence the const_casts in the readers.
 */
#include "platform/pdf/GOPage.h"

#include <qpdf/QPDF.hh>

#include "platform/pdf/GAStream.h"
#include "platform/pdf/GErrors.h"

GADict GOPage::GetDict() const {
    return *GADict::Cast(GAObject(mPage.getObjectHandle()));
}

GRectBase GOPage::GetMediaBox() const {
    return GGuarded("reading a media box", [&] {
        const QPDFObjectHandle::Rectangle box =
            const_cast<QPDFPageObjectHelper&>(mPage).getMediaBox(true).getArrayAsRectangle();
        return GRectBase{box.llx, box.lly, box.urx, box.ury};
    });
}

std::string GOPage::GetContents() const {
    return GGuarded("reading page content", [&] {
        std::string joined;
        for (QPDFObjectHandle& part : const_cast<QPDFPageObjectHelper&>(mPage).getPageContents()) {
            GBuffer bytes;
            auto stream = GAStream::Cast(GAObject(part));
            // The budget shrinks as streams are joined, so the whole page stays within
            // GAStream::kDefaultCap, not each stream on its own.
            const std::size_t room =
                joined.size() < GAStream::kDefaultCap ? GAStream::kDefaultCap - joined.size() : 0;
            if (!stream || !stream->GetContents(bytes, room)) {
                throw GException("a content stream cannot be decoded");
            }
            // Streams of one page are separated as if by white space.
            joined += bytes.GetBytes();
            joined += '\n';
        }
        return joined;
    });
}

void GOPage::SetContents(const std::string& bytes) {
    GGuarded("writing page content", [&] {
        QPDFObjectHandle page = mPage.getObjectHandle();
        QPDFObjectHandle stream = QPDFObjectHandle::newStream(page.getOwningQPDF(), bytes);
        // A /Contents array of several streams is replaced as well, leaving just this one.
        page.replaceKey("/Contents", stream);
    });
}
