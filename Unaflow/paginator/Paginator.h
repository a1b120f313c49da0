#pragma once

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>
#include <tsl/ordered_set.h>

#include "Unaflow/actions/DidLoadItems.h"
#include "Unaflow/actions/Error.h"
#include "Unaflow/flows/Flows.h"
#include "Unaflow/entities/Identifiable.h"
#include "Unaflow/actions/LoadPage.h"
#include "Unaflow/paginator/PaginationPage.h"
#include "Unaflow/actions/SetPaginationItems.h"
#include "Unaflow/flows/StateDecodingError.h"
#include "UnaflowCore/store/AnyAction.h"
#include "UnaflowCore/store/CopyOnWrite.h"

namespace unaflow {

// The paging state of one list on screen, kept in the screen's form: the identifiers of the items
// shown, in display order and each once, the current page, and whether a page request is outstanding.
// The items themselves live in the entity dictionaries.
//
// It reduces only actions whose `id` equals its flowId, type included (Flows::Id{"X"} is not the
// text "X"); the form that holds it calls reduce() before its own cases. The cycle:
//   LoadPage p         -> loading page p (p = initialPage restarts the list, even from its last page;
//                         another p is ignored once the last page was reached, and a p below the
//                         current page first drops the identifiers after page p)
//   DidLoadItems<Item> -> first page: identifiers replaced; later page: appended (repeats stay where
//                         they are); fewer than perPage delivered makes it the last page; not loading
//   Error              -> not loading; a failed page beyond the first steps back one page, so it can
//                         be asked for again
//   SetPaginationItems -> identifiers replaced outright (of items or of identifiers)
// Deliveries carry no page number, so a stale one arriving after the list was restarted would land on
// the first page: the middlewares cancel a list's running request when a new one starts, so that a
// stale answer is never dispatched.
//
// A page size is required: there is no default constructor, and a size below 1 is refused.
template <class Item, Hashable FlowId = Flows::Id>
    requires HashablyIdentifiable<Item>
class Paginator {
public:
    using ItemId = IdentifierOf<Item>;
    using Identifiers = tsl::ordered_set<ItemId>;

    Paginator() = delete;

    // Throws std::invalid_argument when perPage is below 1.
    Paginator(FlowId flowId, int perPage, bool usePrefixForFirstPage, int initialPage)
        : page_(PaginationPage::number(initialPage)),
          perPage_(checkedPerPage(perPage)),
          usePrefixForFirstPage_(usePrefixForFirstPage),
          initialPage_(initialPage),
          flowId_(std::move(flowId)) {}

    // The same, naming the item type where it cannot be deduced:
    //     Paginator paginator(std::type_identity<Plugin>{}, MainCatalogFlow::id(), 25, false, 1);
    Paginator(std::type_identity<Item>, FlowId flowId, int perPage, bool usePrefixForFirstPage, int initialPage)
        : Paginator(std::move(flowId), perPage, usePrefixForFirstPage, initialPage) {}

    const Identifiers& items() const { return *items_; }
    std::vector<ItemId> elements() const { return std::vector<ItemId>(items_->begin(), items_->end()); }
    const PaginationPage& page() const { return page_; }
    int perPage() const { return perPage_; }
    bool usePrefixForFirstPage() const { return usePrefixForFirstPage_; }
    int initialPage() const { return initialPage_; }
    const FlowId& flowId() const { return flowId_; }
    bool isLoading() const { return isLoading_; }
    // Loading while the page number is the initial page (whichever case the page is).
    bool isLoadingInitialPage() const { return page_.pageNumber() == initialPage_ && isLoading_; }

    // Throws std::invalid_argument when perPage is below 1.
    void setPerPage(int perPage) { perPage_ = checkedPerPage(perPage); }
    void setUsePrefixForFirstPage(bool usePrefix) { usePrefixForFirstPage_ = usePrefix; }
    void setInitialPage(int initialPage) { initialPage_ = initialPage; }
    void setFlowId(FlowId flowId) { flowId_ = std::move(flowId); }

    void reduce(const AnyAction& action) {
        if (const auto* loaded = action.as<Actions::DidLoadItems<Item>>()) {
            if (loaded->id == flowId_) didLoad(loaded->items);
        } else if (const auto* load = action.as<Actions::LoadPage>()) {
            if (load->id == flowId_) loadPage(load->pageNumber);
        } else if (const auto* error = action.as<Actions::Error>()) {
            if (error->id == flowId_) failed();
        } else if (const auto* setItems = action.as<Actions::SetPaginationItems<Item>>()) {
            if (setItems->id == flowId_) set(setItems->items);
        } else if constexpr (!std::same_as<Item, ItemId>) {
            if (const auto* setIds = action.as<Actions::SetPaginationItems<ItemId>>()) {
                if (setIds->id == flowId_) set(setIds->items);
            }
        }
    }

