/*
 * Makes font resources from compiled-in standard font metrics and refuses to embed system fonts.
 */
#include "platform/pdf/GOObjectFactory.h"

#include "platform/pdf/GException.h"
#include "platform/pdf/GMacRomanEncoding.h"

std::shared_ptr<GOFontResource> GOObjectFactory::CreateBase14Font(const std::string& name,
                                                                  const GEncoding& encoding) {
    // Compared by address, so only the shared GMacRomanEncoding instance passes.
    if (&encoding != &GMacRomanEncoding::GetInstance())
        throw GException("standard fonts are offered with the MacRoman encoding only");
    // Lookup by the exact name; a null result means there is no such font.
    const Base14FontMetrics* metrics = FindBase14Font(name);
    if (!metrics) throw GException("not a standard font: " + name);
    return std::make_shared<GOFontResource>(*metrics);
}

std::shared_ptr<GOFontResource> GOObjectFactory::CreateSystemFont(const std::string& name) {
    throw GException("system fonts are not embedded: " + name);
}
