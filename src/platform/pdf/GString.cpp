#include "platform/pdf/GString.h"

#include "platform/pdf/GUTF8Encoding.h"

std::string GString::ToUTF8() const {
    return GUTF8Encoding::GetInstance().FromUnicode(mText);
}
