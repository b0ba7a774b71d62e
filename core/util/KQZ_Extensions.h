// Small operations on delegates, collections, colours, texts and components:
// calls that tolerate a missing callback, random and popped elements, enum
// parsing from designer texts, child search by name and component copies.
// Random picks use the engine's global random stream.
#pragma once

#include <algorithm>
#include <concepts>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/math/Color.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"

namespace game {

// An enumeration whose value names can be looked up: its header defines,
// next to it, a function found by argument-dependent lookup:
//
//   constexpr std::span<const std::pair<std::string_view, E>> EnumNames(E);
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
    { EnumNames(e) } -> std::convertible_to<std::span<const std::pair<std::string_view, E>>>;
};

// A component type that can copy its own fields (those it declares, not the
// engine's) from another instance of its exact type.
template <class T>
concept FieldCopyable = std::derived_from<T, platform::Component> &&
    requires(T& to, const T& from) {
    to.CopyFieldsFrom(from);
};

class KQZ_Extensions {
public:
    KQZ_Extensions() = delete;

    // Calls the delegate when it is set.
    template <class F, class... Args>
    static void InvokeSafe(const F& action, Args&&... args) {
        if (action)
            action(std::forward<Args>(args)...);
    }

    static bool IsNullOrEmpty(const char* text) { return text == nullptr || *text == '\0'; }
    static bool IsNullOrEmpty(std::string_view text) { return text.empty(); }
    template <class C>
    requires requires(const C& c) { c.empty(); }
    static bool IsNullOrEmpty(const C& collection) { return collection.empty(); }
    template <class C>
    requires requires(const C& c) { c.empty(); }
    static bool IsNullOrEmpty(const C* collection) {
        return collection == nullptr || collection->empty();
    }

    // An element at a random index. For an empty list (a misuse) a
    // value-initialised T, drawing nothing.
    template <class T>
    static T GetRandomElement(const std::vector<T>& list) {
        if (list.empty())
            return T{};
        return list[RandomIndex(list.size())];
    }
    // The same, but a missing or empty list logs "The list can not be null or
    // count 0." and gives a value-initialised T (null for pointers).
    template <class T>
    static T GetRandomElementProtected(const std::vector<T>* list) {
        if (list == nullptr || list->empty()) {
            platform::Debug::LogError("The list can not be null or count 0.");
            return T{};
        }
        return GetRandomElement(*list);
    }
    template <class T>
    static T GetRandomElementProtected(const std::vector<T>& list) {
        return GetRandomElementProtected(&list);
    }

    // Each returns the chosen element and removes the first element equal to
    // it (for PopLastElement that need not be the last one). An empty list
    // gives a value-initialised T and stays empty.
    template <class T>
    static T PopFirstElement(std::vector<T>& list) {
        return list.empty() ? T{} : PopEqual(list, list.front());
    }
    template <class T>
    static T PopLastElement(std::vector<T>& list) {
        return list.empty() ? T{} : PopEqual(list, list.back());
    }
    template <class T>
    static T PopRandomElement(std::vector<T>& list) {
        return list.empty() ? T{} : PopEqual(list, list[RandomIndex(list.size())]);
    }

    // Opaque negative of the colour.
    static platform::Color Invert(platform::Color color) {
        return {1.0f - color.r, 1.0f - color.g, 1.0f - color.b, 1.0f};
    }
    static void Clamp01(float& value) { value = platform::Mathf::Clamp01(value); }

    // Removes every blank and every underscore: "knock_back" reads "knockback".
    static std::string FormatStringToEnumString(std::string_view s);

    // The enumeration value named by the cleaned text (case ignored when
    // asked). Otherwise defaultValue, after logging "[ERROR] Error trying to
    // get enum value of {0}, returning default value {1}" when notifyError.
    template <NamedEnum E>
    static E ToEnum(std::string_view strEnumValue, E defaultValue, bool ignoreCase = true,
                    bool notifyError = true) {
        const std::string cleaned = FormatStringToEnumString(strEnumValue);
        for (const auto& [name, value] : EnumNames(E{})) {
            if (NamesEqual(name, cleaned, ignoreCase))
                return value;
        }
        if (notifyError) {
            platform::Debug::LogError(platform::Format(
                "[ERROR] Error trying to get enum value of {0}, returning default value {1}",
                cleaned, NameOf(defaultValue)));
        }
        return defaultValue;
    }

    // The first descendant named `name`, depth first (each child, then its
    // descendants, in child order); null when none. Logs the name of every
    // child it examines.
    static platform::Transform* GetChildByName(platform::Transform* transform,
                                               std::string_view name);

    // Adds a T to the object and gives it copyOf's fields (GetCopyOf).
    template <FieldCopyable T>
    static T* AddComponent(platform::GameObject* go, const T* copyOf) {
        return GetCopyOf(go->AddComponent<T>(), copyOf);
    }
    // Copies the fields of `other` into `comp` and returns comp; null when
    // either is missing or the two are not of the same exact type.
    template <FieldCopyable T>
    static T* GetCopyOf(T* comp, const T* other) {
        if (comp == nullptr || other == nullptr || typeid(*comp) != typeid(*other))
            return nullptr;
        comp->CopyFieldsFrom(*other);
        return comp;
    }

    // The value's name, or its number when it has none.
    template <NamedEnum E>
    static std::string NameOf(E value) {
        for (const auto& [name, candidate] : EnumNames(E{})) {
            if (candidate == value)
                return std::string(name);
        }
        return platform::Format("{0}", static_cast<std::underlying_type_t<E>>(value));
    }

private:
    static size_t RandomIndex(size_t count) {
        return static_cast<size_t>(platform::Random::Range(0, static_cast<int>(count)));
    }
    template <class T>
    static T PopEqual(std::vector<T>& list, const T& chosen) {
        T value = chosen;  // copied first: erasing may move the chosen slot
        list.erase(std::find(list.begin(), list.end(), value));
        return value;
    }
    static bool NamesEqual(std::string_view a, std::string_view b, bool ignoreCase);
};

}  // namespace game
