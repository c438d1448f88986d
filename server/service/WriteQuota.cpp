#include "server/service/WriteQuota.h"

namespace vs {

static void AddFrom(std::uint64_t pathBytes, const Json& value, StoredSize& size, std::uint64_t stop) {
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end() && size.leaves <= stop; ++it)
            AddFrom(pathBytes + 1 + it.key().size(), it.value(), size, stop);
    } else if (!value.is_null()) {
        ++size.leaves;
        size.bytes += pathBytes + value.dump().size();
    }
}

void AddStoredSize(const Path& at, const Json& value, StoredSize& size, std::uint64_t stopAfterLeaves) {
    AddFrom(StoragePath(at).size(), value, size, stopAfterLeaves);
}

void AccountsWritten(const Path& path, const Json& value, std::set<std::string>& out) {
    if (!path.empty() && path[0] != kOwnDataRoot) return;
    if (path.size() >= 2) {
        out.insert(path[1]);
        return;
    }
    // A write above the accounts names them in its value (one it removes only gets smaller).
    const Json* accounts = &value;
    if (path.empty()) {
        auto it = value.find(kOwnDataRoot);
        if (it == value.end()) return;
        accounts = &*it;
    }
    if (accounts->is_object())
        for (auto it = accounts->begin(); it != accounts->end(); ++it) out.insert(it.key());
}

std::optional<ApiError> RequestTooBig(const StoredSize& size, std::uint64_t maxLeaves, std::uint64_t maxBytes) {
    if ((maxLeaves && size.leaves > maxLeaves) || (maxBytes && size.bytes > maxBytes))
        return ApiError{400, errors::kWriteTooBig};
    return std::nullopt;
}

std::optional<ApiError> OverQuota(const StoredSize& before, const StoredSize& after, std::uint64_t quota) {
    if (!quota || after.bytes <= quota || after.bytes <= before.bytes) return std::nullopt;
    return ApiError{400, "QUOTA_EXCEEDED: The data of one account may hold at most " + std::to_string(quota) +
                             " bytes; remove some to make room."};
}

}  // namespace vs
