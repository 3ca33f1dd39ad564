#pragma once
// A spatial query over a job's layer tree: the objects with given kind bits,
// one by one.
//
// queryspa(tree, kinds, enter, options): an object is found when it has any
// of the kind bits `kinds` (32 for text objects). The layers are always
// walked; with bit 0x20000 of `enter` the query also goes into groups and
// compounds. `options` is kept for the callers' signature (0). The query
// walks the live tree by index: objects may change between calls, but a
// container must not be deleted while the query is inside it.

#include "platform/veldb/ListScan.h"
#include "platform/veldb/SpatialTree.h"

namespace VelDB {

inline constexpr unsigned kQueryEnterGroups = 0x20000;

class queryspa {
  public:
    queryspa(const SpatialTree* tree, unsigned kinds, unsigned enter, int options);
    // The next object found, or null after the last.
    Object* quenex();
    void queend();

  private:
    ListScan mScan;
    unsigned mKinds;
    bool mEnterGroups;
};

}  // namespace VelDB