    // Replaces the identifiers (a repeat kept once, at its first place) and moves to the page that
    // holds the last one given, or to the initial page when there are none. Loading is unchanged.
    void set(const std::vector<ItemId>& identifiers) {
        auto& held = items_.mutate();
        held.clear();
        held.insert(identifiers.begin(), identifiers.end());
        page_ = identifiers.empty() ? PaginationPage::number(initialPage_)
                                    : PaginationPage::number(*pageNumber(identifiers.back()));
    }
    void set(const std::vector<Item>& list)
        requires(!std::same_as<Item, ItemId>)
    {
        set(identifiersOf(list));
    }

    // The page that holds `id` at its place in the list, or none when it is not held.
    std::optional<int> pageNumber(const ItemId& id) const {
        const auto found = items_->find(id);
        if (found == items_->end()) return std::nullopt;
        const auto position = static_cast<std::int64_t>(found - items_->begin());
        return static_cast<int>(position / perPage_ + initialPage_);
    }
    std::optional<int> pageNumber(const Item& item) const
        requires(!std::same_as<Item, ItemId>)
    {
        return pageNumber(identifierOf(item));
    }

    // Makes `page` the current page and keeps the first page × perPage identifiers (pages
    // initialPage..page when the list starts at page 1). Nothing happens when `page` already is the
    // current page number. Fewer identifiers than that are all kept; a negative page keeps none.
    void removeItems(int page) {
        if (page_.pageNumber() == page) return;
        page_ = PaginationPage::number(page);
        const auto held = static_cast<std::int64_t>(items_->size());
        const std::int64_t keep = std::clamp<std::int64_t>(static_cast<std::int64_t>(page) * perPage_, 0, held);
        if (keep == held) return;
        auto& identifiers = items_.mutate();
        while (static_cast<std::int64_t>(identifiers.size()) > keep) identifiers.pop_back();
    }

    // Drops one identifier, wherever it stands; the page and loading are unchanged. For an item that
    // is gone for good (deleted), where reloading its page would not take it out of earlier pages.
    void remove(const ItemId& id) {
        if (items_->count(id) != 0) items_.mutate().erase(id);
    }

    void removeAllItems() {
        page_ = PaginationPage::number(initialPage_);
        if (!items_->empty()) items_.mutate().clear();
    }

    // Moves the identifier at `fromIndex` to `toIndex` (those between shift by one). Returns false and
    // changes nothing when either place is outside the list.
    bool moveItem(int fromIndex, int toIndex) {
        const auto count = static_cast<int>(items_->size());
        if (toIndex < 0 || toIndex >= count || fromIndex < 0 || fromIndex >= count) return false;
        std::vector<ItemId> order = elements();
        const auto from = order.begin() + fromIndex;
        const auto to = order.begin() + toIndex;
        if (fromIndex < toIndex) std::rotate(from, from + 1, to + 1);
        else std::rotate(to, from, from + 1);
        const ItemId moved = *(items_->begin() + fromIndex);
        auto& identifiers = items_.mutate();
        identifiers.clear();
        identifiers.insert(order.begin(), order.end());
        return *(identifiers.begin() + toIndex) == moved;
    }

    // Fields compare in the order items, page, perPage, usePrefixForFirstPage, initialPage, flowId,
    // isLoading.
    friend bool operator==(const Paginator&, const Paginator&) = default;

private:
    // The JSON form restores the page and the loading mark, which otherwise only actions change.
    template <typename, typename>
    friend struct nlohmann::adl_serializer;

    static int checkedPerPage(int perPage) {
        if (perPage < 1) throw std::invalid_argument("A paginator's page size must be at least 1");
        return perPage;
    }

    static std::vector<ItemId> identifiersOf(const std::vector<Item>& list) {
        std::vector<ItemId> identifiers;
        identifiers.reserve(list.size());
        for (const Item& item : list) identifiers.push_back(identifierOf(item));
        return identifiers;
    }

    void didLoad(const std::vector<Item>& delivered) {
        isLoading_ = false;
        const int current = page_.pageNumber();
        if (page_ == PaginationPage::number(initialPage_)) {
            if (delivered.empty() && usePrefixForFirstPage_) {
                const auto keep = static_cast<std::size_t>(perPage_);
                if (items_->size() > keep) {
                    auto& identifiers = items_.mutate();
                    while (identifiers.size() > keep) identifiers.pop_back();
                }
            } else {
                auto& identifiers = items_.mutate();
                identifiers.clear();
                for (const Item& item : delivered) identifiers.insert(identifierOf(item));
            }
        } else if (!delivered.empty()) {
            auto& identifiers = items_.mutate();
            for (const Item& item : delivered) identifiers.insert(identifierOf(item));
        }
        // The count delivered decides, not the count added: a full page of repeats is not the end.
        if (delivered.size() < static_cast<std::size_t>(perPage_)) page_ = PaginationPage::lastPage(current);
    }

