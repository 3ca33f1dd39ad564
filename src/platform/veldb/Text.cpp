#include "platform/veldb/Text.h"

#include <algorithm>

#include "platform/veldb/ObjectReferences.h"
#include "platform/veldb/texsca.h"

namespace VelDB {

Text::~Text() {
    delete mPath;
    objDestroyDetached(mVector);
}

Object* Text::clone() const {
    auto* copy = new Text();
    copy->mStream = mStream;
    copy->mPath = patdup(mPath);
    copy->mVector = mVector ? mVector->clone() : nullptr;
    copy->setFlags(flags());
    copy->setPaint(getPaint());
    return copy;
}

VelSys::ql_rectangle<int> Text::getBoundingBox() const {
    VelSys::ql_rectangle<int> box{mStream.originV, mStream.originH, mStream.originV,
                                  mStream.originH};
    if (mPath && mPath->hasPoints()) {
        const auto p = mPath->getBoundingBox();
        box = {std::min(box.lowX, p.lowX), std::min(box.lowY, p.lowY), std::max(box.highX, p.highX),
               std::max(box.highY, p.highY)};
    }
    return box;
}

void Text::setLayoutPath(Path* path) {
    if (path == mPath) return;
    delete mPath;
    mPath = path;
}

void Text::setOutlineVector(Object* vector) {
    if (vector == mVector) return;
    objDestroyDetached(mVector);
    mVector = vector;
}

Text* texnew() {
    return new Text();
}

Path* texgetpat(const Text* text) {
    return text ? text->getLayoutPath() : nullptr;
}

Object* texvecget(const Text* text) {
    return text ? text->getOutlineVector() : nullptr;
}

const textyp* texrea(const Text* text) {
    if (!text || text->getTextStream()->bytes().empty()) return nullptr;
    return text->getTextStream();
}

bool getTextFont(int font, const Text* text) {
    if (!text) return false;
    texsca scanner(*text->getTextStream());
    for (int kind = scanner.getnexcod(); kind != texsca::kEnd; kind = scanner.getnexcod())
        if (kind == texsca::kFont && scanner.value() == font) return true;
    return false;
}

}  // namespace VelDB
