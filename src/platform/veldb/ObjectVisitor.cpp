#include "platform/veldb/ObjectVisitor.h"

#include "platform/veldb/Layer.h"
#include "platform/veldb/SpatialTree.h"
#include "platform/veldb/Text.h"

namespace VelDB {

namespace {

// Members are taken by index: a visitor may not change the tree, but an
// index never outruns the list even if it does.
void visitMembers(ObjectVisitor& visitor, const Sequence& sequence);

void visitObject(ObjectVisitor& visitor, Object* object) {
    if (!object) return;
    if (auto* layer = dynamic_cast<Layer*>(object); layer && !visitor.VisitLayer(layer)) return;
    if (!visitor.VisitObject(object)) return;
    if (auto* inner = dynamic_cast<const Sequence*>(object)) {
        visitMembers(visitor, *inner);
    } else if (auto* text = dynamic_cast<Text*>(object); text && visitor.VisitText(text)) {
        visitObject(visitor, texvecget(text));
    }
}

void visitMembers(ObjectVisitor& visitor, const Sequence& sequence) {
    for (std::size_t i = 0; i < sequence.members().size(); ++i)
        visitObject(visitor, sequence.members()[i]);
}

}  // namespace

void AcceptVisitor(ObjectVisitor& visitor, SpatialTree* tree) {
    if (tree) visitMembers(visitor, *tree->root());
}

void AcceptVisitor(ObjectVisitor& visitor, Object* list) {
    if (auto* sequence = dynamic_cast<const Sequence*>(list)) visitMembers(visitor, *sequence);
}

}  // namespace VelDB
