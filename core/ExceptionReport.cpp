#include "core/ExceptionReport.h"

#include <stdexcept>

namespace stvx {
namespace {

// Made on first use, so that it outlives whichever object installs itself first.
ExceptionReporter& Reporter() {
    static ExceptionReporter reporter;
    return reporter;
}

} // namespace

ExceptionReporter SetExceptionReporter(ExceptionReporter reporter) {
    return std::exchange(Reporter(), std::move(reporter));
}

void ReportCurrentException() noexcept {
    try {
        // A copy: a reporter that installs another one while it runs stays alive to its end.
        const ExceptionReporter reporter = Reporter();
        if (!reporter) return;
        try {
            throw;
        } catch (const std::exception& e) {
            reporter(e);
        } catch (...) {
            reporter(std::runtime_error(kUnknownExceptionText));
        }
    } catch (...) {
        // Dropped on purpose: the report itself failed, and it is the last resort.
    }
}

} // namespace stvx
