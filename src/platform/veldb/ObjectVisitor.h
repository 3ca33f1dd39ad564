#pragma once
// A walk over the objects of a layer tree. AcceptVisitor calls VisitObject
// for every object, depth first in the order of the members; when it
// returns true and the object is a container, the walk goes on into its
// members. A layer is first offered to VisitLayer: false skips the layer
// and everything in it; true goes on with VisitObject(layer) as for any
// other object. A text object (Text) that VisitObject accepted is then
// offered to VisitText: true goes on into its outline vector object (the
// characters as paths, when the host made one), false stops there. Its
// layout path is part of the text and not walked.
// The masks select what the walk reports and are kept for the callers that
// read them back; VectorizeText is the host's matter and never called here.

namespace VelDB {

class Layer;
class Object;
class SpatialTree;

class ObjectVisitor {
  public:
    ObjectVisitor(unsigned visitFlags, unsigned second, unsigned mask, unsigned fourth)
        : mVisitFlags(visitFlags), mSecond(second), mMask(mask), mFourth(fourth) {}
    virtual ~ObjectVisitor() = default;

    // True: go on into the object.
    virtual bool VisitObject(Object* object) = 0;
    // False: skip the layer with all it holds.
    virtual bool VisitLayer(Layer*) { return true; }
    // A path standing in for a text object, or null to leave it as text.
    virtual Object* VectorizeText(Object*) { return nullptr; }
    // True: go on into a text object.
    virtual bool VisitText(Object*) { return true; }

    unsigned visitFlags() const { return mVisitFlags; }
    unsigned second() const { return mSecond; }
    unsigned mask() const { return mMask; }
    unsigned fourth() const { return mFourth; }

  private:
    unsigned mVisitFlags;
    unsigned mSecond;
    unsigned mMask;
    unsigned mFourth;
};

void AcceptVisitor(ObjectVisitor& visitor, SpatialTree* tree);
// Walks the members of a list (a group or compound) the same way; the list
// itself is not offered. Null is ignored.
void AcceptVisitor(ObjectVisitor& visitor, Object* list);

}  // namespace VelDB
