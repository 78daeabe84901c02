// The process's one report of exceptions that escape an event handler. Handlers run
// inside window procedures, and a C++ exception must not unwind through the system's
// message dispatch, which was not built for it: every window procedure of the program runs
// its work through CallReportingErrors, which hands what escapes to the installed reporter and
// answers the message with a fallback. The form layer's application object installs
// itself as the reporter when it is created; with none installed, what escapes is dropped.
//
// Contract: install and report in the GUI thread only (window procedures run there); the
// reporter is called inside the catch block, so it may rethrow to look at the exception.
#pragma once

#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace stvx {

using ExceptionReporter = std::function<void(const std::exception& e)>;

// What is reported for an exception that is no std::exception.
inline constexpr char kUnknownExceptionText[] = "Unexpected error";

// Installs the reporter (an empty one drops what escapes); returns the one it replaces.
ExceptionReporter SetExceptionReporter(ExceptionReporter reporter);

// Reports the exception being handled; call it only inside a catch block. An exception
// that is no std::exception is reported as kUnknownExceptionText. Never throws: what the
// reporter itself lets escape is dropped, since there is nobody left to tell.
void ReportCurrentException() noexcept;

// Runs work and returns its result; when it throws, reports the exception and returns
// fallback instead.
template <typename F, typename R = std::invoke_result_t<F&>>
R CallReportingErrors(F&& work, std::type_identity_t<R> fallback = {}) {
    try {
        return work();
    } catch (...) {
        ReportCurrentException();
    }
    return fallback;
}

} // namespace stvx
