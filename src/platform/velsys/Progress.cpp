#include "platform/velsys/Progress.h"

#include <utility>

namespace VelSys {

namespace {

Progress::CancelQuery& cancelQuery() {
    static Progress::CancelQuery query;
    return query;
}

int& depth() {
    static int count = 0;
    return count;
}

}  // namespace

Progress::Progress() {
    ++depth();
}

Progress::~Progress() {
    --depth();
}

bool Progress::isCanceled() const {
    const CancelQuery& query = cancelQuery();
    return query && query();
}

Progress::CancelQuery Progress::SetCancelQuery(CancelQuery query) {
    return std::exchange(cancelQuery(), std::move(query));
}

int Progress::Depth() {
    return depth();
}

}  // namespace VelSys
