#include "platform/veldb/queryspa.h"

namespace VelDB {

// The list scan finds by kind bits all set; the query wants any of them, so
// it scans everything and filters.
queryspa::queryspa(const SpatialTree* tree, unsigned kinds, unsigned enter, int)
    : mScan(tree ? tree->root() : nullptr, 0, 0, 0, 0, 0),
      mKinds(kinds),
      mEnterGroups((enter & kQueryEnterGroups) != 0) {}

Object* queryspa::quenex() {
    for (;;) {
        Object* object = mEnterGroups ? mScan.nexgro() : mScan.next();
        if (!object || object->hasProperties(mKinds, false)) return object;
    }
}

void queryspa::queend() {
    mScan.ini(nullptr, 0, 0, 0, 0, 0);
}

}  // namespace VelDB
