#pragma once
// PDF date strings ("D:20200301130509+02'00'").

#include <string>

#include "platform/velsys/DateTime.h"

namespace QuillonCore {

// Empty for an invalid date. The zone is the difference from universal time
// in whole minutes (a part of a minute is dropped): "Z" when it is zero.
std::string CreatePDFStringFromDateTime(const VelSys::DateTime& dateTime);

}  // namespace QuillonCore
