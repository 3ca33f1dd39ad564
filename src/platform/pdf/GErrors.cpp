#include "platform/pdf/GErrors.h"

#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFSystemError.hh>

#include <new>
#include <string>

#include "platform/velsys/DisplayPath.h"

void GRethrowAsGException(const char* context) {
    const std::string prefix = std::string(context) + ": ";
    try {
        throw;
    } catch (const GException& e) {
        // Already ours: keep the innermost description, add the context once.
        if (e.GetDescription().rfind(prefix, 0) == 0) throw;
        throw GException(prefix + e.GetDescription());
    } catch (const QPDFExc& e) {
        // qpdf's texts carry file names and bytes of the file as they are.
        throw GException(prefix + VelSys::DisplayPath(e.what()));
    } catch (const QPDFSystemError& e) {
        throw GException(prefix + VelSys::DisplayPath(e.what()));
    } catch (const std::bad_alloc&) {
        throw GException(prefix + "out of memory");
    } catch (const std::exception& e) {
        throw GException(prefix + e.what());
    } catch (...) {
        throw GException(prefix + "unknown error");
    }
}
