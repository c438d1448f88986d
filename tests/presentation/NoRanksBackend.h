#pragma once
// The local service without rank queries, as an older server is: a rank asked of it fails.
#include "profile/cloud/LocalCloudBackend.h"

namespace veltrane::fakes {

class NoRanksBackend : public cloud::LocalCloudBackend {
public:
    using LocalCloudBackend::LocalCloudBackend;

protected:
    void DoGetRank(const cloud::Query& query, std::int64_t score, const std::string& key,
                   cloud::Completion<cloud::BoardRank> done) override {
        CloudBackend::DoGetRank(query, score, key, std::move(done));
    }
};

}  // namespace veltrane::fakes
