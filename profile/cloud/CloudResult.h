#pragma once
// How a cloud request ended, and what it produced.
#include <functional>
#include <string>

namespace veltrane::cloud {

enum class RequestStatus : int32_t { Completed = 0, Failed = 1, Cancelled = 2 };

inline const char* RequestStatusName(RequestStatus s) {
    switch (s) {
        case RequestStatus::Completed: return "Completed";
        case RequestStatus::Cancelled: return "Cancelled";
        default: return "Failed";
    }
}

template <class T>
struct CloudResult {
    RequestStatus status = RequestStatus::Failed;
    /// The failure's text; empty when completed.
    std::string error;
    /// Meaningful only when completed.
    T value{};

    bool Completed() const { return status == RequestStatus::Completed; }
};

struct Nothing {};

/// Completion handlers run once, on the main loop.
template <class T>
using Completion = std::function<void(const CloudResult<T>&)>;

}  // namespace veltrane::cloud
