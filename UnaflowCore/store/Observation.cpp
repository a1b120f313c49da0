/*
 * Keeps a store's list of subscribers and ends a subscription through its handle. A change to the
 * list drops the cached snapshot, and the next snapshot() call builds a new one from the nodes.
 */
#include "UnaflowCore/store/Observation.h"

namespace unaflow {

namespace detail {

void ObserverList::add(std::shared_ptr<ObserverNode> node) {
    std::lock_guard lock(mutex_);
    auto& added = *node;
    nodes_.push_back(std::move(node));
    added.position = std::prev(nodes_.end());
    added.listed = true;
    if (snapshot_) retired_ = std::move(snapshot_);
}

void ObserverList::remove(ObserverNode& node) {
    std::shared_ptr<ObserverNode> removed;  // released after the lock
    std::lock_guard lock(mutex_);
    // A second removal must stop here, because the erase below has already invalidated position.
    if (!node.listed) return;
    removed = std::move(*node.position);
    nodes_.erase(node.position);
    node.listed = false;
    if (snapshot_) retired_ = std::move(snapshot_);
}

std::shared_ptr<const std::vector<std::shared_ptr<ObserverNode>>> ObserverList::snapshot() {
    std::shared_ptr<const std::vector<std::shared_ptr<ObserverNode>>> released;  // after the lock
    std::lock_guard lock(mutex_);
    released = std::move(retired_);
    if (!snapshot_) snapshot_ = std::make_shared<const std::vector<std::shared_ptr<ObserverNode>>>(nodes_.begin(), nodes_.end());
    return snapshot_;
}

std::size_t ObserverList::size() const {
    std::lock_guard lock(mutex_);
    return nodes_.size();
}

}  // namespace detail

void Observation::reset() noexcept {
    if (!node_) return;
    // Cancel before unlinking: a snapshot taken earlier still holds the node, and only this flag
    // makes its delivery skip it.
    node_->cancelled.store(true, std::memory_order_release);
    if (auto list = list_.lock()) list->remove(*node_);
    node_.reset();
    list_.reset();
}

}  // namespace unaflow
