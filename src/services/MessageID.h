#pragma once
// The numeric ids of the messages the image readers report (through pixerror
// or VelGen::message). QuillonMessageIDConvertor gives their texts; the ids
// are what hosts see, so their values never change.

namespace QuillonCore::MessageID {

inline constexpr int kCannotRead = 100;   // "CANNOT READ TIFF FILE"
inline constexpr int kOutOfMemory = 101;  // "OUT OF MEMORY": a failed allocation or a full run list
inline constexpr int kFormatError = 102;  // "ERROR IN FILE FORMAT"
// The same text as kFormatError under a second id; hosts may report it, the
// readers do not.
inline constexpr int kFormatErrorAlias = 103;

}  // namespace QuillonCore::MessageID
