/*
 * Type tests here turn any exception from qpdf into false, so an object that cannot be loaded is
 * of no type. GetName and GetNumber test first and run the read itself inside GGuarded, so a
 * failure there becomes a GException naming the read.
 */
#include "platform/pdf/GAObject.h"

#include "platform/pdf/GErrors.h"

namespace {

// A type test that treats an object qpdf cannot load as "not of this type".
template <class Test>
bool quietly(Test&& test) {
    try {
        return test();
    } catch (...) {
        return false;
    }
}

}  // namespace

bool GAObject::IsNull() const {
    return quietly([&] { return mHandle.isNull(); });
}
bool GAObject::IsString() const {
    return quietly([&] { return mHandle.isString(); });
}
bool GAObject::IsName() const {
    return quietly([&] { return mHandle.isName(); });
}
bool GAObject::IsNumber() const {
    return quietly([&] { return mHandle.isNumber(); });
}
bool GAObject::IsArray() const {
    return quietly([&] { return mHandle.isArray(); });
}
bool GAObject::IsDict() const {
    return quietly([&] { return mHandle.isDictionary(); });
}
bool GAObject::IsStream() const {
    return quietly([&] { return mHandle.isStream(); });
}

std::optional<std::string> GAObject::GetName() const {
    // Testing first makes a non-name give nothing instead of qpdf's type error.
    if (!IsName()) return std::nullopt;
    return GGuarded("reading a name", [&] { return mHandle.getName(); });
}

std::optional<double> GAObject::GetNumber() const {
    if (!IsNumber()) return std::nullopt;
    return GGuarded("reading a number", [&] { return mHandle.getNumericValue(); });
}
