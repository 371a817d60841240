#pragma once
#include <functional>
#include <type_traits>

namespace engine {

// Whether a predicate may be handed to a wait inside the co_await expression itself.
// GCC 12 destroys a lambda made within a co_await expression twice when the lambda owns
// what it captures (a shared_ptr, a handle, a string): the second destruction releases
// what the suspended routine and its wait still hold. Such a lambda is named before the
// co_await; a named predicate, a std::function, or a lambda that captures only pointers,
// references and plain values is safe in place.
template <typename F>
inline constexpr bool kAwaitedPredicateSafe = std::is_lvalue_reference_v<F> ||
                                              std::is_trivially_destructible_v<std::remove_cvref_t<F>> ||
                                              std::is_same_v<std::remove_cvref_t<F>, std::function<bool()>>;

}  // namespace engine
