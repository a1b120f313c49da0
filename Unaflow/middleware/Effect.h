#pragma once

#include <concepts>
#include <exception>
#include <functional>
#include <source_location>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "Unaflow/actions/DidLoadItem.h"
#include "Unaflow/actions/DidLoadItems.h"
#include "Unaflow/middleware/EffectStream.h"
#include "Unaflow/actions/Error.h"
#include "UnaflowCore/store/AnyHashable.h"
#include "UnaflowCore/errors/LocalizedError.h"
#include "UnaflowCore/store/SourcePos.h"
#include "UnaflowCore/store/TextForm.h"

namespace unaflow {

namespace detail {

// The text an effect reports for a failure of its publisher.
template <class E>
std::string failureDescription(const E& failure) {
    if constexpr (std::same_as<E, std::exception_ptr>) {
        return localizedDescription(failure);
    } else if constexpr (requires { { failure.localizedDescription() } -> std::convertible_to<std::string>; }) {
        return failure.localizedDescription();
    } else if constexpr (std::derived_from<E, std::exception>) {
        return failure.what();
    } else {
        return textForm(failure);
    }
}

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

}  // namespace detail

// The ready-made effect: a stream of actions and the position of whoever made it, with which a
// middleware dispatches every action of the stream.
//
// The factories turn a publisher that may fail into such a stream: one action per value, in order,
// and for a failure one Actions::Error (the failure's localised description, addressed to `id`), after
// which the stream ends. The publisher is subscribed to anew at each subscription of the effect,
// never before.
struct Effect {
    EffectStream upstream;
    std::string fileName;
    std::string functionName;
    int lineNumber = 0;

    explicit Effect(EffectStream stream, SourcePos position = std::source_location::current())
        : upstream(std::move(stream)),
          fileName(std::move(position.file)),
          functionName(std::move(position.function)),
          lineNumber(position.line) {}

    // Each value becomes the action `mapper` returns for it (an action type or AnyAction).
    template <class T, class E, class Mapper>
        requires std::invocable<Mapper&, T>
    static Effect actions(const Publisher<T, E>& publisher, AnyHashable id, Mapper mapper,
                          SourcePos position = std::source_location::current()) {
        return Effect(recovering(publisher.map([mapper = std::move(mapper)](T value) mutable -> AnyAction {
                                     return AnyAction(mapper(std::move(value)));
                                 }),
                                 std::move(id)),
                      std::move(position));
    }

    // Each value becomes Actions::DidLoadItem of the item `mapper` returns for it, addressed to `id`.
    template <class T, class E, class Mapper>
        requires std::invocable<Mapper&, T> && std::equality_comparable<std::remove_cvref_t<std::invoke_result_t<Mapper&, T>>>
    static Effect item(const Publisher<T, E>& publisher, AnyHashable id, Mapper mapper,
                       SourcePos position = std::source_location::current()) {
        using Item = std::remove_cvref_t<std::invoke_result_t<Mapper&, T>>;
        return Effect(recovering(publisher.map([mapper = std::move(mapper), id](T value) mutable -> AnyAction {
                                     return Actions::DidLoadItem<Item>(mapper(std::move(value)), id);
                                 }),
                                 id),
                      std::move(position));
    }

    // Each value becomes Actions::DidLoadItem of that value, addressed to `id`.
    template <class T, class E>
        requires std::equality_comparable<T>
    static Effect item(const Publisher<T, E>& publisher, AnyHashable id, SourcePos position = std::source_location::current()) {
        return Effect(recovering(publisher.map([id](T value) -> AnyAction { return Actions::DidLoadItem<T>(std::move(value), id); }),
                                 id),
                      std::move(position));
    }

    // Each list becomes one Actions::DidLoadItems of that list (short text form), addressed to `id`.
    template <class T, class E>
        requires std::equality_comparable<T>
    static Effect items(const Publisher<std::vector<T>, E>& publisher, AnyHashable id,
                        SourcePos position = std::source_location::current()) {
        return Effect(recovering(publisher.map([id](std::vector<T> list) -> AnyAction {
                                     return Actions::DidLoadItems<T>(std::move(list), id, true);
                                 }),
                                 id),
                      std::move(position));
    }

    // Each list becomes one Actions::DidLoadItems of its elements mapped one by one, in order, through
    // `mapItem` (short text form), addressed to `id`.
    template <class T, class E, class MapItem>
        requires std::invocable<MapItem&, const T&> &&
                 std::equality_comparable<std::remove_cvref_t<std::invoke_result_t<MapItem&, const T&>>>
    static Effect items(const Publisher<std::vector<T>, E>& publisher, AnyHashable id, MapItem mapItem,
                        SourcePos position = std::source_location::current()) {
        using Item = std::remove_cvref_t<std::invoke_result_t<MapItem&, const T&>>;
        return Effect(recovering(publisher.map([mapItem = std::move(mapItem), id](std::vector<T> list) mutable -> AnyAction {
                                     std::vector<Item> mapped;
                                     mapped.reserve(list.size());
                                     for (const T& element : list) mapped.push_back(mapItem(element));
                                     return Actions::DidLoadItems<Item>(std::move(mapped), id, true);
                                 }),
                                 id),
                      std::move(position));
    }

    // Emits `action` once at each subscription, then ends.
    static Effect action(AnyAction action, SourcePos position = std::source_location::current()) {
        return Effect(EffectStream::just(std::move(action)), std::move(position));
    }

    // Calls `makeAction` once, now, whether or not anyone ever subscribes; each subscription then
    // receives that same action once, and the end.
    template <class F>
        requires std::invocable<F&> && std::convertible_to<std::invoke_result_t<F&>, AnyAction>
    static Effect calling(F makeAction, SourcePos position = std::source_location::current()) {
        return Effect(EffectStream::just(AnyAction(makeAction())), std::move(position));
    }

private:
    template <class E>
    static EffectStream recovering(const Publisher<AnyAction, E>& stream, AnyHashable id) {
        if constexpr (std::same_as<E, Never>) {
            return stream;
        } else {
            return stream.catchError([id = std::move(id)](E failure) -> AnyAction {
                return Actions::Error(detail::failureDescription(failure), id);
            });
        }
    }
};

}  // namespace unaflow
