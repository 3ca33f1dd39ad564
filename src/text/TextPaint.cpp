// Recolouring a text object.

#include "platform/veldb/Sequence.h"
#include "platform/veldb/Text.h"
#include "platform/veldb/texsca.h"
#include "text/TextUtilities.h"

namespace QuillonCore {

void textSetPaint(VelDB::Text* text, int paint) {
    if (!text) return;
    VelDB::textyp& stream = *text->getTextStream();
    // Rewriting a value in place never moves a byte, so the scan stays valid.
    VelDB::texsca scanner(stream);
    for (auto at = scanner.getNextPaintCode(); at >= 0; at = scanner.getNextPaintCode())
        stream.SetParameterValue(at, paint);
    VelDB::queryseq members(VelDB::texvecget(text));
    for (VelDB::Object* member = members.quenex(); member; member = members.quenex())
        member->setPaint(paint, true);
    members.queend();
}

}  // namespace QuillonCore
