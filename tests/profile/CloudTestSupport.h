/*
 * Turns the backend's callback requests into plain calls that return a result, for use in tests.
 * The typed helpers wrap one request each and pass it to Await, which drains the queue and reports
 * a completion that comes too early, twice or not at all.
 */
#pragma once
// Runs one request of a backend to its completion by draining the queue, as the main loop would.
#include <gtest/gtest.h>

#include <optional>

#include "profile/cloud/CloudBackend.h"

namespace veltrane::cloud::testing {

// The callback refers to the local got, so the backend must not keep it for use after Await
// returns.
template <class T, class Call>
CloudResult<T> Await(CloudBackend& backend, Call call) {
    std::optional<CloudResult<T>> got;
    call([&](const CloudResult<T>& r) {
        EXPECT_FALSE(got) << "completed twice";
        got = r;
    });
    EXPECT_FALSE(got) << "completed inside the call";
    backend.Queue().Drain();
    EXPECT_TRUE(got) << "no completion after draining";
    // A missing completion yields a default result, so the test can go on to report its failure.
    return got.value_or(CloudResult<T>{});
}

inline CloudResult<DataSnapshot> Get(CloudBackend& b, const DatabaseReference& ref) {
    return Await<DataSnapshot>(b, [&](auto done) { b.GetValue(ref, done); });
}
inline CloudResult<DataSnapshot> Get(CloudBackend& b, const Query& q) {
    return Await<DataSnapshot>(b, [&](auto done) { b.GetValue(q, done); });
}
inline CloudResult<Nothing> SetJson(CloudBackend& b, const DatabaseReference& ref, nlohmann::json v) {
    return Await<Nothing>(b, [&](auto done) { b.SetJson(ref, v, done); });
}
inline CloudResult<Nothing> SetValue(CloudBackend& b, const DatabaseReference& ref, std::string text) {
    return Await<Nothing>(b, [&](auto done) { b.SetValue(ref, text, done); });
}

}  // namespace veltrane::cloud::testing
