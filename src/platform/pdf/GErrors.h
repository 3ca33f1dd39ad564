#pragma once
// The one place where qpdf's and the system's exceptions become GException.
// qpdf loads objects lazily, so any accessor may throw; every facade call that
// touches qpdf runs inside GGuarded.

#include <utility>

#include "platform/pdf/GException.h"

// Rethrows the exception being handled as a GException whose description
// starts with the context ("opening x.pdf: ..."). Call only inside a catch.
[[noreturn]] void GRethrowAsGException(const char* context);

template <class Function>
decltype(auto) GGuarded(const char* context, Function&& function) {
    try {
        return std::forward<Function>(function)();
    } catch (...) {
        GRethrowAsGException(context);
    }
}
