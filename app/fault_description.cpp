/*
 * Describes the exception being handled by its message and readable type name, or by the type
 * alone when it is not a std::exception.
 */
#include "app/fault_description.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <memory>
#include <typeinfo>

namespace {

std::string currentExceptionKind() {
    const std::type_info* type = abi::__cxa_current_exception_type();
    if (!type) return "unknown kind";
    int status = 0;
    // __cxa_demangle allocates with malloc, so the result goes back through free.
    const std::unique_ptr<char, decltype(&std::free)> readable(
        abi::__cxa_demangle(type->name(), nullptr, nullptr, &status), &std::free);
    return status == 0 && readable ? readable.get() : type->name();
}

}  // namespace

std::string describeCurrentException() {
    const std::string kind = currentExceptionKind();
    try {
        throw;
    } catch (const std::exception& failure) {
        const std::string what = failure.what();
        // A what() of "std::bad_alloc" equals the kind, so it is told once.
        return what == kind ? what : what + " (" + kind + ")";
    } catch (...) {
        return "an exception of kind " + kind;
    }
}
