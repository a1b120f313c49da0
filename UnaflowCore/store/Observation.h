#pragma once

#include <atomic>
#include <list>
#include <memory>
#include <mutex>
#include <vector>

namespace unaflow {

namespace detail {

// One subscriber of a store's state changes. `cancelled` is read by deliveries already under way or
// posted, so that a cancelled subscriber is never called again.
struct ObserverNode {
    virtual ~ObserverNode() = default;
    std::atomic<bool> cancelled{false};
    std::list<std::shared_ptr<ObserverNode>>::iterator position;  // under ObserverList::mutex, while listed
    bool listed = false;                                           // under ObserverList::mutex
};

// The subscribers of one store. Adding and removing take O(1); a delivery works on a snapshot that
// is rebuilt only after the list changed, so a subscriber may subscribe or cancel from its callback.
class ObserverList {
public:
    void add(std::shared_ptr<ObserverNode> node);
    void remove(ObserverNode& node);
    std::shared_ptr<const std::vector<std::shared_ptr<ObserverNode>>> snapshot();
    std::size_t size() const;

private:
    mutable std::mutex mutex_;
    std::list<std::shared_ptr<ObserverNode>> nodes_;                         // under mutex_
    std::shared_ptr<const std::vector<std::shared_ptr<ObserverNode>>> snapshot_;  // under mutex_; null: stale
    // A stale snapshot waits for the next delivery to be released: releasing it costs O(n), and
    // adding or removing must not. Set only while snapshot_ is null.
    std::shared_ptr<const std::vector<std::shared_ptr<ObserverNode>>> retired_;  // under mutex_
};

}  // namespace detail

// The handle of a state subscription (EnvironmentStore::observe, onStateChanged). Destroying or
// resetting it ends the subscription at once, in O(1): a delivery already posted or under way does
// not call it any more. Movable, not copyable; a default one subscribes to nothing.
class Observation {
public:
    Observation() = default;
    Observation(std::weak_ptr<detail::ObserverList> list, std::shared_ptr<detail::ObserverNode> node)
        : list_(std::move(list)), node_(std::move(node)) {}
    Observation(Observation&& other) noexcept = default;
    Observation& operator=(Observation&& other) noexcept {
        if (this != &other) {
            reset();
            list_ = std::move(other.list_);
            node_ = std::move(other.node_);
        }
        return *this;
    }
    Observation(const Observation&) = delete;
    Observation& operator=(const Observation&) = delete;
    ~Observation() { reset(); }

    void reset() noexcept;
    bool isActive() const { return node_ && !node_->cancelled.load(std::memory_order_acquire); }

private:
    std::weak_ptr<detail::ObserverList> list_;
    std::shared_ptr<detail::ObserverNode> node_;
};

}  // namespace unaflow
