#include "server/service/ReadCache.h"

#include <algorithm>

namespace vs {

bool PathsMeet(const std::string& a, const std::string& b) {
    const std::string& shorter = a.size() <= b.size() ? a : b;
    const std::string& longer = a.size() <= b.size() ? b : a;
    return longer.compare(0, shorter.size(), shorter) == 0 &&
           (longer.size() == shorter.size() || longer[shorter.size()] == '/');
}

static bool Meets(const TreeChange& change, const std::string& path) {
    return change.everything || change.watching ||
           std::any_of(change.paths.begin(), change.paths.end(), [&](const auto& p) { return PathsMeet(p, path); });
}

std::uint64_t ReadCache::Ticket() {
    std::lock_guard lock(mutex);
    return changes;
}

std::optional<HttpResponse> ReadCache::Find(const std::string& key) {
    std::lock_guard lock(mutex);
    auto it = entries.find(key);
    if (it == entries.end()) return std::nullopt;
    return it->second.response;
}

bool ReadCache::UnchangedSince(std::uint64_t ticket, const std::string& path) {
    std::lock_guard lock(mutex);
    return watching && !ChangedSince(ticket, path);
}

bool ReadCache::ChangedSince(std::uint64_t ticket, const std::string& path) const {
    if (changes == ticket) return false;
    if (changes - ticket > recent.size()) return true;  // too long ago to tell
    for (auto it = recent.end() - static_cast<std::ptrdiff_t>(changes - ticket); it != recent.end(); ++it)
        if (Meets(*it, path)) return true;
    return false;
}

void ReadCache::Store(const std::string& key, const std::string& path, std::uint64_t ticket,
                      const HttpResponse& response) {
    if (response.body.size() > kMaxBodyBytes) return;
    std::lock_guard lock(mutex);
    if (!watching || ChangedSince(ticket, path)) return;
    if (entries.size() >= kMaxEntries && !entries.count(key)) entries.erase(entries.begin());
    entries[key] = {path, response};
}

std::optional<HttpResponse> ReadCache::Join(const std::string& key, const std::string& path, std::uint64_t ticket,
                                            std::shared_ptr<Flight>& lead) {
    std::unique_lock lock(mutex);
    auto it = flights.find(key);
    // Its snapshot began after its ticket; it serves this request when nothing on the path
    // changed since then (the changes this request must see came before that ticket).
    if (it != flights.end() && watching && !ChangedSince(it->second->ticket, path)) {
        std::shared_ptr<Flight> flight = it->second;
        ++flight->waiting;
        landed.wait(lock, [&] { return flight->done; });
        --flight->waiting;
        if (flight->answer) return flight->answer;
        return std::nullopt;  // it failed: this request reads for itself, leading nothing
    }
    lead = std::make_shared<Flight>(key, path, ticket);
    flights[key] = lead;
    return std::nullopt;
}

void ReadCache::Land(const std::shared_ptr<Flight>& flight, const HttpResponse* answer) {
    {
        std::lock_guard lock(mutex);
        flight->done = true;
        if (answer) flight->answer = *answer;
        auto it = flights.find(flight->key);
        if (it != flights.end() && it->second == flight) flights.erase(it);
    }
    landed.notify_all();
}

void ReadCache::Retire(const TreeChange& change) {
    std::lock_guard lock(mutex);
    ++changes;
    recent.push_back(change);
    if (recent.size() > kRecentChanges) recent.pop_front();
    if (change.watching) watching = *change.watching;
    if (change.everything || change.watching) {
        entries.clear();
        return;
    }
    for (auto it = entries.begin(); it != entries.end();)
        it = Meets(change, it->second.path) ? entries.erase(it) : std::next(it);
}

}  // namespace vs