    void loadPage(int page) {
        if (page == initialPage_) {
            isLoading_ = true;
            page_ = PaginationPage::number(page);
            return;
        }
        if (page_.isLastPage()) return;
        if (page < page_.pageNumber()) removeItems(page);
        isLoading_ = true;
        page_ = PaginationPage::number(page);
    }

    void failed() {
        if (page_.pageNumber() > initialPage_ && isLoading_) page_ = PaginationPage::number(page_.pageNumber() - 1);
        isLoading_ = false;
    }

    CopyOnWrite<Identifiers> items_;
    PaginationPage page_;
    int perPage_;
    bool usePrefixForFirstPage_;
    int initialPage_;
    FlowId flowId_;
    bool isLoading_ = false;
};

template <class Item, class FlowId>
Paginator(std::type_identity<Item>, FlowId, int, bool, int) -> Paginator<Item, FlowId>;

}  // namespace unaflow

// JSON form, where the identifier types have one: {"items": [...], "page": {...}, "perPage": n,
// "usePrefixForFirstPage": b, "initialPage": n, "flowId": ..., "isLoading": b}, written in that order
// (use nlohmann::ordered_json to keep it). Decoding requires all seven keys and refuses an identifier
// listed twice and a page size below 1.
template <class Item, class FlowId>
struct nlohmann::adl_serializer<unaflow::Paginator<Item, FlowId>> {
    using Paginator = unaflow::Paginator<Item, FlowId>;

    template <class Json>
    static void to_json(Json& json, const Paginator& paginator) {
        json = Json::object();
        Json items = Json::array();
        for (const auto& id : paginator.items()) items.push_back(id);
        json["items"] = std::move(items);
        json["page"] = paginator.page();
        json["perPage"] = paginator.perPage();
        json["usePrefixForFirstPage"] = paginator.usePrefixForFirstPage();
        json["initialPage"] = paginator.initialPage();
        json["flowId"] = paginator.flowId();
        json["isLoading"] = paginator.isLoading();
    }

    template <class Json>
    static Paginator from_json(const Json& json) {
        static constexpr std::string_view type = "Paginator";
        if (!json.is_object()) throw unaflow::StateDecodingError::typeMismatch(type, "", "an object");
        const auto member = [&](const char* key) -> const Json& {
            const auto found = json.find(key);
            if (found == json.end()) throw unaflow::StateDecodingError::keyNotFound(type, key);
            return *found;
        };
        const auto boolean = [&](const char* key) {
            const Json& value = member(key);
            if (!value.is_boolean()) throw unaflow::StateDecodingError::typeMismatch(type, key, "a Boolean");
            return value.template get<bool>();
        };
        const auto decoded = [&]<class T>(std::type_identity<T>, const char* key, const Json& value) -> T {
            try {
                return value.template get<T>();
            } catch (const nlohmann::json::exception& error) {
                throw unaflow::StateDecodingError::dataCorrupted(type, key, error.what());
            }
        };

        const Json& itemsJson = member("items");
        if (!itemsJson.is_array()) throw unaflow::StateDecodingError::typeMismatch(type, "items", "an array");
        std::vector<typename Paginator::ItemId> ids;
        ids.reserve(itemsJson.size());
        for (const Json& element : itemsJson) ids.push_back(decoded(std::type_identity<typename Paginator::ItemId>{}, "items", element));
        const auto page = member("page").template get<unaflow::PaginationPage>();
        const int perPage = unaflow::detail::decodeInt(member("perPage"), type, "perPage");
        if (perPage < 1) throw unaflow::StateDecodingError::dataCorrupted(type, "perPage", "the page size must be at least 1");
        const bool usePrefix = boolean("usePrefixForFirstPage");
        const int initialPage = unaflow::detail::decodeInt(member("initialPage"), type, "initialPage");
        auto flowId = decoded(std::type_identity<FlowId>{}, "flowId", member("flowId"));
        const bool isLoading = boolean("isLoading");

        Paginator paginator(std::move(flowId), perPage, usePrefix, initialPage);
        paginator.set(ids);
        if (paginator.items().size() != ids.size()) {
            throw unaflow::StateDecodingError::dataCorrupted(type, "items", "an identifier occurs twice");
        }
        // set() chose a page from the identifiers; the page and the loading mark are put back as written.
        paginator.page_ = page;
        paginator.isLoading_ = isLoading;
        return paginator;
    }
};
