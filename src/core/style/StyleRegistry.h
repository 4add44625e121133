#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

namespace varnel {

// The key of a style kind's registry: its value hash and value equality.
template <class T>
struct StyleKey {
    static int32_t hash(const T& style) { return style.hashCode(); }
    static bool equal(const T& registered, const T& probe) { return registered.equals(probe); }
};

// Makes equal styles of one kind one object. The registry holds its entries
// weakly: the holders (elements, operations, the kind's own predefined styles)
// own the styles, and a style nothing holds any more drops out, so a later
// equal request builds a new one.
//
// Entries sit in buckets by hash and are compared by the kind's equality. A key
// that never equals itself (a NaN size) is never found by lookup, so dead
// entries are purged by walking the whole table, each time it has doubled since
// the last walk.
template <class T, class Key = StyleKey<T>>
class StyleRegistry final {
public:
    // The registered instance equal to the candidate, or else the candidate
    // itself, now registered.
    std::shared_ptr<T> intern(const std::shared_ptr<T>& candidate)
    {
        if (std::shared_ptr<T> found = find(*candidate))
            return found;
        if (entries_.size() >= purgeAt_) {
            purgeExpired();
            purgeAt_ = std::max(minPurgeAt, 2 * entries_.size());
        }
        entries_.emplace(Key::hash(*candidate), candidate);
        return candidate;
    }

    // The live registered instance equal to the probe, or nullptr.
    std::shared_ptr<T> find(const T& probe) const
    {
        auto [it, end] = entries_.equal_range(Key::hash(probe));
        for (; it != end; ++it) {
            std::shared_ptr<T> live = it->second.lock();
            if (live && Key::equal(*live, probe))
                return live;
        }
        return nullptr;
    }

    void purgeExpired()
    {
        std::erase_if(entries_, [](const auto& entry) { return entry.second.expired(); });
    }

    // Entries held, dead ones not yet purged included.
    std::size_t entryCount() const { return entries_.size(); }

private:
    static constexpr std::size_t minPurgeAt = 16;

    std::unordered_multimap<int32_t, std::weak_ptr<T>> entries_;
    std::size_t purgeAt_ = minPurgeAt;
};

} // namespace varnel
