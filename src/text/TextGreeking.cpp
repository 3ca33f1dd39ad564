// Greeking: a text drawn as the boxes of its characters.

#include "platform/veldb/Sequence.h"
#include "platform/veldb/Text.h"
#include "text/TextEngine.h"
#include "text/TextUtilities.h"

VelDB::Sequence* GetTextGreekingObjects(QuillonCore::FontCaching& cache, const VelDB::Text* text,
                                        int& height) {
    VelDB::Sequence* boxes = VelDB::seqnew();
    height = 0;
    if (!text) return boxes;
    // The engine is one process-wide state: a calculation the host has open
    // must survive this run.
    QuillonCore::TextCalculationScope keepHostCalculation;
    // The engine reads the stream and path only; its interface is older than
    // const.
    auto* stream = const_cast<VelDB::textyp*>(text->getTextStream());
    texcalini(cache, stream, VelDB::texgetpat(text));
    for (int kind = texcalnex(cache); kind != QuillonCore::kTextEnd; kind = texcalnex(cache)) {
        if (kind <= QuillonCore::kTextSpace) continue;
        VelDB::Path* cell = texpatbox();
        if (!cell) continue;
        cell->setPaint(texcalpars()[QuillonCore::kParPaint], false);
        boxes->append(cell);
    }
    height = texcalMaxCellHeight();
    texcalexi();
    return boxes;
}
