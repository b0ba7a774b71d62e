// The parameter table of one window opening: string keys to values of mixed
// types, read back by the window with typed getters. Engine objects are kept
// as weak references (a destroyed one reads as null); every other value keeps
// its exact type, and pointers and shared pointers keep the identity of what
// they point to.
#pragma once

#include <any>
#include <concepts>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/object/Object.h"

namespace game {

namespace window_parameters_detail {
// The type's name as the getters' error lines write it: the C++ name without
// namespaces.
std::string Demangle(const char* mangled);

// Shared pointers and functions: types whose empty state is stored as null.
template <class V>
concept Nullable = !std::is_same_v<V, std::string> && requires(const V& v) {
    { v == nullptr } -> std::convertible_to<bool>;
};
}  // namespace window_parameters_detail

// The name of a parameter type in the getters' error lines. Pointers and
// shared pointers are named by what they point to.
template <class T>
struct WindowParameterTypeName {
    static std::string Get() { return window_parameters_detail::Demangle(typeid(T).name()); }
};
template <class T>
struct WindowParameterTypeName<T*> {
    static std::string Get() { return WindowParameterTypeName<std::remove_cv_t<T>>::Get(); }
};
template <class T>
struct WindowParameterTypeName<std::shared_ptr<T>> {
    static std::string Get() { return WindowParameterTypeName<std::remove_cv_t<T>>::Get(); }
};
template <class T>
struct WindowParameterTypeName<std::vector<T>> {
    static std::string Get() { return "vector<" + WindowParameterTypeName<T>::Get() + ">"; }
};
template <class R, class... A>
struct WindowParameterTypeName<std::function<R(A...)>> {
    static std::string Get() {
        return "function<" + window_parameters_detail::Demangle(typeid(R(A...)).name()) + ">";
    }
};
template <>
struct WindowParameterTypeName<bool> {
    static std::string Get() { return "Boolean"; }
};
template <>
struct WindowParameterTypeName<int> {
    static std::string Get() { return "Int32"; }
};
template <>
struct WindowParameterTypeName<float> {
    static std::string Get() { return "Single"; }
};
template <>
struct WindowParameterTypeName<std::string> {
    static std::string Get() { return "String"; }
};

// One value of the table: null, an engine object, or a value of its exact
// type.
class WindowParameter {
public:
    // Null.
    WindowParameter() = default;

    // Null pointers, empty shared pointers and empty functions are stored as
    // null; texts (also literals and views) as std::string.
    template <class T>
    static WindowParameter Make(T value);

    // Also true for an engine object destroyed since it was stored.
    bool IsNull() const;
    // The stored value's type (an engine object's own class); "" when null.
    std::string TypeName() const;

    // The value as a T: an engine object as any class it is (T a pointer);
    // a pointer also from a shared pointer to the same type; anything else
    // only as its exact type. False, `out` untouched, when it is not one.
    template <class T>
    bool TryGet(T& out) const;

private:
    template <class T>
    static WindowParameter Of(T value) {
        WindowParameter p;
        p.m_value = std::move(value);
        p.m_typeName = &WindowParameterTypeName<T>::Get;
        return p;
    }

    platform::Ref<platform::Object> m_object;
    bool m_isObject = false;
    std::any m_value;
    std::string (*m_typeName)() = nullptr;
};

template <class T>
WindowParameter WindowParameter::Make(T value) {
    using V = std::decay_t<T>;
    if constexpr (std::is_same_v<V, std::nullptr_t>) {
        return WindowParameter();
    } else if constexpr (std::is_same_v<V, const char*> || std::is_same_v<V, char*>) {
        return value != nullptr ? Of(std::string(value)) : WindowParameter();
    } else if constexpr (std::is_same_v<V, std::string_view>) {
        return Of(std::string(value));
    } else if constexpr (std::is_pointer_v<V>) {
        using U = std::remove_cv_t<std::remove_pointer_t<V>>;
        if (value == nullptr)
            return WindowParameter();
        if constexpr (std::is_base_of_v<platform::Object, U>) {
            WindowParameter p;
            p.m_isObject = true;
            p.m_object = const_cast<U*>(value);
            return p;
        } else {
            return Of(const_cast<U*>(value));
        }
    } else if constexpr (window_parameters_detail::Nullable<V>) {
        return value == nullptr ? WindowParameter() : Of(std::move(value));
    } else {
        return Of(std::move(value));
    }
}

template <class T>
bool WindowParameter::TryGet(T& out) const {
    if constexpr (std::is_pointer_v<T>) {
        using U = std::remove_cv_t<std::remove_pointer_t<T>>;
        if constexpr (std::is_base_of_v<platform::Object, U>) {
            if (!m_isObject)
                return false;
            U* object = dynamic_cast<U*>(m_object.Get());
            if (object == nullptr)
                return false;
            out = object;
            return true;
        } else {
            if (const auto* p = std::any_cast<U*>(&m_value)) {
                out = *p;
                return true;
            }
            if (const auto* p = std::any_cast<std::shared_ptr<U>>(&m_value)) {
                out = p->get();
                return true;
            }
            return false;
        }
    } else {
        if (const auto* p = std::any_cast<T>(&m_value)) {
            out = *p;
            return true;
        }
        return false;
    }
}

class WindowParameters {
public:
    // Stores the value under the key, replacing what was there.
    template <class T>
    void Set(std::string_view key, T&& value) {
        auto parameter = WindowParameter::Make(std::forward<T>(value));
        if (auto it = m_values.find(key); it != m_values.end())
            it->second = std::move(parameter);
        else
            m_values.emplace(std::string(key), std::move(parameter));
    }
    void SetNull(std::string_view key) { Set(key, nullptr); }

    bool Has(std::string_view key) const { return m_values.find(key) != m_values.end(); }
    // The entry of the key, or null when there is none.
    const WindowParameter* Find(std::string_view key) const {
        auto it = m_values.find(key);
        return it != m_values.end() ? &it->second : nullptr;
    }
    bool Remove(std::string_view key) {
        auto it = m_values.find(key);
        if (it == m_values.end())
            return false;
        m_values.erase(it);
        return true;
    }
    bool Empty() const { return m_values.empty(); }
    size_t Count() const { return m_values.size(); }

private:
    std::map<std::string, WindowParameter, std::less<>> m_values;
};

// The opener's call owns the table; the open window and its stack entry share
// it, so a window reopened from the stack gets the same table back.
using WindowParametersPtr = std::shared_ptr<WindowParameters>;

inline WindowParametersPtr MakeWindowParameters() {
    return std::make_shared<WindowParameters>();
}

}  // namespace game
