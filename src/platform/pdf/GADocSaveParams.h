#pragma once
// How a document is saved: always a full rewrite to a new file, its streams
// compressed. The flags and the two trailing values of the original call
// are kept for its callers; the only flag read is kStaticID.

#include "platform/pdf/GPathName.h"

struct GADocSaveParams {
    // A fixed file identifier instead of one made from the time and contents,
    // so that tests can compare the bytes of two saves.
    static constexpr int kStaticID = 0x100;

    GADocSaveParams(int flags, GPathName path, int /*unused*/ = 0, int /*unused*/ = 0)
        : mFlags(flags), mPath(std::move(path)) {}

    int mFlags;
    GPathName mPath;
};
